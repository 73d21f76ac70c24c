/*
 * Checks text fields at three levels: layout, editing and drawing. The layout tests set a format,
 * a box and a text, then compare the measured sizes with sums of glyph advances taken straight
 * from the fonts. The editing tests go through a stage, which passes clicks, keys and typed text
 * to the field that has the focus. The drawing tests render into bitmaps and look at the pixels,
 * or count how many pictures were painted through a counter shared by all fields, so only
 * differences in that counter mean something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Fonts.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

namespace {

using pf::TextField;
using pf::TextFieldAutoSize;

// Adds up the advance of each decoded character, with no margins and no kerning, so it gives a
// second opinion on textWidth() that does not depend on the field's own layout. The size and
// weight must match the field's format; the defaults match a field that was given none.
double Width(const std::string& s, double size = 12, bool bold = false) {
  const auto& f = pf::fonts::Get(bold, size);
  double w = 0;
  for (char32_t c : pf::utf8::Decode(s)) w += f.advance(f.glyphIndex(c));
  return w;
}

TEST(TextField, AutoSizeFitsTheTextPlusMargins) {
  for (auto size : {10.0, 12.0, 24.0}) {
    TextField tf;
    pf::TextFormat fmt;
    fmt.size = size;
    tf.setTextFormat(fmt);
    tf.setAutoSize(TextFieldAutoSize::Left);
    tf.setText("Hello there");
    const auto& f = pf::fonts::Get(false, size);
    EXPECT_NEAR(tf.textWidth(), Width("Hello there", size), 1e-9);
    // The 4 is both margins together, so a text 60 wide gives a field 64 wide.
    EXPECT_NEAR(tf.width(), tf.textWidth() + 4, 1e-9);
    EXPECT_NEAR(tf.height(), f.ascent() + f.descent() + 4, 1e-9);
    EXPECT_EQ(tf.localBounds(true), tf.localBounds(false));
    EXPECT_EQ(tf.numLines(), 1);
  }
}

TEST(TextField, AutoSizeKeepsItsAnchor) {
  struct Case {
    TextFieldAutoSize mode;
    // The fraction of the width at which the fixed point lies: x + keep * width must not move when
    // the text grows.
    double keep;  // 0 left edge, 0.5 centre, 1 right edge
  } cases[] = {{TextFieldAutoSize::Left, 0}, {TextFieldAutoSize::Center, 0.5}, {TextFieldAutoSize::Right, 1}};
  for (auto& c : cases) {
    TextField tf;
    tf.setX(100);
    tf.setAutoSize(c.mode);
    tf.setText("A");
    // Taken after the first setText, because fitting the box to "A" may already have moved x away
    // from 100.
    double before = tf.x() + c.keep * tf.width();
    tf.setText("A much longer line");
    EXPECT_NEAR(tf.x() + c.keep * tf.width(), before, 1e-9) << int(c.mode);
  }
}

TEST(TextField, LinesBreakAtBreaksAndWrapAtTheBox) {
  TextField tf;
  // Room for the margins, "one two" and one spare pixel, so that rounding cannot push "two" down
  // while "three" still cannot fit.
  tf.setWidth(4 + Width("one two") + 1);
  tf.setText("one two three\nfour");
  // Word wrap is still off here, so the over-wide first line stays whole and only the newline
  // splits the text.
  EXPECT_EQ(tf.numLines(), 2);
  EXPECT_EQ(tf.getLineText(0), "one two three");
  EXPECT_EQ(tf.getLineText(1), "four");
  tf.setWordWrap(true);
  ASSERT_EQ(tf.numLines(), 3);
  // The space at the wrap stays in the line's text although it is left out of the width checked
  // below.
  EXPECT_EQ(tf.getLineText(0), "one two ");
  EXPECT_EQ(tf.getLineText(1), "three");
  EXPECT_EQ(tf.getLineText(2), "four");
  // The space where a line wraps does not count toward its width.
  EXPECT_NEAR(tf.textWidth(), Width("one two"), 1e-9);
  const auto& f = pf::fonts::Get(false, 12);
  EXPECT_NEAR(tf.textHeight(), 3 * (f.ascent() + f.descent()), 1e-9);
  // A word wider than the box is cut.
  tf.setText("abcdefghijklmnopqrstuvwxyz");
  EXPECT_GT(tf.numLines(), 1);
  // A carriage return followed by a newline is one break; counted separately they would give three
  // lines.
  tf.setText("a\r\nb");
  EXPECT_EQ(tf.numLines(), 2);
}

TEST(TextField, SmallerTypeFitsOnFewerLines) {
  // What a button label does: shrink the size until the text takes one line.
  TextField tf;
  tf.setWidth(80);
  tf.setWordWrap(true);
  tf.setText("Achievements");
  pf::TextFormat fmt;
  int size = 30;
  fmt.size = size;
  tf.setTextFormat(fmt);
  EXPECT_GT(tf.numLines(), 1);
  // Each pass lays the text out again one size smaller. The floor of 8 ends the loop even if the
  // text never fits, and the check after it then fails instead of hanging.
  while (tf.numLines() > 1 && size > 8) {
    fmt.size = --size;
    tf.setTextFormat(fmt);
  }
  EXPECT_EQ(tf.numLines(), 1);
  // The box of 80 less the margins of 4.
  EXPECT_LE(tf.textWidth(), 76);
}

TEST(TextField, FormatAppliesToTheWholeText) {
  TextField tf;
  pf::TextFormat f;
  f.color = 0xFF8800;
  f.bold = true;
  // The format is set while the field is still empty, so this also shows that it carries over to
  // text that arrives later.
  tf.setTextFormat(f);
  tf.setText("later text");
  auto got = tf.getTextFormat();
  EXPECT_EQ(*got.color, 0xFF8800u);
  EXPECT_TRUE(*got.bold);
  EXPECT_EQ(*got.size, 12);  // unset fields stay as they were
  EXPECT_NEAR(tf.textWidth(), Width("later text", 12, true), 1e-9);
}

// Puts an input field on a stage, covering x 10 to 160 and y 10 to 34, and counts its change
// events. The tests send input to the stage rather than to the field, so focus and routing are
// exercised too.
struct InputFixture : ::testing::Test {
  std::shared_ptr<pf::Stage> stageOwner = std::make_shared<pf::Stage>(200, 100);
  // Members are initialised in the order they are declared, so this reference must stay below the
  // pointer it is bound from.
  pf::Stage& stage = *stageOwner;
  std::shared_ptr<TextField> tf = std::make_shared<TextField>();
  int changes = 0;
  void SetUp() override {
    tf->setType(pf::TextFieldType::Input);
    tf->setX(10);
    tf->setY(10);
    tf->setWidth(150);
    tf->setHeight(24);
    stage.addChild(tf);
    tf->addEventListener(pf::EventType::CHANGE, [this](pf::Event&) { changes++; });
  }
};

TEST_F(InputFixture, TypingNeedsTheFocusAndEditsAtTheCaret) {
  // With no focus the typed letter goes nowhere, and it must not count as a change either.
  stage.setFocus(nullptr);
  stage.deliverText("x");
  EXPECT_EQ(tf->text(), "");
  stage.deliverMouseButton(true, 20, 20);  // a click gives it the focus
  stage.deliverMouseButton(false, 20, 20);
  EXPECT_EQ(stage.focus(), tf.get());
  stage.deliverText("hello");
  EXPECT_EQ(tf->text(), "hello");
  stage.deliverKey(true, 8);  // backspace
  EXPECT_EQ(tf->text(), "hell");
  // Home puts the caret at 0, so "S" lands before "hell". The caret then stands after the "S", and
  // delete takes the "h" that follows it, leaving "Sell".
  stage.deliverKey(true, 36);  // home
  stage.deliverText("S");
  EXPECT_EQ(tf->text(), "Shell");
  stage.deliverKey(true, 46);  // delete
  EXPECT_EQ(tf->text(), "Sell");
  // Typing over a selection replaces it, and the removal and the insertion together raise a single
  // change.
  tf->setSelection(0, tf->length());
  stage.deliverText("new");
  EXPECT_EQ(tf->text(), "new");
  // One each for "hello", backspace, "S", delete and "new". Moving the caret and selecting do not
  // count.
  EXPECT_EQ(changes, 5);
  stage.deliverKey(true, 13);  // enter adds a line only when multiline
  EXPECT_EQ(tf->text(), "new");
  tf->setMultiline(true);
  stage.deliverKey(true, 13);
  EXPECT_EQ(tf->numLines(), 2);
}

TEST_F(InputFixture, MaxCharsLimitsTypedText) {
  tf->maxChars = 4;
  stage.setFocus(tf.get());
  // The typed text is cut to the room left, not refused whole: four of the six letters go in, and
  // then there is no room for "z".
  stage.deliverText("abcdef");
  EXPECT_EQ(tf->text(), "abcd");
  stage.deliverText("z");
  EXPECT_EQ(tf->text(), "abcd");
  tf->setText("longer than four");  // code is not limited
  EXPECT_EQ(tf->length(), 16);
}

TEST_F(InputFixture, DynamicTextIgnoresTyping) {
  tf->setType(pf::TextFieldType::Dynamic);
  // The focus is given directly, so the field's type alone must keep the text out.
  stage.setFocus(tf.get());
  stage.deliverText("abc");
  EXPECT_EQ(tf->text(), "");
  EXPECT_EQ(changes, 0);
}

// The stage draws a field from the picture it keeps, painted again only
// when what it shows changes; either way it matches a fresh drawing.
TEST(TextField, TheStageKeepsAFieldsPictureUntilItChanges) {
  // One change made between two renders, and whether it must cost a new picture.
  struct Case {
    const char* what;
    std::function<void(TextField&)> change;
    bool repaints;
  } cases[] = {
      {"nothing", [](TextField&) {}, false},
      {"the same text", [](TextField& t) { t.setText("Score 120"); }, false},
      {"a whole-pixel move", [](TextField& t) { t.setX(t.x() + 3); }, false},
      {"new text", [](TextField& t) { t.setText("Score 125"); }, true},
      {"the colour", [](TextField& t) { t.setTextColor(0x20E040); }, true},
      {"the size",
       [](TextField& t) {
         pf::TextFormat f;
         f.size = 18;
         t.setTextFormat(f);
       },
       true},
      {"the box", [](TextField& t) { t.setWidth(90); }, true},
      {"a background", [](TextField& t) { t.background = true; }, true},
      {"a part-pixel move", [](TextField& t) { t.setX(t.x() + 0.5); }, true},
      {"a fade", [](TextField& t) { t.alpha = 0.5; }, true},
  };
  for (const Case& c : cases) {
    pf::Stage stage(160, 60);
    stage.color = 0xFF2E4A7A;
    auto field = std::make_shared<TextField>();
    pf::TextFormat f;
    f.size = 14;
    f.bold = true;
    f.color = 0xFFD23C;
    field->setTextFormat(f);
    field->setWidth(140);
    field->setHeight(24);
    field->setText("Score 120");
    // The quarter pixel matters: moving by 3 gives 9.25 and keeps the fraction, so the picture can
    // be reused, while moving by 0.5 gives 6.75 and needs another.
    field->setX(6.25);
    field->setY(10);
    stage.addChild(field);
    pf::BitmapData shown(160, 60, false, 0);
    stage.renderTo(shown);
    // Read after the first render, so the picture painted there is not counted against the change.
    const std::size_t before = TextField::picturesPainted;
    c.change(*field);
    stage.renderTo(shown);
    // Checked before the comparison drawing below, which could paint pictures of its own.
    EXPECT_EQ(TextField::picturesPainted - before, c.repaints ? 1u : 0u) << c.what;
    pf::BitmapData fresh(160, 60, false, 0xFF2E4A7A);
    pf::Matrix m = field->matrix();
    pf::ColorTransform ct;
    // The position and the fade are handed to draw() here, to match what the stage applies when it
    // renders the field.
    ct.alphaMultiplier = field->alpha;
    fresh.draw(*field, &m, &ct);
    int bad = 0;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 160; x++) {
        std::uint32_t a = shown.getPixel32(x, y), b = fresh.getPixel32(x, y);
        // Compares the four 8-bit channels one by one and forgives a difference of 2 for rounding.
        // The sum counts channels, not pixels: 0x80 against 0x83 adds one.
        for (int s = 0; s < 32; s += 8) bad += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2;
      }
    EXPECT_EQ(bad, 0) << c.what;
  }
  // A field an animation scales in a loop keeps a picture for each step.
  pf::Stage stage(160, 60);
  auto field = std::make_shared<TextField>();
  field->setText("ROCKET!");
  stage.addChild(field);
  pf::BitmapData shown(160, 60, false, 0);
  std::size_t before = 0;
  for (int loop = 0; loop < 2; loop++) {
    // Overwritten at the start of each loop, so at the end it holds the count from before the
    // second loop; equality then means that loop painted nothing.
    before = TextField::picturesPainted;
    for (double scale : {0.9, 1.0, 1.1, 1.0}) {
      field->setScaleX(scale);
      field->setScaleY(scale);
      stage.renderTo(shown);
    }
  }
  EXPECT_EQ(TextField::picturesPainted, before) << "the loop shown again";
}

TEST(TextField, Rendering) {
  pf::BitmapData out(200, 64, true, 0xFF2E4A7A);
  TextField a;
  pf::TextFormat f;
  f.size = 20;
  f.bold = true;
  f.color = 0xFFD23C;
  f.align = pf::TextFormatAlign::Center;
  a.setTextFormat(f);
  a.setWidth(196);
  a.setHeight(30);
  a.setText("Trundlewick!");
  pf::Matrix m;
  m.translate(2, 2);
  out.draw(a, &m);
  TextField b;
  b.background = true;
  b.backgroundColor = 0xFFFFFF;
  b.border = true;
  b.setAutoSize(TextFieldAutoSize::Left);
  b.setText("left, 12px on white");
  pf::Matrix m2;
  m2.translate(8, 36);
  out.draw(b, &m2);
  EXPECT_TRUE(testing_support::MatchesGolden(out, "tests/platform/golden/textfield.png"));
}

// Spans of the text drawn in their own colours; new text drops them.
TEST(TextField, ColouredSpansDrawInTheirColours) {
  TextField t;
  pf::TextFormat f;
  f.size = 24;
  f.bold = true;
  f.color = 0x0000FF;
  t.setTextFormat(f);
  t.setWidth(200);
  t.setHeight(34);
  t.setText("MMMMMM");
  // The end index is not included: 0 to 3 colours the first three of the six letters.
  t.setTextColor(0xFF0000, 0, 3);
  // The brightest red and blue in each half of the drawn text.
  auto halves = [&t] {
    pf::BitmapData out(200, 34, false, 0xFF000000);
    out.draw(t);
    // Six equal letters put the colour boundary at half the text width, moved right by the margin
    // before the text.
    const int mid = int(t.textWidth() / 2 + TextField::kGutter);
    std::array<std::uint32_t, 4> most{};  // left red, left blue, right red, right blue
    for (int y = 0; y < 34; y++)
      for (int x = 0; x < 200; x++) {
        const std::uint32_t p = out.getPixel32(x, y);
        const int side = x < mid ? 0 : 2;
        most[side] = std::max(most[side], (p >> 16) & 0xFF);
        most[side + 1] = std::max(most[side + 1], p & 0xFF);
      }
    return most;
  };
  auto spans = halves();
  // The limits are loose because smoothed edges blend with the background, which is black so that
  // it adds no red or blue itself.
  EXPECT_GT(spans[0], 0xC0u);
  EXPECT_LT(spans[1], 0x40u) << "the left half is red only";
  EXPECT_LT(spans[2], 0x40u);
  EXPECT_GT(spans[3], 0xC0u) << "the right half keeps the field's blue";
  // Setting the very same text still drops the coloured span, so the whole line returns to the
  // format's blue.
  t.setText("MMMMMM");
  auto plain = halves();
  EXPECT_LT(plain[0], 0x40u);
  EXPECT_GT(plain[1], 0xC0u);
}

}  // namespace
