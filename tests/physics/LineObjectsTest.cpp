// Line objects drawn flat: placed by the camera, tiled with their
// material's fill, spikes along "death" lines, the invisibility bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "physics/PhysicsFixture.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

// Renders line objects into bitmaps and reads single pixels back to see what was drawn and where.
// Line makes an EdLine, puts a GameObj at its centre and links the two; a test then calls Render
// and probes the result with Drawn or getPixel32. What appears also depends on global state set in
// SetUp: the material list, the play state and the camera at zero. TearDown puts the state back to
// UI and drops the materials and lines.
class LineObjectsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(8);
    GraphicObjects::InitOnce();
    PolyMaterials::list = {{"earth", "polyfill", 0, "", "average", true, "poly"},
                           {"turf", "polyfill", 1, "", "average", true, "surface"},
                           {"bricks", "polyfill", 2, "", "average", true, "nophysics"}};
    Game::fillScreenMC = std::make_shared<pf::Sprite>();
    Game::gameState = Game::gameState_Play;
    Game::camera.x = Game::camera.y = 0;
  }
  void TearDown() override {
    Game::gameState = Game::gameState_UI;
    Game::fillScreenMC.reset();
    PolyMaterials::list.clear();
    lines.clear();
    PhysicsFixture::TearDown();
  }
  // A line object of those points whose centre is its place.
  GameObj* Line(std::vector<pf::Point> points, const std::string& material, const std::string& name = "") {
    auto line = std::make_shared<EdLine>();
    line->points = std::move(points);
    line->objParameters.SetParam("line_material", material);
    // The object must stand at the same centre the line records: the points are drawn relative to
    // it, so a mismatch would shift the whole shape.
    const pf::Point c = line->CalculateCentre();
    line->centrex = c.x;
    line->centrey = c.y;
    lines.push_back(line);
    GameObj* o = GameObjects::AddObj(c.x, c.y, 0);
    // The object is given a bare pointer, so the lines vector has to keep the EdLine alive for as
    // long as the object may be rendered.
    o->InitPhysicsLineObject(line.get(), nullptr);
    o->name = name;
    return o;
  }
  // The top byte of a pixel is its alpha. The bitmaps probed for gaps start fully transparent, so
  // a value other than zero there means something was painted.
  static bool Drawn(const pf::BitmapData& b, int x, int y) { return (b.getPixel32(x, y) >> 24) != 0; }
  std::vector<std::shared_ptr<EdLine>> lines;
};

TEST_F(LineObjectsTest, DrawnAtItsPointsLessTheCamera) {
  GameObj* o = Line({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, "earth");
  ASSERT_NE(o->dobj, nullptr) << "the fill clip";
  pf::BitmapData at0(640, 480, true, 0);
  o->Render(at0);
  EXPECT_TRUE(Drawn(at0, 101, 150));
  EXPECT_FALSE(Drawn(at0, 98, 150));
  // A camera at 10 moves the left edge from 100 to 90 and the right one from 200 to 190, so 91 is
  // inside while 88 and 195 are outside. World x 150 then lies at screen x 140.
  Game::camera.x = 10.4;  // taken to the whole pixel
  pf::BitmapData at10(640, 480, true, 0);
  o->Render(at10);
  EXPECT_TRUE(Drawn(at10, 91, 150));
  EXPECT_FALSE(Drawn(at10, 88, 150));
  EXPECT_FALSE(Drawn(at10, 195, 150));
  // The fill stays with the world: the same texel under the same point.
  EXPECT_EQ(at0.getPixel32(150, 150), at10.getPixel32(140, 150));
}

TEST_F(LineObjectsTest, NothingToDraw) {
  pf::BitmapData b(640, 480, true, 0);
  // Three reasons to draw nothing: two points enclose no area, "none" is not in the material list,
  // and the last line is made and rendered outside the play state. The probes along y = 5 would
  // cross both triangles if they were filled.
  GameObj* two = Line({{0, 0}, {100, 100}}, "earth");
  GameObj* bare = Line({{0, 0}, {100, 0}, {0, 100}}, "none");
  two->Render(b);
  bare->Render(b);
  Game::gameState = Game::gameState_UI;
  Line({{0, 0}, {100, 0}, {0, 100}}, "earth")->Render(b);
  for (int x = 0; x < 100; x += 5) EXPECT_FALSE(Drawn(b, x, 5));
}

TEST_F(LineObjectsTest, TheShadowAndSurfaceStepsDrawNothing) {
  GameObj* o = Line({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, "turf");
  pf::BitmapData b(640, 480, true, 0);
  o->Render(b);
  // Makes sure the line was painted at all; otherwise the comparison below would hold between two
  // blank bitmaps.
  ASSERT_TRUE(Drawn(b, 150, 150));
  const pf::BitmapData before(b);
  o->RenderPhysicsLineObjectInner_Shadow();
  o->RenderPhysicsLineObjectInner_Surface();
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(b.getPixel32(x, y), before.getPixel32(x, y)) << x << "," << y;
}

// 20 spikes take 60 draws of the seeded generator: 10 along each 70-pixel
// edge, none along the 6-pixel one; the same every frame.
TEST_F(LineObjectsTest, DeathLinesCarrySpikesEveryFrameAlike) {
  // Ten spikes on 70 pixels is one for every 7, so the 6-pixel side is too short for any. The
  // slanted closing side is about 70.3 pixels long and carries the other ten.
  GameObj* o = Line({{100, 100}, {170, 100}, {170, 106}}, "earth", "death");
  pf::BitmapData first(640, 480, true, 0), second(640, 480, true, 0);
  o->Render(first);
  const std::uint32_t after = SeededRandom::seed;
  // Rendering is expected to start from this seed each time. Starting there again and drawing 20 x
  // 3 = 60 numbers must end on the seed the first frame left behind. The value exceeds a signed
  // 32-bit integer, hence the cast.
  Utils::RandSetSeed(static_cast<std::int32_t>(2249144888u));
  for (int i = 0; i < 60; ++i) SeededRandom::GetInt();
  EXPECT_EQ(after, SeededRandom::seed);
  o->Render(second);
  int differ = 0;
  for (int y = 90; y < 120; ++y)
    for (int x = 90; x < 185; ++x) {
      differ += first.getPixel32(x, y) != second.getPixel32(x, y) ? 1 : 0;
    }
  EXPECT_EQ(differ, 0);
  // The point lies 6 pixels above the outline's top at y = 100, outside the fill, so only a spike
  // can colour it.
  EXPECT_TRUE(Drawn(first, 135, 94)) << "a spike above the long edge";
}

TEST_F(LineObjectsTest, WhileInvisibleOnlyTheBar) {
  GameObj* o = Line({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, "earth");
  o->SetInvisibleTimer(50);
  // Half of the maximum of 50 remains, so half of the 30-pixel bar is red: x 135 to 149 red, 150
  // to 164 black.
  o->invisibleTimer = 25;
  pf::BitmapData b(640, 480, true, 0);
  o->Render(b);
  EXPECT_FALSE(Drawn(b, 120, 120));
  // At (150 - 15, 150): red over 15 of its 30 pixels.
  EXPECT_EQ(b.getPixel32(135, 152), 0xFFFF0000u);
  EXPECT_EQ(b.getPixel32(149, 152), 0xFFFF0000u);
  EXPECT_EQ(b.getPixel32(150, 152), 0xFF000000u);
  EXPECT_EQ(b.getPixel32(164, 152), 0xFF000000u);
  // The red share is the timer over this maximum, so zero needs its own case instead of a
  // division.
  o->invisibleTimerMax = 0;  // no maximum: no red
  pf::BitmapData c(640, 480, true, 0);
  o->Render(c);
  EXPECT_EQ(c.getPixel32(135, 152), 0xFF000000u);
  // The call counts 25 down to 24, and && guarantees that the timer is read after it. True is
  // returned once, when the count goes from 1 to 0, and not again while it stays at zero.
  EXPECT_TRUE(o->UpdateInvisibleTimer() == false && o->invisibleTimer == 24);
  o->invisibleTimer = 1;
  EXPECT_TRUE(o->UpdateInvisibleTimer());
  EXPECT_FALSE(o->UpdateInvisibleTimer());
}

// A still for a look: the three fills, a spiked pit and a shown outline.
TEST_F(LineObjectsTest, AStillOfAPhysicsLevel) {
  pf::BitmapData b(640, 480, false, 0xFF8ECAE6);
  Line({{60, 40}, {580, 40}, {580, 220}, {60, 220}}, "bricks")->Render(b);
  Line({{0, 300}, {220, 290}, {220, 480}, {0, 480}}, "earth")->Render(b);
  // The strip's lower side is the earth's sloping top, (0, 300) to (220, 290). It is rendered
  // after the earth, so it covers the fill where they meet.
  Line({{0, 300}, {220, 290}, {220, 276}, {0, 286}}, "turf")->Render(b);
  Line({{420, 300}, {640, 300}, {640, 480}, {420, 480}}, "earth")->Render(b);
  Line({{240, 380}, {400, 380}, {400, 440}, {240, 440}}, "earth", "death")->Render(b);
  Line({{260, 120}, {380, 120}, {380, 170}, {260, 170}}, "turf", "line_for_show")->Render(b);
  pf::png::Write(b, testing_support::OutputDir() + "/physics_line_objects.png");
  EXPECT_TRUE(Drawn(b, 300, 400));
}

}  // namespace
