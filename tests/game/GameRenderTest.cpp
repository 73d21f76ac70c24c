// The frame render of play: when it draws, what it hands the scene renderer,
// dream mode's tinted trail, and the controller's small look-ups and debug
// drawings around it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/AppRoot.h"
#include "core/DisplayObj.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/MouseControl.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/RoadObjects.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"
#include "road/SceneClips.h"

namespace {

// The tests set up a small world in the game's static state, render frames into a 640 by 480
// bitmap and read single pixels back. Sky and floor are each one solid colour, so a pixel tells
// which layer was drawn there. The fixture registers clips, builds surfaces and the road from
// them, and then puts the game into play, the state in which Render draws. Other tests use the
// same fixture for look-ups, switches and debug drawings, and the last one, on mouse clicks, sets
// up its own objects.
constexpr std::uint32_t kSky = 0xFF2040C0u, kFloor = 0xFF30A030u;

class GameRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExternalData::Load(nullptr);
    Game::objectParameters.LoadObjectParams();
    RoadBlock_RegisterSchema(Game::objectParameters);
    RoadData::Clear();
    // The clips come first, because the surfaces below take their bitmaps out of
    // GraphicObjects::dict by name.
    scene_clips::RegisterSolid("bg_gradients", 640, 480, {kSky});
    scene_clips::RegisterSolid("gr_floor", 256, 256, {kFloor, kFloor});
    // Registered without frames, so these names can be found but put nothing over the sky colour.
    for (const char* c : {"bg_clouds", "bg", "scenery_sunmoon"}) scene_clips::Register(c, {});
    for (int i = 0; i < 2; i++) {
      RoadSurfaceDef s;
      s.name = i ? "b" : "a";
      // Frames 0 and 1 have the same colour, so a floor pixel reads kFloor whichever surface is
      // drawn.
      s.origBD = GraphicObjects::dict["gr_floor"]->GetBitmapData(i);
      RoadData::AddRoadSurface(s);
    }
    Zones::list.assign(2, Zone{});
    // The first zone ends where the second begins, leaving no gap between them.
    Zones::list[0].x1 = 1000;
    Zones::list[1].x0 = 1000;

    GameObjects::InitOnce(8);
    Game::InitBitmaps();
    Game::road = std::make_unique<Road>();
    Game::road->InitOnce();
    RoadObjects::Connect();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        R"(<road><block btype="width" z="0" dist="1200" params="width_width=500" /></road>)"));
    layout.FromXML(doc.child("road"));
    Game::road->InitForLevel(layout.GetBlocks());

    Game::gameState = Game::gameState_Play;
    Game::levelState = Game::levelState_Play;
    Game::pause = false;
    Game::camera.x = 300;
    Game::camera.y = 400;
    Game::camera.z = 110;
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
  }
  void TearDown() override {
    // The road goes first, while layout, which supplied its blocks, still exists.
    Game::road.reset();
    GameObjects::InitOnce(0);
    Game::goPlayer = nullptr;
    Game::gameState = Game::gameState_UI;
    Game::levelState = Game::levelState_Null;
    Game::pause = false;
    GameVars::dreamMode = false;
    Game::camera = Camera{};
    Zones::list.clear();
    RoadData::Clear();
    RoadData::horizonY = 240;
    for (const char* c : {"bg_gradients", "gr_floor", "bg_clouds", "bg", "scenery_sunmoon"})
      GraphicObjects::dict.erase(c);
    Levels::list.clear();
  }

  RoadLayout layout;
  // Starts as plain grey, a colour neither sky nor floor has, so a pixel still grey was not drawn
  // on.
  pf::BitmapData screen{640, 480, true, 0xFF808080u};
};

TEST_F(GameRenderTest, DrawsTheSceneFromTheViewCamera) {
  GameObj* hero = GameObjects::AddObj(0, -330, 220);
  hero->is3DObject = true;
  // The -10, -10 offset centres the 20 by 20 clip on the object's position, so the pixel probed
  // below falls in its middle and not on an edge.
  hero->dobj = scene_clips::RegisterSolid("gr_hero", 20, 20, {0xFFFF0000u}, -10, -10);
  Game::goPlayer = hero;
  Game::Render(screen);
  EXPECT_EQ(screen.getPixel32(5, 312), kSky);
  EXPECT_EQ(screen.getPixel32(5, 313), kFloor) << "camera height 400: the floor starts at row 313";
  // The hero at view depth 330: 300 units left of the camera, 400 - 330
  // above the floor.
  double s = 100.0 / 331;
  // The scale is about 0.302, which puts the probe at column 229, row 321.
  EXPECT_EQ(screen.getPixel32(int(320 - 300 * s), int(300 + 70 * s)), 0xFFFF0000u);
  // Erased here because TearDown does not remove this clip.
  GraphicObjects::dict.erase("gr_hero");
}

TEST_F(GameRenderTest, NothingIsDrawnOutsidePlay) {
  struct Case {
    const char* what;
    std::int32_t gameState, levelState;
    bool pause;
  } cases[] = {
      {"menus", Game::gameState_UI, Game::levelState_Play, false},
      {"paused", Game::gameState_Play, Game::levelState_Play, true},
      {"end screen", Game::gameState_Play, Game::levelState_EndScreen, false},
      {"between runs", Game::gameState_Play, Game::levelState_Null, false},
      {"editor", Game::gameState_Play, Game::levelState_Editor, false},
  };
  // Each row spoils one condition and leaves the others at play. The same screen serves all of
  // them, so it must still be grey after the last.
  for (const auto& c : cases) {
    Game::gameState = c.gameState;
    Game::levelState = c.levelState;
    Game::pause = c.pause;
    Game::Render(screen);
    EXPECT_EQ(screen.getPixel32(5, 5), 0xFF808080u) << c.what;
  }
  // Other states of a run draw.
  Game::gameState = Game::gameState_Play;
  Game::pause = false;
  Game::levelState = Game::levelState_Complete;
  Game::Render(screen);
  EXPECT_EQ(screen.getPixel32(5, 5), kSky);
}

TEST_F(GameRenderTest, DreamModeLaysEachFrameOverTheLastTinted) {
  GameVars::dreamMode = true;
  Game::Render(screen);
  EXPECT_EQ(Game::copyScreenBD->getPixel32(5, 5), kSky) << "the frame itself is drawn aside";
  // Sky (32, 64, 192) + (-64, -32, +128), alpha 55, over grey 128.
  std::uint32_t p = screen.getPixel32(5, 5);
  // Two steps of tolerance allow for rounding in the blend.
  auto near = [](std::uint32_t v, double want) { return std::abs(double(v) - want) <= 2; };
  double keep = 200.0 / 255;
  EXPECT_TRUE(near(p >> 24, 255));
  // Red would be 32 - 64, is held at 0 and adds nothing, so only the kept grey is left, about 100.
  EXPECT_TRUE(near((p >> 16) & 0xFF, 128 * keep)) << std::hex << p;
  EXPECT_TRUE(near((p >> 8) & 0xFF, 32 * 55.0 / 255 + 128 * keep)) << std::hex << p;
  // Blue would be 192 + 128 = 320 and is held at 255, giving about 55 + 100 = 155.
  EXPECT_TRUE(near(p & 0xFF, 255 * 55.0 / 255 + 128 * keep)) << std::hex << p;
  // Frames pile up toward the tinted colour; off again, plain frames.
  for (int i = 0; i < 30; i++) Game::Render(screen);
  // Each frame keeps 200/255 of the red, so 31 frames bring 128 down to almost nothing. The mask
  // leaves red in its place, so the limit stands for a red of 16.
  EXPECT_LT(screen.getPixel32(5, 5) & 0xFF0000, 0x100000u);
  GameVars::dreamMode = false;
  Game::Render(screen);
  EXPECT_EQ(screen.getPixel32(5, 5), kSky);
}

TEST_F(GameRenderTest, TheCurrentLevelsLines) {
  Levels::list.assign(1, Level());
  Levels::list[0].fullyLoaded = true;
  // The name path appears twice, so the look-up has to return the first match, index 1.
  for (const char* id : {"a", "path", "path"}) {
    auto line = std::make_shared<EdLine>();
    line->id = id;
    Levels::list[0].lines.push_back(line);
  }
  Levels::list[0].lines[1]->points = {{10, 20}, {30, 40}};
  Game::camera.x = 1000;
  Game::camera.y = 500;
  EngineDebug::LineOverlay overlay = Game::LevelLineOverlay();
  ASSERT_EQ(overlay.lines.size(), 3u);
  EXPECT_EQ(overlay.lines[1], (std::vector<pf::Point>{{10, 20}, {30, 40}}));
  EXPECT_EQ(overlay.cameraX, 1000) << "points are drawn less the view camera";
  EXPECT_EQ(overlay.cameraY, 500);
  EXPECT_EQ(Game::GetLineIndexByName("path"), 1);
  EXPECT_EQ(Game::GetLineIndexByName("a"), 0);
  EXPECT_EQ(Game::GetLineIndexByName("none"), -1);
  Levels::list.clear();
  // With no levels at all the look-up answers -1 instead of reaching into an empty list.
  EXPECT_EQ(Game::GetLineIndexByName("a"), -1);
}

TEST_F(GameRenderTest, ASwitchRunsTheObjectsItDrives) {
  std::vector<int> ran;
  GameObj sw;
  sw.id = "door1";
  // Only object 0 meets every condition: 1 is made inactive below, 2 listens to another switch,
  // and 3 has the right name but no function to call.
  for (int i = 0; i < 4; i++) {
    GameObj* o = GameObjects::AddObj(0, 0, 0);
    o->switchName = i == 2 ? "door2" : "door1";
    if (i != 3) o->switchFunction = [&ran, i] { ran.push_back(i); };
  }
  GameObjects::objs[1]->active = false;
  Game::DoSwitch(sw);
  EXPECT_EQ(ran, (std::vector<int>{0}));
}

TEST_F(GameRenderTest, TheRoadPlanStepsAtLeastOneSegment) {
  // 40 segments over a 100-pixel rectangle: one segment a step, not zero.
  pf::Sprite plan;
  // In whole numbers 40 / 100 is 0, and a step of 0 would never get through the segments. At one a
  // step, the 40 points run from 0 to 39, hence the height.
  Game::DrawRoadPlan(plan, {0, 0, 20, 100}, 40);
  pf::Rectangle b = plan.graphics().bounds(false);
  EXPECT_EQ(b.height, 39);
  GameVars::playerFinalZ = 2;
  // After five updates the position is at the player's 2 and has not run past it.
  for (int i = 0; i < 5; i++) Game::UpdateRoadPlan(plan, {0, 0, 20, 100}, 40);
  EXPECT_EQ(Game::roadPlanCurrentPos, 2);
  GameVars::playerFinalZ = 0;
}

TEST_F(GameRenderTest, TheSubdivisionTestStartsFromAFlatThenFallingLine) {
  pf::BitmapData bmp(640, 480, true, 0);
  // Set so that the call builds the starting line afresh; the call clears it again.
  Game::subdiv_firsttime = true;
  Game::RenderTestSubdivide(bmp);
  EXPECT_FALSE(Game::subdiv_firsttime);
  EXPECT_EQ(Game::subdiv_ys[0], 400);
  EXPECT_EQ(Game::subdiv_ys[319], 400);
  EXPECT_EQ(Game::subdiv_ys[320], 399);
  // The height falls by 1 a column after column 319, so the last column is 400 - (639 - 319) = 80.
  EXPECT_EQ(Game::subdiv_ys[639], 80);
  EXPECT_EQ(bmp.getPixel32(100, 400), 0xFFFFFFFFu);
  EXPECT_EQ(bmp.getPixel32(100, 401), 0xFF000000u);
  Game::SubdivideListInner();
  // The added entries are whole-number midpoints: (0 + 320) / 2 = 160, and (320 + 639) / 2 = 479
  // with the half dropped.
  EXPECT_EQ(Game::pointSubDivSegList, (std::vector<std::int32_t>{0, 160, 320, 479, 639}));
  EXPECT_EQ(Game::subdiv_ys[0], 400) << "the ends keep their height";
}

}  // namespace

namespace {

// The click control picks an object by its drawn pixels, not its box.
TEST(ClickControl, APressOnAnObjectsPixelsCallsItsClickFunction) {
  GraphicObjects::InitOnce();
  DisplayObj* critter = GraphicObjects::GetDisplayObjByName("Test_Critter");
  ASSERT_NE(critter, nullptr);
  AppRoot::screenBD = std::make_shared<pf::BitmapData>(640, 480, true, 0);
  // With the camera at its defaults, mouse and object coordinates agree, so (200, 200) means the
  // same place to both.
  Game::camera = Camera{};
  GameObjects::InitOnce(4);
  GameObj* plain = GameObjects::AddObj(200, 200, 0);  // no click function: never hit
  plain->dobj = critter;
  // Same place and same art as plain, so the hit test has to pass over plain to find this one.
  GameObj* button = GameObjects::AddObj(200, 200, 0);
  button->dobj = critter;
  int clicks = 0;
  button->onClickedFunction = [&] { clicks++; };

  EXPECT_EQ(Game::HitTestPhysObjGraphics(200, 200), button) << "the registration point lies on the art";
  EXPECT_EQ(Game::HitTestPhysObjGraphics(200 - 99, 200 - 99), nullptr) << "inside the box, off the art";
  EXPECT_EQ(Game::HitTestPhysObjGraphics(500, 500), nullptr);

  MouseControl::x = 200;
  MouseControl::y = 200;
  // The pointer is already on the button, so this first update shows that position alone does not
  // click.
  MouseControl::buttonPressed = false;
  Game::UpdateControl();
  EXPECT_EQ(clicks, 0) << "no press, no click";
  MouseControl::buttonPressed = true;
  Game::UpdateControl();
  EXPECT_EQ(clicks, 1);
  // Clearing the flag keeps one press from clicking again on the next update.
  EXPECT_FALSE(MouseControl::buttonPressed) << "the press is used up";

  // The button's click function refers to the local clicks, so the pool is emptied before that
  // variable goes away.
  GameObjects::InitOnce(0);
  AppRoot::screenBD.reset();
}

}  // namespace
