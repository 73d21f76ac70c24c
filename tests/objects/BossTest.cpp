// The zone boss: whom it catches, the suck-in with its timed click and its
// time-out, leaving and waiting at the next zone's end, and the fifth
// encounter that finishes the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "support/RunFixture.h"

namespace {

// Steps the boss by hand: a run is launched for real, then the tests set the hero's and the boss's
// fields and call Update and OnHitPlayer directly instead of running whole game ticks. Meet brings
// about the contact, and from there each further Update of the boss is one tick of the suck-in,
// the laugh or the leaving. Button, game mode, finished flag and upgrade level are globals shared
// with the other tests, so SetUp and TearDown put them back. Tests that start a new run for each
// case must set the hero's height and speed again afterwards.
class BossTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    GameVars::gameMode = 0;
    GameVars::playerFinishedGame = false;
    StartAndLaunch();
    Hero().ypos = -2000;
    Hero().yvel = 4;
    Hero().xvel = 300;
    Game::buttonPressed = Game::buttonJustPressed = false;
  }
  void TearDown() override {
    UpgradeItems::GetItemByName("boss")->level = 0;
    GameVars::gameMode = 0;
    GameVars::playerFinishedGame = false;
    Game::buttonPressed = Game::buttonJustPressed = false;
    RunFixture::TearDown();
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  // Looked up afresh on each call, so no reference is kept across a new StartAndLaunch. With no
  // boss it records a failure and returns the first slot, only to have something valid to refer
  // to.
  static GameObj& Boss() {
    for (const auto& o : GameObjects::objs)
      if (o->active && o->collisionExtra == "boss") return *o;
    ADD_FAILURE() << "no boss";
    return *GameObjects::objs.front();
  }
  // The hero meets the boss waiting at encounter `zone`.
  static void Meet(std::int32_t zone = 0) {
    // The zone must be set before Update, because the waiting boss takes its place from it. The
    // hit slot is then called directly, so the boxes need not overlap.
    Boss().bossCurrentZone = zone;
    Boss().state = GameObj::bossState_Waiting;
    Boss().Update();
    Hero().OnHitPlayer(&Boss());
  }
  // The variables count from 1: zone 0 reads boss_speed_1 and zone 4 reads boss_speed_5. Zone 5 is
  // clamped to 4, so later encounters need the fifth boss's speed.
  static double Needed(std::int32_t zone) {
    return Vars::GetVarAsNumber("boss_speed_" + std::to_string(std::min(zone, 4) + 1));
  }
  // The variable is in seconds at 50 ticks each, and a fraction of a tick is cut off.
  static std::int32_t SuckTicks() { return std::int32_t(50 * Vars::GetVarAsNumber("boss_totaltime")); }
};

TEST_F(BossTest, WaitsAtItsZonesEndOrAtAHeroPastIt) {
  struct Case {
    std::int32_t zone;
    double heroX;
    bool atHero;
  } cases[] = {{0, 1000, false}, {2, 1000, false}, {0, 1e7, true}, {4, 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    Hero().xpos = c.heroX;
    Boss().bossCurrentZone = c.zone;
    Boss().Update();
    // The waiting place is 1000 short of the zone's end, or the hero's own x once that is greater,
    // as with 1e7 in zone 0.
    const double end = Zones::GetZoneByIndex(c.zone).x1 * 100.0 - 1000;
    EXPECT_EQ(Boss().xpos, c.atHero ? c.heroX : end);
    EXPECT_EQ(Boss().ypos, Hero().ypos) << "at the hero's height";
    EXPECT_TRUE(Boss().floaterInitEffectFunction);
  }
}

// The test is strict: speed times the upgrade's factor must be below the need. At the full upgrade
// 0.72 x 1.4 = 1.008 gets through, while 0.71 x 1.4 = 0.994 is caught.
TEST_F(BossTest, CatchesAHeroSlowerThanItsZoneNeeds) {
  struct Case {
    const char* what;
    std::int32_t zone, upgrade;
    double share;  // of the needed speed
    bool caught;
  } cases[] = {
      {"exactly the needed speed", 0, 0, 1.0, false},
      {"just below it", 0, 0, 0.999, true},
      {"the fifth boss, exactly", 4, 0, 1.0, false},
      {"the fifth boss, below", 4, 0, 0.99, true},
      {"0.72 with the full upgrade (x 1.4)", 0, 7, 0.72, false},
      {"0.71 with the full upgrade", 0, 7, 0.71, true},
      {"met again after the fifth, below the fifth's", 5, 0, 0.99, true},
      {"met again after the fifth, at the fifth's", 5, 0, 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartAndLaunch();
    UpgradeItems::GetItemByName("boss")->level = c.upgrade;
    Hero().ypos = -2000;
    Hero().xvel = Needed(c.zone) * c.share;
    Meet(c.zone);
    if (c.caught) {
      EXPECT_EQ(Boss().state, GameObj::bossState_Caught);
      EXPECT_EQ(Hero().state, GameObj::playerState_Caught);
      EXPECT_EQ(Hero().xpos, Boss().xpos - 180);
      EXPECT_EQ(Hero().xvel, -30);
      EXPECT_FALSE(Boss().floaterInitEffectFunction);
      EXPECT_FALSE(GameVars::bossMusicPlaying) << "a caught hero gets no boss music";
    } else {
      EXPECT_EQ(Boss().state, GameObj::bossState_Sucking);
      EXPECT_EQ(Hero().playerRidingGO, &Boss());
      EXPECT_EQ(Boss().timer, SuckTicks());
      EXPECT_TRUE(GameVars::bossMusicPlaying);
    }
  }
}

// The suck-in: ticks of it, with the button as the case holds it, until it
// ends by a click or by the time-out.
TEST_F(BossTest, OneTimedClickFreesTheHeroAndAPressHeldSinceTheContactDoesNot) {
  struct Case {
    const char* what;
    bool heldAtContact;
    std::int32_t releaseAt, pressAt;  // ticks after the contact; -1 never
    std::int32_t wantState, wantTicks;
  } cases[] = {
      {"a fresh press", false, -1, 10, GameObj::bossState_Beaten, 10},
      {"held through the contact, never let go", true, -1, -1, GameObj::bossState_Won, SuckTicks()},
      {"held through, released, pressed on the next tick", true, 5, 6, GameObj::bossState_Beaten, 6},
      {"a press on the time-out tick is too late", false, -1, SuckTicks(), GameObj::bossState_Won,
       SuckTicks()},
      {"a press on the tick before it counts", false, -1, SuckTicks() - 1, GameObj::bossState_Beaten,
       SuckTicks() - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartAndLaunch();
    Hero().ypos = -2000;
    Hero().xvel = 300;
    Hero().yvel = 4;
    // Set before the contact, so the boss sees the button already down and must see it released
    // before a press counts.
    Game::buttonPressed = c.heldAtContact;
    Meet();
    ASSERT_EQ(Boss().state, GameObj::bossState_Sucking);
    std::int32_t tick = 0;
    // The limit of 1000 keeps a boss that never leaves this state from hanging the test. The tick
    // is counted before Update, so tick 1 is the first Update after the contact.
    while (Boss().state == GameObj::bossState_Sucking && tick < 1000) {
      tick++;
      if (tick == c.releaseAt) Game::buttonPressed = false;
      if (tick == c.pressAt) Game::buttonPressed = Game::buttonJustPressed = true;
      Boss().Update();
    }
    EXPECT_EQ(Boss().state, c.wantState);
    EXPECT_EQ(tick, c.wantTicks);
    // Won or beaten, the boss moves on to the next zone.
    EXPECT_EQ(Boss().bossCurrentZone, 1);
    EXPECT_EQ(Hero().scale, 1.5);
    EXPECT_EQ(Hero().playerRidingGO, nullptr);
    EXPECT_EQ(Hero().xpos, Boss().xpos) << "left where the boss last shook";
    if (c.wantState == GameObj::bossState_Won) {
      EXPECT_DOUBLE_EQ(Hero().xvel, 30) << "spat out at a tenth of its speed";
      EXPECT_EQ(Hero().yvel, 4) << "with the vertical speed it had";
    } else {
      EXPECT_FALSE(Game::buttonPressed) << "the click is used up";
      // The share kept depends on where the marker stands at the click, so only its range is
      // checked here.
      EXPECT_LE(Hero().xvel, 300);
      EXPECT_GE(Hero().xvel, 300 * Vars::GetVarAsNumber("boss_skill_min") - 1e-9);
    }
    // A press that came too late is not used up and would carry over into the next case's launch.
    Game::buttonPressed = Game::buttonJustPressed = false;
  }
}

TEST_F(BossTest, AClickWithTheMarkerAtTheCentreKeepsTheMostSpeed) {
  Hero().xvel = 300;
  Meet();
  // Update moves the marker's angle on by boss_barspeed before it judges the click, so starting
  // one step short of a quarter turn lands exactly on the centre.
  Boss().bossTimer2 = std::acos(0.0) - Vars::GetVarAsNumber("boss_barspeed");  // the next step is the centre
  Game::buttonPressed = true;
  Boss().Update();
  EXPECT_NEAR(Boss().bossTimer1, 0, 1e-12);
  // The share is capped at 1 before the bounce is added, and the sum is then held to the hero's
  // top speed.
  const double keep =
      std::min(1.0, Vars::GetVarAsNumber("boss_skill_min") + Vars::GetVarAsNumber("boss_skill_spread"));
  EXPECT_DOUBLE_EQ(Hero().xvel, std::min(300 * keep + Boss().GetObjectBounceX(), Hero().maxXvel));
}

TEST_F(BossTest, TheFifthEncounterFinishesTheGameOutsideTheUnlimitedMode) {
  struct Case {
    std::int32_t mode;
    bool byClick, finished;
  } cases[] = {{0, true, true},  {0, false, true}, {1, true, true},
               {1, false, true}, {4, true, false}, {4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.byClick ? " by click" : " by time-out"));
    GameVars::playerFinishedGame = false;
    GameVars::gameMode = c.mode;
    StartAndLaunch();
    Hero().ypos = -2000;
    // Faster than in the other tests, as the hero must not be below the fifth boss's need.
    Hero().xvel = 500;
    Meet(4);
    ASSERT_EQ(Boss().state, GameObj::bossState_Sucking);
    if (c.byClick) Game::buttonPressed = true;
    // The time-out falls on the last of these ticks, so the loop is just long enough for it.
    for (int i = 0; i < SuckTicks() && Boss().state == GameObj::bossState_Sucking; i++) Boss().Update();
    EXPECT_EQ(Boss().bossCurrentZone, 5);
    EXPECT_EQ(GameVars::playerFinishedGame, c.finished);
    EXPECT_EQ(Hero().state == GameObj::playerState_Stopping, c.finished);
    // In the unlimited mode the boss is gone when it next waits.
    for (int i = 0; i < 250; i++) Boss().Update();
    Boss().Update();
    EXPECT_EQ(Boss().killed, c.mode == 4);
    Game::buttonPressed = false;
  }
}

TEST_F(BossTest, ItLeavesAndWaitsAtTheNextZonesEnd) {
  Hero().xpos = 1000;
  Meet();
  Game::buttonPressed = true;
  Boss().Update();
  ASSERT_EQ(Boss().state, GameObj::bossState_Beaten);
  // Long enough for the boss to finish leaving and be waiting again.
  for (int i = 0; i < 250; i++) Boss().Update();
  EXPECT_EQ(Boss().state, GameObj::bossState_Waiting);
  EXPECT_EQ(Boss().zpos, GameVars::actionZpos);
  EXPECT_EQ(Boss().xpos, std::max(Zones::GetZoneByIndex(1).x1 * 100.0 - 1000, Hero().xpos));
  int badSigns = 0;
  for (const auto& o : GameObjects::objs)
    badSigns += o->active && o->dobj == GraphicObjects::GetDisplayObjByName("fx_qte_bad_anim");
  // The signs are counted after all those updates, so leaving and waiting must not add a second
  // one.
  EXPECT_EQ(badSigns, 1);
}

TEST_F(BossTest, PuffsComeWhileSuckingAndLaughing) {
  auto count = [](const char* clip) {
    int n = 0;
    for (const auto& o : GameObjects::objs)
      n += o->active && !o->killed && o->dobj == GraphicObjects::GetDisplayObjByName(clip);
    return n;
  };
  Meet();
  // Only the boss is updated, so no puff's own update can end it before the count: ten ticks give
  // 10 / 2 = 5 breaths.
  for (int i = 0; i < 10; i++) Boss().Update();
  EXPECT_EQ(count("gfx_breath"), 5) << "a breath every second tick";
  StartAndLaunch();
  // Slow enough to be caught, which leads to the laugh instead of the suck-in.
  Hero().xvel = 1;
  Meet();
  ASSERT_EQ(Boss().state, GameObj::bossState_Caught);
  for (int i = 0; i < 10; i++) Boss().Update();
  EXPECT_EQ(count("gfx_ha"), 2) << "a laugh every fifth tick";
}

}  // namespace
