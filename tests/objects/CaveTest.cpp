// The cave mini-game: the tunnel's gap narrowing with distance, the wall
// columns and pickups, and the crash that ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Vars.h"
#include "platform/Random.h"
#include "support/RunFixture.h"

namespace {

class CaveTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    GameVars::gameMode = 3;
    Game::StartLevel();
  }
  void TearDown() override {
    GameVars::gameMode = 0;
    Game::buttonPressed = false;
    RunFixture::TearDown();
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  static std::vector<GameObj*> Walls() { return GameObjects::GetGameObjListByName("cavewall"); }
  static double Var(const char* name) { return Vars::GetVarAsNumber(name); }
};

TEST_F(CaveTest, TheGapNarrowsEveryTickToItsLeast) {
  const double start = Var("cavegame_walldist"), step = Var("cavegame_walldistvel");
  const double least = Var("cavegame_walldistmin");
  ASSERT_LT(step, 0);
  const int toLeast = int(std::ceil((least - start) / step));
  struct Case {
    int ticks;
    double want;
  } cases[] = {{0, start},
               {1, start + step},
               {100, start + 100 * step},
               {toLeast - 1, start + (toLeast - 1) * step},
               {toLeast, least},
               {toLeast + 500, least}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    GameVars::InitCaveGame();
    Hero().ypos = GameVars::caveGameCentreY;
    for (int i = 0; i < c.ticks; i++) {
      Hero().ypos = GameVars::caveGameCentreY;  // kept clear of the walls
      Hero().UpdatePlayer_CaveGame();
    }
    EXPECT_NEAR(GameVars::caveGameWallDist, c.want, 1e-6);
    for (const auto& o : GameObjects::objs)
      if (o->active && o.get() != Game::goPlayer && o->updateFunction) o->RemoveObject();
    Tick();
  }
}

// A column's two walls lie a whole gap (the half gap before the tick's
// narrowing, twice) apart, 1200 ahead, with the first pickup between them.
TEST_F(CaveTest, TheFirstColumnComesOnTheFirstTickWithAPickup) {
  const double gap = GameVars::caveGameWallDist;
  Hero().UpdatePlayer_CaveGame();
  std::vector<double> ys;
  for (GameObj* w : Walls()) {
    EXPECT_EQ(w->xpos, Hero().xpos + 1200);
    ys.push_back(w->ypos);
  }
  ASSERT_GE(ys.size(), 2u);
  std::sort(ys.begin(), ys.end());
  bool pair = false;
  for (double a : ys)
    for (double b : ys) pair |= std::abs(b - a - 2 * gap) < 1e-9;
  EXPECT_TRUE(pair) << "a top and a bottom wall 2 x the half gap apart";
  int pickups = 0;
  for (const auto& o : GameObjects::objs)
    pickups += o->active && o->dobj && o->name.empty() && o->onHitFunction;
  EXPECT_EQ(pickups, 1);
}

TEST_F(CaveTest, AWallCrashesTheHeroOnceAndTheRunEndsNextTick) {
  struct Case {
    const char* what;
    int walls;
    bool pickupAfter;
  } cases[] = {
      {"one wall", 1, false}, {"two walls in one tick", 2, false}, {"a pickup after the crash", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameVars::gameMode = 3;
    Game::StartLevel();
    Tick();
    ASSERT_EQ(Hero().state, 0);
    const auto before = Walls().size();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < c.walls; i++) Walls()[std::size_t(i)]->onHitFunction(&Hero());
    EXPECT_EQ(Hero().state, 100);
    for (GameObj* w : Walls()) EXPECT_EQ(w->state, 1) << "every wall flies apart";
    if (c.pickupAfter) {
      GameObj* p = GameObjects::AddObjBackwards(Hero().xpos, Hero().ypos, Hero().zpos);
      p->InitCavePickup(&Hero());
      const std::int32_t n = GameVars::caveGameNumCollected;
      p->onHitFunction(&Hero());
      EXPECT_EQ(GameVars::caveGameNumCollected, n + 1) << "a pickup still counts";
      EXPECT_GE(GameVars::caveGameBestNumCollected, n + 1);
    }
    EXPECT_FALSE(GameVars::playerFinishedRace);
    Hero().UpdatePlayer_CaveGame();
    EXPECT_TRUE(GameVars::playerFinishedRace);
  }
}

// The wall-column counter starts afresh with every cave run, whatever the
// last run left in it.
TEST_F(CaveTest, EveryRunStartsWithAWallColumn) {
  for (double left : {0.0, 1.0, 3.0}) {
    SCOPED_TRACE(left);
    Game::StartLevel();
    Hero().timer1 = left;
    GameVars::InitCaveGame();
    Hero().UpdatePlayer_CaveGame();
    EXPECT_FALSE(Walls().empty());
  }
}

TEST_F(CaveTest, HoldingTheButtonRisesToTheSpeedLimit) {
  const double acc = Var("cavegame_yacc"), limit = Var("cavegame_maxyvel");
  Game::buttonPressed = true;
  Hero().yvel = 0;
  Hero().UpdatePlayer_CaveGame();
  EXPECT_DOUBLE_EQ(Hero().yvel, -acc);
  for (int i = 0; i < 200; i++) Hero().UpdatePlayer_CaveGame();
  EXPECT_DOUBLE_EQ(Hero().yvel, -limit);
  EXPECT_NEAR(Hero().xvel1, std::min(201 * Var("cavegame_xacc"), 200.0), 1e-9);
}

// A simple pilot: it watches the wall column some way ahead, as a player
// watches the screen, and holds the button while the hero is below the
// middle of the gap it is in, letting go above it. Whatever the tunnel's
// random turns, it lasts a minute.
TEST_F(CaveTest, ASimplePilotFliesTheTunnelForAMinute) {
  constexpr double kLookAhead = 500;
  constexpr int kMinute = 60 * 50;
  for (std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    SCOPED_TRACE(seed);
    pf::Random::Seed(seed);
    Game::StartLevel();
    ASSERT_TRUE(GameVars::caveGameActive);
    int ticks = 0;
    for (; ticks < kMinute && !GameVars::playerFinishedRace; ticks++) {
      const GameObj& hero = Hero();
      double columnX = 1e18;
      for (GameObj* w : Walls())
        if (w->state == 0 && w->xpos > hero.xpos + kLookAhead) columnX = std::min(columnX, w->xpos);
      std::vector<double> ys;
      for (GameObj* w : Walls())
        if (w->state == 0 && w->xpos == columnX) ys.push_back(w->ypos);
      std::sort(ys.begin(), ys.end());
      double middle = GameVars::caveGameCentreY;
      for (std::size_t i = 0; i + 1 < ys.size(); i++)
        if (ys[i] <= hero.ypos && hero.ypos <= ys[i + 1]) middle = (ys[i] + ys[i + 1]) / 2;
      const bool below = hero.ypos > middle;  // y grows downward
      if (below && !Game::buttonPressed) Press();
      if (!below && Game::buttonPressed) Release();
      Tick();
    }
    Release();
    EXPECT_EQ(ticks, kMinute) << "crashed after " << ticks / 50.0 << " s";
    EXPECT_EQ(Hero().state, 0);
    EXPECT_GT(GameVars::caveGameNumCollected, 0);
  }
}

// The first column's gap is centred on the hero, so a run starts in the
// middle of the tunnel rather than against a wall.
TEST_F(CaveTest, TheFirstColumnIsCentredOnTheHero) {
  Hero().UpdatePlayer_CaveGame();
  const double centre = GameVars::caveGameCentreY;
  double above = -1e18, below = 1e18;
  for (GameObj* w : Walls()) {
    if (w->ypos < centre) above = std::max(above, w->ypos);
    if (w->ypos > centre) below = std::min(below, w->ypos);
  }
  EXPECT_NEAR(centre - above, below - centre, 1e-6);
  EXPECT_NEAR(below - above, 2 * Var("cavegame_walldist"), 1e-6);
}

}  // namespace
