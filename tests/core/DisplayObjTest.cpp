#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DisplayObj.h"
#include "platform/Library.h"

namespace {

std::shared_ptr<pf::MovieClip> Clip(const std::string& name, const std::string& frames) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='-100 -100 200 200'>" +
      frames + "</svg>";
  std::string why;
  EXPECT_TRUE(pf::Library::Define(name, svg, &why)) << why;
  return pf::Library::Create(name);
}

// One frame of art whose bounds are exactly the rectangle.
std::string Box(double x, double y, double w, double h, int frame = 1, const std::string& extra = "") {
  return "<g tw:frame='" + std::to_string(frame) + "'" + extra + "><rect x='" + std::to_string(x) + "' y='" +
         std::to_string(y) + "' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
         "' fill='#c03030'/></g>";
}

TEST(DisplayObj, FrameLayoutFromBoundsScaleAndFlags) {
  struct Case {
    double x, y, w, h, scale;
    int flags;
    double xoff, yoff;
    int bw, bh;
  } cases[] = {
      {-20.5, -31.2, 41, 60, 1, 0, -22, -33, 45, 64},  // offsets truncated toward zero
      {-20.5, -31.2, 41, 60, 1, 2, -20, -31, 41, 60},  // flags 2: no margin
      {-20.5, -31.2, 41, 60, 1, 3, -22, -33, 45, 64},  // flags is compared, not masked
      {-40, -60, 80, 120, 0.5, 0, -22, -32, 44, 64},   // the margin stays 2 pixels at any scale
      {10.7, 5.5, 20, 10, 1, 0, 8, 3, 24, 14},         // positive corners truncate down
      {-10, -10, 20.9, 20.9, 1, 2, -10, -10, 20, 20},  // sizes drop their fraction
  };
  for (auto& c : cases) {
    auto clip = Clip("dobj_box", Box(c.x, c.y, c.w, c.h));
    DisplayObj d(clip, c.scale, c.flags);
    ASSERT_EQ(d.GetNumFrames(), 1);
    EXPECT_EQ(d.GetXOffset(0), c.xoff) << c.x << " flags " << c.flags;
    EXPECT_EQ(d.GetYOffset(0), c.yoff) << c.y << " flags " << c.flags;
    auto bmp = d.GetBitmapData(0);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width(), c.bw);
    EXPECT_EQ(bmp->height(), c.bh);
    EXPECT_EQ(d.GetWidth(0), c.bw);
    EXPECT_EQ(d.GetHeight(0), c.bh);
    // The registration point sits at pixel (-xoffset, -yoffset): the art's
    // left edge (scaled) is that far right of it.
    int artLeft = int(std::ceil(c.x * c.scale - c.xoff));
    int midY = int(-c.yoff + (c.y + c.h / 2) * c.scale);
    EXPECT_EQ(bmp->getPixel32(artLeft + 1, midY) >> 24, 255u) << c.x;
    if (c.flags != 2) {
      EXPECT_EQ(bmp->getPixel32(0, midY), 0u);  // the margin is clear
    }
  }
}

TEST(DisplayObj, EmptyFramesLabelsAndQueries) {
  // Five frames: the third blank, a label on the fifth (and on the first).
  auto clip = Clip("dobj_frames", Box(-5, -5, 10, 10, 1, " tw:label='start'") + Box(-6, -6, 12, 12, 2) +
                                      "<g tw:frame='3'/>" + Box(-7, -7, 14, 14, 4) +
                                      Box(-8, -8, 16, 16, 5, " tw:label='fifth'"));
  std::int32_t seen = 0;
  DisplayObj d(
      clip, 1, 0, [&](pf::MovieClip&) { seen++; }, "frames");
  EXPECT_EQ(seen, 5);
  ASSERT_EQ(d.GetNumFrames(), 5);
  EXPECT_EQ(d.GetBitmapData(2), nullptr);
  EXPECT_EQ(d.GetWidth(2), 1);
  EXPECT_EQ(d.GetHeight(2), 1);
  EXPECT_EQ(*d.GetSourceRect(2), (pf::Rectangle{0, 0, 1, 1}));
  EXPECT_EQ(d.GetFrameIndexLabel("fifth"), 4);
  EXPECT_EQ(d.GetFrameIndexLabel("start"), 0);
  EXPECT_EQ(d.GetFrameIndexLabel("missing"), 0);
  EXPECT_TRUE(d.DoesFrameIndexLabelExist("fifth"));
  EXPECT_FALSE(d.DoesFrameIndexLabelExist("Fifth"));
  EXPECT_EQ(d.GetLabelAtThisFrame(4), "fifth");
  EXPECT_EQ(d.GetLabelAtThisFrame(3), "");
  ASSERT_EQ(d.labels.size(), 2u);  // a frame without its own label records none
  EXPECT_EQ(d.origName, "frames");
  EXPECT_EQ(d.origMC, clip);
  EXPECT_EQ(clip->currentFrame(), 5);  // left on its last frame
  for (auto& f : d.frames) EXPECT_EQ(f.parentDobj, &d);

  // Drawing: an index at or past the end, or an empty frame, draws nothing.
  pf::BitmapData target(64, 64, true, 0);
  d.RenderAt(5, target, 32, 32);
  d.RenderAt(2, target, 32, 32);
  d.RenderAtRotScaled(-1, target, 32, 32);
  d.RenderAtRotScaled(9, target, 32, 32, 2, 1);
  d.RenderAtXFlip(2, target, 32, 32);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) ASSERT_EQ(target.getPixel32(x, y), 0u);
  EXPECT_FALSE(d.HitTestRotScaled(2, target, 32, 32));
  d.RenderAt(4, target, 32, 32);
  EXPECT_NE(target.getPixel32(32, 32), 0u);

  struct SetCase {
    std::int32_t in, out;
  } sets[] = {{-5, 0}, {0, 0}, {3, 3}, {5, 4}, {100, 4}};
  for (auto& s : sets) {
    d.SetFrame(s.in);
    EXPECT_EQ(d.frame, s.out) << s.in;
  }
}

TEST(DisplayObj, FramesAreCapturedAsDrawnWhateverTheirActions) {
  // Actions that would jump about when played leave the capture alone.
  auto clip =
      Clip("dobj_actions", Box(-5, -5, 10, 10, 1, " tw:action='gotoAndPlay(3)'") + Box(-6, -6, 12, 12, 2) +
                               Box(-7, -7, 14, 14, 3, " tw:action='gotoAndStop(1)'"));
  DisplayObj d(clip, 1, 2);
  ASSERT_EQ(d.GetNumFrames(), 3);
  EXPECT_EQ(d.GetWidth(0), 10);
  EXPECT_EQ(d.GetWidth(1), 12);
  EXPECT_EQ(d.GetWidth(2), 14);
  // The vector fallback draws the frame asked for too.
  pf::BitmapData t(40, 40, true, 0);
  d.RenderAtRotScaled_Vector(1, t, 20, 20);
  EXPECT_NE(t.getPixel32(14, 20), 0u);
  EXPECT_EQ(t.getPixel32(13, 20), 0u);
  EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(DisplayObj, OneFrameGivesFrameZeroAtRandom) {
  auto clip = Clip("dobj_one", Box(-5, -5, 10, 10));
  DisplayObj d(clip, 1, 0);
  for (int i = 0; i < 20; i++) EXPECT_EQ(d.GetRandomFrame(), 0);
  auto five = Clip("dobj_five", Box(-5, -5, 10, 10) + Box(-5, -5, 10, 10, 2) + Box(-5, -5, 10, 10, 3) +
                                    Box(-5, -5, 10, 10, 4) + Box(-5, -5, 10, 10, 5));
  DisplayObj d5(five, 1, 0);
  bool saw[5] = {};
  for (int i = 0; i < 200; i++) {
    int f = d5.GetRandomFrame();
    ASSERT_GE(f, 0);
    ASSERT_LT(f, 5);
    saw[f] = true;
  }
  for (bool s : saw) EXPECT_TRUE(s);
}

TEST(DisplayObj, BlankAndLateFilledFrames) {
  auto clip = Clip("dobj_late", Box(-10.5, -20.5, 21, 41) + Box(-3, -4, 6, 8, 2));
  DisplayObj d(nullptr, 1, 0);
  d.origMC = clip;
  d.CreateBlankBitmapsFromClip(*clip, 0);
  ASSERT_EQ(d.GetNumFrames(), 2);
  EXPECT_EQ(d.GetXOffset(0), -11);  // bounds taken down to whole pixels
  EXPECT_EQ(d.GetYOffset(0), -21);
  EXPECT_EQ(d.GetBitmapData(0), nullptr);
  d.CreateSingleBitmapdataFrame(0);
  ASSERT_TRUE(d.GetBitmapData(0));
  EXPECT_EQ(d.GetBitmapData(0)->width(), 21);
  EXPECT_EQ(d.GetBitmapData(0)->height(), 41);
  EXPECT_EQ(d.GetBitmapData(1), nullptr);
  d.DisposeOf();
  EXPECT_EQ(d.GetBitmapData(0), nullptr);
  EXPECT_EQ(d.origMC, nullptr);
}

TEST(DisplayObj, NearestSuperiorPow2) {
  struct Case {
    std::int32_t n, p;
  } cases[] = {{-3, 2}, {1, 2}, {2, 2}, {3, 4}, {100, 128}, {4096, 4096}, {4097, 8192}, {1 << 20, 8192}};
  for (auto& c : cases) EXPECT_EQ(DisplayObj::NearestSuperiorPow2(c.n), c.p) << c.n;
}

}  // namespace
