// The flat drawing relative to the view camera, which play never reaches:
// the two call forms of the draw slot, the default draw and its cull, the
// shadow, alpha and vector draws, the health bar, the debug circle and the
// polygon layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineDebug.h"
#include "game/Game.h"
#include "objects/GameObjects.h"
#include "objects/Particles.h"
#include "platform/Bitmap.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"
#include "road/SceneClips.h"

namespace {

constexpr std::uint32_t kClear = 0, kRed = 0xFFFF0000u, kBlack = 0xFF000000u, kBlue = 0xFF0000FFu;

class FlatDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(4);
    Game::camera = {};
    clip = scene_clips::RegisterSolid("flat_drawing_test", 4, 4, {kBlue});
    o = GameObjects::AddObj(20, 20, 0);
    o->dobj = clip;
  }
  void TearDown() override {
    GraphicObjects::dict.erase("flat_drawing_test");
    GameObjects::InitOnce(0);
    Game::camera = {};
  }
  // Whether anything was drawn at the point.
  static bool Drawn(const pf::BitmapData& b, int x, int y) { return b.getPixel32(x, y) != kClear; }

  DisplayObj* clip = nullptr;
  GameObj* o = nullptr;
  pf::BitmapData bmp{64, 64, true, kClear};
};

// A value fills the call form it takes; a call in the other form does
// nothing, and a slot of either form counts as set.
TEST(RenderSlot, EachValueAnswersTheCallFormItTakes) {
  struct Case {
    const char* what;
    GameObj::RenderSlot slot;
    bool set, flat;
    int sceneCalls, flatCalls;  // after one call of each form
  };
  int scene = 0, flat = 0;
  Case cases[] = {
      {"none", nullptr, false, false, 0, 0},
      {"the scene form", [&](RoadObj&, RoadDrawSeg&, RoadRender&) { scene++; }, true, false, 1, 0},
      {"the flat form", [&] { flat++; }, true, true, 0, 1},
  };
  RoadObj r;
  RoadDrawSeg strip;
  RoadRender renderer;
  for (auto& c : cases) {
    scene = flat = 0;
    EXPECT_EQ(bool(c.slot), c.set) << c.what;
    EXPECT_EQ(c.slot.IsFlat(), c.flat) << c.what;
    c.slot(r, strip, renderer);
    c.slot();
    EXPECT_EQ(scene, c.sceneCalls) << c.what;
    EXPECT_EQ(flat, c.flatCalls) << c.what;
  }
  // A new value empties the other form.
  GameObj::RenderSlot s = [&] { flat++; };
  s = [&](RoadObj&, RoadDrawSeg&, RoadRender&) { scene++; };
  scene = flat = 0;
  s();
  EXPECT_EQ(flat, 0);
}

TEST_F(FlatDrawingTest, RenderCallsTheFlatSlotElseTheDefaultDraw) {
  struct Case {
    const char* what;
    bool visible;
    int slot;  // 0 none, 1 flat, 2 scene
    bool slotRan, defaultDrawn;
  } cases[] = {
      {"no slot: the default draw", true, 0, false, true},   {"a flat slot instead", true, 1, true, false},
      {"a scene slot: nothing here", true, 2, false, false}, {"hidden, no slot", false, 0, false, false},
      {"hidden, a flat slot", false, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pf::BitmapData b(64, 64, true, kClear);
    bool ran = false;
    o->visible = c.visible;
    if (c.slot == 0) o->renderFunction = nullptr;
    if (c.slot == 1) o->renderFunction = [&] { ran = true; };
    if (c.slot == 2) o->renderFunction = [&](RoadObj&, RoadDrawSeg&, RoadRender&) { ran = true; };
    o->bd = nullptr;
    o->Render(b);
    EXPECT_EQ(o->bd, &b) << "the bitmap is kept, drawn or not";
    EXPECT_EQ(ran, c.slotRan);
    EXPECT_EQ(Drawn(b, 21, 21), c.defaultDrawn);
  }
}

// The generic physics-level slot draws the default way and does not come
// back into Render (which would call it again).
TEST_F(FlatDrawingTest, TheGenericSlotDrawsOnceWithoutComingBack) {
  int calls = 0;
  o->renderFunction = [&] {
    calls++;
    o->RenderPhysObj_Generic();
  };
  o->Render(bmp);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Drawn(bmp, 21, 21));
}

TEST_F(FlatDrawingTest, TheDefaultDrawIsCameraRelativeAndCulledBeyondTheSides) {
  // Art 300 right of its registration point shows where the cull falls.
  o->dobj = scene_clips::RegisterSolid("flat_drawing_far", 4, 4, {kBlue}, 300, 0);
  struct Case {
    double xpos, cameraX;
    bool cameraRelative;
    bool drawn;
  } cases[] = {
      {0, 200, true, true},        // screen x -200: kept
      {-1, 200, true, false},      // -201: culled
      {1040, 200, true, true},     // 840: kept
      {1041, 200, true, false},    // 841: culled
      {841, 5000, false, false},   // not camera-relative: its own x
      {-100, -5000, false, true},  // the same
  };
  for (const auto& c : cases) {
    pf::BitmapData wide(1200, 64, true, kClear);
    o->xpos = c.xpos;
    o->ypos = 20;
    Game::camera.x = c.cameraX;
    o->bd = &wide;
    o->RenderDispObjNormally(c.cameraRelative);
    const double screenX = c.cameraRelative ? c.xpos - c.cameraX : c.xpos;
    EXPECT_EQ(Drawn(wide, int(screenX) + 301, 21), c.drawn) << c.xpos << " with the camera at " << c.cameraX;
  }
  GraphicObjects::dict.erase("flat_drawing_far");
  // Drawn where the camera puts it.
  o->dobj = clip;
  Game::camera.x = 10;
  Game::camera.y = 5;
  o->xpos = 30;
  o->ypos = 25;
  o->bd = &bmp;
  o->RenderDispObjNormally();
  EXPECT_TRUE(Drawn(bmp, 21, 21));
  EXPECT_FALSE(Drawn(bmp, 31, 26));
}

// Mirrored, turned or scaled draws land about the same point; a scaled one
// covers more.
TEST_F(FlatDrawingTest, TheDefaultDrawScalesAndMirrors) {
  struct Case {
    double scale, dir;
    bool xflip;
    int covered;  // pixels drawn
  } cases[] = {
      {1, 0, false, 16},
      {1, 0, true, 16},
      {1, 1.5707963, false, 16},
      {2, 0, false, 64},
  };
  for (const auto& c : cases) {
    pf::BitmapData b(64, 64, true, kClear);
    o->scale = c.scale;
    o->dir = c.dir;
    o->xflip = c.xflip;
    o->bd = &b;
    o->RenderDispObjNormally();
    int n = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) n += Drawn(b, x, y);
    EXPECT_NEAR(n, c.covered, c.covered / 4) << "scale " << c.scale << (c.xflip ? ", mirrored" : "");
  }
}

TEST_F(FlatDrawingTest, TheShadowNeedsItsFlagAndAClipAndIsDark) {
  struct Case {
    bool flag, visible, withClip, withSlot;
    bool slotRan, drawn;
  } cases[] = {
      {true, true, true, false, false, true},   {false, true, true, false, false, false},
      {true, false, true, false, false, false}, {true, true, false, false, false, false},
      {true, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    pf::BitmapData b(64, 64, true, kClear);
    bool ran = false;
    o->renderShadowFlag = c.flag;
    o->visible = c.visible;
    o->dobj = c.withClip ? clip : nullptr;
    o->renderShadowFunction = c.withSlot ? GameObj::Slot([&] { ran = true; }) : nullptr;
    o->RenderShadow(b);
    EXPECT_EQ(o->bd, &b);
    EXPECT_EQ(ran, c.slotRan);
    EXPECT_EQ(Drawn(b, 21, 21), c.drawn);
    if (c.drawn) {
      // Blue through the shadow's colour: black at half alpha.
      std::uint32_t p = b.getPixel32(21, 21);
      EXPECT_EQ(p & 0x00FFFFFFu, 0u) << std::hex << p;
      EXPECT_NEAR(double(p >> 24), 127, 2) << std::hex << p;
    }
  }
}

TEST_F(FlatDrawingTest, AlphaBelowOneDrawsThroughTheObjectsColour) {
  o->bd = &bmp;
  o->alpha = 0.5;
  o->RenderNormallyAlpha();
  EXPECT_EQ(o->ct.alphaMultiplier, 0.5);
  EXPECT_NEAR(double(bmp.getPixel32(21, 21) >> 24), 127, 2);
  pf::BitmapData full(64, 64, true, kClear);
  o->bd = &full;
  o->alpha = 1;
  o->RenderNormallyAlpha();
  EXPECT_EQ(full.getPixel32(21, 21), kBlue);
}

TEST_F(FlatDrawingTest, AnyClipAtAPointWithOrWithoutTheCameraAndTheCull) {
  struct Case {
    double x;
    bool cameraRelative, cull;
    int drawnAt;  // screen x drawn at, -1 none
  } cases[] = {
      {30.4, true, true, 20},    // 30 less the camera's 10
      {30.4, false, true, 30},   // its own place
      {1000, false, true, -1},   // culled
      {1000, true, false, 990},  // not culled: off this bitmap
  };
  for (const auto& c : cases) {
    pf::BitmapData b(64, 64, true, kClear);
    Game::camera.x = 10.4;
    o->bd = &b;
    o->RenderDispObjAt(c.x, 20, clip, 0, nullptr, 0, 1, c.cameraRelative, c.cull);
    for (int x : {20, 30})
      EXPECT_EQ(Drawn(b, x + 1, 21), x == c.drawnAt) << c.x << (c.cameraRelative ? " camera-relative" : "");
  }
  // The vector draws place the same way; without a clip, nothing.
  o->bd = &bmp;
  o->RenderDO_Vector(nullptr, 30, 20, 0, 0, 1);
  o->RenderDO_VectorSprite(30, 20, nullptr, 0, nullptr, 0, 1);
  EXPECT_FALSE(Drawn(bmp, 21, 21));
}

TEST_F(FlatDrawingTest, TheHealthBarShowsItsShareForASecond) {
  o->ShowHealthBar();
  EXPECT_EQ(o->healthBarTimer, 50);
  struct Case {
    double health;
    int redTo;  // last red column, -1 none
  } cases[] = {{1, 29}, {0.5, 19}, {0, -1}};
  for (const auto& c : cases) {
    pf::BitmapData b(64, 64, true, kClear);
    o->bd = &b;
    o->health = c.health;
    o->maxHealth = 1;
    o->RenderHealthBar(0, 5);  // the bar from x 10 to 29 at y 25
    for (int x = 10; x < 30; x++)
      EXPECT_EQ(b.getPixel32(x, 25), x <= c.redTo ? kRed : kBlack) << "health " << c.health << " at " << x;
    EXPECT_FALSE(Drawn(b, 9, 25));
    EXPECT_FALSE(Drawn(b, 30, 25));
    EXPECT_FALSE(Drawn(b, 15, 28)) << "3 high";
  }
  pf::BitmapData off(64, 64, true, kClear);
  o->bd = &off;
  o->healthBarTimer = 0;
  o->RenderHealthBar(0, 5);
  EXPECT_FALSE(Drawn(off, 15, 25));
}

TEST_F(FlatDrawingTest, TheCollisionCircleOnlyWithTheLineViewOnAPhysicsObject) {
  struct Case {
    bool debugBit, physics, drawn;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    pf::BitmapData b(64, 64, true, kClear);
    EngineDebug::debugMode = c.debugBit ? EngineDebug::kLevelLines : 0;
    o->colFlag_isGoPhysObj = c.physics;
    o->colOffsetX = o->colOffsetY = 0;
    o->radius = 14;
    o->bd = &b;
    o->RenderCollision();
    EXPECT_EQ(Drawn(b, 34, 20) || Drawn(b, 33, 20), c.drawn);
    EXPECT_FALSE(Drawn(b, 20, 20)) << "an outline";
  }
  EngineDebug::debugMode = 0;
}

TEST_F(FlatDrawingTest, ThePolygonLayerCopiesTheScrollScreenAtTheLevelsBox) {
  o->InitPolyLayer();
  EXPECT_TRUE(o->renderFunction.IsFlat());
  EXPECT_EQ(o->zpos, 0);
  pf::BitmapData scroll(8, 8, true, kRed);
  Particles::scrollScreenBD = &scroll;
  Game::boundingRectangle = {20.6, 30.4, 8, 8};
  Game::camera.x = 10.4;
  Game::camera.y = 20.6;
  o->dobj = nullptr;
  o->Render(bmp);
  EXPECT_EQ(bmp.getPixel32(11, 9), kRed) << "at (21 - 10, 30 - 21): each taken to whole pixels first";
  EXPECT_FALSE(Drawn(bmp, 10, 9));
  EXPECT_FALSE(Drawn(bmp, 11, 8));
  Particles::scrollScreenBD = nullptr;
  Game::boundingRectangle = {0, 0, 640, 480};
}

}  // namespace
