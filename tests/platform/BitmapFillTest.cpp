// Bitmap fills under scale and translation: tiling, edge pixels beyond an
// unrepeated bitmap, smoothing between texel centres, compositing, the
// fills that paint nothing, and agreement with the vector surface's bitmap
// fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapFill.h"
#include "platform/Graphics.h"

namespace {

// A one-row bitmap of the given opaque colours.
std::shared_ptr<pf::BitmapData> Row(const std::vector<std::uint32_t>& colours) {
  auto b = std::make_shared<pf::BitmapData>(int(colours.size()), 1, true, 0);
  for (std::size_t i = 0; i < colours.size(); i++) b->setPixel32(int(i), 0, colours[i]);
  b->prepareForCopy();
  return b;
}

std::vector<std::uint32_t> Pixels(const pf::BitmapData& b, int y, int x0, int x1) {
  std::vector<std::uint32_t> out;
  for (int x = x0; x < x1; x++) out.push_back(b.getPixel32(x, y));
  return out;
}

constexpr std::uint32_t A = 0xFF0000FFu, B = 0xFF00FF00u, C = 0xFFFF0000u, D = 0xFFFFFFFFu, Z = 0;

TEST(BitmapFillTest, WholePixelFillsTileOrContinueTheEdges) {
  auto texture = Row({A, B, C, D});
  struct Case {
    const char* what;
    double tx;
    bool repeat;
    std::vector<std::uint32_t> row;  // pixels 0 to 9 of a fill over 1 to 9
  } cases[] = {
      {"repeated from -1", -1, true, {Z, C, D, A, B, C, D, A, B, Z}},
      {"repeated from 6", 6, true, {Z, D, A, B, C, D, A, B, C, Z}},
      {"inside the bitmap", 1, false, {Z, A, B, C, D, D, D, D, D, Z}},
      {"edges continue", 3, false, {Z, A, A, A, B, C, D, D, D, Z}},
  };
  for (const auto& c : cases) {
    pf::BitmapData target(10, 3, true, 0);
    pf::PaintFill(target, {{1, 0, 8, 3}, texture, 1, 1, c.tx, 0, c.repeat, false});
    EXPECT_EQ(Pixels(target, 1, 0, 10), c.row) << c.what;
  }
}

TEST(BitmapFillTest, SmoothFillsBlendBetweenTexelCentres) {
  // Texels 0 and 255 in blue, twice as wide: pixel centres fall a quarter
  // and three quarters between texel centres, and the row wraps.
  auto texture = Row({0xFF000000u, 0xFF0000FEu});
  pf::BitmapData shortRow(3, 1, true, 0);
  pf::PaintFill(shortRow, {{0, 0, 3, 1}, texture, 2, 1, 0, 0, true, true});
  std::vector<std::uint32_t> got = Pixels(shortRow, 0, 0, 3);
  int want[] = {63, 63, 190};
  for (int i = 0; i < 3; i++) EXPECT_NEAR(double(got[std::size_t(i)] & 0xFF), want[i], 1) << i;
  // Long rows (four pixels at a time) give the same values.
  pf::BitmapData wide(64, 1, true, 0);
  pf::PaintFill(wide, {{0, 0, 64, 1}, texture, 2, 1, 0, 0, true, true});
  for (int x = 0; x < 64; x++)
    EXPECT_EQ(wide.getPixel32(x, 0), x % 4 < 3 ? got[std::size_t(x % 4)] : got[2]) << x;
}

TEST(BitmapFillTest, TransparentTexelsCompositeOver) {
  auto texture = Row({0x80FF0000u, 0x00000000u});
  for (bool smooth : {false, true}) {
    pf::BitmapData target(12, 1, true, 0xFF0000FFu);
    pf::PaintFill(target, {{0, 0, 12, 1}, texture, 1, 1, 0, 0, true, smooth});
    EXPECT_EQ(target.getPixel32(1, 0), 0xFF0000FFu) << smooth;
    std::uint32_t p = target.getPixel32(0, 0);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 128, 2) << smooth;
    EXPECT_NEAR(double(p & 0xFF), 127, 2) << smooth;
  }
}

TEST(BitmapFillTest, FillsThatPaintNothing) {
  auto texture = Row({A, B});
  auto empty = std::make_shared<pf::BitmapData>(0, 4, true, 0);
  double nan = std::nan("");
  pf::BitmapFill cases[] = {
      {{0, 0, 4, 1}, texture, 0, 1, 0, 0, true, true},
      {{0, 0, 4, 1}, texture, nan, 1, 0, 0, true, true},
      {{0, 0, 4, 1}, texture, 1, 1, INFINITY, 0, true, false},
      {{0, 0, 4, 1}, empty, 1, 1, 0, 0, true, true},
      {{0, 0, 4, 1}, nullptr, 1, 1, 0, 0, true, true},
      {{0, 5, 4, 1}, texture, 1, 1, 0, 0, true, true},
  };
  for (std::size_t i = 0; i < std::size(cases); i++) {
    pf::BitmapData target(4, 2, true, 0);
    pf::PaintFill(target, cases[i]);
    EXPECT_EQ(Pixels(target, 0, 0, 4), (std::vector<std::uint32_t>{Z, Z, Z, Z})) << i;
  }
  // A turning matrix is not recorded.
  pf::BitmapFillList list;
  pf::Matrix turn;
  turn.rotate(0.5);
  list.add({0, 0, 4, 1}, texture, turn, true, true);
  EXPECT_TRUE(list.empty());
}

// The fills the floor uses, against the vector surface's bitmap fill of the
// same rectangle and matrix.
TEST(BitmapFillTest, RowsMatchTheVectorSurface) {
  auto texture = std::make_shared<pf::BitmapData>(256, 8, true, 0);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 256; x++)
      texture->setPixel32(x, y,
                          0xFF000000u | std::uint32_t((x * 7) % 256) << 16 | std::uint32_t(y * 30) << 8 |
                              std::uint32_t(255 - x));
  texture->prepareForCopy();
  struct Case {
    double sx, tx;
    int v;
  } cases[] = {{1.7, 33.25, 3}, {0.21, -7.9, 0}, {3.5, 0, 7}, {1, 12, 5}};
  for (const auto& c : cases) {
    double y = 4;
    pf::Matrix m{c.sx, 0, 0, 1, c.tx, y - c.v};
    pf::BitmapData ours(640, 10, true, 0), cairo(640, 10, true, 0);
    pf::BitmapFillList list;
    list.add({0, y, 640, 1}, texture, m, true, true);
    list.drawInto(ours);
    pf::Shape shape;
    shape.graphics.beginBitmapFill(texture, &m, true, true);
    shape.graphics.drawRect(0, y, 640, 1);
    shape.graphics.endFill();
    cairo.draw(shape);
    int worst = 0;
    for (int x = 2; x < 638; x++) {
      std::uint32_t a = ours.getPixel32(x, int(y)), b = cairo.getPixel32(x, int(y));
      for (int shift : {0, 8, 16, 24})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    EXPECT_LE(worst, 6) << c.sx << " " << c.tx;
    EXPECT_EQ(ours.getPixel32(100, int(y) + 1), 0u) << "one row only";
  }
}

// A bitmap of rows: opaque ones, see-through ones ('t'), or half opaque
// ('h'), as the letters say, each row its own colours.
std::shared_ptr<pf::BitmapData> Rows(const char* kinds, int w, bool prepared = true) {
  int h = int(std::string(kinds).size());
  auto b = std::make_shared<pf::BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      std::uint32_t a = kinds[y] == 't' ? (x % 3 ? 0u : 0x80u) : kinds[y] == 'h' ? 0x80u : 0xFFu;
      b->setPixel32(x, y, a << 24 | std::uint32_t(x * 37 + y * 11) << 8 | std::uint32_t(y * 29));
    }
  if (prepared) b->prepareForCopy();
  return b;
}

pf::BitmapData Marked(int w, int h) {
  pf::BitmapData b(w, h, true, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) b.setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 5 + y * 300));
  return b;
}

bool Same(const pf::BitmapData& a, const pf::BitmapData& b) {
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if (a.row(y)[x] != b.row(y)[x]) return false;
  return true;
}

// Rows a later fill paints opaque all across are left out of the earlier
// fills; the picture is the one every fill painted whole gives.
TEST(BitmapFillTest, RowsCoveredByALaterFillGiveTheSamePicture) {
  const int W = 40, H = 12;
  auto sky = Rows("oooooooooooo", W), layer = Rows("ttttoo", 50), see = Rows("tttttt", 50);
  auto floor = Rows("ooooohoo", 64), loose = Rows("oooooo", 50, false);
  using F = pf::BitmapFill;
  struct Case {
    const char* what;
    std::vector<F> fills;
  } cases[] = {
      {"sky, a strip with opaque bottom rows, smoothed floor rows",
       {F{{0, 0, W, H}, sky, 1, 1, 0, 0, false, false}, F{{0, 2, W, 6}, layer, 1, 1, -7, 2, true, false},
        F{{0, 8, W, 1}, floor, 0.7, 1, 3.3, 8, true, true},
        F{{0, 9, W, 1}, floor, 1.9, 1, -2.5, 8, true, true},
        F{{0, 10, W, 2}, floor, 2.5, 1, 0.25, 6, true, true}}},
      {"a covering fill short of the right edge",
       {F{{0, 0, W, H}, sky, 1, 1, 0, 0, false, false}, F{{0, 0, W - 1, H}, sky, 1, 1, 3, 0, true, false}}},
      {"smoothed rows blending into a see-through row",
       {F{{0, 0, W, H}, sky, 1, 1, 0, 0, false, false}, F{{0, 0, W, H}, floor, 1.3, 2, 0, 0.4, true, true}}},
      {"see-through rows over the sky",
       {F{{0, 0, W, H}, sky, 1, 1, 0, 0, false, false}, F{{0, 0, W, H}, see, 1, 1, 5, 0, true, false}}},
      {"a bitmap not prepared for copies",
       {F{{0, 0, W, H}, sky, 1, 1, 0, 0, false, false}, F{{0, 3, W, 6}, loose, 1, 1, 0, 3, true, false},
        F{{0, 0, W, H}, layer, 1, 1, 0, 0, true, false}}},
      {"edges continued beyond an unrepeated bitmap",
       {F{{0, 0, W, H}, see, 1, 1, 0, 0, true, false},
        F{{0, 0, W, H}, layer, 1, 1, 12.5, 3.5, false, false}}},
  };
  for (const auto& c : cases) {
    pf::BitmapFillList skipping, whole;
    whole.skipCovered = false;
    for (const F& f : c.fills) {
      skipping.add(f);
      whole.add(f);
    }
    pf::BitmapData a = Marked(W, H), b = Marked(W, H);
    skipping.drawInto(a);
    whole.drawInto(b);
    EXPECT_TRUE(Same(a, b)) << c.what;
  }
}

// A list that paints every row opaque and repeats the last one drawn is
// copied from that drawing, until a fill or a bitmap changes; the picture
// is always the one a fresh drawing gives.
TEST(BitmapFillTest, AnUnchangedListIsCopiedFromItsLastDrawing) {
  const int W = 40, H = 12;
  auto sky = Rows("oooooooooooo", W), layer = Rows("ttttoo", 50);
  pf::BitmapFillList kept;
  auto frame = [&](double offset, bool covering) {
    pf::BitmapFillList fresh;
    fresh.skipCovered = fresh.reuseUnchanged = false;
    kept.clear();
    for (pf::BitmapFillList* l : {&kept, &fresh}) {
      if (covering) l->add({{0, 0, W, H}, sky, 1, 1, 0, 0, false, false});
      l->add({{0, 2, W, 6}, layer, 1, 1, offset, 2, true, false});
    }
    pf::BitmapData a = Marked(W, H), b = Marked(W, H);
    kept.drawInto(a);
    fresh.drawInto(b);
    return Same(a, b);
  };
  EXPECT_TRUE(frame(-7, true));
  EXPECT_TRUE(frame(-7, true));
  EXPECT_TRUE(frame(-7, true)) << "copied from the kept drawing";
  layer->setPixel32(3, 3, 0xFF123456u);
  EXPECT_TRUE(frame(-7, true)) << "a bitmap changed in place";
  EXPECT_TRUE(frame(-7, true));
  EXPECT_TRUE(frame(-8, true)) << "a fill moved";
  EXPECT_TRUE(frame(-8, false));
  EXPECT_TRUE(frame(-8, false)) << "rows left unpainted keep what the target had";
}

}  // namespace
