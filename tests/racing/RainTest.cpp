// The weather: its strength easing to the target, the splash and streak
// bursts, the streak ring, the splashes' short life and the overlay.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "racing/Rain.h"

namespace {

// Weather, object pool and camera are static. Each test starts with a fresh pool of 64, the
// weather off and the camera at z 1000, from which the splash depths below are measured.
class RainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(64);
    Rain::InitForLevel();
    Rain::overlayTimer = 0;
    Game::camera.z = 1000;
  }
  // Turns the weather off again, so a test that set it active does not pass it on.
  void TearDown() override { Rain::InitForLevel(); }
  static std::size_t Active() {
    std::size_t n = 0;
    for (auto& o : GameObjects::objs) n += o->active;
    return n;
  }
  static std::size_t ActiveStreaks() {
    std::size_t n = 0;
    for (const RainPiece& p : Rain::rainPieces) n += p.active;
    return n;
  }
};

TEST_F(RainTest, OffReadsNothingAndDoesNothing) {
  // Both strengths are set while the weather is off, so GetRainLevel must answer 0 whatever is
  // stored. Once active is set, the stored 0.7 is what it returns.
  Rain::level = Rain::toLevel = 0.7;
  EXPECT_EQ(Rain::GetRainLevel(), 0);
  Rain::Update();
  EXPECT_EQ(Active(), 0u);
  Rain::active = true;
  EXPECT_EQ(Rain::GetRainLevel(), 0.7);
}

TEST_F(RainTest, StrengthEasesToTheTargetAndStopsOnIt) {
  Rain::active = true;
  Rain::type = "snow";
  struct Case {
    double from, to;
    int updates;
    // The strength moves 0.005 an update: 100 updates give 0.5, and 250 would give 1.25 but stop
    // on the target 1. Going down, 0.5 to 0.49 takes two updates, and further ones must not swing
    // past it.
    double after;
  } cases[] = {
      {0, 1, 100, 0.5}, {0, 1, 250, 1}, {0.5, 0.49, 1, 0.495}, {0.5, 0.49, 5, 0.49}, {0.3, 0.3, 9, 0.3}};
  for (const Case& c : cases) {
    Rain::level = c.from;
    Rain::toLevel = c.to;
    for (int i = 0; i < c.updates; i++) Rain::Update();
    EXPECT_NEAR(Rain::level, c.after, 1e-9) << c.from << " to " << c.to;
    GameObjects::ClearAll();
  }
  Rain::type = "tunnel";
  Rain::level = 0.2;
  Rain::Update();
  EXPECT_EQ(Rain::level, 0.2) << "a tunnel holds its strength";
}

TEST_F(RainTest, BurstsAtHalfStrength) {
  Rain::active = true;
  Rain::type = "rain";
  Rain::level = Rain::toLevel = 0.5;
  std::vector<std::size_t> splashes, streaks;
  std::size_t before = 0;
  for (int i = 0; i < 9; i++) {
    // GameObjects::Update is not called here, so no splash expires and the rise in active objects
    // is the number added by this update. Streaks are counted outright, because Rain::Update
    // itself ends them.
    Rain::Update();
    std::size_t now = Active();
    splashes.push_back(now - before);
    before = now;
    streaks.push_back(ActiveStreaks());
  }
  EXPECT_EQ(splashes, (std::vector<std::size_t>{3, 0, 0, 3, 0, 0, 3, 0, 0}));
  EXPECT_EQ(streaks, (std::vector<std::size_t>{8, 0, 0, 8, 0, 0, 8, 0, 0}))
      << "a streak lives to the next frame only";
  for (auto& o : GameObjects::objs) {
    if (!o->active) continue;
    EXPECT_EQ(o->ypos, 0);
    // The camera stands at 1000, so splashes land 10 to 200 in front of it.
    EXPECT_GE(o->zpos, 1010);
    EXPECT_LE(o->zpos, 1200);
    EXPECT_GE(o->xpos, -3000);
    EXPECT_LE(o->xpos, 3000);
  }
}

TEST_F(RainTest, SplashesGoBackToThePool) {
  Rain::active = true;
  Rain::type = "rain";
  Rain::level = Rain::toLevel = 1;
  for (int tick = 0; tick < 500; tick++) {
    Rain::Update();
    GameObjects::Update();
    GameObjects::KillObjects();
    // At full strength the bound allows five new splashes a tick, each living kSplashLife ticks.
    ASSERT_LE(Active(), std::size_t(5 * Rain::kSplashLife)) << "tick " << tick;
  }
  Rain::active = false;
  // With the weather off no splash is added, so one full lifetime is enough to empty the pool.
  for (int tick = 0; tick < Rain::kSplashLife; tick++) {
    GameObjects::Update();
    GameObjects::KillObjects();
  }
  EXPECT_EQ(Active(), 0u);
}

TEST_F(RainTest, TheStreakRingReusesItsSlots) {
  Rain::active = true;
  Rain::type = "rain";
  Rain::level = Rain::toLevel = 1;  // 15 streaks every update
  for (int i = 0; i < 7; i++) Rain::Update();
  // Seven updates of 15 make 105 streaks in 100 slots, so the next slot is 5 and slot 0 already
  // holds its second streak.
  EXPECT_EQ(Rain::nextRainPiece, 105 % 100);
  const RainPiece& p = Rain::rainPieces[0];
  EXPECT_EQ(p.x1 - p.x0, 30);
  EXPECT_EQ(p.y1 - p.y0, 200);
}

TEST_F(RainTest, OverlayDarkensRainAndTunnelButNotSnow) {
  struct Case {
    const char* type;
    double level;
    bool darker;
  } cases[] = {{"rain", 1, true}, {"tunnel", 0.5, true}, {"snow", 1, false}, {"rain", 0, false}};
  for (const Case& c : cases) {
    Rain::InitForLevel();
    Rain::active = true;
    Rain::type = c.type;
    Rain::level = c.level;
    // The picture starts white, so any darkening brings the low byte under 0xFF.
    pf::BitmapData bmp(640, 480, false, 0xFFFFFFFF);
    Rain::RenderOverlay(bmp);
    const std::uint32_t px = bmp.getPixel32(600, 470);
    EXPECT_EQ((px & 0xFF) < 0xFF, c.darker) << c.type << " " << c.level;
  }
}

}  // namespace
