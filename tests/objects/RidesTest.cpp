// The rides: each one's mini-game against its clock and clicks, the killer
// rides' knock-outs, and what a ride's end or a restart leaves of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "game/Upcalls.h"
#include "objects/PhysObjs.h"
#include "support/RunFixture.h"

namespace {

class RidesTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    LaunchAt(0.5);
    ClearCreatures();
    Tick();
    Hero().xpos = 100000;
    Hero().ypos = -3000;
    Hero().xvel = 150;
    Hero().yvel = 10;
    // The generator catches up with the hero's new place: cleared too.
    Game::GenerateObjectsInFront();
    ClearCreatures();
    Tick();
    Hero().xpos = 100000;
    Hero().ypos = -3000;
    Hero().xvel = 150;
    Hero().yvel = 10;
    good_ = bad_ = dropped_ = 0;
    Upcalls::hudStartGoodOverlay = [this] { good_++; };
    Upcalls::hudStartBadOverlay = [this] { bad_++; };
  }
  void TearDown() override {
    Upcalls::hudStartGoodOverlay.Clear();
    Upcalls::hudStartBadOverlay.Clear();
    RunFixture::TearDown();
  }
  // Nothing in the hero's way but what a test makes (and far from the
  // generator, which places things ahead of the hero).
  static void ClearCreatures(const GameObj* keep = nullptr) {
    for (const auto& o : GameObjects::objs)
      if (o->active && o->colFlag_canHitPlayer && !IsShuttle(*o) && o.get() != keep) o->RemoveObject();
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  static bool IsShuttle(const GameObj& o) { return o.physobj && o.physobj->name == "obj_ceiling_shuttle"; }
  static GameObj* Shuttle() {
    for (const auto& o : GameObjects::objs)
      if (o->active && IsShuttle(*o)) return o.get();
    return nullptr;
  }
  // A ride of the shipped definition on the hero.
  static GameObj& Spawn(const char* def) {
    GameObj* o = Game::AddRoadGameObjectAt(def, 0, 0, GameVars::actionZpos, 0, 1);
    o->xpos = Hero().xpos;
    if (o->ypos != 0) o->ypos = o->ypos1 = Hero().ypos;
    return *o;
  }
  // Spawns it and lets the hero touch it, as the bounce test would.
  static GameObj& Ride(const char* def) {
    GameObj& ride = Spawn(def);
    Hero().OnHitPlayer(&ride);
    return ride;
  }
  // One tick with the button pressed on it (and let go after).
  static void Click() {
    Press();
    Tick();
    Release();
  }
  static bool Rides(const GameObj& ride) { return Hero().playerRidingGO == &ride; }
  int good_ = 0, bad_ = 0;
  std::int32_t dropped_ = 0;
};

// ---------------------------------------------------------------- the shark

TEST_F(RidesTest, TheSharkBitesOrIsOutrunByTheClicksOnTheFirstTicks) {
  struct Case {
    const char* what;
    int clicks;
    bool escapes;
    int lastTick;  // the escape's tick, or the latest tick of the bite
  } cases[] = {
      {"no click", 0, false, 100},
      {"22 clicks", 22, false, 247},
      {"23 clicks", 23, true, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameObj& shark = Ride("obj_ride_shark");
    ASSERT_TRUE(Rides(shark));
    const double startSpeed = Hero().xvel;
    int tick = 0, endTick = 0;
    while (tick < 300 && !endTick) {
      tick++;
      if (tick <= c.clicks) {
        Click();
        EXPECT_DOUBLE_EQ(Hero().xvel, startSpeed + tick) << "each click adds 1 to the hero's speed";
      } else {
        Tick();
      }
      if (shark.state != 1) endTick = tick;
    }
    if (c.escapes) {
      EXPECT_EQ(shark.state, 5);
      EXPECT_EQ(endTick, c.lastTick);
      EXPECT_FALSE(Hero().IsPlayerRiding());
      EXPECT_EQ(good_, 1);
    } else {
      EXPECT_EQ(shark.state, 2);
      EXPECT_LE(endTick, c.lastTick);
      if (c.clicks == 0) {
        EXPECT_EQ(endTick, 100);
      }
      // The bite plays out, then the hero is let go at its starting speed.
      for (int i = 0; i < 40 && shark.state == 2; i++) Tick();
      EXPECT_EQ(shark.state, 3);
      EXPECT_FALSE(Hero().IsPlayerRiding());
      EXPECT_DOUBLE_EQ(Hero().xvel, startSpeed);
      EXPECT_EQ(Hero().yvel, 0);
      EXPECT_EQ(bad_, 1);
    }
    TearDown();
  }
}

// ---------------------------------------------------------------- the UFO

TEST_F(RidesTest, AUfoClickScoresOnlyInsideTheBarsWindow) {
  // The marker starts at 10 and moves 1 a tick: on ride tick k it is at
  // 10 + k; the window is the open range 70 to 90.
  struct Case {
    const char* what;
    int clickTick;  // 0: none
    bool scores;
    int lostTick;  // 0: not lost by tick 100
  } cases[] = {
      {"just inside", 61, true, 0},
      {"on the window's low edge", 60, false, 60},
      {"on its high edge", 80, false, 80},
      {"well before it", 30, false, 30},
      {"no click: the marker reaches the end", 0, false, 90},
      {"a click on the tick the marker reaches the end", 90, false, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameObj& ufo = Ride("obj_ride_ufo");
    const double startSpeed = Hero().xvel;
    EXPECT_FALSE(Hero().visible);
    int lost = 0;
    for (int tick = 1; tick <= 100 && !lost; tick++) {
      // Only the saucer in the hero's way: what the generator brings would
      // bounce the hero once it is let go.
      ClearCreatures(&ufo);
      if (tick == c.clickTick) {
        Press();
        Tick();
        // A click is taken unless the marker had already run out.
        EXPECT_EQ(Game::buttonPressed, c.clickTick == c.lostTick && c.clickTick == 90);
        Release();
        if (c.scores) {
          EXPECT_EQ(ufo.state, 1);
          EXPECT_EQ(ufo.timer1, 10);
          EXPECT_EQ(ufo.timer2, 1 + Vars::GetVarAsNumber("ufo_bar_speedadder"));
        }
      } else {
        Tick();
      }
      if (ufo.state == 10) lost = tick;
    }
    EXPECT_EQ(lost, c.lostTick);
    if (lost) {
      EXPECT_FALSE(Hero().IsPlayerRiding());
      EXPECT_TRUE(Hero().visible);
      EXPECT_DOUBLE_EQ(Hero().xvel, startSpeed);
      EXPECT_EQ(Hero().yvel, 0);
      EXPECT_EQ(bad_, 1);
    }
    TearDown();
  }
}

TEST_F(RidesTest, FourScoringUfoClicksWinAndTheSaucerFallsToTheFloor) {
  GameObj& ufo = Ride("obj_ride_ufo");
  const std::int32_t cash = GameVars::cash;
  // Each run of the marker is faster: 1, 1.5, 2, 2.5 a tick from 10; a click
  // as it reaches 80 scores.
  for (double speed : {1.0, 1.5, 2.0, 2.5}) {
    const int ticks = int(std::ceil(70 / speed));
    for (int i = 1; i < ticks; i++) Tick();
    Click();
  }
  EXPECT_EQ(ufo.state, 2);
  EXPECT_FALSE(Hero().IsPlayerRiding());
  EXPECT_TRUE(Hero().visible);
  EXPECT_GT(GameVars::cash, cash) << "the success pays";
  EXPECT_EQ(good_, 1);
  const double yvel = ufo.yvel;
  EXPECT_LT(yvel, -29);
  Tick();
  EXPECT_DOUBLE_EQ(ufo.yvel, yvel + 2);
  for (int i = 0; i < 400 && ufo.state == 2; i++) Tick();
  EXPECT_EQ(ufo.state, 3);
  EXPECT_EQ(ufo.ypos, 0);
}

// ---------------------------------------------------------------- the trolley

TEST_F(RidesTest, ATrolleyClickOnTheTickASwingReachesItsTargetIsNeitherAFailureNorTaken) {
  // From frame 5 toward 1 at 0.3 a tick: the target is reached on tick 14,
  // and the next target (8 to 10) is not reached on tick 15.
  struct Case {
    const char* what;
    int pressTick, releaseTick;
    bool fails, taken;
  } cases[] = {
      {"a click one tick before", 13, 14, true, true},
      {"a click on the tick", 14, 15, false, false},
      {"held on into the next tick", 14, 16, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Hero().ypos = -30;
    GameObj& trolley = Ride("obj_ride_trolley");
    ASSERT_EQ(trolley.state, 1);
    bool taken = false;
    for (int tick = 1; tick < c.releaseTick; tick++) {
      if (tick == c.pressTick) Press();
      Tick();
      if (tick >= c.pressTick && !Game::buttonPressed) taken = true;
    }
    Release();
    EXPECT_EQ(trolley.state == 3, c.fails);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(bad_, c.fails ? 1 : 0);
    TearDown();
  }
}

// ---------------------------------------------------------------- the killer rides

TEST_F(RidesTest, AKillerRideKnocksOutTheCreaturesItTouchesOnceWithoutCash) {
  for (const char* def : {"obj_ride_rocket", "obj_ride_trolley"}) {
    SCOPED_TRACE(def);
    SetUp();
    Hero().ypos = -30;
    GameObj& ride = Ride(def);
    ASSERT_TRUE(Rides(ride));
    const std::int32_t cash = GameVars::cash;
    GameObj& a = Spawn("obj_sheep");
    GameObj& b = Spawn("obj_sheep");
    a.ypos = b.ypos = Hero().ypos;
    GameVars::prevHitAnimalName.clear();
    Tick();
    for (GameObj* o : {&a, &b}) {
      EXPECT_EQ(o->state, 100);
      EXPECT_FALSE(o->colFlag_canHitPlayer);
    }
    EXPECT_EQ(GameVars::numSameAnimalInARow, 2) << "each counted as hit";

    Tick(3);
    EXPECT_EQ(GameVars::numSameAnimalInARow, 2) << "once";
    EXPECT_NE(ride.state, 100) << "the ridden one is spared";
    EXPECT_TRUE(Rides(ride));
    EXPECT_EQ(GameVars::cash, cash);
    TearDown();
  }
}

// ---------------------------------------------------------------- the rocket ride

TEST_F(RidesTest, TheRocketRideByItsPressAndHold) {
  const int total = int(50 * Vars::GetVarAsNumber("rocketride_totaltime"));
  struct Case {
    const char* what;
    int pressTick, releaseTick;  // press on the tick, let go before it (0: never)
    bool succeeds;
    int endTick;
  } cases[] = {
      // The press tick also thrusts: two ticks of the ride's time.
      {"pressed on the first tick and held", 1, 0, true, total - 1},
      {"let go early", 1, 20, false, 20},
      {"never pressed", 0, 0, false, total},
      {"pressed on the time-out tick", total, 0, false, total},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameObj& rocket = Ride("obj_ride_rocket");
    EXPECT_FALSE(Hero().visible);
    const std::int32_t cash = GameVars::cash;
    int end = 0;
    for (int tick = 1; tick <= total + 5 && !end; tick++) {
      if (tick == c.pressTick) Press();
      if (tick == c.releaseTick) Release();
      const double climb = rocket.yvel;
      Tick();
      if (rocket.state == 10) {
        end = tick;
        if (c.succeeds) {
          EXPECT_LT(Hero().yvel, climb) << "the boost plus the rocket's climb";
        }
      }
    }
    Release();
    EXPECT_EQ(end, c.endTick);
    EXPECT_EQ(rocket.state, 10) << "no thrust left running";
    EXPECT_FALSE(Hero().IsPlayerRiding());
    EXPECT_TRUE(Hero().visible);
    EXPECT_EQ(good_, c.succeeds ? 1 : 0);
    EXPECT_EQ(bad_, c.succeeds ? 0 : 1) << "the fail steps run once";
    if (!c.succeeds) {
      EXPECT_EQ(Hero().yvel, 0);
      EXPECT_EQ(GameVars::cash, cash) << "a failure pays nothing";
    }
    Tick(5);
    EXPECT_EQ(bad_ + good_, 1);
    TearDown();
  }
}

// ---------------------------------------------------------------- the shuttle and the sheep plane

TEST_F(RidesTest, TheShuttleTakesOnlyAFallingHeroAndLetsGoOnTime) {
  GameObj* shuttle = Shuttle();
  ASSERT_NE(shuttle, nullptr);
  Hero().yvel = -5;
  Hero().OnHitPlayer(shuttle);
  EXPECT_FALSE(Rides(*shuttle)) << "a rising hero";
  Hero().yvel = 0;
  Hero().OnHitPlayer(shuttle);
  ASSERT_TRUE(Rides(*shuttle));
  const double startXvel = Hero().xvel;
  const int release = int(Vars::GetVarAsNumber("shuttle_releasetime") * 50);
  Tick(release - 1);
  EXPECT_TRUE(Rides(*shuttle));
  Tick();
  EXPECT_FALSE(Hero().IsPlayerRiding());
  EXPECT_EQ(shuttle->state, 2);
  EXPECT_DOUBLE_EQ(Hero().yvel, shuttle->yvel) << "the hero keeps the shuttle's fall";
  EXPECT_GT(Hero().yvel, 0);
  EXPECT_DOUBLE_EQ(Hero().xvel, startXvel);
}

TEST_F(RidesTest, TheSheepPlaneLoopsFor252TicksAndAHeldButtonDropsAtMost100) {
  GameObj& plane = Ride("obj_ride_sheepplane");
  const std::int32_t cash = GameVars::cash;
  const double depth = plane.zpos;
  Press();
  int tick = 0;
  double deepest = depth;
  while (plane.state != 4 && tick < 400) {
    const std::int32_t before = GameVars::cash;
    Tick();
    if (plane.state != 4) dropped_ += GameVars::cash - before;
    tick++;
    deepest = std::max(deepest, plane.zpos);
  }
  Release();
  EXPECT_EQ(tick, 252);
  EXPECT_DOUBLE_EQ(deepest, depth + 126);
  EXPECT_FALSE(Hero().IsPlayerRiding());
  EXPECT_EQ(good_, 1);
  const int drops = dropped_ / 5;
  EXPECT_GT(drops, 0);
  EXPECT_LE(drops, 20) << "the chance falls by one a drop";
  EXPECT_EQ(dropped_ % 5, 0) << "5 a drop";
  EXPECT_EQ(plane.sheepPlaneBiscuitChance, 20 - drops) << "no button on the ending tick";
  EXPECT_GT(GameVars::cash - cash, dropped_) << "and the success pays";
}

// ---------------------------------------------------------------- ends and restarts

TEST_F(RidesTest, ARestartInTheMiddleOfAnyRideLeavesNothingOfIt) {
  for (const char* def : {"obj_ceiling_shuttle", "obj_ride_sheepplane", "obj_ride_shark", "obj_ride_ufo",
                          "obj_ride_rocket", "obj_ride_trolley"}) {
    SCOPED_TRACE(def);
    SetUp();
    GameObj* ride = nullptr;
    if (std::string(def) == "obj_ceiling_shuttle") {
      ride = Shuttle();
      Hero().yvel = 0;
      Hero().OnHitPlayer(ride);
    } else {
      ride = &Ride(def);
    }
    ASSERT_TRUE(Hero().IsPlayerRiding());
    Press();
    Tick(20);
    Game::RestartLevel();
    Release();
    Tick();
    // As on a fresh start: at the launcher, hidden in it, its camera on.
    EXPECT_EQ(Hero().playerRidingGO, nullptr);
    EXPECT_FALSE(Hero().IsPlayerRiding());
    EXPECT_EQ(Hero().scale, Hero().origScale);
    EXPECT_TRUE(GameVars::isLaunching);
    EXPECT_FALSE(Hero().visible);
    EXPECT_EQ(Hero().state, 0);
    EXPECT_FALSE(GameVars::bossMusicPlaying);
    EXPECT_EQ(Game::cameraFunctionB, "LauncherUpdateCamera");
    for (const auto& o : GameObjects::objs) {
      if (!o->active) continue;
      if (std::string(def) != "obj_ceiling_shuttle") {
        EXPECT_FALSE(o->physobj && o->physobj->name == def);
      }
      EXPECT_NE(o->dobj, GraphicObjects::GetDisplayObjByName("fx_qte_good_anim")) << "no sign left";
      if (o->name == "ropeObject") {
        EXPECT_FALSE(o->visible);
      }
      if (o->physobj && o->physobj->name == "obj_ceiling_shuttle") {
        EXPECT_EQ(o->state, 0);
      }
    }
    TearDown();
  }
}

TEST_F(RidesTest, EveryRideEndGivesTheHeroItsOwnScaleBack) {
  Hero().origScale = Hero().scale = 1.25;
  struct Case {
    const char* def;
    int clicksEvery;  // 0: no clicks
  } cases[] = {{"obj_ride_shark", 0}, {"obj_ride_shark", 1}, {"obj_ride_ufo", 0}, {"obj_ride_rocket", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.def);
    GameObj& ride = Ride(c.def);
    Hero().scale = 3;  // enlarged while riding
    for (int i = 0; i < 400 && Rides(ride); i++) c.clicksEvery ? Click() : Tick();
    EXPECT_FALSE(Rides(ride));
    EXPECT_EQ(Hero().scale, 1.25);
    EXPECT_FALSE(Hero().IsPlayerRiding());
    ClearCreatures();
    Tick();
  }
}

}  // namespace
