// The switches of physics levels: touch presses by kind, physics and
// missile switches and the targets they switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "physics/PhysicsFixture.h"

namespace {

// Drives switch objects by hand, with no real collision behind them. The fixture's Switch builds a
// switch and a target tied together by the id "sw"; a test then calls the press or hit function
// and advances the switch with Update. A touch press answers through its return value and is
// passed on to targets by DoGameObjSwitch, while a hit reaches them through the switch itself. The
// targets all add to one shared count, and the table tests remake the pool after each case so that
// earlier objects do not answer to the same id.
class SwitchesTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // The base fixture has just made a pool of 4. This larger one has to come after it, or the
    // base would put the small pool back.
    GameObjects::InitOnce(8);
  }
  // A switch of that init and parameters, and one target counting its
  // switches.
  GameObj* Switch(void (GameObj::*init)(), const std::string& params) {
    GameObj* sw = GameObjects::AddObj(0, 0, 0);
    sw->id = "sw";
    // The parameters go in before the init runs, since it picks the switch's behaviour from them.
    // The target is added only afterwards, so it has to be found by name when the switch goes, not
    // during the init.
    sw->initParams = params;
    (sw->*init)();
    target = GameObjects::AddObj(0, 0, 0);
    target->switchName = "sw";
    target->switchFunction = [this] { ++switched; };
    return sw;
  }
  GameObj* Missile(const std::string& name) {
    GameObj* m = GameObjects::AddObj(0, 0, 0);
    m->name = name;
    return m;
  }
  GameObj* target = nullptr;
  // Switch does not clear this, so a test that counts over several cases sets it to zero itself.
  int switched = 0;
};

TEST_F(SwitchesTest, TouchPressesByKind) {
  struct Case {
    const char* params;
    std::vector<bool> presses;
    std::vector<std::int32_t> states;
  };
  // Pairs each press's answer with the state it leaves. No Update runs between the presses, so the
  // timed row's countdown cannot end and its second press is refused.
  const std::vector<Case> cases{
      {"", {true, false, false}, {1, 1, 1}},  // no type: once
      {"type=once", {true, false}, {1, 1}},
      {"type=2way", {true, true, true}, {1, 0, 1}},
      {"type=timed,switch_time=2", {true, false}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    GameObj* sw = Switch(&GameObj::InitGameObj_Switch, c.params);
    EXPECT_EQ(sw->name, "switch");
    EXPECT_TRUE(sw->colFlag_isSwitch);
    ASSERT_TRUE(sw->doSwitchFunction);
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      EXPECT_EQ(sw->doSwitchFunction(), c.presses[i]) << "press " << i;
      EXPECT_EQ(sw->state, c.states[i]) << "press " << i;
    }
    // Each case takes two of the 8 slots, so four cases use them all. Without a new pool the inert
    // switch below would find no slot.
    GameObjects::InitOnce(8);
  }
  // An unknown type leaves the press function unset, so a caller has to test it before calling.
  GameObj* inert = Switch(&GameObj::InitGameObj_Switch, "type=other");
  EXPECT_FALSE(inert->doSwitchFunction);
}

TEST_F(SwitchesTest, ATimedTouchSwitchSwitchesBackAfterItsTime) {
  GameObj* sw = Switch(&GameObj::InitGameObj_Switch, "type=timed,switch_time=2");
  ASSERT_TRUE(sw->doSwitchFunction());
  Game::DoGameObjSwitch(*sw);
  EXPECT_EQ(switched, 1);
  // A switch_time of 2 lasts 100 ticks, or 50 to the unit: after 99 the count is still 1, and the
  // next tick makes it 2 and frees the switch for another press.
  for (int i = 0; i < 99; ++i) sw->Update();
  EXPECT_EQ(switched, 1);
  sw->Update();
  EXPECT_EQ(switched, 2);  // back after 100 ticks
  EXPECT_TRUE(sw->doSwitchFunction());
}

TEST_F(SwitchesTest, ContactListRemovesOnlyWhatItHolds) {
  GameObj* sw = Switch(&GameObj::InitGameObj_Switch, "type=2way");
  GameObj* a = Missile("a");
  GameObj* b = Missile("b");
  sw->Switch_AddToContactList(a);
  // b was never added, so its removal must leave a alone, which a failed lookup used as an index
  // might not.
  sw->Switch_RemoveFromContactList(b);
  EXPECT_EQ(sw->switchContactList, std::vector<GameObj*>{a});
  EXPECT_TRUE(sw->Switch_IsInContactList(a));
  sw->Switch_RemoveFromContactList(a);
  EXPECT_FALSE(sw->Switch_IsInContactList(a));
}

// Which hits each missile switch takes: the physics switch only the exact
// name, the missile switches any name holding it, the timer anything.
TEST_F(SwitchesTest, MissileNames) {
  struct Case {
    const char* what;
    void (GameObj::*init)();
    const char* missile;
    int switches;
  };
  const std::vector<Case> cases{
      {"physics, exact", &GameObj::InitPhysObj_HitSwitch, "missile", 1},
      {"physics, longer", &GameObj::InitPhysObj_HitSwitch, "missile_x", 0},
      {"once, longer", &GameObj::InitSwitch_Once, "missile_x", 1},
      {"once, other", &GameObj::InitSwitch_Once, "rock", 0},
      {"2-way, longer", &GameObj::InitSwitch_2Way, "missile_x", 1},
      {"timer, anything", &GameObj::InitSwitch_Timer, "rock", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switched = 0;
    // The time matters to the timer row alone: a single Update leaves its countdown running, so
    // the switch back is not counted and the row expects 1.
    GameObj* sw = Switch(c.init, "switch_time=1");
    ASSERT_TRUE(sw->onHitFunction);
    sw->onHitFunction(Missile(c.missile));
    sw->Update();
    EXPECT_EQ(switched, c.switches);
    GameObjects::InitOnce(8);
  }
}

TEST_F(SwitchesTest, APhysicsOnceSwitchSwitchesEachTargetOnce) {
  GameObj* sw = Switch(&GameObj::InitPhysObj_HitSwitch, "type=once");
  GameObj* second = GameObjects::AddObj(0, 0, 0);
  second->switchName = "sw";
  second->switchFunction = [this] { ++switched; };
  // One hit reaches both targets, the one made by Switch and the second, so the count goes from 0
  // to 2 and a later hit must leave it there.
  sw->onHitFunction(Missile("missile"));
  sw->Update();
  EXPECT_EQ(switched, 2);
  EXPECT_EQ(sw->frame, 1);
  sw->onHitFunction(Missile("missile"));
  EXPECT_EQ(switched, 2);
}

TEST_F(SwitchesTest, TwoWayHitsOnAdjacentTicksToggleOnce) {
  GameObj* sw = Switch(&GameObj::InitSwitch_2Way, "");
  GameObj* m = Missile("missile");
  sw->onHitFunction(m);
  sw->Update();
  // A hit on the very next tick counts as the same contact and does not toggle again. The three
  // hitless ticks further down end that contact, so the hit after them toggles back.
  sw->onHitFunction(m);
  sw->Update();
  EXPECT_EQ(switched, 1);
  EXPECT_TRUE(sw->switchFlag);
  for (int i = 0; i < 3; ++i) sw->Update();
  sw->onHitFunction(m);
  sw->Update();
  EXPECT_EQ(switched, 2);
  EXPECT_FALSE(sw->switchFlag);
  EXPECT_EQ(sw->frame, 0);
}

// Without a length the countdown shows frame 1 and switches back at once.
TEST_F(SwitchesTest, ATimerWithoutALengthShowsFrameOne) {
  GameObj* sw = Switch(&GameObj::InitSwitch_Timer, "");
  sw->onHitFunction(Missile("rock"));
  sw->Update();
  EXPECT_EQ(switched, 1);
  sw->Update();
  EXPECT_EQ(switched, 2);
  EXPECT_EQ(sw->state, 0);
}

TEST_F(SwitchesTest, AnimatedTwoWayPressWaitsForTheEndsOfItsRange) {
  GameObj* sw = Switch(&GameObj::InitPhysObj_Switch, "type=2way");
  sw->minFrame = 2;
  sw->maxFrame = 6;
  sw->frame = 4;
  // Frame 4 lies between the ends 2 and 6, so the press is refused. At 2 it is taken, and a repeat
  // is refused until the frame stands at 6.
  EXPECT_FALSE(sw->SwitchedPhysObj_TwoWaySwitch_Anim());
  sw->frame = 2;
  EXPECT_TRUE(sw->SwitchedPhysObj_TwoWaySwitch_Anim());
  EXPECT_FALSE(sw->SwitchedPhysObj_TwoWaySwitch_Anim());
  sw->frame = 6;
  EXPECT_TRUE(sw->SwitchedPhysObj_TwoWaySwitch_Anim());
  EXPECT_EQ(sw->state, 0);
}

// A path switch rides its own path; its press changes only its frame.
TEST_F(SwitchesTest, PathSwitchesShowTheirPressAndKeepFollowing) {
  struct Case {
    const char* type;
    std::vector<bool> presses;
    double frameBefore, frameAfter;
  };
  // An empty list of presses means that the type sets no press function at all, as for "timed",
  // whose frame therefore stays at 1.
  const std::vector<Case> cases{
      {"once", {true, false}, 1, 2},
      {"2way", {true, false}, 1, 0},
      {"timed", {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GameObj* sw = Switch(&GameObj::InitPhysObj_PathSwitch, std::string("type=") + c.type);
    ASSERT_TRUE(sw->onHitFunction);
    ASSERT_TRUE(sw->pathInnerUpdate == nullptr);  // no line: no path update
    sw->Update();
    EXPECT_EQ(sw->frame, c.frameBefore);
    EXPECT_EQ(bool(sw->doSwitchFunction), !c.presses.empty());
    for (std::size_t i = 0; i < c.presses.size(); ++i) EXPECT_EQ(sw->doSwitchFunction(), c.presses[i]) << i;
    sw->Update();
    EXPECT_EQ(sw->frame, c.frameAfter);
    GameObjects::InitOnce(8);
  }
}

}  // namespace
