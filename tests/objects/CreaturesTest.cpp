// The creature base and the floor animals: the set-up from the definition,
// the statistics of hits in a row, the extra-bounce animal's late arrival,
// the knocked-out slide and fall, leaving play, and the speed check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "support/RunFixture.h"

namespace {

// Exercises creatures in a run that has already launched, with the hero placed at x 10000 and
// moving at 100. The tests create objects from their definitions, then set fields by hand or call
// an update, a hit or the knock-out directly, and read back the object and the shared totals.
// Hero, statistics and run counters are global: some inits read the launch total and remove their
// object when it is too low, so tests that need such an object to stay raise the total before
// spawning it.
class CreaturesTest : public RunFixture {
 protected:
  // Position and speed are set after the launch, so they replace whatever it gave the hero. The
  // expected creature speeds below are written against this 100.
  void SetUp() override {
    RunFixture::SetUp();
    StartAndLaunch();
    Game::goPlayer->xpos = 10000;
    Game::goPlayer->xvel = 100;
  }
  // Moves the new object to the hero's x, because an update removes a creature more than 4000 away
  // and x 0 is 10000 away. The object may come back already killed if its init turned it down.
  static GameObj& Spawn(const char* def) {
    GameObj* o = Game::AddRoadGameObjectAt(def, 0, 0, GameVars::actionZpos, 0, 1);
    o->xpos = Game::goPlayer->xpos;
    return *o;
  }
};

TEST_F(CreaturesTest, AFloorAnimalIsSetUpFromItsDefinition) {
  struct Case {
    const char* def;
    const char* name;
  } cases[] = {{"obj_sheep", "gummy"}, {"obj_cow", "gummy"},     {"obj_cat", "gummy"},
               {"obj_bunny", "gummy"}, {"obj_chicken", "gummy"}, {"obj_pig", "baddie"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.def);
    // The slot a ride had keeps its ride start until the set-up clears it.
    GameObj* slot = GameObjects::AddObj(0, 0, 0);
    // Even an empty lambda makes the slot count as set, so the later check can tell that the
    // set-up cleared it.
    slot->floaterInitEffectFunction = [] {};
    // Freed by hand so that the next spawn takes this very slot; the ASSERT_EQ below proves it
    // did, as a fresh slot would pass the clearing check for nothing.
    slot->active = false;
    GameObj& o = Spawn(c.def);
    ASSERT_EQ(&o, slot);
    EXPECT_FALSE(o.floaterInitEffectFunction);
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(o.collisionType, "landon");
    EXPECT_TRUE(o.is3DObject);
    EXPECT_TRUE(o.colFlag_canHitPlayer);
    EXPECT_TRUE(o.colFlag_onlyBounceOn);
    ASSERT_EQ(o.collisionData.size(), o.physobj->simpleCollisions.size());
    EXPECT_EQ(o.collisionData[0].rect.width, o.physobj->simpleCollisions[0].rect.width);
    EXPECT_GE(o.zpos, 200);
    EXPECT_LT(o.zpos, 240);
    EXPECT_EQ(o.ypos, 0) << "on the floor";
    // Slower than the hero by at least 20 and less than 60, so between 40 (excluded) and 80, and
    // the hero catches up with it.
    EXPECT_LE(o.xvel, 100 - 20);
    EXPECT_GT(o.xvel, 100 - 60);
    EXPECT_GE(o.existanceTimer, 500);
    EXPECT_LE(o.existanceTimer, 999);
    EXPECT_TRUE(o.onHitFunction) << "a hit slot that does nothing";
    o.Update();
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.frameVel, 0.5);
    EXPECT_EQ(o.state, 0);
  }
}

// Tests both sides of the limit: at 5 launches the init kills the object, at 6 it stays.
TEST_F(CreaturesTest, TheExtraBounceAnimalComesFromTheSixthLaunch) {
  struct Case {
    std::int32_t launches;
    bool stays;
  } cases[] = {{1, false}, {5, false}, {6, true}};
  for (const auto& c : cases) {
    // Add accumulates, so without the reset the second case would see 1 + 5 = 6 launches and the
    // animal would stay.
    Stats::ResetStats();
    Stats::Add("Total Launches", c.launches);
    GameObj& o = Spawn("obj_floor_extrabounce");
    EXPECT_EQ(!o.killed, c.stays) << c.launches;
  }
}

TEST_F(CreaturesTest, HitsInARowOfOneKindCount) {
  // The rows are one continuous sequence, not separate cases: each count depends on the rows
  // before it. A cow after a sheep starts again at 1, and so does an object without a definition
  // between pigs.
  struct Hit {
    const char* def;  // "" for a floor bounce, "none" for no definition
    std::int32_t inARow;
  } hits[] = {{"obj_sheep", 1}, {"obj_sheep", 2}, {"", 0},        {"obj_sheep", 1}, {"obj_cow", 1},
              {"obj_pig", 1},   {"obj_pig", 2},   {"obj_pig", 3}, {"none", 1},      {"obj_pig", 1}};
  for (const auto& h : hits) {
    SCOPED_TRACE(h.def);
    if (std::string(h.def).empty()) {
      Game::goPlayer->yvel = 100;
      Game::goPlayer->PlayerHitFloor();
      // Only the forgotten name is checked here; the next sheep counting 1 instead of 3 shows that
      // the bounce broke the row.
      EXPECT_EQ(GameVars::prevHitAnimalName, "");
      continue;
    }
    GameObj& o = std::string(h.def) == "none" ? *GameObjects::AddObj(0, 0, 0) : Spawn(h.def);
    o.HitObj_DoStats();
    EXPECT_EQ(GameVars::numSameAnimalInARow, h.inARow);
  }
  // Both statistics keep the longest row: the three pigs set 3, and the later rows of 1 do not
  // lower it.
  EXPECT_EQ(Stats::GetValueByName("Same Creature In A Row"), 3);
  EXPECT_EQ(Stats::GetValueByName("Baddies In A Row"), 3);
}

// Floor and floating biscuits add to the same totals. The run's count and the best count agree at
// 3 because all three hits fall in one run.
TEST_F(CreaturesTest, BiscuitHitsCountForTheRun) {
  for (const char* def : {"obj_floor_biscuits", "obj_floater_biscuits", "obj_floor_biscuits"})
    Spawn(def).HitObj_DoStats();
  EXPECT_EQ(Stats::GetValueByName("Total Biscuits Hit"), 3);
  EXPECT_EQ(GameVars::numLevelBiscuitsHit, 3);
  EXPECT_EQ(Stats::GetValueByName("Most Biscuits Hit"), 3);
}

// Knocked out, a floor animal slides to a stop and a floating creature
// falls to the floor and slides, each showing its hit look.
TEST_F(CreaturesTest, AKnockedOutCreatureSlidesOrFallsOutOfPlay) {
  GameObj& sheep = Spawn("obj_sheep");
  sheep.StartGummyDead();
  // Set after the knock-out starts, so the slide begins from a known speed. The speed drops by 1
  // before each move: 3 gives steps of 2, 1 and 0.
  sheep.xvel = 3;
  std::vector<double> xs;
  for (int i = 0; i < 5; i++) {
    sheep.Update();
    xs.push_back(sheep.xpos - 10000);
  }
  // Once stopped it is pushed back one unit a tick, its speed held at 0.
  EXPECT_EQ(xs, (std::vector<double>{2, 3, 3, 2, 1}));
  EXPECT_EQ(sheep.xvel, 0);
  EXPECT_EQ(sheep.dobj, GraphicObjects::GetDisplayObjByName("animal_sheep_hit"));
  EXPECT_EQ(sheep.frame, 0);

  // A second sheep stands in for a floating creature: it is lifted to 700 above the floor (up is
  // negative) and its knocked-out update is called directly.
  GameObj& floater = Spawn("obj_sheep");
  floater.state = 100;
  floater.ypos = -700;
  floater.yvel = 0;
  floater.xvel = 0;
  int ticks = 0;
  // The limit of 100 turns a creature that never lands into a failed check instead of an endless
  // loop.
  while (floater.ypos < 0 && ticks < 100) {
    floater.UpdateGeneric_Dead();
    ticks++;
  }
  // The fall speed grows by 1 before each move: 36 ticks cover 666, and the 37th brings the sum to
  // 703, past the floor.
  EXPECT_EQ(ticks, 37) << "1 + 2 + ... + 37 reaches 700";
  floater.UpdateGeneric_Dead();
  EXPECT_EQ(floater.ypos, 0) << "lies on the floor";
  EXPECT_EQ(floater.dobj, GraphicObjects::GetDisplayObjByName("animal_sheep_hit"));
}

TEST_F(CreaturesTest, ACreatureLeavesPlayFarFromTheHero) {
  // The limit itself is still in play: 4000 either side stays and 4000.5 goes. In state 100 the
  // update still removes one 4000.5 behind, but keeps one 4000.5 ahead.
  struct Case {
    double offset;
    std::int32_t state;
    bool removed;
  } cases[] = {{4000, 0, false},   {4000.5, 0, true},    {-4000, 0, false},
               {-4000.5, 0, true}, {4000.5, 100, false}, {-4000.5, 100, true}};
  for (const auto& c : cases) {
    GameObj& o = Spawn("obj_sheep");
    o.state = c.state;
    // Without this the creature's own speed would shift the half-unit offsets being tested.
    o.xvel = 0;
    o.xpos = Game::goPlayer->xpos + c.offset;
    o.Update();
    EXPECT_EQ(o.killed, c.removed) << c.offset << " in state " << c.state;
  }
}

// Its speed is checked every 3 to 5 seconds; once its life is out it stops.
TEST_F(CreaturesTest, ACreatureStopsWhenItsLifeIsOut) {
  GameObj& o = Spawn("obj_sheep");
  o.Update();
  EXPECT_GE(o.changeSpeedTimer, 150) << "the first check on its first update";
  EXPECT_LE(o.changeSpeedTimer, 250);
  // Read after the first update, since that one already holds a speed check that may change it.
  const double speed = o.xvel;
  o.existanceTimer = 0;
  // With 2 left, the next update only counts down; the one after reaches the check, finds the life
  // used up and stops the creature.
  o.changeSpeedTimer = 2;
  o.Update();
  EXPECT_EQ(o.xvel, speed) << "no check yet";
  o.Update();
  EXPECT_EQ(o.xvel, 0);
}

// ---- floaters and biscuits

TEST_F(CreaturesTest, AFloaterHangsNearTheHerosHeightButNotLowNorAboveTheCeiling) {
  // The height is within 600 of the hero's, cut off at -12000: for -11800 that gives -12400, held
  // at -12000, up to -11200. With the hero on the floor it lies between 600 and 700 up instead.
  struct Case {
    double heroY, lowest, highest;  // the range of y a new floater takes
  } cases[] = {{0, -700, -600}, {-3000, -3600, -2400}, {-12000, -12000, -11400}, {-11800, -12000, -11200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heroY);
    Game::goPlayer->ypos = c.heroY;
    // The height is random, so many spawns are tried against the limits.
    for (int i = 0; i < 50; i++) {
      GameObj& o = Spawn("obj_bird");
      EXPECT_GE(o.ypos, c.lowest);
      EXPECT_LE(o.ypos, c.highest);
      EXPECT_EQ(o.ypos1, o.ypos);
      EXPECT_EQ(o.name, "gummy_floater");
      EXPECT_EQ(o.zpos, GameVars::actionZpos);
      EXPECT_FALSE(o.colFlag_onlyBounceOn) << "hit rising as well as falling";
      EXPECT_LE(o.xvel, 100 - 20);
      EXPECT_GT(o.xvel, 100 - 30);
      o.RemoveObject();
    }
  }
}

TEST_F(CreaturesTest, APlainFloaterBobsUntilKnockedOut) {
  GameObj& o = Spawn("obj_bird");
  // Both are moved because the bob is computed around ypos1; ypos alone would be overwritten by
  // the update.
  o.ypos = o.ypos1 = -2000;
  o.Update();
  EXPECT_NEAR(o.ypos, -2000 + 60 * std::sin(0.1), 1e-9);
  o.StartGummyDead();
  const double y = o.ypos;
  // Cleared after the knock-out starts, so the first tick of falling moves it exactly 1.
  o.yvel = 0;
  o.Update();
  EXPECT_EQ(o.ypos, y + 1) << "falls, no longer bobbing";
}

// Covers each side of the launch limits: 6 for the extra bounce and 3 for biscuits, on the floor
// or in the air. The hit flag is expected even on an object its init has killed.
TEST_F(CreaturesTest, FloatersOfEachKindAreSetUpByTheirInit) {
  struct Case {
    const char* def;
    const char* name;
    std::int32_t launches;
    bool stays;
  } cases[] = {
      {"obj_bird", "gummy_floater", 1, true},
      {"obj_vulture", "baddie", 1, true},
      {"obj_floater_extrabounce", "gummy_floater", 5, false},
      {"obj_floater_extrabounce", "gummy_floater", 6, true},
      {"obj_floater_biscuits", "gummy_floater", 2, false},
      {"obj_floater_biscuits", "gummy_floater", 3, true},
      {"obj_floor_biscuits", "gummy_floater", 2, false},
      {"obj_floor_biscuits", "gummy_floater", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.def) + " at launch " + std::to_string(c.launches));
    Stats::ResetStats();
    Stats::Add("Total Launches", c.launches);
    GameObj& o = Spawn(c.def);
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(!o.killed, c.stays);
    EXPECT_TRUE(o.colFlag_canHitPlayer);
  }
}

TEST_F(CreaturesTest, BiscuitsKeepTheirKindAndTheFloorOneRollsLow) {
  // Biscuits are killed at their init below three launches, so the total is raised first.
  Stats::Add("Total Launches", 3);
  GameObj& fly = Spawn("obj_floater_biscuits");
  // The frame tells which biscuit is shown, so an update that advanced it would change the biscuit
  // in flight.
  fly.frame = 3;
  fly.Update();
  EXPECT_EQ(fly.frame, 3) << "not animated";
  GameObj& roll = Spawn("obj_floor_biscuits");
  EXPECT_EQ(roll.ypos, -100);
  roll.xvel = 50;
  const double dir = roll.dir;
  roll.Update();
  // A speed of 50 turns it 0.05 radians in one tick.
  EXPECT_NEAR(roll.dir, dir + 0.05, 1e-12) << "rolls clockwise as it moves right";
}

TEST_F(CreaturesTest, ABiscuitPaysOnce) {
  struct Case {
    const char* def;
  } cases[] = {{"obj_floater_biscuits"}, {"obj_floor_biscuits"}};
  Stats::Add("Total Launches", 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.def);
    GameObj& b = Spawn(c.def);
    // Cash and statistics carry over from one case to the next, so only the differences are
    // compared.
    const std::int32_t cash = GameVars::cash, biscuits = Stats::GetValueByName("Total Biscuits Hit");
    Game::goPlayer->yvel = 20;
    Game::goPlayer->OnHitPlayer(&b);
    const std::int32_t paid = GameVars::cash - cash;
    EXPECT_GT(paid, 0);
    // Called directly, past any collision test, so the refusal to pay twice does not depend on the
    // cleared hit flag.
    Game::goPlayer->OnHitPlayer(&b);
    EXPECT_EQ(GameVars::cash - cash, paid) << "a second touch pays nothing";
    EXPECT_EQ(Stats::GetValueByName("Total Biscuits Hit") - biscuits, 1);
    EXPECT_FALSE(b.colFlag_canHitPlayer);
  }
}

TEST_F(CreaturesTest, EachZoneHasItsOwnFloatersAndBaddies) {
  // The names stand in the zone's own order, which the comparison needs. Where there are three,
  // the last is the zone's baddie, and the check on the object's name relies on that position.
  struct Case {
    std::int32_t zone;
    std::vector<std::string> floaters;  // the air group, extra-bounce aside
  } cases[] = {
      {0, {"obj_bird", "obj_duck"}},
      {1, {"obj_bee", "obj_butterfly", "obj_pig_fly"}},
      {2, {"obj_parrot", "obj_hummingbird", "obj_vulture"}},
      {3, {"obj_goose", "obj_snowbird", "obj_stormcloud"}},
      {4, {"obj_moth", "obj_skyjelly", "obj_bat"}},
      {5, {"obj_owl", "obj_glowbug"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    std::vector<std::string> names;
    for (const ZoneCreature& z : Zones::GetZoneByIndex(c.zone).creatures)
      if (z.group == 1 && z.name != "obj_floater_extrabounce") names.push_back(z.name);
    EXPECT_EQ(names, c.floaters);
    for (const std::string& n : names) {
      GameObj& o = Spawn(n.c_str());
      EXPECT_EQ(o.name == "baddie", n == c.floaters.back() && c.floaters.size() == 3) << n;
      ASSERT_NE(o.dobj, nullptr) << n << " has its art";
      EXPECT_NE(GraphicObjects::GetDisplayObjByName(o.physobj->graphics[0].graphicName + "_hit"), nullptr);
    }
  }
}

}  // namespace

namespace {

// Anything the hero or a killer ride can knock out is drawn, while it falls
// and slides, from its clip's "_hit" twin: every definition whose object
// takes part in the hit tests has one, the rides included. The boss is left
// out: its own states choose its clips.
TEST_F(CreaturesTest, EveryDefinitionThatCanBeKnockedOutHasAHitLook) {
  int hittable = 0;
  for (const PhysObj& def : Game::objectDefs->list) {
    if (def.graphics.empty()) continue;
    // The flags that decide this are read from a spawned object, since the set-up and init fill
    // them in.
    GameObj* o = Game::AddRoadGameObjectAt(def.name, 0, 0, GameVars::actionZpos, 0, 1);
    const bool canBeHit =
        o->active && o->colFlag_canHitPlayer && o->is3DObject && o->collisionExtra != "boss";
    // Frees the slot at once so the walk through all definitions does not fill the pool; canBeHit
    // is worked out first because it reads active.
    o->active = false;
    if (!canBeHit) continue;
    hittable++;
    const std::string look = def.graphics[0].graphicName + "_hit";
    EXPECT_NE(GraphicObjects::GetDisplayObjByName(look), nullptr) << def.name << " lacks " << look;
  }
  // Guards against a filter that lets nothing through, which would pass the loop without checking
  // a clip.
  EXPECT_GE(hittable, 30) << "the floor animals, floaters, biscuits and rides";
}

}  // namespace
