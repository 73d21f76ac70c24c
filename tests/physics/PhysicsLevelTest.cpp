// The fixture level as the level loader would build it: its lines, placed
// objects and joints from our data; stepped, a falling missile presses the
// button, which starts the lift along its track.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

class PhysicsLevelTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(32);
    ASSERT_TRUE(ExternalData::ParseEmbedded(ExternalData::xml, ExternalData::objectsPath));
    Game::LoadPhysMaterials();
    Game::objectDefs->InitFromXml(ExternalData::xml);
    PolyMaterials::InitOnce(ExternalData::xml);
    const auto file = std::filesystem::path(testing_support::SourceDir()) / "tests/data/physics_level.xml";
    ASSERT_TRUE(ExternalData::levelsXml.load_file(file.c_str()));
    Levels::LoadAll();
    Levels::currentIndex = 0;
  }
  void TearDown() override {
    Levels::list.clear();
    ExternalData::levelsXml.reset();
    PolyMaterials::list.clear();
    PhysicsFixture::TearDown();
  }
  static void Tick() {
    for (auto& o : GameObjects::objs)
      if (o->active) o->Update();
    PhysicsBase::Step();
  }
  testing_support::TraceCapture quiet;
};

TEST_F(PhysicsLevelTest, AMissileOnTheButtonStartsTheLift) {
  Game::InitLines();
  Game::InitLevelPlayFromEditorObjects();
  Game::InitJoints();
  GameObj* ball = GameObjects::GetGameObjById("ball");
  GameObj* button = GameObjects::GetGameObjById("button");
  GameObj* lift = GameObjects::GetGameObjById("lift");
  ASSERT_TRUE(ball && button && lift);
  std::int32_t lines = 0;
  for (auto& o : GameObjects::objs) lines += o->active && o->isPolyObject ? 1 : 0;
  EXPECT_EQ(lines, 3);  // backdrop, ground, turf
  EXPECT_EQ(lift->switchName, "button");
  EXPECT_EQ(lift->pathControlMode, 0);
  ball->name = "missile";

  int ticks = 0;
  while (button->state == 0 && ticks < 200) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(button->state, 1) << "the ball never pressed the button";
  EXPECT_EQ(lift->pathControlMode, 1);
  EXPECT_NEAR(lift->GetBodyWorldPosWorldCoords(0).x, 420, 1e-3);
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_NEAR(lift->GetBodyWorldPosWorldCoords(0).x, 500, 2);
  for (int i = 0; i < 60; ++i) Tick();
  EXPECT_NEAR(lift->GetBodyWorldPosWorldCoords(0).x, 580, 1e-3);  // at the end, standing
  EXPECT_EQ(lift->pathControlMode, 0);
  EXPECT_LT(ball->GetBodyWorldPosWorldCoords(0).y, 300);  // resting on the button, above the ground
}

// A still of the level's line objects for a look: backdrop, ground, turf.
TEST_F(PhysicsLevelTest, AStillOfItsLines) {
  GraphicObjects::InitOnce();
  Game::fillScreenMC = std::make_shared<pf::Sprite>();
  Game::gameState = Game::gameState_Play;
  Game::camera.x = Game::camera.y = 0;
  Game::InitLines();
  pf::BitmapData still(640, 480, false, 0xFF8ECAE6);
  std::int32_t drawn = 0;
  for (auto& o : GameObjects::objs)
    if (o->active && o->isPolyObject) {
      o->Render(still);
      drawn += o->dobj ? 1 : 0;
    }
  EXPECT_EQ(drawn, 3);
  EXPECT_NE(still.getPixel32(320, 400), 0xFF8ECAE6u);  // the ground is filled
  pf::png::Write(still, testing_support::OutputDir() + "/physics_fixture_level.png");
  Game::gameState = Game::gameState_UI;
  Game::fillScreenMC.reset();
}

}  // namespace
