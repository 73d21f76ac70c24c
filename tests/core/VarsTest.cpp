/*
 * Checks how the variable table is read from XML and turned into numbers, and that the embedded
 * document holds the names the source code asks for. Several tests load a small document of their
 * own through Vars::DecodeXML and then read it with the getters. The table is static, so the
 * fixture loads the embedded document again after each test. The last test searches the source
 * tree itself and therefore needs it on disk at run time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/Num.h"
#include "core/Vars.h"
#include "platform/Resources.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

class VarsTest : public ::testing::Test {
 protected:
  void TearDown() override { Vars::InitOnce(); }
};

TEST_F(VarsTest, ReadsValuesAsNumbersAndIntegers) {
  Vars::DecodeXML(R"(<data>
    <!-- a comment between variables -->
    <variable name="zero" type="number" value="00" />
    <variable name="two" type="number" value="2.0" />
    <variable name="pos" type="number" value="2.7" />
    <variable name="neg" type="number" value="-2.7" />
    <variable name="blank" type="number" value=" 12 " />
    <variable name="empty" type="number" value="" />
    <variable name="word" type="number" value="fast" />
    <variable name="texty" type="string" value="7" />
    <variable name="novalue" type="number" />
  </data>)");
  struct Case {
    const char* name;
    double number;  // NaN: not a number
    std::int32_t integer;
  } cases[] = {
      {"zero", 0, 0},  {"two", 2, 2},    {"pos", 2.7, 2}, {"neg", -2.7, -2}, {"blank", 12, 12},
      {"empty", 0, 0}, {"word", NAN, 0}, {"texty", 7, 7}, {"novalue", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // NaN is not equal to itself, so the expected NaN needs a check of its own.
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(Vars::GetVarAsNumber(c.name)));
    else
      EXPECT_EQ(Vars::GetVarAsNumber(c.name), c.number);
    // The integer is cut towards zero, -2.7 giving -2, and a value that is not a number gives 0.
    EXPECT_EQ(Vars::GetVarAsInt(c.name), c.integer);
  }
  // The type is stored but does not decide how a value is read: "texty" is a string and still
  // reads as 7.
  EXPECT_EQ(Vars::GetVar("texty")->type, "string");
  EXPECT_EQ(Vars::GetVar("novalue")->valueString, "");
  EXPECT_EQ(Vars::GetVar("Two"), nullptr);  // names are exact
}

TEST_F(VarsTest, TheFirstOfTwoEqualNamesWins) {
  Vars::DecodeXML(R"(<data><variable name="g" type="number" value="1" />
                            <variable name="g" type="number" value="9" /></data>)");
  // Both rows are kept in the list; the lookup takes the first match and never reaches the 9.
  EXPECT_EQ(Vars::list.size(), 2u);
  EXPECT_EQ(Vars::GetVarAsNumber("g"), 1);
  EXPECT_EQ(Vars::GetVarAsString("g"), "1");
}

TEST_F(VarsTest, LoadingTracesOneLinePerVariableInOrder) {
  TraceCapture trace;
  Vars::DecodeXML(R"(<data><variable name="gravity" type="number" value="2" />
                           <other name="skipped" />
                           <variable name="b" type="number" value="0.5" />
                           <variable name="c" type="word" value="x y" /></data>)");
  // Each line is VAR, then name, type and value text. Elements that are not variables add neither
  // a row nor a line.
  EXPECT_EQ(trace.lines(),
            (std::vector<std::string>{"VAR gravity number 2", "VAR b number 0.5", "VAR c word x y"}));
}

TEST_F(VarsTest, AMissingNameIsReportedOnceAndReadsAsZero) {
  Vars::DecodeXML(R"(<data><variable name="a" type="number" value="1" /></data>)");
  // The capture starts after the load, so the lines traced while loading are not counted.
  TraceCapture trace;
  EXPECT_EQ(Vars::GetVarAsNumber("no_such_var"), 0);
  EXPECT_EQ(Vars::GetVarAsInt("no_such_var"), 0);
  EXPECT_EQ(Vars::GetVarAsString("no_such_var"), "");
  // Three reads through three getters share one report for the name. The assert also guards the
  // index into the lines below.
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_NE(trace.lines()[0].find("VAR MISSING: \"no_such_var\""), std::string::npos);
}

TEST_F(VarsTest, TheEmbeddedDocumentHoldsOnlyNumbersUnderDistinctNames) {
  TraceCapture trace;
  Vars::InitOnce();
  ASSERT_FALSE(Vars::list.empty());
  EXPECT_EQ(trace.lines().size(), Vars::list.size());
  std::set<std::string> names;
  for (const Var& v : Vars::list) {
    SCOPED_TRACE(v.name);
    // A second row with the same name would be silently hidden by the first, so the insert must
    // succeed each time.
    EXPECT_TRUE(names.insert(v.name).second) << "named twice";
    EXPECT_EQ(v.type, "number");
    EXPECT_TRUE(std::isfinite(Num::Parse(v.valueString))) << "value '" << v.valueString << "'";
  }
}

// Every name the code reads, as a string literal given to a Vars getter, and
// the five names the boss builds at run time.
TEST_F(VarsTest, TheDocumentHoldsEveryNameTheCodeReads) {
  // Matches each of the four getters when its first argument is a string literal, even one on the
  // next line, and captures the name. Names put together at run time cannot be found this way, so
  // they are listed by hand below.
  const std::regex call(R"(Vars::GetVar(?:AsNumber|AsInt|AsString)?\(\s*"([^"]*)\")");
  std::set<std::string> wanted = {"boss_speed_1", "boss_speed_2", "boss_speed_3", "boss_speed_4",
                                  "boss_speed_5"};
  std::set<std::string> read;
  namespace fs = std::filesystem;
  for (auto& e : fs::recursive_directory_iterator(fs::path(testing_support::SourceDir()) / "src")) {
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The search runs over the whole file at once, not line by line, so that a call split over two
    // lines is still matched.
    for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it) read.insert((*it)[1]);
  }
  // The scan itself works: the shell reads this one.
  EXPECT_TRUE(read.count("autoplay_num_steps"));
  wanted.insert(read.begin(), read.end());

  Vars::InitOnce();
  // The check goes one way: a variable in the document that no code reads is not reported.
  for (const auto& name : wanted)
    EXPECT_NE(Vars::GetVar(name), nullptr) << name << " is not in " << Vars::path;
}

}  // namespace
