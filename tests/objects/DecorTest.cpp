// Decor objects: air particles and scenery (their ranges, drift and removal
// behind the hero) and the sun or moon's arc and day.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "platform/Random.h"

namespace {

// Runs decor objects without a pool or a started run: each is a local object given its init and
// then stepped through its own updateFunction. The hero is a fixture member published through
// Game::goPlayer, which the inits and updates measure from. The random seed is fixed, so the
// sampled ranges repeat from run to run.
class DecorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::Random::Seed(5);
    hero.Init(0);  // as the pool hands them out
    hero.xpos = 100000;
    hero.ypos = -2000;
    hero.xvel = 80;
    Game::goPlayer = &hero;
  }
  // The hero dies with the fixture, so the global pointer must not outlive it; the day's globals
  // go back to their start for the next test.
  void TearDown() override {
    Game::goPlayer = nullptr;
    GameVars::timeOfDay = 0;
    GameVars::moonFrame = 0;
  }
  GameObj hero;
};

TEST_F(DecorTest, AirParticlesDriftWithHalfTheHerosSpeedAndGoFarBehindIt) {
  for (int i = 0; i < 200; i++) {
    GameObj p;
    p.Init(0);
    p.xpos = 101000;
    p.InitParticle();
    EXPECT_TRUE(p.is3DObject);
    EXPECT_GE(p.zpos, 215);
    EXPECT_LT(p.zpos, 225);
    EXPECT_GE(p.scale, 1);
    EXPECT_LT(p.scale, 2);
    EXPECT_GE(p.ypos, -3000);
    EXPECT_LT(p.ypos, -1000);
    EXPECT_GT(p.xvel1, -2);
    EXPECT_LE(p.xvel1, -1);
    EXPECT_GE(p.yvel, -4);
    EXPECT_LT(p.yvel, 4);
  }
  // Near the floor its own height stays at least 100 up.
  hero.ypos = 0;
  // The hero is now on the floor, where a spread of 1000 either way would put particles
  // underground. The small tolerance lets exactly -100 pass.
  for (int i = 0; i < 100; i++) {
    GameObj p;
    p.Init(0);
    p.InitParticle();
    EXPECT_LT(p.ypos, -100 + 1e-9);
  }
  GameObj p;
  p.Init(0);
  p.xpos = 101000;
  p.InitParticle();
  double x = p.xpos, y = p.ypos;
  p.updateFunction();
  // 40 is half the hero's 80; the particle's own drift, between -2 and -1, comes on top.
  EXPECT_DOUBLE_EQ(p.xpos, x + 40 + p.xvel1);
  EXPECT_DOUBLE_EQ(p.ypos, y + p.yvel);
  p.xpos = hero.xpos - 1500;
  p.updateFunction();
  EXPECT_FALSE(p.killed) << "still within 1500";
  // The extra 41 covers the step made in the same update: -1541 + 40 - 1 is still -1502 or further
  // behind.
  p.xpos = hero.xpos - 1541;
  p.updateFunction();
  EXPECT_TRUE(p.killed);
}

TEST_F(DecorTest, SceneryStandsBehindTheLaneAndGoesTenThousandBehindTheHero) {
  for (bool air : {false, true}) {
    for (int i = 0; i < 100; i++) {
      GameObj s;
      s.Init(0);
      air ? s.InitBackgoundObject_Air() : s.InitBackgoundObject();
      EXPECT_TRUE(s.is3DObject);
      EXPECT_GE(s.zpos, 160);
      EXPECT_LT(s.zpos, 280);
      if (air) {
        EXPECT_GT(s.ypos, -10000);
        EXPECT_LE(s.ypos, -3000);
      } else {
        EXPECT_EQ(s.ypos, 0);
      }
    }
  }
  GameObj s;
  s.Init(0);
  s.InitBackgoundObject();
  // Exactly 10000 behind is kept; one unit more removes it.
  s.xpos = hero.xpos - 10000;
  s.updateFunction();
  EXPECT_FALSE(s.killed);
  s.xpos -= 1;
  s.updateFunction();
  EXPECT_TRUE(s.killed);
  EXPECT_EQ(s.xvel, 0) << "scenery does not move";
}

TEST_F(DecorTest, TheSunOrMoonCrossesTheSkyAndTurnsOverAt800) {
  GameObj moon;
  moon.Init(0);
  moon.InitMoon();
  EXPECT_FALSE(moon.is3DObject);
  // An update adds 0.25, so this one lands on 400, the middle of the day.
  GameVars::timeOfDay = 399.75;
  moon.updateFunction();
  EXPECT_DOUBLE_EQ(moon.xpos, 200);
  EXPECT_DOUBLE_EQ(moon.ypos, 100) << "its highest point";
  GameVars::timeOfDay = 799.75;
  moon.updateFunction();
  EXPECT_EQ(GameVars::moonFrame, 0) << "800 itself is still the same day";
  // 800.25 is past the end: the time returns to 0, the frame moves on by one and the arc restarts
  // at (600, 200).
  moon.updateFunction();
  EXPECT_EQ(GameVars::timeOfDay, 0);
  EXPECT_EQ(GameVars::moonFrame, 1);
  EXPECT_DOUBLE_EQ(moon.xpos, 600);
  EXPECT_DOUBLE_EQ(moon.ypos, 200);
}

}  // namespace
