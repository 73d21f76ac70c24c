// The launch gauge: its swing while the hero waits, the full-blast window,
// its frame and how long it shows after the launch.
#include <gtest/gtest.h>

#include <vector>

#include "core/ExternalData.h"
#include "core/Vars.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "support/TestSupport.h"

namespace {

class LaunchGaugeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::TraceCapture quiet;
    ExternalData::Load(nullptr);
    Vars::InitOnce();
    GameVars::InitForLevel();
    LaunchGauge::launcherPosVel = -0.05;
    LaunchGauge::launcherPos = 0.4;
    LaunchGauge::InitForLevel();
  }
  void TearDown() override { GameVars::isLaunching = true; }
};

TEST_F(LaunchGaugeTest, ItSwingsByATwentiethEachUpdate) {
  EXPECT_EQ(LaunchGauge::launcherPos, 0);
  EXPECT_EQ(LaunchGauge::launcherAngleMin, 10);
  EXPECT_EQ(LaunchGauge::launcherAngleMax, 30);
  EXPECT_EQ(LaunchGauge::launcherAngle, 10);
  std::vector<double> pos{0};
  for (int i = 0; i < 45; i++) {
    LaunchGauge::Update();
    pos.push_back(LaunchGauge::launcherPos);
    EXPECT_EQ(LaunchGauge::launcherAngle, 0);
  }
  // A full blast (0.95 or more) on three updates in forty.
  for (int i : {18, 22, 39, 41}) EXPECT_LT(pos[std::size_t(i)], 0.95) << i;
  for (int i : {19, 20, 21}) EXPECT_GE(pos[std::size_t(i)], 0.95) << i;
  EXPECT_EQ(pos[20], 1);
  EXPECT_EQ(pos[40], 0);
  EXPECT_NEAR(pos[10], 0.5, 1e-9);
  EXPECT_NEAR(pos[30], 0.5, 1e-9);
}

TEST_F(LaunchGaugeTest, ItsFrameFollowsThePosition) {
  struct Case {
    double pos;
    std::int32_t frames, frame;
  } cases[] = {{0, 21, 1}, {0.5, 21, 11}, {1, 21, 21}, {0.999, 21, 20}, {0.5, 1, 1}, {0.5, 0, 1}};
  for (const auto& c : cases) {
    LaunchGauge::launcherPos = c.pos;
    EXPECT_EQ(LaunchGauge::Frame(c.frames), c.frame) << c.pos << " of " << c.frames;
  }
}

// After the launch it holds still and shows through 49 more updates, the
// launch tick's own included.
TEST_F(LaunchGaugeTest, ItShowsFortyNineUpdatesAfterTheLaunch) {
  EXPECT_TRUE(LaunchGauge::IsShown());
  LaunchGauge::launcherPos = 1;
  GameVars::isLaunching = false;
  GameVars::postLaunchTimer = 50;
  for (int i = 1; i <= 49; i++) {
    LaunchGauge::Update();
    EXPECT_TRUE(LaunchGauge::IsShown()) << i;
  }
  LaunchGauge::Update();
  EXPECT_FALSE(LaunchGauge::IsShown());
  EXPECT_EQ(LaunchGauge::launcherPos, 1) << "frozen where the launch left it";
}

}  // namespace
