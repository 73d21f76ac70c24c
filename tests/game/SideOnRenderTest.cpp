// The side-on scene: which fills the backgrounds and floor record (sky, sun
// or moon, the two parallax strips, one textured row per floor row), from
// which clips and frames, and what happens when the data lacks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/RoadObjects.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "platform/WorkerPool.h"
#include "road/RoadFixture.h"
#include "road/RoadRender.h"
#include "road/SceneClips.h"

namespace {

using scene_clips::RegisterSolid;

// The sky colours differ in the lowest byte alone, so one pixel read back with getPixel32 tells
// which frame of bg_gradients was painted.
constexpr std::uint32_t kSky[] = {0xFF000001u, 0xFF000002u, 0xFF000003u};
// One colour for each frame of so_floor. Surface s0 gets frame 0, s1 frame 1 and so on, so a floor
// pixel names the surface it came from.
constexpr std::uint32_t kFloor[] = {0xFF0000A0u, 0xFF0000A1u, 0xFF0000A2u, 0xFF0000A3u};

// Fixture for the side-on renderer. Solid one-colour clips stand for the scenery, so tests can
// check a scene twice: by the fills left in renderer.g, matched on their bitmap, and by the pixels
// on screen.
class SideOnRenderTest : public RoadFixture {
 protected:
  // The base fixture is set up first. The clips must be registered before the surfaces, which take
  // their bitmaps from so_floor, and the road is built last, from blocks that name those surfaces.
  void SetUp() override {
    RoadFixture::SetUp();
    RoadObjects::Connect();
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
    RegisterSolid("bg_gradients", 640, 480, {kSky[0], kSky[1], kSky[2]});
    RegisterSolid("bg_clouds", 1280, 150, {0xFF00C000u, 0xFF00C001u});
    RegisterSolid("bg", 1280, 200, {0xFF00B000u, 0xFF00B001u});
    RegisterSolid("bg_cave", 640, 480, {0xFF303030u});
    RegisterSolid("scenery_sunmoon", 90, 80, {0xFFFFFF00u, 0xFFEEEEEEu});
    RegisterSolid("so_floor", 256, 256, {kFloor[0], kFloor[1], kFloor[2], kFloor[3]});
    for (int i = 0; i < 4; i++) {
      RoadSurfaceDef s;
      s.name = "s";
      s.name += std::to_string(i);
      // The surface shares the clip's own bitmap rather than a copy of it. FillsOf compares
      // pointers, so this is what lets a test find a surface's rows through Bitmap("so_floor", i).
      s.origBD = GraphicObjects::dict["so_floor"]->GetBitmapData(i);
      RoadData::AddRoadSurface(s);
    }
    // Two play zones and the catch-all.
    Zones::list.assign(3, Zone{});
    // Zone bounds are in metres and object positions in hundredths of that: the hero's xpos of 100
    // is 1 m, inside the first zone, while 150000 would be 1500 m, inside the second.
    Zones::list[0].x1 = 1000;
    Zones::list[1].x0 = 1000;
    Zones::list[1].x1 = 2000;
    hero.Init(0);  // as the pool hands them out
    moon.Init(0);
    hero.xpos = 100;
    // The moon's position is used as screen pixels, unlike the hero's: its picture is expected
    // with its corner at (400, 50).
    moon.xpos = 400;
    moon.ypos = 50;
    Game::goPlayer = &hero;
    GameVars::goMoon = &moon;
    GameVars::moonFrame = 0;
    GameVars::gameMode = 0;
    GameVars::caveGameActive = false;
    renderer.InitOnce();
    renderer.road = &road;
    // The surface blocks join without a gap: 0 to 168, 168 to 258, 258 to 2406. The short s1 band
    // holds depth 220, the play lane, which from a camera at 110 is strip 110.
    Build(R"(<block btype="width" z="0" dist="2406" params="width_width=500,width_changeDist=0" />
             <block btype="surface" z="0" dist="168" params="surface_type=s0" />
             <block btype="surface" z="168" dist="90" params="surface_type=s1" />
             <block btype="surface" z="258" dist="2148" params="surface_type=s0" />)");
  }
  // The globals point at members of this fixture, so they are cleared before the fixture goes
  // away. The clips are removed by name because the dictionary outlives the test.
  void TearDown() override {
    Game::goPlayer = nullptr;
    GameVars::goMoon = nullptr;
    GameVars::gameMode = 0;
    GameVars::caveGameActive = false;
    Game::camera = Camera{};
    Zones::list.clear();
    for (const char* c : {"bg_gradients", "bg_clouds", "bg", "bg_cave", "scenery_sunmoon", "so_floor"})
      GraphicObjects::dict.erase(c);
    // Fixed values are put back here, not saved ones. The step matters because one test changes it
    // to 4, which would shift every later projection.
    RoadData::horizonY = 240;
    RoadData::realZStep = 3;
    RoadFixture::TearDown();
  }

  // Draws a frame without pool objects. Both cameras get the same x: the renderer's moves the
  // road, Game::camera moves the parallax strips. SceneNow reads the hero, zones and game mode at
  // this moment, so a test must set those before calling.
  void Draw(double camX, double camY, double camZ = 110) {
    Game::camera.x = camX;
    renderer.SetCameraPos(camX, camY, camZ);
    renderer.SetupRender(&screen, road.roadSegs);
    renderer.scene = RoadObjects::SceneNow();
    renderer.Render();
  }
  // The scene with the pool's objects, from a camera at the start.
  void DrawObjects(const std::vector<std::unique_ptr<GameObj>>& pool) {
    Game::camera.x = 0;
    renderer.SetCameraPos(0, 400, 110);
    renderer.SetupRender(&screen, road.roadSegs);
    // Objects are placed in the slots of projected strips, so this has to come after SetupRender
    // and before Render, which draws them.
    RoadObjects::AddGameObjects(renderer, pool);
    renderer.scene = RoadObjects::SceneNow();
    renderer.Render();
  }
  // The returned pointer serves as a key for finding fills. The clip must already be registered,
  // as the lookup is dereferenced unchecked.
  std::shared_ptr<pf::BitmapData> Bitmap(const char* clip, int frame) {
    return GraphicObjects::dict[clip]->GetBitmapData(frame);
  }
  // The recorded fills of one bitmap.
  std::vector<pf::BitmapFill> FillsOf(const std::shared_ptr<pf::BitmapData>& bmp) const {
    std::vector<pf::BitmapFill> out;
    // Fills are matched by bitmap identity, not by content, and keep the order in which they were
    // recorded. A null argument finds fills recorded without a bitmap.
    for (std::size_t i = 0; i < renderer.g.size(); i++)
      if (renderer.g[i].bitmap == bmp) out.push_back(renderer.g[i]);
    return out;
  }
  // The floor rows recorded, top to bottom as painted (far to near).
  std::vector<pf::BitmapFill> FloorRows() const {
    std::vector<pf::BitmapFill> out;
    // A height of one pixel marks a floor row. This works as long as no other layer is one pixel
    // high; the clips registered in SetUp are all 80 or taller.
    for (std::size_t i = 0; i < renderer.g.size(); i++)
      if (renderer.g[i].rect.height == 1) out.push_back(renderer.g[i]);
    return out;
  }

  // These two are held by the fixture, while Game and GameVars keep only raw pointers to them.
  GameObj hero, moon;
  RoadRender_SideOn renderer;
  pf::BitmapData screen{640, 480, true, 0};
};

TEST_F(SideOnRenderTest, TheFloorStartsBelowTheHorizonAndTheStripsStandOnIt) {
  // The farthest strip, 999, has view depth 2997 and scale 100 / 2998. From height 400 its floor
  // line is 300 + 13.34, so row 313; from 13400 it is 300 + 446.96, so 746, below the 480-row
  // screen, and no floor row is left.
  struct Case {
    double camY;
    int firstRow;  // -1: no floor row
    double layerBottom;
  } cases[] = {{400, 313, 313}, {13400, -1, 746}};
  for (const auto& c : cases) {
    Draw(0, c.camY);
    std::vector<pf::BitmapFill> rows = FloorRows();
    if (c.firstRow < 0) {
      EXPECT_TRUE(rows.empty()) << c.camY;
    } else {
      ASSERT_FALSE(rows.empty()) << c.camY;
      EXPECT_EQ(rows.front().rect.y, c.firstRow) << c.camY;
      EXPECT_EQ(rows.back().rect.y, 479) << c.camY;
      // One row each, top to bottom.
      for (std::size_t i = 0; i < rows.size(); i++) EXPECT_EQ(rows[i].rect.y, c.firstRow + double(i)) << i;
    }
    auto clouds = FillsOf(Bitmap("bg_clouds", 0)), hills = FillsOf(Bitmap("bg", 0));
    ASSERT_EQ(clouds.size(), 1u);
    ASSERT_EQ(hills.size(), 1u);
    EXPECT_EQ(clouds[0].rect.y + clouds[0].rect.height, c.layerBottom) << c.camY;
    EXPECT_EQ(hills[0].rect.y + hills[0].rect.height, c.layerBottom) << c.camY;
  }
  // Painted: sky above the strips, the floor from row 313 down.
  Draw(0, 400);
  // The hills are 200 high and end at row 313, so they start at 113 and the clouds at 163. Row 5
  // can show nothing but sky.
  EXPECT_EQ(screen.getPixel32(10, 5), kSky[0]);
  // The mask drops the frame number in the low byte. Clouds cover this row too, so finding the
  // hills' colour also shows that they are painted over the clouds.
  EXPECT_EQ(screen.getPixel32(10, 312) & 0xFFFFFF00u, 0xFF00B000u) << "the scenery strip";
  EXPECT_EQ(screen.getPixel32(10, 313), kFloor[0]);
  // The second surface over depths 168 to 257, from row 391 down.
  EXPECT_EQ(screen.getPixel32(10, 389), kFloor[0]);
  // Depth 257 is strip 147, view depth 441: 300 + 40000 / 442 = 390.5. The band's near edge, depth
  // 168, falls at about row 528, below the screen, so s1 runs on to the last row.
  EXPECT_EQ(screen.getPixel32(10, 392), kFloor[1]);
  EXPECT_EQ(screen.getPixel32(10, 479), kFloor[1]);
}

TEST_F(SideOnRenderTest, FloorRowsSpanOneTextureAcrossTheRoadWidth) {
  Draw(300, 400);
  for (const pf::BitmapFill& row : FloorRows()) {
    EXPECT_EQ(row.rect.x, 0);
    EXPECT_EQ(row.rect.width, 640);
    EXPECT_TRUE(row.repeat && row.smooth);
    EXPECT_EQ(row.sy, 1);
    EXPECT_GT(row.sx, 0);
    // Every pixel of the row shows one texture row: the strip's world depth
    // masked by 255.
    double v = row.rect.y - row.ty;
    // Subtracting the fill's offset gives the texture row shown. With sy at 1 a whole number means
    // that the screen row samples exactly one texture row, with no blend of two.
    EXPECT_EQ(v, std::floor(v));
    EXPECT_TRUE(v >= 0 && v <= 255) << v;
    // The horizontal offset stays within one repeat of the texture, 256 texels at the row's scale.
    // The small term allows for rounding.
    EXPECT_LT(std::abs(row.tx), 256 * row.sx + 1e-9);
  }
  // The play lane (view depth 330): the road's 1000 units at scale 100/331
  // over one texture width.
  const RoadDrawSeg& lane = renderer.roadDrawSegs[110];
  // Strip 110 has its floor line at 300 + 40000 / 331 = 420.85, which is cut to row 420.
  int y = int(lane.ypos);
  for (const pf::BitmapFill& row : FloorRows())
    if (row.rect.y == y) {
      // 1000 * 100 / 331 is about 302 pixels for one texture width, so sx is near 1.18. The
      // tolerance of 2 leaves room for the row's depth differing slightly from the strip's.
      EXPECT_NEAR(row.sx * 256, 1000 * 100.0 / 331, 2);
    }
}

TEST_F(SideOnRenderTest, TheParallaxStripsMoveAtTheirRatesInWholePixels) {
  // Offsets are cut toward zero, so 30000 and -30000 give the same size with opposite signs. They
  // also wrap at the strip's 1280 pixels: at 50000 the hills have moved 1666, and 1666 - 1280 =
  // 386. The clouds move at about an eighth of the hills' rate.
  struct Case {
    double camX;
    double hills, clouds;
  } cases[] = {{0, 0, 0}, {30000, -999, -124}, {50000, -386, -208}, {-30000, 999, 124}};
  for (const auto& c : cases) {
    Draw(c.camX, 400);
    EXPECT_EQ(FillsOf(Bitmap("bg", 0)).at(0).tx, c.hills) << c.camX;
    EXPECT_EQ(FillsOf(Bitmap("bg_clouds", 0)).at(0).tx, c.clouds) << c.camX;
  }
}

TEST_F(SideOnRenderTest, TheStripsFollowTheRenderCameraNotTheOneGivenToTheRoad) {
  // The editor's road mode gives the road a camera of its own.
  Game::camera.x = 30000;
  // Draw is not used here because it gives both cameras the same x. With 0 for the road and 30000
  // for the game, strips that followed the road's camera would show an offset of 0.
  renderer.SetCameraPos(0, 400, 110);
  renderer.SetupRender(&screen, road.roadSegs);
  renderer.scene = RoadObjects::SceneNow();
  renderer.Render();
  EXPECT_EQ(FillsOf(Bitmap("bg", 0)).at(0).tx, -999);
  EXPECT_EQ(FillsOf(Bitmap("bg_clouds", 0)).at(0).tx, -124);
}

TEST_F(SideOnRenderTest, TheZoneChoosesTheFramesAndTheSurfacePair) {
  // Zone background numbers count from 1, so 2 selects frame 1 of each clip. The sky number also
  // picks the floor pair: 1 gives surfaces 0 and 1, 2 gives 2 and 3.
  Zones::list[1].bg0 = 2;
  Zones::list[1].bg1 = 2;
  Zones::list[1].bg2 = 2;
  hero.xpos = 1500 * 100;
  Draw(0, 400);
  EXPECT_EQ(FillsOf(Bitmap("bg_gradients", 1)).size(), 1u);
  EXPECT_EQ(FillsOf(Bitmap("bg", 1)).size(), 1u);
  EXPECT_EQ(FillsOf(Bitmap("bg_clouds", 1)).size(), 1u);
  // Surfaces 2 and 3, the second over the band around the play lane.
  EXPECT_TRUE(FillsOf(Bitmap("so_floor", 0)).empty());
  EXPECT_FALSE(FillsOf(Bitmap("so_floor", 2)).empty());
  EXPECT_FALSE(FillsOf(Bitmap("so_floor", 3)).empty());
  // The road is built from s0 and s1 alone, so surface 3 at the play lane shows that the zone's
  // pair replaces them at drawing time.
  EXPECT_EQ(screen.getPixel32(10, int(renderer.roadDrawSegs[110].ypos)), kFloor[3]);
}

TEST_F(SideOnRenderTest, WhatTheDataLacksDrawsNothing) {
  // Each case breaks one number and leaves the others valid, so a missing layer must not take its
  // neighbours with it. Number 0 counts as missing too, since the numbering starts at 1.
  struct Case {
    const char* what;
    std::int32_t bg0, bg1, bg2;
    bool sky, hills, clouds;
  } cases[] = {
      {"sky frame past the clip", 9, 1, 1, false, true, true},
      {"scenery frame 0", 1, 0, 1, true, false, true},
      {"clouds frame past the clip", 1, 1, 7, true, true, false},
      // Sky 3: surfaces 4 and 5, which the list lacks.
      {"surface pair past the list", 3, 1, 1, true, true, true},
  };
  for (const auto& c : cases) {
    Zones::list[0].bg0 = c.bg0;
    Zones::list[0].bg1 = c.bg1;
    Zones::list[0].bg2 = c.bg2;
    Draw(0, 400);
    // The flags gather over all recorded fills, whichever frame was used, so a wrong frame drawn
    // in place of a missing one would still be noticed.
    bool anySky = false, anyHills = false, anyClouds = false;
    for (std::size_t i = 0; i < renderer.g.size(); i++) {
      auto& b = renderer.g[i].bitmap;
      for (int f = 0; f < 3; f++) anySky |= b == Bitmap("bg_gradients", f);
      for (int f = 0; f < 2; f++) anyHills |= b == Bitmap("bg", f);
      for (int f = 0; f < 2; f++) anyClouds |= b == Bitmap("bg_clouds", f);
    }
    EXPECT_EQ(anySky, c.sky) << c.what;
    EXPECT_EQ(anyHills, c.hills) << c.what;
    EXPECT_EQ(anyClouds, c.clouds) << c.what;
    // Sky 9 fails twice: it has no frame, and its surface pair would lie far past the four
    // surfaces registered. The floor therefore vanishes in that case as well as for sky 3.
    bool lacksPair = c.bg0 == 3 || c.bg0 == 9;
    EXPECT_EQ(FloorRows().empty(), lacksPair) << c.what;
  }
  // Clips without frames, and a floor texture without width.
  Zones::list[0].bg0 = 1;
  // Registering the same name again with an empty list replaces the clip, so it is still found by
  // name but has no frame to offer.
  for (const char* clip : {"bg_gradients", "bg_clouds", "bg", "scenery_sunmoon"})
    scene_clips::Register(clip, {});
  // The row's scale comes from the road's width over the texture's width, which a texture of width
  // 0 cannot give. Rows of this surface are left out while those of the other remain.
  RoadData::roadSurfaces[0].origBD = std::make_shared<pf::BitmapData>(0, 256, true, 0);
  Draw(0, 400);
  for (std::size_t i = 0; i < renderer.g.size(); i++)
    EXPECT_EQ(renderer.g[i].bitmap, RoadData::roadSurfaces[1].origBD) << "only the second surface's band";
}

TEST_F(SideOnRenderTest, TheSunOrMoonStandsAtTheMoonObject) {
  // moonFrame counts from 0, unlike the zones' background numbers.
  for (int frame : {0, 1}) {
    GameVars::moonFrame = frame;
    Draw(0, 400);
    auto fills = FillsOf(Bitmap("scenery_sunmoon", frame));
    ASSERT_EQ(fills.size(), 1u) << frame;
    EXPECT_EQ(fills[0].rect, (pf::Rectangle{400, 50, 90, 80}));
    // The offset equals the rectangle's corner, so the bitmap's first pixel lands at (400, 50).
    // With repeat off, the picture is shown once.
    EXPECT_EQ(fills[0].tx, 400);
    EXPECT_EQ(fills[0].ty, 50);
    EXPECT_FALSE(fills[0].repeat);
  }
  // The clip has two frames, so 2 is past the end. The scene must skip the fill altogether rather
  // than record one with a null bitmap.
  GameVars::moonFrame = 2;
  Draw(0, 400);
  EXPECT_TRUE(FillsOf(nullptr).empty());
}

TEST_F(SideOnRenderTest, TheCaveGameDrawsItsBackgroundTheSunAndTheObjects) {
  GameVars::gameMode = 3;
  GameVars::caveGameActive = true;
  std::vector<std::unique_ptr<GameObj>> pool;
  GameObj& pickup = *pool.emplace_back(std::make_unique<GameObj>());
  pickup.Init(0);
  pickup.active = pickup.is3DObject = true;
  pickup.zpos = 220;
  std::vector<int> drawn;
  pickup.renderFunction = [&](RoadObj&, RoadDrawSeg&, RoadRender&) { drawn.push_back(1); };
  DrawObjects(pool);
  // Exactly two fills in this order: the cave covers the screen and the sun goes on top. There are
  // no parallax strips and no floor rows.
  ASSERT_EQ(renderer.g.size(), 2u);
  EXPECT_EQ(renderer.g[0].bitmap, Bitmap("bg_cave", 0));
  EXPECT_EQ(renderer.g[1].bitmap, Bitmap("scenery_sunmoon", 0));
  EXPECT_EQ(drawn.size(), 1u);
  // Row 470 would be floor in the ordinary scene; here the cave's colour shows through.
  EXPECT_EQ(screen.getPixel32(10, 470), 0xFF303030u);
}

TEST_F(SideOnRenderTest, ObjectsAreDrawnFarToNearOverTheFloor) {
  std::vector<double> order;
  std::vector<std::unique_ptr<GameObj>> pool;
  // The depths are deliberately out of order, so pool order cannot pass for depth order. From a
  // camera at 110 they fall in strips 90, 790, 110, 0 and 390.
  for (double z : {200.0, 900.0, 220.0, 110.2, 500.0}) {
    auto o = std::make_unique<GameObj>();
    o->Init(0);
    o->active = o->is3DObject = true;
    o->zpos = z;
    o->renderFunction = [&order, z](RoadObj&, RoadDrawSeg&, RoadRender&) { order.push_back(z); };
    pool.push_back(std::move(o));
  }
  DrawObjects(pool);
  // Strip 0 (the object at 110.2) is only the floor's near edge.
  EXPECT_EQ(order, (std::vector<double>{900, 500, 220, 200}));
}

TEST_F(SideOnRenderTest, AShakenCameraLeavesNoBandBehindTheEye) {
  RoadData::realZStep = 4;
  // The scale is 100 / (1 + view depth), so a depth of -1 would divide by zero. A quarter segment
  // at step 4 gives exactly that.
  Draw(0, 400, 110.25);  // strip 0 at view depth -1
  for (std::size_t i = 0; i < renderer.g.size(); i++) {
    const pf::BitmapFill& f = renderer.g[i];
    for (double v : {f.rect.x, f.rect.y, f.rect.width, f.rect.height, f.sx, f.sy, f.tx, f.ty})
      EXPECT_TRUE(std::isfinite(v)) << i;
  }
  EXPECT_FALSE(FloorRows().empty());
  // Leaving out the strip behind the eye must not open a gap at the bottom: the next strip still
  // carries the floor to the last row.
  EXPECT_EQ(FloorRows().back().rect.y, 479);
}

}  // namespace

namespace {

// The shared render slots of objects: nothing while invisible; a shadow on
// the floor line under an object within 1000 of the floor.
TEST_F(SideOnRenderTest, TheSharedRenderSlotsAndTheShadow) {
  constexpr std::uint32_t kShadow = 0xFF111111u, kThing = 0xFF00FF00u;
  RegisterSolid("GenericShadow", 300, 60, {kShadow});
  RegisterSolid("so_thing", 40, 40, {kThing});
  // Height is negative ypos. The shadow is drawn from 0 to -1000 inclusive; -1001 is too high and
  // 5 lies below the floor, yet the object itself is drawn in both cases.
  struct Case {
    bool withShadow, visible;
    double y;
    bool shadow, thing;
  } cases[] = {
      {true, true, 0, true, true},        {true, true, -1000, true, true}, {true, true, -1001, false, true},
      {true, true, 5, false, true},       {true, false, 0, false, false},  {false, true, 0, false, true},
      {false, false, -300, false, false},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<GameObj>> pool;
    auto o = std::make_unique<GameObj>();
    o->Init(0);
    o->active = o->is3DObject = true;
    o->zpos = 220;
    o->ypos = c.y;
    o->visible = c.visible;
    o->dobj = GraphicObjects::dict["so_thing"].get();
    // Taken before the pointer moves into the pool. The move passes on ownership but leaves the
    // object where it is, so the callback's pointer holds until the pool ends with this pass.
    GameObj* g = o.get();
    if (c.withShadow)
      o->renderFunction = [g](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
        g->RenderObjectWithShadow(r, s, rr);
      };
    else
      o->renderFunction = [g](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
        g->RenderObjectWithoutShadow(r, s, rr);
      };
    pool.push_back(std::move(o));
    DrawObjects(pool);
    bool shadow = false, thing = false;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        // Exact matches are enough because both clips are opaque: blended edge pixels are missed,
        // but the inside keeps the pure colour.
        std::uint32_t p = screen.getPixel32(x, y);
        shadow |= p == kShadow;
        thing |= p == kThing;
      }
    EXPECT_EQ(shadow, c.shadow) << c.withShadow << " " << c.visible << " " << c.y;
    EXPECT_EQ(thing, c.thing) << c.withShadow << " " << c.visible << " " << c.y;
  }
  GraphicObjects::dict.erase("GenericShadow");
  GraphicObjects::dict.erase("so_thing");
}

}  // namespace

namespace {

// The shadow shrinks with height (full size on the floor, a tenth 1000 up);
// both the shadow and the object take the object's colour; a turn is drawn
// unless the object is mirrored.
TEST_F(SideOnRenderTest, TheSharedSlotsScaleTheShadowTintAndTurn) {
  constexpr std::uint32_t kShadow = 0xFF111111u, kBar = 0xFF00FF00u;
  RegisterSolid("GenericShadow", 300, 60, {kShadow});
  RegisterSolid("so_bar", 80, 20, {kBar});
  // The bounds of the pixels of one colour on the screen: width, height.
  auto extent = [this](std::uint32_t colour) {
    // The bounds start inside out, so the first match sets all four. Without a match x1 and y1
    // stay at -1 and the size is reported as 0.
    int x0 = 640, x1 = -1, y0 = 480, y1 = -1;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        if (screen.getPixel32(x, y) == colour) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return std::pair<int, int>{x1 < 0 ? 0 : x1 - x0 + 1, y1 < 0 ? 0 : y1 - y0 + 1};
  };
  auto draw = [&](double y, double dir, bool xflip, double redOffset) {
    std::vector<std::unique_ptr<GameObj>> pool;
    GameObj& o = *pool.emplace_back(std::make_unique<GameObj>());
    o.Init(0);
    o.active = o.is3DObject = true;
    o.zpos = 220;
    o.ypos = y;
    o.dir = dir;
    o.xflip = xflip;
    o.ct.redOffset = redOffset;
    o.dobj = GraphicObjects::dict["so_bar"].get();
    // The callback refers to an object owned by the local pool, which is why the scene is drawn
    // before this lambda returns.
    o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
      o.RenderObjectWithShadow(r, s, rr);
    };
    screen.fillRect(screen.rect(), 0);
    DrawObjects(pool);
  };
  draw(0, 0, false, 0);
  // The width on the floor is measured, not calculated, and the shares below are taken from it.
  const double full = extent(kShadow).first;
  ASSERT_GT(full, 40);
  // The share is 1 - 0.9 * height / 1000: at 250 up, 1 - 0.225 = 0.775.
  struct Case {
    double y, share;
  } heights[] = {{-250, 0.775}, {-500, 0.55}, {-1000, 0.1}};
  for (const auto& c : heights) {
    draw(c.y, 0, false, 0);
    EXPECT_NEAR(extent(kShadow).first, full * c.share, 2) << c.y;
  }
  // Measured on the last frame drawn, 1000 up. Size depends on depth and not on height, so it can
  // be compared with the bars drawn at -300 below.
  const auto bar = extent(kBar);
  ASSERT_GT(bar.first, bar.second);
  draw(-300, Utils::PI / 2, false, 0);
  EXPECT_LT(extent(kBar).first, extent(kBar).second) << "turned a quarter: standing";
  draw(-300, Utils::PI / 2, true, 0);
  EXPECT_EQ(extent(kBar), bar) << "mirrored: not turned";
  // An offset of 255 fills the red channel: 00FF00 becomes FFFF00 and 111111 becomes FF1111. The
  // untinted colours must then be gone entirely.
  draw(0, 0, false, 255);
  EXPECT_EQ(extent(kBar).first, 0);
  EXPECT_EQ(extent(kShadow).first, 0);
  EXPECT_GT(extent(0xFFFFFF00u).first, 0) << "the object tinted";
  EXPECT_GT(extent(0xFFFF1111u).first, 0) << "its shadow tinted";
  GraphicObjects::dict.erase("GenericShadow");
  GraphicObjects::dict.erase("so_bar");
}

}  // namespace

namespace {

// The scene drawn in bands on several threads is the scene drawn in one
// pass, pixel for pixel, with objects that turn, tint and mirror, and one
// that draws straight into the target between the others.
TEST_F(SideOnRenderTest, BandsOnSeveralThreadsPaintTheSamePixelsAsOnePass) {
  // Alpha runs over many values, so most pixels blend with what lies beneath, and a band painted
  // twice or in the wrong order changes the result. Red reaches at most 47 * 5 = 235 and green 35
  // * 7 = 245, so neither spills into the next channel.
  auto pattern = std::make_shared<pf::BitmapData>(48, 36, true, 0);
  for (int y = 0; y < 36; y++)
    for (int x = 0; x < 48; x++)
      pattern->setPixel32(x, y,
                          std::uint32_t(((x * 29 + y * 7) % 256) << 24) | std::uint32_t(x * 5) << 16 |
                              std::uint32_t(y * 7) << 8 | 0x40u);
  scene_clips::Register("so_pattern", {{pattern, -24, -30}});
  RegisterSolid("GenericShadow", 300, 60, {0x80111111u});
  std::vector<std::unique_ptr<GameObj>> pool;
  // The periods 2, 3, 4, 5 and 6 mix tint, turn, mirroring, scale and height in many combinations.
  // Depths run from 112 to about 787 and x from -900 to about 1194.
  for (int i = 0; i < 40; i++) {
    GameObj& o = *pool.emplace_back(std::make_unique<GameObj>());
    o.Init(0);
    o.active = o.is3DObject = true;
    o.zpos = 112 + i * 17.3;
    o.xpos = -900 + i * 53.7;
    o.ypos = -(i % 6) * 90.5;
    o.dir = i % 3 ? 0.35 * i : 0;
    o.xflip = i % 4 == 0;
    o.scale = 0.8 + (i % 5) * 0.4;
    o.ct.redOffset = i % 2 ? 40 : 0;
    o.dobj = GraphicObjects::dict["so_pattern"].get();
    if (i == 20)
      o.renderFunction = [](RoadObj&, RoadDrawSeg&, RoadRender& rr) {
        // This fill depends on everything farther away being painted already and everything nearer
        // coming later, so banded drawing has to keep its place in the order. The target may be
        // null and is checked.
        if (pf::BitmapData* bd = rr.GetDrawBD()) bd->fillRect({100, 100, 300, 200}, 0x80FFFFFFu);
      };
    else
      o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
        o.RenderObjectWithShadow(r, s, rr);
      };
  }
  renderer.banded = false;
  DrawObjects(pool);
  pf::BitmapData onePass = screen;
  renderer.banded = true;
  for (int threads : {2, 4, 6}) {
    pf::WorkerPool::SetThreads(threads);
    // Cleared so that pixels left from the previous pass cannot make an incomplete one match.
    screen.fillRect(screen.rect(), 0);
    DrawObjects(pool);
    EXPECT_EQ(std::memcmp(screen.data(), onePass.data(), 640 * 480 * 4), 0) << threads << " threads";
  }
  // The thread count is set through a static call and would otherwise carry over to later tests.
  pf::WorkerPool::SetThreads(0);
  GraphicObjects::dict.erase("so_pattern");
  GraphicObjects::dict.erase("GenericShadow");
}

}  // namespace

// The zone ahead is the one the hero reaches within 50 m and 50 frames of
// its speed; none while that is still the zone it is in.
TEST_F(SideOnRenderTest, TheSceneNamesTheZoneTheHeroIsAboutToReach) {
  Zones::list[0].bg0 = 1;
  Zones::list[1].bg0 = 2;
  // The three numbers differ, so a mix-up between the layers would show.
  Zones::list[1].bg1 = 3;
  Zones::list[1].bg2 = 4;
  // The two distances add up, with 100 units to the metre. At 800 m and speed 290 the reach is 800
  // + 50 + 145 = 995, short of the border at 1000; at 310 it is 1005. Moving backwards or a speed
  // that is not a number names no zone.
  struct Case {
    double metres, xvel;
    bool near;
  } cases[] = {
      {100, 0, false},  {949, 0, false},    {951, 0, true},     {800, 290, false},
      {800, 310, true}, {800, -500, false}, {1500, 900, false}, {900, std::nan(""), false},
  };
  for (const Case& c : cases) {
    hero.xpos = c.metres * 100;
    hero.xvel = c.xvel;
    RoadRender_SideOn::Scene s = RoadObjects::SceneNow();
    // Zero stands for no zone ahead, which is free for that use because background numbers start
    // at 1.
    const std::int32_t expected[] = {c.near ? 2 : 0, c.near ? 3 : 0, c.near ? 4 : 0};
    EXPECT_EQ(s.nextBg0, expected[0]) << c.metres << " m at " << c.xvel;
    EXPECT_EQ(s.nextBg1, expected[1]) << c.metres << " m at " << c.xvel;
    EXPECT_EQ(s.nextBg2, expected[2]) << c.metres << " m at " << c.xvel;
  }
}
