// The view camera: the hero's and the launcher's camera methods called by
// name, the eased blend between cameras A and B, the screen shake and the
// camera record.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ease.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "platform/Random.h"
#include "support/TestSupport.h"

namespace {

// Camera A follows the hero's camera method, camera B the launcher's: with
// the hero at x 1000 on the floor, A is (1300, 400, 110); with the launcher
// at x 5000 and depth 0, B is (5000, 500, -100).
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero.Init(0);  // as the pool hands them out
    other.Init(0);
    {
      testing_support::TraceCapture quiet;
      Vars::InitOnce();
    }
    GameVars::gameMode = 0;
    hero.xpos = 1000;
    other.xpos = 5000;
    Game::InitShake();
    Game::InitCamerasForLevel();
    Game::cameraGOA = &hero;
    Game::cameraFunctionA = "PlayerDoNormalCamera";
    pf::Random::Seed(3);
  }
  void TearDown() override {
    Game::InitCamerasForLevel();
    Game::InitShake();
    Game::camera = Camera{};
    Game::cameraA = Camera{};
    Game::cameraB = Camera{};
  }
  // The view's x as a share of the way from camera A to camera B.
  static double Share() { return (Game::camera.x - 1300) / 3700; }

  GameObj hero, other;
};

TEST_F(CameraTest, SwitchingToBEasesOverTwentyTicks) {
  Game::UpdateCameras();
  EXPECT_EQ(Game::camera.x, 1300);
  EXPECT_EQ(Game::camera.y, 400);
  EXPECT_EQ(Game::camera.z, 110);
  Game::SetCameraB(&other, "LauncherUpdateCamera");
  std::vector<double> shares;
  for (int tick = 1; tick <= 22; tick++) {
    Game::UpdateCameras();
    shares.push_back(Share());
  }
  EXPECT_EQ(shares[0], 0) << "the tick of the switch is still all A";
  EXPECT_NEAR(shares[1], Ease::Power_InOut(0.05, 2), 1e-12);
  EXPECT_LT(shares[19], 1);
  EXPECT_NEAR(shares[20], 1, 1e-12) << "all B on the 21st tick";
  EXPECT_EQ(Game::camera.y, 500);
  EXPECT_EQ(Game::camera.z, -100);
  EXPECT_EQ(Game::cameraTransitionAmt, 1) << "held at 1";
}

// A camera method name that no method has is warned of, and moves nothing.
TEST_F(CameraTest, ACameraNameWithoutAMethodIsWarnedOf) {
  {
    testing_support::TraceCapture trace;
    Game::SetCameraB(&other, "LauncherUpdateCamera");
    EXPECT_TRUE(trace.lines().empty());
  }
  Game::cameraB = Camera{};
  testing_support::TraceCapture trace;
  Game::SetCameraB(&other, "CamFunction_Nowhere");
  EXPECT_EQ(trace.lines(),
            std::vector<std::string>{
                "camera B: no object method named CamFunction_Nowhere; the camera stays where it is"});
  Game::UpdateCameras();
  EXPECT_EQ(Game::cameraB.x, 0);
}

TEST_F(CameraTest, SwitchingBackDuringABlendTurnsItAround) {
  Game::SetCameraB(&other, "LauncherUpdateCamera");
  for (int i = 0; i < 8; i++) Game::UpdateCameras();
  ASSERT_NEAR(Game::cameraTransitionAmt, 0.4, 1e-12);
  Game::SetCameraA();
  Game::UpdateCameras();
  EXPECT_NEAR(Share(), Ease::Power_InOut(0.4, 2), 1e-12) << "no jump";
  Game::UpdateCameras();
  EXPECT_NEAR(Share(), Ease::Power_InOut(0.35, 2), 1e-12);
  for (int i = 0; i < 10; i++) Game::UpdateCameras();
  EXPECT_EQ(Game::cameraTransitionAmt, 0);
  // Camera B's method still runs after the hand-back.
  other.xpos = 6000;
  Game::UpdateCameras();
  EXPECT_EQ(Game::cameraB.x, 6000);
}

TEST_F(CameraTest, TheHeroCameraRisesWithTheHeroAboveItsLowestHeight) {
  struct Case {
    double heroY, cameraY;
  } cases[] = {{0, 400}, {-899, 400}, {-900, 400}, {-13000, 13400}, {-6950, 400 + 13000.0 * 6050 / 12100}};
  for (const auto& c : cases) {
    hero.ypos = c.heroY;
    Game::UpdateCameras();
    EXPECT_DOUBLE_EQ(Game::cameraA.y, c.cameraY) << c.heroY;
  }
  // The cave game: straight over the hero.
  GameVars::gameMode = 3;
  hero.ypos = -2000;
  Game::UpdateCameras();
  EXPECT_EQ(Game::cameraA.x, 1300);
  EXPECT_EQ(Game::cameraA.y, 2000);
  EXPECT_EQ(Game::cameraA.z, 110);
}

TEST_F(CameraTest, AMethodNameThatIsNoMethodMovesNothing) {
  Game::cameraFunctionA = "NoSuchCamera";
  Game::cameraA.x = 7;
  Game::UpdateCameras();
  EXPECT_EQ(Game::camera.x, 7);
  Game::cameraB.x = 8;
  Game::SetCameraB(&other, "");
  for (int i = 0; i < 30; i++) Game::UpdateCameras();
  EXPECT_EQ(Game::cameraB.x, 8) << "an empty name is not called";
}

TEST_F(CameraTest, ShakesLastTenPlusTwentyTimesTheStrengthTicks) {
  struct Case {
    double strength;
    int ticks;
  } cases[] = {{0, 10}, {0.25, 15}, {0.5, 20}, {0.99, 29}, {1, 30}};
  for (const auto& c : cases) {
    Game::StartShake(c.strength);
    EXPECT_EQ(Game::shakeTimerMax, c.ticks) << c.strength;
    int moving = 0;
    for (int tick = 0; tick < 40; tick++) {
      Game::UpdateShake();
      double f = double(Game::shakeTimer) / c.ticks;
      if (Game::shakeTimer > 0) {
        moving++;
        EXPECT_LE(std::abs(Game::shakeX), 40 * f) << c.strength << " " << tick;
        EXPECT_LE(std::abs(Game::shakeZ), 4 * f) << c.strength << " " << tick;
      } else {
        EXPECT_EQ(Game::shakeX, 0);
        EXPECT_EQ(Game::shakeY, 0);
        EXPECT_EQ(Game::shakeZ, 0);
      }
    }
    EXPECT_EQ(moving, c.ticks - 1) << c.strength;
  }
}

TEST_F(CameraTest, ANewShakeReplacesTheOneUnderWay) {
  Game::StartShake(1);
  for (int i = 0; i < 3; i++) Game::UpdateShake();
  Game::StartShake(0);
  EXPECT_EQ(Game::shakeTimer, 10);
  EXPECT_EQ(Game::shakeTimerMax, 10);
  Game::UpdateShake();
  Game::InitShake();
  EXPECT_EQ(Game::shakeX, 0);
  EXPECT_EQ(Game::shakeTimer, 0);
  // The shake is added to the view.
  Game::StartShake(1);
  Game::UpdateShake();
  Game::UpdateCameras();
  EXPECT_EQ(Game::camera.x, 1300 + Game::shakeX);
  EXPECT_EQ(Game::camera.y, 400 + Game::shakeY);
  EXPECT_EQ(Game::camera.z, 110 + Game::shakeZ);
}

TEST_F(CameraTest, TheCameraRecord) {
  Camera c;
  EXPECT_EQ(c.scale, 1);
  EXPECT_EQ(c.minX, 0);
  c.x = 5;
  c.y = 6;
  c.PushPos();
  c.x = c.y = 0;
  c.PopPos();
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.y, 6);
  // Bounds off: the follow is not held.
  c.ResetBounds();
  c.UpdatePosition(10000, 10000, 0, 0);
  EXPECT_EQ(c.x, 10000 - 320);
  // Bounds on: held in them.
  c.minX = c.minY = 0;
  c.maxX = 2000;
  c.maxY = 1000;
  c.UpdatePosition(10000, 10000, 0, 0);
  EXPECT_EQ(c.x, 2000 - 640);
  EXPECT_EQ(c.y, 1000 - 480);
  // A look-ahead a tenth of the way along the velocity, limited to 50.
  Camera d;
  d.ResetBounds();
  d.UpdatePosition(0, 0, 100, 0);
  EXPECT_DOUBLE_EQ(d.x, -320 + 5);
  d.Reset();
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.toDX, 0);
}

}  // namespace
