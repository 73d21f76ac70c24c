// The pool in a run: when objects made or marked during a tick get their
// update and their drawing, the background object, and a creature made in
// a slot a ride had.
#include <gtest/gtest.h>

#include <memory>

#include "core/AppRoot.h"
#include "game/GameVars.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "support/RunFixture.h"

namespace {

class PoolPassesTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    StartAndLaunch();
    Tick(20);
  }
  void Frame() { Game::Render(screen_); }
  pf::BitmapData screen_{640, 480, true, 0};
};

// A probe object beside the hero that counts its updates and draws, per
// phase: 0 the tick (and frame) in which the driver acts, 1 the next one.
struct Probe {
  int updates[2] = {0, 0};
  int draws[2] = {0, 0};
  int phase = 0;
  GameObj* obj = nullptr;

  void Make(GameObj* o) {
    obj = o;
    o->id = "probe";
    o->is3DObject = true;
    o->xpos = Game::goPlayer->xpos;
    o->ypos = Game::goPlayer->ypos;
    o->zpos = GameVars::actionZpos;
    o->updateFunction = [this] { updates[phase]++; };
    o->renderFunction = [this](RoadObj&, RoadDrawSeg&, RoadRender&) { draws[phase]++; };
  }
};

// Objects handed out or marked for removal by another object's update (in
// the pool's pass) or by its collision slot (after the pass), in a slot
// below or above the one acting.
TEST_F(PoolPassesTest, WhatIsMadeOrMarkedMidTickIsUpdatedAndDrawnAsItsSlotSays) {
  enum Act { kMake, kMark };
  struct Case {
    const char* what;
    Act act;
    bool inPass;      // by the driver's update, else by its collision slot
    bool probeAbove;  // the probe's slot above the driver's
    int updates[2];   // the probe's updates in the tick and the next
    int draws[2];     // and its draws in their frames
  } cases[] = {
      {"made in the pass above", kMake, true, true, {1, 1}, {1, 1}},
      {"made in the pass below", kMake, true, false, {0, 1}, {1, 1}},
      {"made after the pass", kMake, false, true, {0, 1}, {1, 1}},
      {"marked in the pass, above", kMark, true, true, {1, 0}, {0, 0}},
      {"marked in the pass, below", kMark, true, false, {1, 0}, {0, 0}},
      {"marked after the pass", kMark, false, true, {1, 1}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Probe probe;
    bool acted = false;
    GameObj* driver = c.probeAbove ? GameObjects::AddObj(0, 0, 0) : GameObjects::AddObjBackwards(0, 0, 0);
    auto takeProbeSlot = [&] {
      return c.probeAbove ? GameObjects::AddObjBackwards(0, 0, 0) : GameObjects::AddObj(0, 0, 0);
    };
    if (c.act == kMark) probe.Make(takeProbeSlot());
    GameObj::Slot act = [&] {
      if (acted) return;
      acted = true;
      if (c.act == kMake)
        probe.Make(takeProbeSlot());
      else
        probe.obj->RemoveObject();
    };
    if (c.inPass)
      driver->updateFunction = act;
    else
      driver->collisionFunction = act;
    Tick();
    Frame();
    ASSERT_TRUE(acted);
    EXPECT_EQ(probe.obj->listIndex > driver->listIndex, c.probeAbove);
    probe.phase = 1;
    Tick();
    Frame();
    EXPECT_EQ(probe.updates[0], c.updates[0]) << "in the tick";
    EXPECT_EQ(probe.updates[1], c.updates[1]) << "in the next";
    EXPECT_EQ(probe.draws[0], c.draws[0]) << "in the frame";
    EXPECT_EQ(probe.draws[1], c.draws[1]) << "in the next";
    // Its slot free again (and maybe taken by the generator), or still it.
    EXPECT_EQ(probe.obj->active && probe.obj->id == "probe", c.act == kMake);
    if (probe.obj->id == "probe") probe.obj->active = false;
    driver->active = false;
  }
}

// The background object, made last at depth 15000: it moves its two scroll
// values with the view each tick and is never drawn.
TEST_F(PoolPassesTest, TheBackgroundObjectScrollsAndIsNeverDrawn) {
  GameObj* bg = nullptr;
  for (const auto& o : GameObjects::objs)
    if (o->active && o->zpos == 15000) bg = o.get();
  ASSERT_NE(bg, nullptr);
  EXPECT_FALSE(bg->is3DObject);
  EXPECT_TRUE(bg->renderFunction) << "it has a draw, which nothing calls";
  EXPECT_EQ(bg->dobj, nullptr);
  int draws = 0;
  bg->renderFunction = [&draws](RoadObj&, RoadDrawSeg&, RoadRender&) { draws++; };
  for (int i = 0; i < 5; i++) {
    const double cameraX = Game::camera.x;  // the view its update sees
    bg->frame = 3;
    Tick();
    Frame();
    EXPECT_DOUBLE_EQ(bg->xpos, 0.2 * cameraX);
    EXPECT_DOUBLE_EQ(bg->xpos1, 0.05 * cameraX);
    EXPECT_EQ(bg->frame, 0);
  }
  EXPECT_GT(Game::camera.x, 0);
  EXPECT_EQ(draws, 0);
}

// A creature made in the slot a ride had answers as a plain creature: its
// init clears the ride start that Init leaves; the click slot Init leaves
// too, and nothing of the ride's tint is left.
TEST_F(PoolPassesTest, ACreatureInAFormerRidesSlotIsNoRide) {
  for (const char* name : {"obj_sheep", "obj_pig", "obj_floor_extrabounce", "obj_bird", "obj_pig_fly",
                           "obj_floater_extrabounce", "obj_floater_biscuits", "obj_floor_biscuits"}) {
    SCOPED_TRACE(name);
    GameObj* ride = GameObjects::AddObj(0, 0, 220);
    ride->floaterInitEffectFunction = [] { FAIL() << "the ride's start"; };
    ride->onClickedFunction = [] {};
    ride->ct.redOffset = 200;
    ride->RemoveObject();
    GameObjects::KillObjects();
    GameObj* animal = Game::AddRoadGameObjectAt(name, 0, 0, 220, 0, 1);
    ASSERT_EQ(animal, ride) << "the same slot";
    EXPECT_FALSE(animal->floaterInitEffectFunction);
    EXPECT_TRUE(animal->onClickedFunction);
    EXPECT_EQ(animal->ct.redOffset, 0);
    EXPECT_EQ(animal->physobj, Game::objectDefs->FindByName(name));
    animal->onClickedFunction = nullptr;
    animal->active = false;
  }
}

}  // namespace
