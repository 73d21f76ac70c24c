/*
 * Checks how the game's XML data is read: the typed attribute readers, the constant tables built
 * from a document, the embedded documents, the check on levels given as text, and the reload from
 * a file on disk. ExternalData keeps its documents and tables in static members, so the fixture
 * loads the embedded data before and after each of its tests. Tests that need particular constants
 * go through UseObjects, which replaces the shared document first and then rebuilds the tables
 * from it. The readers look up a value such as "%half" in those tables, so the tables must be
 * built before the attribute is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "core/ExternalData.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::TraceCapture;
using testing_support::WriteFile;

class ExternalDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ExternalData::Load(nullptr); }
  void TearDown() override {
    // Forget a test's own folder before loading, so that the next test does not start with a path
    // that was set here.
    ExternalData::externalDir.clear();
    ExternalData::Load(nullptr);
  }
  // Makes xml the given document and rebuilds the constants from it.
  static void UseObjects(const char* text) {
    // A failed ASSERT leaves only this helper, not the test that called it; the constants then
    // stay as they were.
    ASSERT_TRUE(ExternalData::xml.load_string(text));
    ExternalData::GetConstants();
  }
};

TEST_F(ExternalDataTest, AttributeReadersTellAbsentFromEmpty) {
  UseObjects(R"(<data><constants><constant name="half" value="12.5" /></constants></data>)");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<e empty="" seven=" 7 " hex="0x10" exp="1e3" word="abc" pos="3.9" neg="-3.9"
      c="%half" nc="%nothing" t1="true" t2="TRUE" t3="True" one="1" yes="yes" />)"));
  pugi::xml_node e = doc.child("e");
  // For a name the element lacks, pugixml returns a null attribute; for empty="" it returns a real
  // one with no text. The readers tell absent from empty by that difference.
  auto a = [&](const char* n) { return e.attribute(n); };

  // Absent: the default.
  EXPECT_EQ(XmlHelper::GetAttrString(a("missing"), "dflt"), "dflt");
  EXPECT_EQ(XmlHelper::GetAttrString(a("missing")), "");
  EXPECT_EQ(XmlHelper::GetAttrNumber(a("missing"), 4.5), 4.5);
  EXPECT_EQ(XmlHelper::GetAttrInt(a("missing"), 16), 16);
  EXPECT_TRUE(XmlHelper::GetAttrBoolean(a("missing"), true));
  // Present and empty: the empty value of the type, not the default.
  EXPECT_EQ(XmlHelper::GetAttrString(a("empty"), "dflt"), "");
  EXPECT_EQ(XmlHelper::GetAttrNumber(a("empty"), 4.5), 0);
  EXPECT_EQ(XmlHelper::GetAttrInt(a("empty"), 16), 0);
  EXPECT_FALSE(XmlHelper::GetAttrBoolean(a("empty"), true));

  struct Num {
    const char* attr;
    double number;  // NaN: not a number
    // The fraction is cut toward zero, so -3.9 gives -3, and text that is no number gives 0. The
    // integer reader does not resolve constants: "%half" is 12.5 as a number but 0 here.
    std::int32_t integer;
  } nums[] = {
      {"seven", 7, 7}, {"hex", 16, 16},   {"exp", 1000, 1000}, {"word", NAN, 0},
      {"pos", 3.9, 3}, {"neg", -3.9, -3}, {"c", 12.5, 0},      {"nc", NAN, 0},
  };
  for (const auto& n : nums) {
    SCOPED_TRACE(n.attr);
    double got = XmlHelper::GetAttrNumber(a(n.attr));
    // NaN is unequal to itself, so EXPECT_EQ could not check these rows.
    if (std::isnan(n.number))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_EQ(got, n.number);
    EXPECT_EQ(XmlHelper::GetAttrInt(a(n.attr)), n.integer);
  }

  for (const char* t : {"t1", "t2", "t3"}) EXPECT_TRUE(XmlHelper::GetAttrBoolean(a(t))) << t;
  // The default passed is true, so a false answer shows that the text itself was judged and the
  // default was not used.
  for (const char* f : {"one", "yes", "word"}) EXPECT_FALSE(XmlHelper::GetAttrBoolean(a(f), true)) << f;

  // A plain value counts as present.
  EXPECT_EQ(XmlHelper::GetAttrNumber("%half", 1), 12.5);
  EXPECT_EQ(XmlHelper::GetAttrString("", "dflt"), "");
}

TEST_F(ExternalDataTest, ConstantsFromEveryGroupTheLaterOfOneNameWinning) {
  UseObjects(R"(<data>
      <constants><constant name="a" value="1" /><constant name="b" value="2" /></constants>
      <other><constant name="ignored" value="5" /></other>
      <constants><constant name="a" value="3" /><constant name="novalue" /></constants>
      <gameconstants><constant name="g" value="x" /></gameconstants>
    </data>)");
  using Map = std::map<std::string, std::string, std::less<>>;
  // The first group sets a to 1 and the second to 3, so 3 stays, while b survives from the first
  // group. A constant without a value is stored as empty text, and one under another parent
  // element is skipped.
  EXPECT_EQ(ExternalData::constants, (Map{{"a", "3"}, {"b", "2"}, {"novalue", ""}}));
  EXPECT_EQ(ExternalData::gameconstants, (Map{{"g", "x"}}));
  // A constant known to be empty reads as 0, unlike an unknown name such as "%nothing" above,
  // which reads as NaN.
  EXPECT_EQ(XmlHelper::GetAttrNumber("%novalue"), 0);
}

TEST_F(ExternalDataTest, LoadParsesTheEmbeddedDocumentsThenCompletes) {
  int calls = 0;
  TraceCapture trace;
  // The callback looks at both documents, so they must be parsed by the time it runs.
  ExternalData::Load([&] {
    calls++;
    EXPECT_STREQ(ExternalData::xml.document_element().name(), "data");
    EXPECT_STREQ(ExternalData::levelsXml.document_element().name(), "data");
  });
  // The count is already 1 when Load returns, so the callback runs inside the call and not later.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(trace.lines().empty());
  EXPECT_FALSE(ExternalData::constants.empty());
  for (auto level : ExternalData::levelsXml.document_element().children("level"))
    EXPECT_FALSE(level.attribute("creator")) << "the loader adds no creator";
}

TEST_F(ExternalDataTest, EveryEmbeddedDocumentParsesWithRootData) {
  auto files = pf::Resources::List("data/");
  // Without this check an empty list would let the loop below pass with nothing examined.
  ASSERT_GE(files.size(), 4u);
  for (auto path : files) {
    SCOPED_TRACE(std::string(path));
    pugi::xml_document doc;
    ASSERT_TRUE(ExternalData::ParseEmbedded(doc, path));
    EXPECT_STREQ(doc.document_element().name(), "data");
  }
}

// Levels given in place of the built-in ones: anything that would play with
// no levels at all is refused, saying why.
TEST(ExternalDataLevels, LevelsGivenMustHoldALevel) {
  struct Case {
    const char* what;
    std::string text;
    // Compared whole, byte position included. In the malformed row, counting from 0, the closing
    // tag starts at byte 13 and byte 15 is the d of its name, where it stops matching the open
    // level element.
    std::string error;  // "" when accepted
  } cases[] = {
      {"the levels document", std::string(ExternalData::Embedded(ExternalData::levelsPath)), ""},
      {"one level", R"(<level name="a"/>)", ""},
      {"malformed", "<data><level></data>", "is not XML: Start-end tags mismatch at byte 15"},
      {"not XML", "these are no levels", "holds no XML element"},
      {"only a declaration", R"(<?xml version="1.0"?>)", "holds no XML element"},
      {"another root", "<objects><level/></objects>", "has the root element objects, not data or level"},
      {"data with no level", "<data><constants/></data>", "holds no level element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The result and the message must agree: accepted text leaves the error empty, refused text
    // fills it.
    EXPECT_EQ(ExternalData::CheckLevelsText(c.text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(ExternalDataTest, DebugReloadReadsTheFileBesideTheProgram) {
  TempDir dir;
  ExternalData::externalDir = dir.path();
  std::string file = dir.file(std::string(ExternalData::externalObjectsName));
  // Copied into a string because name() points into the document's own memory, which a reload may
  // free.
  std::string before = ExternalData::xml.document_element().first_child().name();
  int calls = 0;
  auto done = [&] { calls++; };

  // The loader reads whenever asked (the debug gate is its caller's).
  struct Case {
    const char* what;
    const char* text;  // null: no file
  } bad[] = {{"missing", nullptr}, {"does not parse", "<data><physobj name='x'></data>"}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    // Each case starts with no file, so the missing case cannot find one left over.
    std::filesystem::remove(file);
    if (c.text) WriteFile(file, c.text);
    TraceCapture trace;
    ExternalData::LoadObjectsExternal(done);
    // A failed read does not report completion, keeps the document loaded before, and leaves a
    // trace line.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ExternalData::xml.document_element().first_child().name(), before);
    EXPECT_FALSE(trace.lines().empty());
  }

  // A copy to compare with later. The file written next defines a constant called new, and the
  // table must not gain it when only the document is replaced.
  auto constantsBefore = ExternalData::constants;
  WriteFile(
      file,
      R"(<data><physobj name="fresh" /><constants><constant name="new" value="1" /></constants></data>)");
  ExternalData::LoadObjectsExternal(done);
  EXPECT_EQ(calls, 1);
  EXPECT_STREQ(ExternalData::xml.document_element().child("physobj").attribute("name").value(), "fresh");
  EXPECT_EQ(ExternalData::constants, constantsBefore);  // not rebuilt
}

TEST_F(ExternalDataTest, TheReloadLooksBesideTheRunningProgram) {
  // On Linux this link names the running executable. The test sets no externalDir, so the answer
  // has to come from the program's own location.
  auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(ExternalData::ExternalDir(), exe.parent_path().string());
}

TEST_F(ExternalDataTest, OutputStringWritesTheClipboard) {
  ExternalData::OutputString("no runtime: nothing happens");
  // The runtime is built on the backend and the stage, so both are declared before it and are
  // destroyed after it.
  pf::HeadlessBackend backend;
  pf::Stage stage;
  pf::Runtime runtime(backend, stage);
  ExternalData::OutputString("<level id=\"1\" />\n\n");
  // The text arrives unchanged, with both line ends at its tail.
  EXPECT_EQ(backend.clipboard(), "<level id=\"1\" />\n\n");
}

}  // namespace
