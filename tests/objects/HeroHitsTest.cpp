// What a hit on a creature does to the hero and to the creature, the cash a
// hit pays with its multipliers and effects, and the ride protocol's ends.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "game/HelpPages.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "support/RunFixture.h"

namespace {

// Clips are compared by pointer in these tests, so asking twice for one name has to give the same
// object.
DisplayObj* Clip(const std::string& name) { return GraphicObjects::GetDisplayObjByName(name); }

// The lookup is used without a null check, so the name must be that of an existing upgrade. The
// level stays as set until something sets it again.
void SetLevel(const char* upgrade, std::int32_t level) {
  UpgradeItems::GetItemByName(upgrade)->level = level;
}

// Inactive slots are skipped even if they still hold the clip. Callers compare counts from before
// and after a call, so objects already showing the clip do no harm.
int CountShowing(const char* clip) {
  int n = 0;
  for (const auto& o : GameObjects::objs) n += o->active && o->dobj == Clip(clip);
  return n;
}

// True for whichever of the fourteen loops the hero shows, so a test need not know which one a
// bounce picks.
bool ShowsABounceLoop(const GameObj& o) {
  for (const char* v : {"a0", "a1", "a2", "b0", "b1", "b2", "c0", "c1", "c2", "d0", "d1", "d2", "e", "f"})
    if (o.dobj == Clip(std::string("vellup_fly_loop_") + v)) return true;
  return false;
}

class HeroHitsTest : public RunFixture {
 protected:
  // Position and speeds are set after the tick, which would otherwise move the hero away from
  // these round numbers. The page hook comes last, so pages asked for during the launch are not
  // recorded.
  void SetUp() override {
    RunFixture::SetUp();
    LaunchAt(0.5);
    ClearTheWay();  // the tests make what the hero meets
    Tick();
    Hero().xpos = 1000;
    Hero().ypos = -100;
    Hero().xvel = 150;
    Hero().yvel = 100;
    Upcalls::helpShowOnce = [this](std::int32_t page) { pages_.push_back(page); };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must go before the fixture does.
    Upcalls::helpShowOnce.Clear();
    RunFixture::TearDown();
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  // A creature of the shipped definition beside the hero.
  static GameObj& Spawn(const char* def) {
    GameObj* o = Game::AddRoadGameObjectAt(def, 0, 0, GameVars::actionZpos, 0, 1);
    // Overrides the x that the road placement gave, so the creature shares the hero's x wherever
    // the hero has been put.
    o->xpos = Hero().xpos;
    return *o;
  }
  std::vector<std::int32_t> pages_;
};

TEST_F(HeroHitsTest, ACreatureHitBouncesTheHeroAndKnocksTheCreatureOut) {
  struct Case {
    const char* what;
    const char* def;
    bool diving, knockedBefore, riding;
    // From 150 along and 100 down, a sheep costs 2 of x speed even in a dive, while a pig costs
    // 40, or nothing in a dive. Each of these four hits turns the fall into -60. The last two rows
    // keep 150 and 100, which means no bounce at all.
    double wantX, wantY;  // the hero's speeds after the hit
    bool knockedOut;
    std::int32_t paid, badStars, page;
  } cases[] = {
      {"a floor animal", "obj_sheep", false, false, false, 148, -60, true, 10, 0, 0},
      {"a floor animal while diving", "obj_sheep", true, false, false, 148, -60, true, 10, 0, 0},
      {"a baddie slows the hero", "obj_pig", false, false, false, 110, -60, true, 0, 1,
       HelpPages::page_CREATURE_BADDIE},
      {"a baddie met diving only bounces", "obj_pig", true, false, false, 150, -60, true, 0, 0,
       HelpPages::page_CREATURE_BADDIE},
      {"a creature already out", "obj_sheep", false, true, false, 150, 100, true, 0, 0, 0},
      {"while riding", "obj_sheep", false, false, true, 150, 100, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pages_.clear();
    // Emptied for each case, so a name left by the case before can't pass for this one's, and two
    // sheep in a row don't count as a repeat.
    GameVars::prevHitAnimalName.clear();
    Hero().xvel = 150;
    Hero().yvel = 100;
    Hero().ypos = -100;
    // Any count above zero means a dive is on; 3 stands for one begun a few ticks ago.
    Hero().playerButtonTimePressed = c.diving ? 3 : 0;
    Hero().successTrailTimer = 0;
    GameObj& ride = *GameObjects::AddObj(0, 0, 0);
    Hero().playerRidingGO = c.riding ? &ride : nullptr;
    GameObj& creature = Spawn(c.def);
    // Knocked out before the meeting, so the row's knockedOut is true although this hit does
    // nothing to the creature.
    if (c.knockedBefore) creature.StartGummyDead();
    const std::int32_t cash = GameVars::cash, hits = Stats::GetValueByName("Total Animals Hit");
    const std::int32_t bounces = Stats::GetValueByName("Total Bounces");
    const int stars = CountShowing("fx_stars"), bad = CountShowing("fx_bad_anim");
    Hero().OnHitPlayer(&creature);
    EXPECT_EQ(Hero().xvel, c.wantX);
    EXPECT_EQ(Hero().yvel, c.wantY);
    // Picks the two sheep rows that bounce. There y goes from -100 by the new speed of -60 to
    // -160; a pig also gives -60 but leaves y at -100.
    const bool landed = c.wantY == -60 && std::string(c.def) == "obj_sheep";
    EXPECT_EQ(Hero().ypos, landed ? -160 : -100) << "landing on a creature takes a step up at once";
    // Being out takes both signs together: state 100 and no further collisions with the hero.
    EXPECT_EQ(creature.state == 100 && !creature.colFlag_canHitPlayer, c.knockedOut);
    EXPECT_EQ(GameVars::cash - cash, c.paid);
    EXPECT_EQ(CountShowing("fx_stars") - stars, c.paid > 0 ? 1 : 0) << "stars with every payment";
    EXPECT_EQ(CountShowing("fx_bad_anim") - bad, c.badStars);
    EXPECT_EQ(Stats::GetValueByName("Total Animals Hit"), hits + 1) << "every meeting counts";
    EXPECT_EQ(Stats::GetValueByName("Total Bounces"), bounces + 1);
    const bool hit = c.wantY == -60;
    EXPECT_EQ(Hero().playerButtonTimePressed, hit ? 0 : c.diving ? 3 : 0) << "a hit ends the dive";
    EXPECT_EQ(GameVars::prevHitAnimalName, hit ? c.def : "");
    if (landed) {
      EXPECT_TRUE(ShowsABounceLoop(Hero()));
    }
    // Page 0 in the table means that no page is asked for. Comparing whole lists also catches a
    // page asked for twice.
    EXPECT_EQ(pages_, c.page ? std::vector<std::int32_t>{c.page} : std::vector<std::int32_t>{});
    // Its next update shows the hit look, sliding to a stop.
    if (c.knockedOut && !c.knockedBefore) {
      // A speed this small is used up in one update: the creature still moves 0.5 to the left,
      // then stops at 0 without going negative.
      creature.xvel = 0.5;
      const double x = creature.xpos;
      creature.Update();
      EXPECT_EQ(creature.dobj, Clip(creature.physobj->graphics[0].graphicName + "_hit"));
      EXPECT_EQ(creature.frame, 0);
      EXPECT_EQ(creature.xvel, 0);
      EXPECT_EQ(creature.xpos, x - 0.5);
    }
    Hero().playerRidingGO = nullptr;
  }
}

// A ride starts in place of the bounce and pays at once; the boss starts its
// encounter and pays nothing.
TEST_F(HeroHitsTest, ARideOrTheBossStartsThroughItsRideSlot) {
  struct Case {
    const char* what;
    bool boss, slot;
    std::int32_t starts, specials, paid;
  } cases[] = {{"a ride", false, true, 1, 1, 10},
               {"the boss", true, true, 1, 1, 0},
               {"the boss between encounters", true, false, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj& ride = Spawn("obj_sheep");
    int starts = 0;
    if (c.slot) ride.floaterInitEffectFunction = [&] { starts++; };
    // This tag alone makes the boss here. The object is otherwise the same sheep, so the missing
    // 10 cash comes from the tag.
    if (c.boss) ride.collisionExtra = "boss";
    const std::int32_t cash = GameVars::cash, specials = Stats::GetValueByName("Total Special Animals Hit");
    Hero().yvel = 100;
    Hero().OnHitPlayer(&ride);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(Stats::GetValueByName("Total Special Animals Hit") - specials, c.specials);
    EXPECT_EQ(GameVars::cash - cash, c.paid);
    EXPECT_EQ(ride.state, 0) << "the ride, not the hit, decides what becomes of it";
    EXPECT_EQ(Hero().yvel, 100) << "no bounce";
  }
}

TEST_F(HeroHitsTest, AHitPaysByUpgradeZoneAndMode) {
  // The expected pay runs from cash0 at level 0 to cash1 at level 7: level 3 gives 10 + 90 * 3 / 7
  // = 48.57, cut to 48. Each zone further on multiplies by 1.25, giving 60 and 75. Dream mode
  // gives 96, not 97, so the fraction is dropped before doubling.
  struct Case {
    const char* what;
    std::int32_t cash0, cash1, biscuits, zone;
    bool dream;
    // Particles follow the pay before zone and mode multipliers, one per 10 and at least two: 48
    // gives 4, and still 4 when the zone raises the pay to 75.
    std::int32_t paid, particles;
  } cases[] = {
      {"the pair at level 0", 10, 100, 0, 0, false, 10, 2},
      {"level 3 of 7", 10, 100, 3, 0, false, 48, 4},
      {"the top level", 10, 100, 7, 0, false, 100, 10},
      {"the second zone", 10, 100, 3, 1, false, 60, 4},
      {"the third zone", 10, 100, 3, 2, false, 75, 4},
      {"dream mode doubles", 10, 100, 3, 0, true, 96, 4},
      {"little: at least two particles", 5, 5, 0, 0, false, 5, 2},
      {"much", 250, 250, 0, 0, false, 250, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysObj def;
    def.player_cash_0 = c.cash0;
    def.player_cash_1 = c.cash1;
    GameObj& payer = *GameObjects::AddObj(0, 0, 0);
    payer.physobj = &def;
    SetLevel("biscuits", c.biscuits);
    GameVars::dreamMode = c.dream;
    // The zone is taken from where the hero is. Zone starts are kept in hundreds of the hero's
    // units, and the extra 100 puts the hero just inside.
    Hero().xpos = Zones::GetZoneByIndex(c.zone).x0 * 100.0 + 100;
    const std::int32_t cash = GameVars::cash, levelCash = GameVars::levelCash;
    const int particles = CountShowing("cashParticles");
    Hero().PlayerAddHitterCash(&payer);
    EXPECT_EQ(GameVars::cash - cash, c.paid);
    EXPECT_EQ(GameVars::levelCash - levelCash, c.paid);
    EXPECT_EQ(CountShowing("cashParticles") - particles, c.particles);
    // The payer stays in the object list after this pass while def is a local, so the pointer is
    // dropped before def goes out of scope.
    payer.physobj = nullptr;
  }
  GameVars::dreamMode = false;
}

// Cash is summed wide and held at the 32-bit limit; the time trial keeps
// its best run's cash.
TEST_F(HeroHitsTest, CashStopsAtItsLimitAndTheTimeTrialKeepsItsBest) {
  GameObj& sheep = Spawn("obj_sheep");
  // The sheep pays 10, which would pass the limit by 5. The level's cash has room and takes the
  // full 10, so the two totals part here.
  GameVars::cash = INT_MAX - 5;
  GameVars::levelCash = 100;
  Hero().PlayerAddHitterCash(&sheep);
  EXPECT_EQ(GameVars::cash, INT_MAX);
  EXPECT_EQ(GameVars::levelCash, 110);
  Hero().PlayerAddHitterCash(nullptr);
  EXPECT_EQ(GameVars::levelCash, 110) << "nothing pays nothing";

  // Mode 1 is the time trial. The next payment brings the level's cash from 110 to 120, still
  // under the best of 200, so the best must not move.
  GameVars::gameMode = 1;
  GameVars::timetrial_BestScore = 200;
  Hero().PlayerAddHitterCash(&sheep);
  EXPECT_EQ(GameVars::timetrial_BestScore, 200);
  // With the payment this makes 510, above 200, so both the best score and its saved statistic
  // follow.
  GameVars::levelCash = 500;
  Hero().PlayerAddHitterCash(&sheep);
  EXPECT_EQ(GameVars::timetrial_BestScore, 510);
  EXPECT_EQ(Stats::GetValueByName("TimeTrial Best"), 510);
  GameVars::gameMode = 0;
}

// The three ends of a ride hand the hero back at the scale it was made
// with, whatever that is.
TEST_F(HeroHitsTest, ARidesEndsHandTheHeroBack) {
  enum End { kSuccess, kFail, kBoss };
  struct Case {
    const char* what;
    End end;
    // Null where the clip is not checked.
    const char* clip;
    std::int32_t paid, trail;
    bool removed;
  } cases[] = {{"success", kSuccess, "vellup_fly_loop_h", 10, 150, false},
               {"failure", kFail, "vellup_fly_loop_d_roll", 0, 0, false},
               {"cut short by the boss", kBoss, nullptr, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The two scales differ, so an end that left the riding scale of 3 in place would show.
    Hero().origScale = 2;
    Hero().scale = 3;
    Hero().zpos = 200;
    Hero().visible = false;
    Hero().successTrailTimer = 0;
    GameObj& ride = Spawn("obj_sheep");
    GameObj& pickup = *GameObjects::AddObj(0, 0, 0);
    // A bare object with nothing but this name to tie it to the ride; the boss's cut must still
    // remove it.
    pickup.name = "gliderPickup";
    // The rope comes from the level itself and is not made here. The boss's cut hides it, so it is
    // shown again for each case.
    GameObj* rope = GameObjects::GetGameObjByName("ropeObject");
    ASSERT_NE(rope, nullptr);
    rope->visible = true;
    Hero().StartPlayerRide(&ride);
    Hero().StartBossMusic();
    EXPECT_TRUE(Hero().IsPlayerRiding());
    EXPECT_TRUE(GameVars::bossMusicPlaying);
    // While riding, the hero's own update only runs its clip and the bar.
    const double x = Hero().xpos, y = Hero().ypos;
    // Half full leaves room to see the bar refill during the ride.
    GameVars::powerBarLevel = 0.5;
    Hero().UpdatePlayer();
    EXPECT_EQ(Hero().xpos, x);
    EXPECT_EQ(Hero().ypos, y);
    EXPECT_GT(GameVars::powerBarLevel, 0.5);
    // Set after the riding update and right before the end, so that only the end can have used up
    // the press.
    Game::buttonJustPressed = true;
    const std::int32_t cash = GameVars::cash;
    if (c.end == kSuccess) Hero().StopPlayerRide_Success();
    if (c.end == kFail) Hero().StopPlayerRide_Fail();
    if (c.end == kBoss) Hero().StopPlayerRideWhenHitBoss();
    EXPECT_EQ(Hero().playerRidingGO, nullptr);
    EXPECT_EQ(Hero().scale, 2) << "the scale it was made with";
    EXPECT_FALSE(Hero().IsPlayerRiding());
    EXPECT_EQ(Hero().zpos, 220);
    EXPECT_EQ(Hero().frameVel, 0.5);
    EXPECT_FALSE(GameVars::bossMusicPlaying);
    if (c.clip) {
      EXPECT_EQ(Hero().dobj, Clip(c.clip));
    }
    EXPECT_EQ(GameVars::cash - cash, c.paid);
    EXPECT_EQ(Hero().successTrailTimer, c.trail);
    // Killed is a mark on the object, which can still be read after the ride is over.
    EXPECT_EQ(ride.killed, c.removed);
    EXPECT_EQ(pickup.killed, c.removed);
    EXPECT_EQ(rope->visible, !c.removed);
    EXPECT_EQ(Hero().visible, c.removed) << "the ride shows the hero itself, but for the boss's cut";
    EXPECT_EQ(Game::buttonJustPressed, c.removed) << "a ride's own end uses up the press";
    Hero().successTrailTimer = 0;
  }
}

}  // namespace
