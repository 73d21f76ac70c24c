// The side-on backdrop (sky, sun, both parallax strips, the floor) drawn
// the quick way (rows a nearer fill covers left out, an unchanged backdrop
// copied from the frame before, the wide kernels) against the whole
// painting of every fill, frame after frame, with the game's own art:
// whatever changes between frames (the camera's height or place, the zone,
// a clip's frame) must show at once, exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/Raster.h"
#include "road/RoadFixture.h"
#include "road/RoadRender.h"

namespace {

const char* const kClips[] = {"bg_gradients", "bg_clouds", "bg", "scenery_sunmoon"};

class BackdropTest : public RoadFixture {
 public:
  void SetUp() override {
    RoadFixture::SetUp();
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
    for (const char* c : kClips) ASSERT_NE(GraphicObjects::Add(c, 2), nullptr) << c;
    auto clip = pf::Library::Create("floor_tex");
    ASSERT_TRUE(clip);
    floor = std::make_unique<DisplayObj>(clip, 1, 2);
    for (int i = 0; i < floor->GetNumFrames(); i++) {
      RoadSurfaceDef s;
      s.name = "surface" + std::to_string(i);
      s.origBD = floor->GetBitmapData(i);
      RoadData::AddRoadSurface(s);
    }
    Build(R"(<block btype="width" z="0" dist="2406" params="width_width=500,width_changeDist=100" />
             <block btype="surface" z="0" dist="168" params="surface_type=surface0" />
             <block btype="surface" z="168" dist="90" params="surface_type=surface1" />
             <block btype="surface" z="258" dist="2148" params="surface_type=surface0" />)");
    for (RoadRender_SideOn* r : {&quick, &whole}) {
      r->InitOnce();
      r->road = &road;
      r->scene.moon = true;
      r->scene.moonX = 300.5;
      r->scene.moonY = 90.25;
    }
    whole.g.skipCovered = false;
    whole.g.reuseUnchanged = false;
  }
  void TearDown() override {
    pf::raster::SetWideKernels(true);
    for (const char* c : kClips) GraphicObjects::dict.erase(c);
    RoadData::horizonY = 240;
    RoadFixture::TearDown();
  }

  // Both renderers draw the frame; the number of pixels that differ.
  int Frame() {
    pf::BitmapData a(640, 480, true, 0), b(640, 480, true, 0);
    auto draw = [&](RoadRender_SideOn& r, pf::BitmapData& target, bool wide) {
      pf::raster::SetWideKernels(wide);
      r.SetCameraPos(cameraX, cameraY, 110);
      r.scene.cameraX = cameraX;
      r.SetupRender(&target, road.roadSegs);
      r.DrawBackdrop();
    };
    draw(quick, a, true);
    draw(whole, b, false);
    pf::raster::SetWideKernels(true);
    int differ = 0;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) differ += a.row(y)[x] != b.row(y)[x];
    return differ;
  }
  void SetZone(int bg0, int bg1, int bg2) {
    for (RoadRender_SideOn* r : {&quick, &whole}) {
      r->scene.bg0 = bg0;
      r->scene.bg1 = bg1;
      r->scene.bg2 = bg2;
    }
  }

  std::unique_ptr<DisplayObj> floor;
  RoadRender_SideOn quick, whole;
  double cameraX = 5000, cameraY = 400;
};

TEST_F(BackdropTest, EveryChangeShowsAtOnce) {
  struct Step {
    const char* what;
    void (*change)(BackdropTest& t);
  } steps[] = {
      {"the first frame", [](BackdropTest&) {}},
      {"the same frame again", [](BackdropTest&) {}},
      {"and again, from the kept drawing", [](BackdropTest&) {}},
      {"the camera higher", [](BackdropTest& t) { t.cameraY = 650; }},
      {"still higher, kept", [](BackdropTest&) {}},
      {"the camera lower", [](BackdropTest& t) { t.cameraY = 240; }},
      {"the next zone's frames", [](BackdropTest& t) { t.SetZone(2, 3, 4); }},
      {"kept again", [](BackdropTest&) {}},
      {"a clip's frame drawn over",
       [](BackdropTest&) {
         GraphicObjects::dict["bg_clouds"]->GetBitmapData(3)->fillRect({0, 150, 1280, 30}, 0xFFFF00FFu);
       }},
      {"a clip's frame replaced",
       [](BackdropTest&) {
         GraphicObjects::dict["bg"]->frames[2].bitmapData =
             std::make_shared<pf::BitmapData>(1280, 120, true, 0x8000FF00u);
       }},
      {"the camera along", [](BackdropTest& t) { t.cameraX += 737.5; }},
      {"the sun moved", [](BackdropTest& t) { t.quick.scene.moonX = t.whole.scene.moonX = 12.75; }},
      {"the cave",
       [](BackdropTest& t) {
         GraphicObjects::Add("bg_cave", 2);
         t.quick.scene.cave = t.whole.scene.cave = true;
       }},
  };
  for (const Step& s : steps) {
    s.change(*this);
    EXPECT_EQ(Frame(), 0) << s.what;
  }
  GraphicObjects::dict.erase("bg_cave");
}

// Of the sky, clouds and far strip only the zone shown keeps its frame as
// pixels; the others are packed, one a frame after the zone changed, until
// their zone shows, and draw the same.
TEST_F(BackdropTest, OnlyTheShownZonesFramesStayUnpacked) {
  struct Zone {
    int bg0, bg1, bg2;
  } zones[] = {{2, 3, 4}, {1, 1, 1}, {2, 3, 4}};
  for (const Zone& z : zones) {
    SetZone(z.bg0, z.bg1, z.bg2);
    for (int frame = 0; frame < 40; frame++) EXPECT_EQ(Frame(), 0) << "zone " << z.bg0 << " frame " << frame;
    const std::pair<const char*, int> shown[] = {
        {"bg_gradients", z.bg0}, {"bg", z.bg1}, {"bg_clouds", z.bg2}};
    for (auto [clip, frame] : shown) {
      DisplayObj* d = GraphicObjects::dict[clip].get();
      for (int f = 0; f < d->GetNumFrames(); f++)
        if (auto bmp = d->GetBitmapData(f)) {
          EXPECT_EQ(bmp->packed(), f != frame - 1) << clip << " frame " << f;
        }
    }
  }
}

}  // namespace

// The zone about to show has its frames unpacked before it shows, one a
// frame, so that the frame that changes zones unpacks nothing; a zone that
// came near and then did not show is packed again.
TEST_F(BackdropTest, TheComingZonesFramesAreUnpackedOneAFrameBeforeItShows) {
  std::vector<std::shared_ptr<pf::BitmapData>> all;
  for (const char* clip : {"bg_gradients", "bg_clouds", "bg"}) {
    DisplayObj* d = GraphicObjects::dict[clip].get();
    for (int f = 0; f < d->GetNumFrames(); f++)
      if (auto bmp = d->GetBitmapData(f)) all.push_back(bmp);
  }
  auto packedNow = [&] {
    std::vector<bool> p;
    for (const auto& bmp : all) p.push_back(bmp->packed());
    return p;
  };
  auto unpacked = [](const char* clip, int frame) {
    return !GraphicObjects::dict[clip]->GetBitmapData(frame - 1)->packed();
  };
  auto setNext = [&](int bg0, int bg1, int bg2) {
    for (RoadRender_SideOn* r : {&quick, &whole}) {
      r->scene.nextBg0 = bg0;
      r->scene.nextBg1 = bg1;
      r->scene.nextBg2 = bg2;
    }
  };
  // One renderer's frames, each packing or unpacking at most one frame,
  // until nothing changes: how many frames changed. Then both renderers
  // draw the same.
  pf::BitmapData target(640, 480, true, 0);
  auto settle = [&](const char* what, int frames = 20) {
    int changes = 0;
    for (int frame = 0; frame < frames; frame++) {
      std::vector<bool> before = packedNow();
      quick.SetupRender(&target, road.roadSegs);
      quick.DrawBackdrop();
      std::vector<bool> after = packedNow();
      int n = 0;
      for (std::size_t i = 0; i < all.size(); i++) n += before[i] != after[i];
      EXPECT_LE(n, 1) << what << " frame " << frame;
      changes += n;
    }
    EXPECT_EQ(Frame(), 0) << what;
    return changes;
  };

  // Earlier tests may have left any of the frames unpacked.
  SetZone(2, 3, 4);
  settle("the first zone", int(all.size()) + 20);
  setNext(1, 1, 5);
  EXPECT_EQ(settle("the next zone near"), 3);
  for (auto [clip, frame] : {std::pair{"bg_gradients", 1},
                             {"bg", 1},
                             {"bg_clouds", 5},
                             {"bg_gradients", 2},
                             {"bg", 3},
                             {"bg_clouds", 4}})
    EXPECT_TRUE(unpacked(clip, frame)) << clip << " frame " << frame;

  // The change itself unpacks nothing; the zone left is packed afterwards.
  SetZone(1, 1, 5);
  setNext(0, 0, 0);
  std::vector<bool> before = packedNow();
  EXPECT_EQ(Frame(), 0);
  for (std::size_t i = 0; i < all.size(); i++) EXPECT_FALSE(before[i] && !all[i]->packed()) << i;
  settle("the zone left");
  for (auto [clip, frame] : {std::pair{"bg_gradients", 2}, {"bg", 3}, {"bg_clouds", 4}})
    EXPECT_FALSE(unpacked(clip, frame)) << clip << " frame " << frame;

  // Near, then not reached after all.
  setNext(2, 3, 4);
  EXPECT_EQ(settle("another zone near"), 3);
  setNext(0, 0, 0);
  EXPECT_EQ(settle("no zone near"), 3);
  for (auto [clip, frame] : {std::pair{"bg_gradients", 2}, {"bg", 3}, {"bg_clouds", 4}})
    EXPECT_FALSE(unpacked(clip, frame)) << clip << " frame " << frame;
}
