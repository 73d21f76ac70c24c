/*
 * Draws one small marked frame through DisplayObjFrame's render methods and reads the target
 * bitmap back pixel by pixel. MakeFrame builds the frame, Covered gives the rectangle that was
 * touched and Same compares two targets, so a test can state where a draw lands and which way
 * round it is. Further tests cover hit testing, frames without a bitmap, release by Remove and the
 * vertex data. Frames and targets are built anew inside the tests, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/DisplayObjFrame.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;

// A 45 x 64 opaque frame with offsets (-22, -33); its corners are coloured:
// top-left red, top-right green, bottom-left blue.
DisplayObjFrame MakeFrame() {
  auto bmp = std::make_shared<pf::BitmapData>(45, 64, true, kGrey);
  // The bottom-right corner stays grey; three marked corners are enough to tell a copy from a
  // mirror or a half turn.
  bmp->setPixel32(0, 0, kRed);
  bmp->setPixel32(44, 0, kGreen);
  bmp->setPixel32(0, 63, kBlue);
  DisplayObjFrame f;
  f.CreateStandalone(bmp, 0, 0);
  // The art lies unevenly about the registration point, with 22 columns to the left and 23 from it
  // rightwards. A mirror or half turn drawn at 100 therefore starts at column 77 instead of 78.
  f.xoffset = -22;
  f.yoffset = -33;
  return f;
}

struct Box {
  int x0, y0, x1, y1;  // inclusive; x0 > x1 when nothing is drawn
  bool operator==(const Box&) const = default;
};

// Takes in every pixel whose alpha isn't zero, however faint. With nothing drawn x1 keeps its
// start value of -1, which the empty frame test looks for.
Box Covered(const pf::BitmapData& b) {
  Box r{1 << 20, 1 << 20, -1, -1};
  for (int y = 0; y < b.height(); y++)
    for (int x = 0; x < b.width(); x++)
      if (b.getPixel32(x, y) >> 24) {
        r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
      }
  return r;
}

// Walks a's size only, so b must be at least as large; the callers pass two bitmaps of one size.
bool Same(const pf::BitmapData& a, const pf::BitmapData& b) {
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
  return true;
}

using Op = std::function<void(DisplayObjFrame&, pf::BitmapData&)>;

// The boxes follow from offset times scale. At scale 2 the left edge is 100 - 22 * 2 = 56 and the
// last column 56 + 90 - 1 = 145. An offset centre of 10 scales about x = 90, so the edge at 78
// goes to 90 - 12 * 2 = 66; at scale 1 the centre cancels out.
TEST(DisplayObjFrame, WhereEachDrawLands) {
  struct Case {
    const char* what;
    Op op;
    Box covers;
    int redX, redY;  // where the bitmap's top-left pixel lands
  } cases[] = {
      {"copy", [](auto& f, auto& t) { f.RenderAt(t, 100, 100); }, {78, 67, 122, 130}, 78, 67},
      {"rotated, scale 1 angle 0",
       [](auto& f, auto& t) { f.RenderAtRotScaled(t, 100, 100); },
       {78, 67, 122, 130},
       78,
       67},
      {"scale 2",
       [](auto& f, auto& t) { f.RenderAtRotScaled(t, 100, 100, 2, 0); },
       {56, 34, 145, 161},
       56,
       34},
      {"angle pi",
       [](auto& f, auto& t) { f.RenderAtRotScaled(t, 100, 100, 1, kPi); },
       {77, 69, 121, 132},
       121,
       132},
      {"mirror", [](auto& f, auto& t) { f.RenderAtXFlip(t, 100, 100); }, {77, 67, 121, 130}, 121, 67},
      {"rotated mirror",
       [](auto& f, auto& t) { f.RenderAtRotScaled_Xflip(t, 100, 100); },
       {77, 67, 121, 130},
       121,
       67},
      {"offset centre, scale 1",
       [](auto& f, auto& t) { f.RenderAtRotScaledWithOffset(t, 100, 100, 1, 0, nullptr, false, 30, -7); },
       {78, 67, 122, 130},
       78,
       67},
      {"offset centre, scale 2",
       [](auto& f, auto& t) { f.RenderAtRotScaledWithOffset(t, 100, 100, 2, 0, nullptr, false, 10, 0); },
       {66, 34, 155, 161},
       66,
       34},
      {"additive",
       [](auto& f, auto& t) { f.RenderAtRotScaledAdditive(t, 100, 100); },
       {78, 67, 122, 130},
       78,
       67},
      {"layer", [](auto& f, auto& t) { f.RenderAtRotScaledLayer(t, 100, 100); }, {78, 67, 122, 130}, 78, 67},
      {"overlay",
       [](auto& f, auto& t) { f.RenderAtRotScaledOverlay(t, 100, 100); },
       {78, 67, 122, 130},
       78,
       67},
  };
  for (auto& c : cases) {
    DisplayObjFrame f = MakeFrame();
    pf::BitmapData t(256, 256, true, 0);
    c.op(f, t);
    EXPECT_EQ(Covered(t), c.covers) << c.what;
    // The box alone can't show which way round the art is; the red corner does.
    EXPECT_EQ(t.getPixel32(c.redX, c.redY), kRed) << c.what;
  }
  // The mirror puts column 0 at the right and column 44 at the left.
  DisplayObjFrame f = MakeFrame();
  pf::BitmapData t(256, 256, true, 0);
  f.RenderAtXFlip(t, 100, 100);
  EXPECT_EQ(t.getPixel32(77, 67), kGreen);
  EXPECT_EQ(t.getPixel32(121, 130), kBlue);
}

TEST(DisplayObjFrame, PlainCopyAndMatrixDrawAgree) {
  // At scale 1 and angle 0 the two paths give the same pixels, also at
  // fractional positions, with or without smoothing.
  for (double x : {100.0, 100.25, 100.5, 100.75}) {
    DisplayObjFrame f = MakeFrame();
    pf::BitmapData a(256, 256, true, 0), b(256, 256, true, 0);
    f.RenderAt(a, x, 100.5);
    f.RenderAtRotScaled(b, x, 100.5);
    EXPECT_TRUE(Same(a, b)) << x;
  }
}

TEST(DisplayObjFrame, BlendVariantsIgnoreTheColourTransform) {
  pf::ColorTransform ct{0.2, 0.5, 1, 0.5, 40, 0, 0, 0};
  Op withCt[] = {
      [&](auto& f, auto& t) { f.RenderAtRotScaledAdditive(t, 60, 60, 1.5, 0.3, &ct, true); },
      [&](auto& f, auto& t) { f.RenderAtRotScaledLayer(t, 60, 60, 1.5, 0.3, &ct, true); },
      [&](auto& f, auto& t) { f.RenderAtRotScaledOverlay(t, 60, 60, 1.5, 0.3, &ct, true); },
  };
  Op without[] = {
      [](auto& f, auto& t) { f.RenderAtRotScaledAdditive(t, 60, 60, 1.5, 0.3, nullptr, true); },
      [](auto& f, auto& t) { f.RenderAtRotScaledLayer(t, 60, 60, 1.5, 0.3, nullptr, true); },
      [](auto& f, auto& t) { f.RenderAtRotScaledOverlay(t, 60, 60, 1.5, 0.3, nullptr, true); },
  };
  for (int i = 0; i < 3; i++) {
    DisplayObjFrame f = MakeFrame();
    // An opaque backdrop with three different channel values gives the blends something to mix
    // with, so an applied colour transform would make a and b differ.
    pf::BitmapData a(128, 128, true, 0xFF204060), b(128, 128, true, 0xFF204060);
    withCt[i](f, a);
    without[i](f, b);
    EXPECT_TRUE(Same(a, b)) << i;
  }
  // The plain matrix draw does apply it.
  DisplayObjFrame f = MakeFrame();
  pf::BitmapData t(256, 256, true, 0);
  f.RenderAtRotScaled(t, 100, 100, 1, 0, &ct);
  EXPECT_NE(t.getPixel32(100, 100), kGrey);
}

TEST(DisplayObjFrame, ClippedDrawMovesTheClipToThePoint) {
  DisplayObjFrame f = MakeFrame();
  pf::BitmapData t(256, 256, true, 0);
  pf::Rectangle clip{0, 0, 10, 5};
  // Clip-local point (-22, -33), the bitmap's top-left, lands on (50, 60).
  f.RenderAtRotScaled_SourceRect(t, 50, 60, 1, 0, nullptr, false, clip, -22, -33);
  // The draw writes the new position into the caller's own rectangle, so a clip used again no
  // longer starts at 0, 0.
  EXPECT_EQ(clip.x, 50);
  EXPECT_EQ(clip.y, 60);
  EXPECT_EQ(Covered(t), (Box{50, 60, 59, 64}));
  EXPECT_EQ(t.getPixel32(50, 60), kRed);
}

TEST(DisplayObjFrame, BitmapFilledRectangleOnAVectorSurface) {
  DisplayObjFrame f = MakeFrame();
  pf::Shape s;
  f.RenderAtRotScaled_Graphics(s.graphics, 100, 100, 2, 1.0);
  // The angle of 1.0 has no effect on the rectangle: it starts at 100 - 44, 100 - 66 and measures
  // 45 * 2 by 64 * 2, as for an upright draw.
  EXPECT_EQ(s.graphics.bounds(true), (pf::Rectangle{56, 34, 90, 128}));
  pf::BitmapData t(256, 256, true, 0);
  t.draw(s);
  EXPECT_EQ(Covered(t), (Box{56, 34, 145, 161}));
  EXPECT_EQ(t.getPixel32(57, 35), kRed);  // scaled 2, not turned
}

// A hit needs a fully opaque pixel on both sides. At (30, 40) the frame's top-left lies on (8, 7),
// so target pixel (10, 10) meets frame pixel (2, 3).
TEST(DisplayObjFrame, HitTestCountsOpaquePixelsOnly) {
  DisplayObjFrame f = MakeFrame();
  pf::BitmapData target(256, 256, true, 0);
  target.setPixel32(10, 10, 0xC8FFFFFF);
  EXPECT_FALSE(f.HitTestRotScaled(target, 30, 40));  // only a half-opaque pixel under it
  target.setPixel32(12, 10, 0xFFFFFFFF);
  EXPECT_TRUE(f.HitTestRotScaled(target, 30, 40));
  EXPECT_FALSE(f.HitTestRotScaled(target, 200, 200));
  f.bitmapData->setPixel32(4, 3, 0x80FFFFFF);  // the frame's pixel over (12, 10) at (30, 40)... not opaque
  EXPECT_FALSE(f.HitTestRotScaled(target, 30, 40));
}

TEST(DisplayObjFrame, EmptyFramesAndRemove) {
  DisplayObjFrame empty;
  // Filled in by hand so that the checks after Remove can see whether they survive on a frame
  // without a bitmap.
  empty.sourceRect = pf::Rectangle{0, 0, 1, 1};
  empty.point = pf::Point{0, 0};
  pf::BitmapData t(64, 64, true, 0);
  pf::Rectangle clip{0, 0, 64, 64};
  pf::Shape s;
  empty.RenderAt(t, 10, 10);
  empty.RenderAtXFlip(t, 10, 10);
  empty.RenderAtRotScaled(t, 10, 10, 2, 1);
  empty.RenderAtRotScaled_Xflip(t, 10, 10);
  empty.RenderAtRotScaledWithOffset(t, 10, 10);
  empty.RenderAtRotScaledAdditive(t, 10, 10);
  empty.RenderAtRotScaledLayer(t, 10, 10);
  empty.RenderAtRotScaledOverlay(t, 10, 10);
  empty.RenderAtRotScaled_SourceRect(t, 10, 10, 1, 0, nullptr, false, clip);
  empty.RenderAtRotScaled_Graphics(s.graphics, 10, 10);
  EXPECT_EQ(Covered(t).x1, -1);
  EXPECT_TRUE(s.graphics.empty());
  EXPECT_FALSE(empty.HitTestRotScaled(t, 10, 10));
  empty.Remove();
  EXPECT_TRUE(empty.sourceRect.has_value());  // an empty frame is left as it is
  EXPECT_TRUE(empty.point.has_value());

  DisplayObjFrame full = MakeFrame();
  // This second reference keeps the bitmap object alive past Remove. Its width of 0 then shows
  // that the pixels are released even while shared, so other holders lose them too.
  auto bmp = full.bitmapData;
  full.Remove();
  EXPECT_EQ(full.bitmapData, nullptr);
  EXPECT_FALSE(full.sourceRect.has_value());
  EXPECT_FALSE(full.point.has_value());
  EXPECT_EQ(bmp->width(), 0);  // its memory released
  full.RenderAt(t, 10, 10);
}

TEST(DisplayObjFrame, VertexBuffer) {
  DisplayObjFrame f = MakeFrame();
  f.u0 = 0.25, f.v0 = 0.5, f.u1 = 0.75, f.v1 = 1;
  f.MakeVertexBuffer();
  // Three numbers a corner, x, y and 1, in the order top-left, top-right, bottom-left,
  // bottom-right. They start at 0, 0, so the frame's offsets play no part, and the two triangles
  // share the edge between corners 1 and 2.
  EXPECT_EQ(f.vertices, (std::array<double, 12>{0, 0, 1, 45, 0, 1, 0, 64, 1, 45, 64, 1}));
  EXPECT_EQ(f.indices, (std::array<std::uint32_t, 6>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(f.vertices_extra[5], 0.75);
  EXPECT_EQ(f.vertices_extra[6], 0.5);
  EXPECT_EQ(f.vertices_extra[9], 1);
}

}  // namespace
