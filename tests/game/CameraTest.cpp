// The view camera: camera methods called by name, the eased blend between
// cameras A and B, the screen shake and the camera record.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ease.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "platform/Random.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObj::namedMethods["TestCameraA"] = [](GameObj& o) {
      Game::cameraA.x = o.xpos;
      Game::cameraA.y = 100;
      Game::cameraA.z = 10;
    };
    GameObj::namedMethods["TestCameraB"] = [this](GameObj& o) {
      callsB++;
      Game::cameraB.x = o.xpos;
      Game::cameraB.y = 300;
      Game::cameraB.z = 50;
    };
    hero.xpos = 1000;
    other.xpos = 5000;
    Game::InitShake();
    Game::InitCamerasForLevel();
    Game::cameraGOA = &hero;
    Game::cameraFunctionA = "TestCameraA";
    pf::Random::Seed(3);
  }
  void TearDown() override {
    GameObj::namedMethods.erase("TestCameraA");
    GameObj::namedMethods.erase("TestCameraB");
    Game::InitCamerasForLevel();
    Game::InitShake();
    Game::camera = Camera{};
    Game::cameraA = Camera{};
    Game::cameraB = Camera{};
  }
  // The view's x as a share of the way from camera A to camera B.
  static double Share() { return (Game::camera.x - 1000) / 4000; }

  GameObj hero, other;
  int callsB = 0;
};

TEST_F(CameraTest, SwitchingToBEasesOverTwentyTicks) {
  Game::UpdateCameras();
  EXPECT_EQ(Game::camera.x, 1000);
  EXPECT_EQ(Game::camera.y, 100);
  Game::SetCameraB(&other, "TestCameraB");
  std::vector<double> shares;
  for (int tick = 1; tick <= 22; tick++) {
    Game::UpdateCameras();
    shares.push_back(Share());
  }
  EXPECT_EQ(shares[0], 0) << "the tick of the switch is still all A";
  EXPECT_NEAR(shares[1], Ease::Power_InOut(0.05, 2), 1e-12);
  EXPECT_LT(shares[19], 1);
  EXPECT_NEAR(shares[20], 1, 1e-12) << "all B on the 21st tick";
  EXPECT_EQ(Game::camera.y, 300);
  EXPECT_EQ(Game::camera.z, 50);
  EXPECT_EQ(Game::cameraTransitionAmt, 1) << "held at 1";
}

TEST_F(CameraTest, SwitchingBackDuringABlendTurnsItAround) {
  Game::SetCameraB(&other, "TestCameraB");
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
  int before = callsB;
  Game::UpdateCameras();
  EXPECT_EQ(callsB, before + 1);
}

TEST_F(CameraTest, AMethodNameThatIsNoMethodMovesNothing) {
  Game::cameraFunctionA = "NoSuchCamera";
  Game::cameraA.x = 7;
  Game::UpdateCameras();
  EXPECT_EQ(Game::camera.x, 7);
  Game::SetCameraB(&other, "");
  for (int i = 0; i < 30; i++) Game::UpdateCameras();
  EXPECT_EQ(callsB, 0) << "an empty name is not called";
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
  EXPECT_EQ(Game::camera.x, 1000 + Game::shakeX);
  EXPECT_EQ(Game::camera.y, 100 + Game::shakeY);
  EXPECT_EQ(Game::camera.z, 10 + Game::shakeZ);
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
