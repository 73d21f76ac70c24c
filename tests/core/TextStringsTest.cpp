/*
 * Tests the lookup of localised texts and the shrinking of a label until it fits, first on the
 * small table in kDoc and at the end on the embedded one. FakeField takes the place of a real text
 * field and counts its lines by plain arithmetic, so each expected font size can be worked out by
 * hand. The loaded table and the current language are static state, so the fixture unloads the
 * table and returns to English after each test; otherwise one test would change the texts the next
 * one reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>

#include "core/TextStrings.h"
#include "platform/Resources.h"

namespace {

// A text field whose text takes one line per `width` characters at size 10,
// more at larger sizes: a line holds width x 10 / size characters.
class FakeField : public FittedText {
 public:
  FakeField(std::string text, double size, double width)
      : text_(std::move(text)), size_(size), width_(width) {}
  std::string text() const override { return text_; }
  void setText(const std::string& t) override { text_ = t; }
  // An empty text still counts as one line, and a line feed counts as an ordinary character. With
  // width 20, 20 characters at size 12 get 20 * 10 / 12 = 16.7 to a line and take two lines; at
  // size 10 they get 20 and take one.
  int numLines() const override {
    if (text_.empty()) return 1;
    double perLine = width_ * 10 / size_;
    return int(std::ceil(double(text_.size()) / perLine));
  }
  double fontSize() const override { return size_; }
  void setFontSize(double s) override {
    size_ = s;
    sizesSet++;
  }
  int sizesSet = 0;

 private:
  std::string text_;
  double size_;
  double width_;
};

const char* kDoc = R"(<data>
  <textstring name="play game" en="" fr="jouer" nn="title" />
  <textstring name="Credits" en="" fr="crédits" />
  <textstring name="strasse" en="" de="Straße und Soße" />
  <textstring name="only french" fr="seulement" />
  <textstring name="back" en="BACK" />
  <textstring name="back" en="Back again" />
</data>)";

class TextStringsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TextStrings::Unload();
    TextStrings::currentLanguage = TextStrings::LANGUAGE_EN;
  }
};

TEST_F(TextStringsTest, NotLoadedEveryKeyComesBack) {
  // Without a table the key comes back unchanged, capitals and the empty key included.
  for (const char* k : {"play game", "Play Game", "", "no such text"})
    EXPECT_EQ(TextStrings::GetLocalisedText(k), k);
  EXPECT_EQ(TextStrings::GetTextString("play game"), nullptr);
  FakeField label("play game", 12, 100);
  // The second argument is the key to look up. With no table loaded the label keeps its own text
  // and does not show the key.
  TextStrings::SetAnimatedButtonText(&label, "credits");
  EXPECT_EQ(label.text(), "play game");
}

TEST_F(TextStringsTest, LoadedLookupsByKey) {
  TextStrings::LoadFromText(kDoc);
  ASSERT_TRUE(TextStrings::initialised);
  // Both "back" rows stay in the list, although a lookup finds only the later one.
  EXPECT_EQ(TextStrings::list.size(), 6u);
  // An empty en is the key itself.
  EXPECT_EQ(TextStrings::GetLocalisedText("play game"), "play game");
  // Capitals: found through the lower-cased map, not by the exact lookup.
  EXPECT_EQ(TextStrings::GetLocalisedText("PLAY GAME"), "play game");
  EXPECT_EQ(TextStrings::GetTextString("PLAY GAME"), nullptr);
  EXPECT_NE(TextStrings::GetTextString("play game"), nullptr);
  // A row stored under its lower-cased key: the exact lookup with the
  // document's capitals misses it.
  EXPECT_EQ(TextStrings::GetTextString("Credits"), nullptr);
  EXPECT_EQ(TextStrings::GetLocalisedText("Credits"), "Credits");
  // The later of two equal keys replaces the earlier.
  EXPECT_EQ(TextStrings::GetLocalisedText("back"), "Back again");
  // A row without the current language gives the key.
  EXPECT_EQ(TextStrings::GetLocalisedText("only french"), "only french");

  TextStrings::currentLanguage = TextStrings::LANGUAGE_FR;
  EXPECT_EQ(TextStrings::GetLocalisedText("play game"), "jouer");
  TextStrings::currentLanguage = TextStrings::LANGUAGE_DE;
  // Only the first sharp s becomes "ss".
  EXPECT_EQ(TextStrings::GetLocalisedText("strasse"), "Strasse und Soße");

  EXPECT_EQ(TextStrings::GetLabelFromIndex(TextStrings::LANGUAGE_IT), "it");
  // An index past the languages gives an empty label.
  EXPECT_EQ(TextStrings::GetLabelFromIndex(9), "");

  // With no key passed, the label's own text serves as the key, and it is found in spite of its
  // capitals and the line feed at its end.
  FakeField label("Play Game\n", 12, 100);
  TextStrings::currentLanguage = TextStrings::LANGUAGE_FR;
  TextStrings::SetAnimatedButtonText(&label);
  EXPECT_EQ(label.text(), "jouer");
}

TEST_F(TextStringsTest, LabelsShrinkUntilTheyFitOnOneLine) {
  // The size goes down in whole steps while the text needs more than one line. Twenty characters
  // take two lines at 12 and 11 and one at 10. A text that never fits stops at 7, yet one that
  // starts at 6 still goes down once, to 5. The lone line feed would need 120 lines at this width,
  // and still neither its text nor its size changes.
  struct Case {
    const char* what;
    std::string text;
    double size;
    double width;  // characters on a line at size 10
    std::string wantText;
    double wantSize;
  } cases[] = {
      {"fits at 10", std::string(20, 'a'), 12, 20, std::string(20, 'a'), 10},
      {"never fits", std::string(200, 'a'), 12, 20, std::string(200, 'a'), 7},
      {"one line already", "back", 12, 20, "back", 12},
      {"a lone line feed stays", "\n", 12, 0.01, "\n", 12},
      {"empty stays", "", 12, 20, "", 12},
      {"the first line feed goes", "back\n", 12, 20, "back", 12},
      {"the first CR and the first LF go", "a\r\nb\r\nc", 12, 20, "ab\r\nc", 12},
      {"starts below 8", std::string(100, 'a'), 6, 20, std::string(100, 'a'), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeField f(c.text, c.size, c.width);
    TextStrings::ReplaceTextFieldText(f);
    EXPECT_EQ(f.text(), c.wantText);
    EXPECT_EQ(f.fontSize(), c.wantSize);
  }
}

TEST_F(TextStringsTest, AKeyReplacesTheFieldText) {
  FakeField f("old", 12, 20);
  // With no table loaded the key itself becomes the text; after the load below, the same call puts
  // in the text found under the key.
  TextStrings::ReplaceTextFieldText(f, "new text");
  EXPECT_EQ(f.text(), "new text");
  TextStrings::LoadFromText(kDoc);
  TextStrings::ReplaceTextFieldText(f, "back");
  EXPECT_EQ(f.text(), "Back again");
}

TEST_F(TextStringsTest, TheEmbeddedTableHasEveryLanguageOnEveryRow) {
  auto text = pf::Resources::Get(TextStrings::path);
  ASSERT_TRUE(text);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text->data(), text->size()));
  int rows = 0;
  for (auto row : doc.document_element().children("textstring")) {
    rows++;
    SCOPED_TRACE(row.attribute("name").value());
    // This asks whether the attribute is there, not whether it holds text, so an empty en passes,
    // as it means the key itself.
    ASSERT_TRUE(row.attribute("name"));
    for (auto label : TextStrings::languageLabels)
      EXPECT_TRUE(row.attribute(std::string(label).c_str())) << label;
    EXPECT_TRUE(row.attribute("nn"));
  }
  // Without this the loop above would pass on a document that has no rows.
  EXPECT_GT(rows, 10);

  TextStrings::InitOnce();
  // The rows counted by the separate parse above must all have reached the list.
  EXPECT_EQ(TextStrings::list.size(), std::size_t(rows));
  EXPECT_EQ(TextStrings::GetLocalisedText("play game"), "play game");
  EXPECT_EQ(TextStrings::GetLocalisedText("Paused"), "paused");
}

}  // namespace
