// The particle pool: the ring's hand-out and reset, and each kind's set-up,
// motion and end, drawn as dots into a bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Game.h"
#include "objects/Particles.h"
#include "platform/Bitmap.h"
#include "platform/Random.h"

namespace {

// Exercises the shared particle pool through its static functions, with a fresh pool of 300, a
// fixed random seed and the camera at the origin before each test. A test takes a particle from
// Add, lets one Init function choose its kind, then steps the pool with Update or draws it with
// Render. The reference from Add is kept across those calls, so later checks read the pool's own
// slot, even after the particle has ended. Pool, random sequence and camera are global state,
// which is why SetUp restores them.
class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Particles::InitOnce(300);
    pf::Random::Seed(7);
    Game::camera.x = Game::camera.y = 0;
  }
};

TEST_F(ParticlesTest, TheRingHandsOutInTurnAndWraps) {
  EXPECT_EQ(Particles::CountActive(), 0);
  EXPECT_EQ(Particles::GetNextIndex(), 0);
  Particle* first = &Particles::Add(1, 2);
  // The loop adds 299 to the one above, so all 300 slots are in use and the next index has gone
  // from 299 back to 0.
  for (int i = 1; i < 300; i++) Particles::Add(0, 0);
  EXPECT_EQ(Particles::CountActive(), 300);
  EXPECT_EQ(Particles::GetNextIndex(), 0);
  Particle& again = Particles::Add(5, 6);
  EXPECT_EQ(&again, first) << "the 301st takes the first again, in use or not";
  EXPECT_EQ(Particles::GetNextIndex(), 1);
  EXPECT_EQ(again.xpos, 5);
  Particles::Reset();
  EXPECT_EQ(Particles::CountActive(), 0);
  EXPECT_EQ(Particles::GetNextIndex(), 0);
}

// An empty pool still hands out a particle to set up, but none is kept.
TEST_F(ParticlesTest, AnEmptyPoolKeepsNothing) {
  Particles::InitOnce(0);
  for (int i = 0; i < 3; i++) Particles::Add(1, 2).InitSpark(0, 0, 1);
  Particles::Update();
  // The bitmap starts opaque black, so a dot drawn from the unkept particles at (1, 2) would show
  // as a changed pixel.
  pf::BitmapData bmp(8, 8, false, 0xFF000000);
  Particles::Render(bmp);
  EXPECT_EQ(Particles::CountActive(), 0);
  EXPECT_EQ(bmp.getPixel32(1, 2), 0xFF000000u);
}

// Shards of the eight gems; any other number makes none.
TEST_F(ParticlesTest, OnlyTheEightGemsShatter) {
  for (std::int32_t gem : {-1, 0, 6, 7, 8, 1000}) {
    SCOPED_TRACE(gem);
    Particles::Reset();
    Particle& p = Particles::Add(100, 100);
    // Add does not settle whether the particle lives: InitShard does, leaving it inactive for -1,
    // 8 and 1000.
    p.InitShard(gem, 0);
    EXPECT_EQ(p.active, gem >= 0 && gem < 8);
  }
}

TEST_F(ParticlesTest, EachKindMovesAndEnds) {
  struct Case {
    const char* what;
    std::function<void(Particle&)> init;
    int minTicks, maxTicks;  // the tick on which it ends; 0: never
    std::uint32_t psize;
  } cases[] = {
      {"a spark fades out on its 22nd tick", [](Particle& p) { p.InitSpark(0, 0, 1); }, 22, 22, 3},
      {"a multiplier dot spirals in", [](Particle& p) { p.InitMultiplier(); }, 21, 51, 3},
      {"eaten sparkles", [](Particle& p) { p.InitVellupEaten(); }, 30, 50, 0},
      {"a fire-trail dot", [](Particle& p) { p.InitVellupFireTrail(0); }, 25, 35, 0},
      {"a launch dot", [](Particle& p) { p.InitVellupLaunch(-1); }, 25, 35, 0},
      {"a score dot, kind 0", [](Particle& p) { p.InitAddScore(0); }, 10, 20, 2},
      {"a score dot, kind 1", [](Particle& p) { p.InitAddScore(1); }, 20, 30, 2},
      {"a text splat", [](Particle& p) { p.InitTextBloodSplat(); }, 30, 50, 1},
      {"a blood drop with nothing to land on", [](Particle& p) { p.InitBloodSplat(); }, 30, 50, 1},
      {"gibs fall for ever", [](Particle& p) { p.InitGibs(); }, 0, 0, 1},
      {"a shard falls off the screen", [](Particle& p) { p.InitShard(7, 0); }, 1, 200, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Particles::Reset();
    Particle& p = Particles::Add(100, 100);
    c.init(p);
    // A psize of 0 in the table stands for a size that varies, so only the range 1 to 3 is
    // checked.
    if (c.psize) {
      EXPECT_EQ(p.psize, c.psize);
    } else {
      EXPECT_GE(p.psize, 1u);
      EXPECT_LE(p.psize, 3u);
    }
    int ended = 0;
    // Ticks count from 1 and stop at the first inactive one. If 300 pass without an end, ended
    // stays 0, which is what the gibs case expects.
    for (int t = 1; t <= 300 && !ended; t++) {
      Particles::Update();
      if (!p.active) ended = t;
    }
    if (c.minTicks == 0) {
      EXPECT_EQ(ended, 0);
    } else {
      EXPECT_GE(ended, c.minTicks);
      EXPECT_LE(ended, c.maxTicks);
    }
  }
}

TEST_F(ParticlesTest, ASparkFadesBy12ATick) {
  Particle& p = Particles::Add(0, 0);
  p.InitSpark(0, 0, 2);
  EXPECT_EQ(p.xpos, 2) << "it starts one step along its angle";
  // After 21 ticks 252 of the starting 255 is gone, leaving 3. The next step is larger than what
  // is left, so alpha stops at 0 and the particle ends.
  for (int t = 0; t < 21; t++) Particles::Update();
  EXPECT_EQ(p.alpha, 3);
  EXPECT_TRUE(p.active);
  Particles::Update();
  EXPECT_EQ(p.alpha, 0);
  EXPECT_FALSE(p.active);
}

TEST_F(ParticlesTest, DotsAreDrawnRelativeToTheCamera) {
  pf::BitmapData bmp(20, 20, true, 0);
  Game::camera.x = 100;
  Game::camera.y = 50;
  struct Case {
    std::uint32_t psize;
    double x, y;
    int px, py;  // a pixel it covers
    // The camera is subtracted first: (105, 55) lands on (5, 5). The pairs also pin how a dot lies
    // about its position: size 2 at (10, 10) reaches 11 but not 9, while size 3 at (15, 15)
    // reaches 14 but not 17.
    int ox, oy;  // and one it does not
  } cases[] = {{1, 105, 55, 5, 5, 6, 5}, {2, 110, 60, 11, 11, 9, 9}, {3, 115, 65, 14, 14, 17, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.psize);
    Particles::Reset();
    Particle& p = Particles::Add(c.x, c.y);
    p.psize = c.psize;
    p.color = 0xff00ff00;
    p.alpha = 255;
    Particles::Render(bmp);
    EXPECT_EQ(bmp.getPixel32(c.px, c.py), 0xff00ff00u);
    EXPECT_EQ(bmp.getPixel32(c.ox, c.oy), 0u);
  }
}

}  // namespace
