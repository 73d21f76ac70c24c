#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "platform/Bitmap.h"
#include "platform/BitmapFill.h"
#include "platform/Graphics.h"
#include "platform/Pixel.h"
#include "platform/Raster.h"

namespace {

using pf::BitmapData;
using pf::BlendMode;

int ChannelDiff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

// A bitmap with a mix of transparent, opaque and partly transparent pixels.
BitmapData Speckled(int w, int h, unsigned seed) {
  BitmapData b(w, h, true, 0);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      std::uint32_t kind = rng() % 4, rgb = rng() & 0xFFFFFF;
      std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
      // Runs of the same kind, as drawn art has.
      if (x > 0 && rng() % 3) {
        b.setPixel32(x, y, b.getPixel32(x - 1, y));
        continue;
      }
      b.setPixel32(x, y, (a << 24) | rgb);
    }
  return b;
}

bool SamePixels(const BitmapData& a, const BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if (a.row(y)[x] != b.row(y)[x]) return false;
  return true;
}

TEST(BitmapData, PixelAccessIsUnpremultipliedAndIgnoresOutside) {
  BitmapData b(4, 4, true, 0);
  b.setPixel32(1, 1, 0x80FF0000);
  EXPECT_EQ(b.row(1)[1], 0x80800000u);  // stored premultiplied
  EXPECT_EQ(b.getPixel32(1, 1), 0x80FF0000u);
  b.setPixel32(-1, 0, 0xFFFFFFFF);
  b.setPixel32(4, 0, 0xFFFFFFFF);
  EXPECT_EQ(b.getPixel32(-1, 0), 0u);
  EXPECT_EQ(b.getPixel32(0, 4), 0u);
  BitmapData opaque(2, 2, false, 0);
  opaque.setPixel32(0, 0, 0x10203040);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF203040u);
}

TEST(BitmapData, CopyPixelsReplacesOrMergesByAlpha) {
  struct Case {
    std::uint32_t src, dst;
    bool merge, transparentDst;
    std::uint32_t expect;
  } cases[] = {
      {0x80FF0000, 0xFF0000FF, false, true, 0x80FF0000},   // replaced, alpha and all
      {0x80FF0000, 0xFF0000FF, true, true, 0xFF80007F},    // composited over
      {0x00000000, 0xFF0000FF, true, true, 0xFF0000FF},    // transparent leaves it
      {0x00000000, 0xFF0000FF, false, true, 0x00000000},   // ... unless replacing
      {0x80FF0000, 0xFF0000FF, false, false, 0xFF800000},  // no alpha: as over black
  };
  for (auto& c : cases) {
    BitmapData src(1, 1, true, c.src), dst(1, 1, c.transparentDst, c.dst);
    dst.copyPixels(src, src.rect(), {0, 0}, c.merge);
    EXPECT_LE(ChannelDiff(dst.getPixel32(0, 0), c.expect), 1)
        << std::hex << c.src << " onto " << c.dst << " merge " << c.merge << ": " << dst.getPixel32(0, 0);
  }
}

TEST(BitmapData, CopyPixelsPlacesAndClipsTheRectangle) {
  BitmapData src(4, 4, true, 0);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) src.setPixel32(x, y, 0xFF000000u | std::uint32_t(y * 4 + x + 1));
  struct Case {
    pf::Rectangle rect;
    pf::Point dest;
    int dx, dy;  // where source pixel (1, 1) should land
    bool lands;
  } cases[] = {
      {{0, 0, 4, 4}, {2, 3}, 3, 4, true},     {{1, 1, 2, 2}, {0, 0}, 0, 0, true},
      {{-2, -2, 4, 4}, {0, 0}, 3, 3, true},    // the rectangle's corner is outside the source
      {{0, 0, 4, 4}, {-1, -1}, 0, 0, true},    // clipped by the destination's edge
      {{0, 0, 4, 4}, {2.4, 2.6}, 3, 4, true},  // fractions snap to the nearest pixel
      {{2, 2, 2, 2}, {0, 0}, 0, 0, false},     // (1, 1) is not in the rectangle
  };
  for (auto& c : cases) {
    BitmapData dst(8, 8, true, 0);
    dst.copyPixels(src, c.rect, c.dest, false);
    int found = 0;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++)
        if ((dst.getPixel32(x, y) & 0xFF) == 6) {
          found++;
          EXPECT_EQ(x, c.dx);
          EXPECT_EQ(y, c.dy);
        }
    EXPECT_EQ(found, c.lands ? 1 : 0) << c.rect.x << "," << c.rect.y << " to " << c.dest.x << "," << c.dest.y;
  }
}

TEST(BitmapData, EncodedCopiesMatchPlainOnesAndFollowChanges) {
  BitmapData src = Speckled(37, 23, 7);
  BitmapData encoded = src;
  encoded.prepareForCopy();
  ASSERT_NE(encoded.runs(), nullptr);
  struct Case {
    pf::Rectangle rect;
    pf::Point at;
  } cases[] = {{{0, 0, 37, 23}, {5, 4}},
               {{3, 2, 20, 15}, {-6, -3}},
               {{0, 0, 37, 23}, {30, 20}},
               {{10, 0, 27, 23}, {0, 0}}};
  for (auto& c : cases) {
    BitmapData a = Speckled(48, 32, 99), b = a;
    a.copyPixels(src, c.rect, c.at, true);
    b.copyPixels(encoded, c.rect, c.at, true);
    EXPECT_TRUE(SamePixels(a, b)) << c.rect.x << "," << c.rect.y << " at " << c.at.x << "," << c.at.y;
    // The matrix path with a whole-pixel shift goes through the runs too.
    BitmapData d = Speckled(48, 32, 99), e = d;
    pf::Matrix m;
    m.translate(c.at.x, c.at.y);
    d.draw(src, &m);
    e.draw(encoded, &m);
    EXPECT_TRUE(SamePixels(d, e));
  }
  // A change after encoding shows in the next copy.
  encoded.setPixel32(0, 0, 0xFF123456);
  BitmapData dst(37, 23, true, 0);
  dst.copyPixels(encoded, encoded.rect(), {0, 0}, true);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF123456u);
  encoded.prepareForCopy();
  encoded.data()[1] = 0xFF654321;
  dst.copyPixels(encoded, encoded.rect(), {0, 0}, true);
  EXPECT_EQ(dst.getPixel32(1, 0), 0xFF654321u);
}

// Whether a copy paints an area opaque: known from a bitmap without alpha or
// from the copy encoding's opaque runs, row by row.
TEST(BitmapData, AnOpaqueCoverIsKnownOnlyWhereEveryPixelIsOpaque) {
  auto art = std::make_shared<pf::BitmapData>(20, 10, true, 0xFF3060C0u);
  art->setPixel32(15, 4, 0x80FFFFFFu);  // one see-through pixel
  auto plain = std::make_shared<pf::BitmapData>(20, 10, true, 0xFF3060C0u);
  auto solid = std::make_shared<pf::BitmapData>(20, 10, false, 0xFF3060C0u);
  art->prepareForCopy();
  struct Case {
    const char* what;
    const pf::BitmapData* src;
    int dx, dy;
    pf::raster::PixelRect area;
    bool opaque;
  } cases[] = {
      {"solid, inside", solid.get(), 0, 0, {2, 2, 18, 8}, true},
      {"solid, reaching past its side", solid.get(), 5, 0, {2, 2, 18, 8}, false},
      {"solid, moved over the area", solid.get(), 1, 1, {2, 2, 18, 8}, true},
      {"encoded, clear of the see-through pixel", art.get(), 0, 0, {0, 0, 14, 10}, true},
      {"encoded, over it", art.get(), 0, 0, {10, 3, 18, 6}, false},
      {"encoded, shifted off it", art.get(), -6, 0, {0, 0, 8, 10}, true},
      {"encoded, below it", art.get(), 0, 0, {0, 5, 20, 10}, true},
      {"not encoded", plain.get(), 0, 0, {2, 2, 18, 8}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pf::raster::OpaqueOver(*c.src, c.dx, c.dy, c.area), c.opaque) << c.what;
}

TEST(BitmapData, DrawSamplesNearestOrBilinear) {
  BitmapData src(2, 1, true, 0);
  src.setPixel32(0, 0, 0xFFFF0000);
  src.setPixel32(1, 0, 0xFF0000FF);
  pf::Matrix m;
  m.scale(4, 4);
  BitmapData nearest(8, 4, true, 0), smooth(8, 4, true, 0);
  nearest.draw(src, &m, nullptr, BlendMode::Normal, nullptr, false);
  smooth.draw(src, &m, nullptr, BlendMode::Normal, nullptr, true);
  for (int x = 0; x < 8; x++) EXPECT_EQ(nearest.getPixel32(x, 1), x < 4 ? 0xFFFF0000u : 0xFF0000FFu) << x;
  // Between the two texel centres the smoothed colour runs from red to blue.
  std::uint32_t mid = smooth.getPixel32(3, 2);
  EXPECT_GT(mid & 0xFF, 0x20u);
  EXPECT_GT((mid >> 16) & 0xFF, 0x20u);
  EXPECT_EQ(smooth.getPixel32(3, 2), smooth.getPixel32(3, 1));
  // A whole-pixel move draws the pixels unchanged, smoothing or not.
  pf::Matrix shift;
  shift.translate(3, 2);
  BitmapData a(8, 4, true, 0);
  a.draw(src, &shift, nullptr, BlendMode::Normal, nullptr, true);
  EXPECT_EQ(a.getPixel32(3, 2), 0xFFFF0000u);
  EXPECT_EQ(a.getPixel32(4, 2), 0xFF0000FFu);
  EXPECT_EQ(a.getPixel32(5, 2), 0u);
}

// The plain arithmetic of a smoothed draw: each pixel centre that maps back
// into the bitmap (or within half a texel of it) blends its four nearest
// texels (transparent outside); the colour transform acts on the
// unpremultiplied result.
BitmapData ReferenceDraw(const BitmapData& dst, const BitmapData& src, const pf::Matrix& m,
                         const pf::ColorTransform& ct) {
  BitmapData out = dst;
  pf::Matrix inv = m;
  inv.invert();
  auto texel = [&](int x, int y, int c) -> double {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) return 0;
    return (src.row(y)[x] >> (8 * c)) & 0xFF;
  };
  for (int y = 0; y < dst.height(); y++)
    for (int x = 0; x < dst.width(); x++) {
      pf::Point p = inv.transformPoint({x + 0.5, y + 0.5});
      if (!(p.x > -0.5 && p.y > -0.5 && p.x < src.width() + 0.5 && p.y < src.height() + 0.5)) continue;
      double u = p.x - 0.5, v = p.y - 0.5;
      int iu = int(std::floor(u)), iv = int(std::floor(v));
      double fx = u - iu, fy = v - iv;
      double c[4];
      for (int k = 0; k < 4; k++)
        c[k] = (1 - fy) * ((1 - fx) * texel(iu, iv, k) + fx * texel(iu + 1, iv, k)) +
               fy * ((1 - fx) * texel(iu, iv + 1, k) + fx * texel(iu + 1, iv + 1, k));
      std::uint32_t pm = (std::uint32_t(c[3] + 0.5) << 24) | (std::uint32_t(c[2] + 0.5) << 16) |
                         (std::uint32_t(c[1] + 0.5) << 8) | std::uint32_t(c[0] + 0.5);
      std::uint32_t s = pf::pixel::Premultiply(ct.apply(pf::pixel::Unpremultiply(pm)));
      out.data()[std::size_t(y) * out.width() + x] = pf::pixel::Over(s, out.row(y)[x]);
    }
  return out;
}

TEST(BitmapData, SmoothedDrawsMatchThePlainArithmetic) {
  BitmapData src = Speckled(40, 30, 3);
  struct Case {
    double scale, angle, x, y;
    pf::ColorTransform ct;
  } cases[] = {
      {1.3, 0.7, 40, 10, {}},
      {0.6, -2.2, 30, 45, {}},
      {2.1, 3.0, 70, 60, {}},
      {1.0, 0.4, 35, 15, {0.5, 0.8, 1, 0.7, 0, 0, 0, 0}},      // multipliers only
      {1.2, -0.9, 30, 40, {0.6, 0.3, 1, 0.9, 40, 0, -60, 0}},  // offsets too
  };
  for (auto& c : cases) {
    pf::Matrix m;
    m.rotate(c.angle);
    m.scale(c.scale, c.scale);
    m.translate(c.x, c.y);
    BitmapData dst = Speckled(100, 90, 11);
    BitmapData expect = ReferenceDraw(dst, src, m, c.ct);
    dst.draw(src, &m, &c.ct, BlendMode::Normal, nullptr, true);
    int worst = 0;
    for (int y = 0; y < dst.height(); y++)
      for (int x = 0; x < dst.width(); x++)
        worst = std::max(worst, ChannelDiff(dst.row(y)[x], expect.row(y)[x]));
    EXPECT_LE(worst, 6) << "scale " << c.scale << " angle " << c.angle;
  }
}

TEST(BitmapData, ShiftedColourTransformsMatchThePlainArithmetic) {
  BitmapData src = Speckled(40, 30, 5);
  src.prepareForCopy();
  pf::ColorTransform cts[] = {{0.5, 0.8, 1, 0.7, 0, 0, 0, 0},
                              {0.6, 0.3, 1, 0.9, 40, 0, -60, 0},
                              {2, 1, 1, 1, 0, 0, 0, 0},
                              {1, 1, 1, 1, 0, 0, 0, 30}};
  for (auto& ct : cts) {
    BitmapData dst = Speckled(60, 50, 2), expect = dst;
    pf::Matrix m;
    m.translate(7, 9);
    dst.draw(src, &m, &ct);
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 40; x++) {
        std::uint32_t s = pf::pixel::Premultiply(ct.apply(pf::pixel::Unpremultiply(src.row(y)[x])));
        expect.data()[std::size_t(y + 9) * 60 + x + 7] = pf::pixel::Over(s, expect.row(y + 9)[x + 7]);
      }
    int worst = 0;
    for (int y = 0; y < 50; y++)
      for (int x = 0; x < 60; x++) worst = std::max(worst, ChannelDiff(dst.row(y)[x], expect.row(y)[x]));
    EXPECT_LE(worst, 3) << ct.redMultiplier << " " << ct.redOffset;
  }
}

TEST(BitmapData, DrawMirroredAndTurned) {
  BitmapData src(3, 2, true, 0);
  for (int x = 0; x < 3; x++) src.setPixel32(x, 0, 0xFF000000u | std::uint32_t(x + 1));
  struct Case {
    pf::Matrix m;
    int x0, y0, x1, y1, x2, y2;  // where source pixels (0,0), (1,0), (2,0) land
  } cases[] = {
      {{-1, 0, 0, 1, 5, 0}, 4, 0, 3, 0, 2, 0},   // mirrored about x = 2.5
      {{-1, 0, 0, -1, 5, 5}, 4, 4, 3, 4, 2, 4},  // half a turn about (2.5, 2.5)
      {{0, 1, -1, 0, 5, 0}, 4, 0, 4, 1, 4, 2},   // a quarter turn
  };
  for (auto& c : cases) {
    for (bool smooth : {false, true}) {
      BitmapData dst(6, 6, true, 0);
      dst.draw(src, &c.m, nullptr, BlendMode::Normal, nullptr, smooth);
      EXPECT_EQ(dst.getPixel32(c.x0, c.y0), 0xFF000001u) << smooth;
      EXPECT_EQ(dst.getPixel32(c.x1, c.y1), 0xFF000002u) << smooth;
      EXPECT_EQ(dst.getPixel32(c.x2, c.y2), 0xFF000003u) << smooth;
    }
  }
}

TEST(BitmapData, ColorTransformActsOnUnpremultipliedColour) {
  struct Case {
    std::uint32_t src;
    pf::ColorTransform ct;
    std::uint32_t expect;
  } cases[] = {
      {0x80FF0000, {0.5, 1, 1, 1, 0, 0, 0, 0}, 0x807F0000},   // half red at half alpha stays half alpha
      {0xFF800000, {2, 1, 1, 1, 0, 0, 0, 0}, 0xFFFF0000},     // clamped, not wrapped
      {0x80000000, {1, 1, 1, 1, 255, 0, 0, 0}, 0x80FF0000},   // offset on a half-transparent pixel
      {0xFFFFFFFF, {1, 1, 1, 0.5, 0, 0, 0, 0}, 0x80FFFFFF},   // alpha multiplier
      {0xFF102030, {0, 0, 0, 1, 10, 20, 30, 0}, 0xFF0A141E},  // colour replaced by the offsets
  };
  for (auto& c : cases) {
    BitmapData src(1, 1, true, c.src), dst(1, 1, true, 0);
    pf::Matrix m;
    dst.draw(src, &m, &c.ct);
    EXPECT_LE(ChannelDiff(dst.getPixel32(0, 0), c.expect), 2)
        << std::hex << c.src << " -> " << dst.getPixel32(0, 0);
  }
  // An alpha offset shows the transparent pixels of the bitmap (and no more).
  BitmapData clear(2, 2, true, 0), dst(4, 4, true, 0);
  pf::ColorTransform show{1, 1, 1, 1, 255, 0, 0, 255};
  pf::Matrix at;
  at.translate(1, 1);
  dst.draw(clear, &at, &show);
  EXPECT_EQ(dst.getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(0, 0), 0u);
  EXPECT_EQ(dst.getPixel32(3, 3), 0u);
}

TEST(BitmapData, BlendModes) {
  struct Case {
    BlendMode mode;
    std::uint32_t src, dst, expect;
  } cases[] = {
      {BlendMode::Normal, 0x80FFFFFF, 0xFF000000, 0xFF808080},
      {BlendMode::Layer, 0x80FFFFFF, 0xFF000000, 0xFF808080},
      {BlendMode::Add, 0xFF404040, 0xFF303030, 0xFF707070},
      {BlendMode::Add, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},  // saturates per channel
      {BlendMode::Add, 0x80FF0000, 0xFF0000FF, 0xFF8000FF},
      {BlendMode::Multiply, 0xFF808080, 0xFF808080, 0xFF404040},
      {BlendMode::Screen, 0xFF808080, 0xFF808080, 0xFFC0C0C0},
      {BlendMode::Overlay, 0xFFFFFFFF, 0xFF404040, 0xFF808080},  // dark base: doubled product
      {BlendMode::Overlay, 0xFF404040, 0xFFC0C0C0, 0xFFA1A1A1},  // light base: screened
      {BlendMode::Overlay, 0x00FFFFFF, 0xFF404040, 0xFF404040},  // transparent source: no change
      {BlendMode::Erase, 0xFF000000, 0xFF123456, 0x00000000},
      {BlendMode::Alpha, 0x80000000, 0xFFFFFFFF, 0x80FFFFFF},
  };
  for (auto& c : cases) {
    BitmapData src(1, 1, true, c.src), dst(1, 1, true, c.dst);
    dst.draw(src, nullptr, nullptr, c.mode);
    EXPECT_LE(ChannelDiff(dst.getPixel32(0, 0), c.expect), 2)
        << int(c.mode) << ": " << std::hex << c.src << " on " << c.dst << " gave " << dst.getPixel32(0, 0);
  }
}

TEST(BitmapData, DrawStaysInsideTheClipRectangle) {
  BitmapData src(10, 10, true, 0xFFFF0000), dst(10, 10, true, 0);
  pf::Rectangle clip{2, 3, 4, 5};
  dst.draw(src, nullptr, nullptr, BlendMode::Normal, &clip);
  int inside = 0, outside = 0;
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 10; x++) (dst.getPixel32(x, y) ? (clip.contains(x, y) ? inside : outside) : inside)++;
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(dst.getPixel32(2, 3), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(5, 7), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(6, 7), 0u);
  EXPECT_EQ(dst.getPixel32(5, 8), 0u);
}

TEST(BitmapData, DrawOfADisplayObjectUsesTheGivenMatrixOnly) {
  pf::Shape s;
  s.graphics.beginFill(0x00FF00);
  s.graphics.drawRect(0, 0, 4, 4);
  s.setX(100);  // its own place plays no part
  BitmapData dst(10, 10, true, 0);
  pf::Matrix m;
  m.translate(3, 2);
  dst.draw(s, &m);
  EXPECT_EQ(dst.getPixel32(3, 2), 0xFF00FF00u);
  EXPECT_EQ(dst.getPixel32(6, 5), 0xFF00FF00u);
  EXPECT_EQ(dst.getPixel32(7, 6), 0u);
  // Blended: the shape's pixels add to the background.
  BitmapData bg(10, 10, true, 0xFF400000);
  bg.draw(s, &m, nullptr, BlendMode::Add);
  EXPECT_EQ(bg.getPixel32(4, 3), 0xFF40FF00u);
  EXPECT_EQ(bg.getPixel32(0, 0), 0xFF400000u);
}

TEST(BitmapData, HitTestComparesAlphaWithThresholds) {
  BitmapData a(4, 4, true, 0), b(4, 4, true, 0);
  a.setPixel32(3, 3, 0xC8FFFFFF);  // alpha 200
  b.setPixel32(0, 0, 0xFFFFFFFF);
  struct Case {
    pf::Point bAt;
    std::uint32_t ta, tb;
    bool hit;
  } cases[] = {
      {{3, 3}, 255, 255, false},  // a's pixel is not opaque enough
      {{3, 3}, 200, 255, true},  {{3, 3}, 1, 1, true}, {{2, 3}, 1, 1, false},  // the pixels do not meet
      {{4, 4}, 1, 1, false},                                                   // no overlap at all
  };
  for (auto& c : cases)
    EXPECT_EQ(a.hitTest({0, 0}, c.ta, b, c.bAt, c.tb), c.hit) << c.bAt.x << "," << c.bAt.y << " " << c.ta;
}

TEST(BitmapData, DropShadowFallsBehindAndBelowRight) {
  BitmapData b(20, 20, true, 0);
  b.fillRect({5, 5, 6, 6}, 0xFFFFFFFF);
  pf::DropShadowFilter f;
  f.distance = 3;
  f.angle = 45;
  f.blurX = f.blurY = 2;
  f.strength = 3;
  f.quality = 3;
  b.applyFilter(b, b.rect(), {0, 0}, f);
  EXPECT_EQ(b.getPixel32(7, 7), 0xFFFFFFFFu);      // the content stays on top
  EXPECT_GT(b.getPixel32(12, 12) >> 24, 0x80u);    // shadow past the bottom-right corner
  EXPECT_EQ(b.getPixel32(12, 12) & 0xFFFFFF, 0u);  // ... black
  EXPECT_EQ(b.getPixel32(3, 3), 0u);               // nothing up and to the left
  EXPECT_EQ(b.getPixel32(18, 2), 0u);
}

TEST(BitmapData, ColorMatrixGreysButKeepsAlpha) {
  BitmapData b(1, 1, true, 0x80FF0000);
  pf::ColorMatrixFilter grey;
  grey.matrix = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                 0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
  b.applyFilter(b, b.rect(), {0, 0}, grey);
  EXPECT_LE(ChannelDiff(b.getPixel32(0, 0), 0x804F4F4F), 2) << std::hex << b.getPixel32(0, 0);
}

TEST(BitmapData, DisposeLeavesAnEmptyBitmap) {
  BitmapData b(5, 5, true, 0xFFFFFFFF);
  b.prepareForCopy();
  b.dispose();
  EXPECT_EQ(b.width(), 0);
  EXPECT_EQ(b.height(), 0);
  EXPECT_EQ(b.getPixel32(0, 0), 0u);
  BitmapData dst(5, 5, true, 0);
  dst.copyPixels(b, {0, 0, 5, 5}, {0, 0}, true);
  dst.draw(b);
  b.fillRect({0, 0, 5, 5}, 0xFF000000);
  EXPECT_EQ(dst.getPixel32(0, 0), 0u);
}

// The wide kernels give the same pixels as the plain ones, bit for bit:
// scaled and mirrored draws with every kind of colour transform, falling
// partly off the target, over a speckled one, and (through fills) the
// floor's smoothed rows at many scales and offsets over opaque and
// see-through texture rows.
TEST(BitmapData, WideKernelsDrawTheSamePixelsAsThePlainOnes) {
  if (!pf::raster::WideKernels()) GTEST_SKIP() << "no wide vector unit";
  BitmapData src = Speckled(53, 37, 8);
  struct Case {
    double sx, sy, angle, x, y;
    pf::ColorTransform ct;
  } cases[] = {
      {0.66, 0.66, 0, 20.3, 10.7, {}},
      {1.0, 1.0, 0, 10.5, 5.25, {}},
      {2.3, 1.7, 0, -15.1, 40.9, {}},
      {0.21, 0.35, 0, 60.6, 70.2, {}},
      {-0.8, 0.8, 0, 90.4, 20.1, {}},  // mirrored
      {1.4, 1.4, 0, 70.2, -9.6, {0.5, 0.8, 1, 0.7, 0, 0, 0, 0}},
      {0.9, 1.1, 0, 5.5, 50.5, {0.6, 0.3, 1, 0.9, 40, 0, -60, 0}},
      {3.1, 2.9, 0, 33.3, 2.7, {}},
      {-1.6, 0.45, 0, 100.5, 40.5, {0.6, 0.3, 1, 0.9, 40, 0, -60, 0}},
      {1.3, 1.3, 0.7, 40, 20, {}},  // turned: the plain kernel either way
  };
  for (auto& c : cases) {
    pf::Matrix m;
    m.rotate(c.angle);
    m.scale(c.sx, c.sy);
    m.translate(c.x, c.y);
    BitmapData wide = Speckled(110, 90, 4), plain = wide;
    wide.draw(src, &m, &c.ct, BlendMode::Normal, nullptr, true);
    pf::raster::SetWideKernels(false);
    plain.draw(src, &m, &c.ct, BlendMode::Normal, nullptr, true);
    EXPECT_TRUE(SamePixels(wide, plain)) << "scale " << c.sx << "," << c.sy << " at " << c.x << "," << c.y;
    pf::raster::SetWideKernels(true);
  }

  auto texture = std::make_shared<BitmapData>(256, 4, true, 0);
  std::mt19937 rng(2);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 256; x++)
      texture->setPixel32(x, y, (y == 3 ? (rng() & 0xFF) << 24 : 0xFF000000u) | (rng() & 0xFFFFFF));
  texture->prepareForCopy();
  for (double sx : {0.13, 0.4, 0.7, 1.0, 1.15, 2.05, 5.5})
    for (double tx : {0.0, -37.25, 101.6})
      for (int v : {0, 3}) {
        BitmapData wide = Speckled(637, 2, 6), plain = wide;
        pf::BitmapFill f{{0, 1, 637, 1}, texture, sx, 1, tx, 1.0 - v, true, true};
        pf::PaintFill(wide, f);
        pf::raster::SetWideKernels(false);
        pf::PaintFill(plain, f);
        pf::raster::SetWideKernels(true);
        EXPECT_TRUE(SamePixels(wide, plain)) << "floor row scale " << sx << " offset " << tx << " row " << v;
      }
}

}  // namespace

namespace {

// Art as a sprite has it: see-through margins of a different width on every
// row, a band of empty rows, lone pixels at the very edges, speckled inside.
BitmapData SpriteArt(int w, int h, unsigned seed) {
  BitmapData b = Speckled(w, h, seed);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; y++) {
    int left = int(rng() % unsigned(w / 2)), right = int(rng() % unsigned(w / 2));
    bool empty = y >= h / 3 && y < h / 3 + 4;
    for (int x = 0; x < w; x++)
      if (empty || x < left || x >= w - right) b.row(y)[x] = 0;
  }
  b.setPixel32(0, 1, 0xFF10E020);
  b.setPixel32(w - 1, h - 2, 0x80FF0000);
  return b;
}

}  // namespace

// Unturned smoothed draws of prepared art leave out the columns whose texels
// are all see-through and share one set of columns between bands of rows:
// neither changes a pixel against the plain kernel over the plain bitmap.
TEST(BitmapData, WideDrawsSkippingSeeThroughArtMatchThePlainOnes) {
  if (!pf::raster::WideKernels()) GTEST_SKIP() << "no wide vector unit";
  const BitmapData plainArt = SpriteArt(61, 43, 11);
  BitmapData art = plainArt;
  art.prepareForCopy();
  const pf::ColorTransform tint{0.6, 0.3, 1, 0.9, 40, 0, -60, 0};
  struct Case {
    double sx, sy, x, y;
    bool tinted;
  } cases[] = {
      {1.0, 1.0, 10.5, 7.25, false},   {0.37, 0.52, 30.3, 20.6, false},
      {2.6, 1.9, -12.2, 3.4, false},   {-1.3, 1.1, 95.7, 10.1, false},  // mirrored
      {0.9, 1.4, 60.2, 55.5, true},                                     // off the right and the bottom
      {4.1, 3.3, -90.6, -40.3, false},                                  // grown, off the left and the top
  };
  for (const Case& c : cases) {
    pf::Matrix m;
    m.scale(c.sx, c.sy);
    m.translate(c.x, c.y);
    const pf::ColorTransform* ct = c.tinted ? &tint : nullptr;
    BitmapData plain = Speckled(110, 90, 4), whole = plain, bands = plain;
    pf::raster::SetWideKernels(false);
    plain.draw(plainArt, &m, ct, BlendMode::Normal, nullptr, true);
    pf::raster::SetWideKernels(true);
    whole.draw(art, &m, ct, BlendMode::Normal, nullptr, true);
    pf::raster::SharedColumns columns;
    for (int y = 0; y < 90; y += 7)
      pf::raster::Draw(bands, art, m, ct, BlendMode::Normal, {0, y, 110, y + 7}, true, &columns);
    EXPECT_TRUE(SamePixels(whole, plain)) << "scale " << c.sx << "," << c.sy << " at " << c.x << "," << c.y;
    EXPECT_TRUE(SamePixels(bands, plain))
        << "in bands: scale " << c.sx << "," << c.sy << " at " << c.x << "," << c.y;
  }
}

// The same for turned draws, whose rows the wide kernel takes four pixels
// at a time: angles all round, shrunk, grown and skewed, every kind of
// colour transform, and positions off each side of the target.
TEST(BitmapData, WideTurnedDrawsMatchThePlainOnes) {
  if (!pf::raster::WideKernels()) GTEST_SKIP() << "no wide vector unit";
  const BitmapData sources[] = {Speckled(53, 37, 8), Speckled(5, 61, 9), Speckled(96, 3, 10)};
  const pf::ColorTransform cts[] = {{}, {0.5, 0.8, 1, 0.7, 0, 0, 0, 0}, {0.6, 0.3, 1, 0.9, 40, 0, -60, 0}};
  struct Case {
    double angle, sx, sy, x, y;
  } cases[] = {
      {0.7, 1.3, 1.3, 40, 20},      {-0.3, 0.62, 0.62, 55.5, 40.25}, {1.5708, 1, 1, 60, 10},
      {3.1, 1.4, 1.4, 90.3, 70.7},  {-2.2, 2.7, 0.9, 30, 50},        {0.05, 0.21, 0.35, 70.2, 60.1},
      {2.5, -1.1, 1.2, 45.6, 30.4}, {-1.0, 3.3, 3.3, 20.7, 30.2},    {0.9, 1, 1, -25.3, 40},  // off the left
      {-0.6, 1.2, 1.2, 100.4, 45},                                                            // off the right
      {1.9, 0.9, 0.9, 50, -20.5},                                                             // off the top
      {-2.8, 1.1, 1.1, 55, 95.5},  // off the bottom
  };
  for (const BitmapData& src : sources)
    for (const pf::ColorTransform& ct : cts)
      for (const Case& c : cases) {
        pf::Matrix m;
        m.scale(c.sx, c.sy);
        m.rotate(c.angle);
        m.translate(c.x, c.y);
        BitmapData wide = Speckled(110, 90, 4), plain = wide;
        wide.draw(src, &m, &ct, BlendMode::Normal, nullptr, true);
        pf::raster::SetWideKernels(false);
        plain.draw(src, &m, &ct, BlendMode::Normal, nullptr, true);
        pf::raster::SetWideKernels(true);
        EXPECT_TRUE(SamePixels(wide, plain))
            << src.width() << "x" << src.height() << " turned " << c.angle << " scale " << c.sx << "," << c.sy
            << " at " << c.x << "," << c.y << " multipliers " << ct.redMultiplier;
      }
}

// A packed bitmap gives back the same pixels to every kind of use: read,
// copied, drawn from, written to.
TEST(BitmapData, PackedPixelsComeBackAsTheyWere) {
  auto make = [] {
    auto b = std::make_shared<pf::BitmapData>(64, 32, true, 0);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 64; x++)
        b->setPixel32(x, y, (x * 4 < 128 ? 0xFF000000u : 0x80000000u) | (y * 8 << 8) | x);
    return b;
  };
  auto original = make();
  struct Case {
    const char* use;
    std::function<std::uint32_t(pf::BitmapData&)> probe;
  } cases[] = {
      {"a read", [](pf::BitmapData& b) { return b.getPixel32(40, 20); }},
      {"a copy", [](pf::BitmapData& b) { return pf::BitmapData(b).getPixel32(40, 20); }},
      {"a drawing from it",
       [](pf::BitmapData& b) {
         pf::BitmapData into(64, 32, true, 0);
         into.copyPixels(b, b.rect(), {0, 0});
         return into.getPixel32(40, 20);
       }},
      {"a write",
       [](pf::BitmapData& b) {
         b.setPixel32(0, 0, 0xFF112233);
         return b.getPixel32(0, 0) == 0xFF112233 ? b.getPixel32(40, 20) : 0;
       }},
  };
  for (const Case& c : cases) {
    auto packed = make();
    packed->pack();
    EXPECT_TRUE(packed->packed()) << c.use;
    EXPECT_EQ(c.probe(*packed), original->getPixel32(40, 20)) << c.use;
    EXPECT_FALSE(packed->packed()) << c.use;
  }
  auto packed = make();
  packed->pack();
  packed->unpack();
  int bad = 0;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) bad += packed->getPixel32(x, y) != original->getPixel32(x, y);
  EXPECT_EQ(bad, 0);
}
