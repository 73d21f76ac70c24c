#include <gtest/gtest.h>

#include <memory>

#include "core/GraphicObjects.h"
#include "core/TextRenderer.h"
#include "core/TextStrings.h"
#include "game/Game.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A stand-in font: glyph c is an opaque box of colour 0xFF00cc80; A is
// 9 x 12, B 10 x 14, the space 5 x 12, every other glyph 6 x 12.
struct FakeFont : ::testing::Test {
  void SetUp() override {
    auto font = std::make_shared<DisplayObj>(nullptr, 0, 0);
    font->frames.resize(255);
    for (int c = 0; c < 255; c++) {
      int w = c == 'A' ? 9 : c == 'B' ? 10 : c == ' ' ? 5 : 6;
      int h = c == 'B' ? 14 : 12;
      font->frames[c].CreateStandalone(std::make_shared<pf::BitmapData>(w, h, true, Colour(c)), 0, 0);
    }
    GraphicObjects::fontDobj = font;
  }
  void TearDown() override { GraphicObjects::fontDobj = nullptr; }
  static std::uint32_t Colour(int c) { return 0xFF000080u | (std::uint32_t(c) << 8); }

  // The top-left pixel of glyph c's box in the target.
  static pf::Point Where(const pf::BitmapData& t, int c) {
    for (int y = 0; y < t.height(); y++)
      for (int x = 0; x < t.width(); x++)
        if (t.getPixel32(x, y) == Colour(c)) return {double(x), double(y)};
    return {-1, -1};
  }
};

TEST_F(FakeFont, MeasuresByWidthLessThree) {
  struct Case {
    const char* text;
    double width;
    std::int32_t height;
  } cases[] = {
      {"AB", 16, 14},  // 9 - 3 + 10
      {"A", 9, 12},
      {"", 1, 1},                     // at least (0, 0, 1, 1)
      {"BA ", 18, 14},                // 10 - 3 + 9 - 3 + 5
      {"A\xE2\x82\xAC", 11, 12},      // the euro sign is a space
      {"A\xC3\xBF", 11, 12},          // so is code 255
      {"A\xF0\x9F\x98\x80", 13, 12},  // two code units: two spaces
  };
  for (auto& c : cases) {
    pf::Rectangle r = TextRenderer::GetStringDimensions(c.text);
    EXPECT_EQ(r.x, 0) << c.text;
    EXPECT_EQ(r.y, 0) << c.text;
    EXPECT_EQ(r.width, c.width) << c.text;
    EXPECT_EQ(TextRenderer::GetStringWidth(c.text), c.width) << c.text;
    EXPECT_EQ(TextRenderer::GetStringHeight(c.text), c.height) << c.text;
  }
}

TEST_F(FakeFont, JustifiesAboutThePoint) {
  struct Case {
    std::int32_t justify;
    double x, y;
    pf::Point a, b;
  } cases[] = {
      {TextRenderer::JUSTIFY_LEFT, 10, 100, {10, 100}, {16, 100}},
      {TextRenderer::JUSTIFY_CENTRE, 100, 50, {92, 50}, {98, 50}},
      {TextRenderer::JUSTIFY_RIGHT, 100, 50, {84, 50}, {90, 50}},
      {7, 10, 100, {10, 100}, {16, 100}},  // any other value is left
  };
  for (auto& c : cases) {
    pf::BitmapData t(200, 200, true, 0);
    TextRenderer::RenderAt(t, c.x, c.y, "AB", 0, 1, c.justify);
    EXPECT_EQ(Where(t, 'A'), c.a) << c.justify;
    EXPECT_EQ(Where(t, 'B'), c.b) << c.justify;
  }
  pf::BitmapData t(200, 200, true, 0);
  TextRenderer::RenderAt(t, 10, 100, "AB", 0, 1, TextRenderer::JUSTIFY_LEFT);
  EXPECT_EQ(TextRenderer::stringCharX, 23);
  EXPECT_EQ(TextRenderer::stringCharY, 100);
  TextRenderer::RenderAt(t, 50, 20, "");  // nothing drawn; the start moves half a pixel
  EXPECT_EQ(TextRenderer::stringCharX, 49.5);
}

TEST_F(FakeFont, TurnsAndScalesTheLine) {
  pf::BitmapData t(100, 100, true, 0);
  TextRenderer::RenderAt(t, 50, 50, "AB", kPi / 2, 2, TextRenderer::JUSTIFY_LEFT);
  // A's top-left on (50, 50), B's twelve pixels down the turned baseline;
  // each glyph doubled and turned a quarter: A covers x 26..49, y 50..67.
  EXPECT_EQ(t.getPixel32(49, 51), Colour('A'));
  EXPECT_EQ(t.getPixel32(27, 55), Colour('A'));
  EXPECT_EQ(t.getPixel32(25, 55), 0u);
  EXPECT_EQ(t.getPixel32(49, 61), Colour('A'));
  EXPECT_EQ(t.getPixel32(49, 62), Colour('B'));
  EXPECT_EQ(t.getPixel32(23, 70), Colour('B'));
  EXPECT_EQ(t.getPixel32(49, 81), Colour('B'));
  EXPECT_EQ(t.getPixel32(49, 82), 0u);
  EXPECT_NEAR(TextRenderer::stringCharX, 50, 1e-9);
  EXPECT_NEAR(TextRenderer::stringCharY, 50 + 2 * (6 + 7), 1e-9);
}

TEST_F(FakeFont, OutOfRangeCodesDrawTheSpace) {
  pf::BitmapData t(100, 40, true, 0);
  TextRenderer::RenderAt(t, 10, 10, "A\xE2\x82\xAC", 0, 1, TextRenderer::JUSTIFY_LEFT);
  EXPECT_EQ(Where(t, ' '), (pf::Point{16, 10}));
}

// With localisation on, the text drawn is a key: its text in the current
// language is drawn instead.
TEST_F(FakeFont, DrawsTheLocalisedTextOfAKeyWhenLocalisationIsOn) {
  TextStrings::LoadFromText(R"(<data><textstring name="ab" en="BA" /></data>)");
  struct Case {
    bool localise;
    const char* text;
    pf::Point a, b;
  } cases[] = {
      {false, "ab", {-1, -1}, {-1, -1}},  // lower case: glyphs of their own
      {true, "ab", {17, 10}, {10, 10}},   // "BA"
      {true, "AB", {17, 10}, {10, 10}},   // keys are found in any capitals
      {true, "AAB", {10, 10}, {22, 10}},  // no row: the key itself
  };
  for (const auto& c : cases) {
    Game::use_localisation = c.localise;
    pf::BitmapData t(100, 40, true, 0);
    TextRenderer::RenderAt(t, 10, 10, c.text, 0, 1, TextRenderer::JUSTIFY_LEFT);
    EXPECT_EQ(Where(t, 'A'), c.a) << c.localise << " " << c.text;
    EXPECT_EQ(Where(t, 'B'), c.b) << c.localise << " " << c.text;
  }
  Game::use_localisation = false;
  TextStrings::Unload();
}

TEST(TextRenderer, ColourTransformTintsTheGlyphsNotTheShadow) {
  GraphicObjects::InitOnce();
  pf::BitmapData plain(80, 30, true, 0), tinted(80, 30, true, 0);
  pf::ColorTransform red{1, 0, 0, 1, 0, 0, 0, 0};
  TextRenderer::RenderAt(plain, 5, 5, "Hi!", 0, 1, TextRenderer::JUSTIFY_LEFT);
  TextRenderer::RenderAt(tinted, 5, 5, "Hi!", 0, 1, TextRenderer::JUSTIFY_LEFT, &red);
  int light = 0, dark = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 80; x++) {
      std::uint32_t p = plain.getPixel32(x, y), q = tinted.getPixel32(x, y);
      ASSERT_EQ(q >> 24, p >> 24);                                   // same coverage
      ASSERT_NEAR(int((q >> 16) & 0xFF), int((p >> 16) & 0xFF), 2);  // red kept
      ASSERT_LE(q & 0xFFFF, 0x0202u);                                // green and blue gone
      if ((p >> 24) > 0xC0 && (p & 0xFF) > 0xC0) light++;
      if ((p >> 24) > 0xC0 && (p & 0xFF) < 0x20) {
        dark++;
        EXPECT_LT((q >> 16) & 0xFF, 0x20u);  // the shadow stays black
      }
    }
  EXPECT_GT(light, 10);
  EXPECT_GT(dark, 10);
}

}  // namespace
