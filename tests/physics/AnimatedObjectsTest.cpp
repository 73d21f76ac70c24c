// The small behaviours of physics-level objects: range animation, the
// rotator, animation lists, switched animations, disappearing objects and
// the generator's countdown.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/DisplayObj.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "support/TestSupport.h"

namespace {

// The tests give pooled objects a parameter string and sometimes a clip of labels, run one init
// method and then tick the object to watch its frame, heading, state or timer. The init installs
// the update and switch functions, which the tests then call through Update and switchFunction.
// The clips belong to the test and the objects just point at them, so a clip has to outlive the
// ticks. One test goes through an object definition instead, to get an object with a physics body.
constexpr double kPi = std::numbers::pi;

// A clip of labels only (no pictures).
std::unique_ptr<DisplayObj> Labels(std::vector<DisplayObjLabel> labels) {
  // The labels mark the first and last frame of a range by name, which is what the inits look for,
  // so no picture is needed.
  auto d = std::make_unique<DisplayObj>(nullptr, 1, 0);
  d->labels = std::move(labels);
  return d;
}

class AnimatedObjectsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(8);
  }
  // The parameters and the clip are set before the init runs, because it reads both.
  GameObj* Make(void (GameObj::*init)(), const std::string& params, DisplayObj* clip = nullptr) {
    GameObj* o = GameObjects::AddObj(0, 0, 0);
    o->initParams = params;
    o->dobj = clip;
    (o->*init)();
    return o;
  }
  testing_support::TraceCapture quiet;
};

TEST_F(AnimatedObjectsTest, CycleWithinARange) {
  GameObj* o = GameObjects::AddObj(0, 0, 0);
  struct Case {
    bool bouncing;
    double frame, vel;
    std::int32_t lo, hi;
    double wantFrame, wantVel;
  };
  // Going past the end takes off the span: 20 + 1 = 21, less 10, is 11, so frame 20 stands for
  // frame 10. A bouncing animation stays on its end frame for that tick and turns its speed round.
  const std::vector<Case> cases{
      {false, 20, 1, 10, 20, 11, 1},
      {true, 20, 1, 10, 20, 20, -1},
      {false, 5, 1, 5, 5, 5, 1},  // no span: held at the start
  };
  for (const Case& c : cases) {
    o->animBouncing = c.bouncing;
    o->frame = c.frame;
    o->frameVel = c.vel;
    o->minFrame = c.lo;
    o->maxFrame = c.hi;
    o->CycleAnimationEx();
    EXPECT_EQ(o->frame, c.wantFrame);
    EXPECT_EQ(o->frameVel, c.wantVel);
  }
}

TEST_F(AnimatedObjectsTest, TheRotatorTurnsAndWraps) {
  GameObj* o = Make(&GameObj::Init_SimpleRotator, "rotation_speed=90");
  std::vector<double> dirs;
  for (int i = 0; i < 5; ++i) {
    o->Update();
    dirs.push_back(o->dir);
  }
  // The speed of 90 is in degrees a tick. A full turn is kept as 2 pi, and the tick after it wraps
  // to a quarter turn instead of going on.
  const std::vector<double> want{kPi / 2, kPi, 3 * kPi / 2, 2 * kPi, kPi / 2};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(dirs[i], want[i], 1e-9) << i;
}

TEST_F(AnimatedObjectsTest, AnimationListsPlayInTurn) {
  auto clip = Labels({{"idle_start", 0}, {"idle_end", 2}, {"blink_start", 5}, {"blink_end", 6}});
  GameObj* empty = GameObjects::AddObj(0, 0, 0);
  empty->initFunctionVarString = "";
  empty->Init_PlayAnimList();
  EXPECT_FALSE(empty->updateFunction);  // nothing to play

  GameObj* o = GameObjects::AddObj(0, 0, 0);
  o->dobj = clip.get();
  // The number after a name is that animation's frames per tick.
  o->initFunctionVarString = "idle=1,blink=0.5";
  o->Init_PlayAnimList();
  EXPECT_EQ(o->numAnims, 2);
  std::vector<double> frames;
  for (int i = 0; i < 6; ++i) {
    o->Update();
    frames.push_back(o->frame);
  }
  // An animation shows its last frame before the next begins on its first: idle ends on 2, blink
  // runs 5, 5.5, 6, and the list then starts over at 0.
  EXPECT_EQ(frames, (std::vector<double>{1, 2, 5, 5.5, 6, 0}));
}

TEST_F(AnimatedObjectsTest, SwitchedAnimationTurnsOnThroughItsRange) {
  auto full = Labels({{"idle_off_start", 0},
                      {"idle_off_end", 1},
                      {"off_on_start", 2},
                      {"off_on_end", 3},
                      {"idle_on_start", 4},
                      {"idle_on_end", 5},
                      {"on_off_start", 6},
                      {"on_off_end", 7}});
  GameObj* o = Make(&GameObj::Init_SwitchedAnim, "switch=lever", full.get());
  ASSERT_TRUE(o->switchFunction);
  o->switchFunction();
  EXPECT_EQ(o->state, 1);
  // This tick is still inside the turning-on range of frames 2 to 3, so the switch is ignored. The
  // next tick leaves the range for idle on, state 2 at frame 4.
  o->Update();
  o->switchFunction();  // ignored while turning on
  EXPECT_EQ(o->state, 1);
  o->Update();
  EXPECT_EQ(o->state, 2);
  EXPECT_EQ(o->frame, 4);

  // Without labels for the turning on there is nothing to play between, so the switch goes to
  // state 2 at once.
  auto bare = Labels({{"idle_off_start", 0}, {"idle_off_end", 1}, {"idle_on_start", 2}, {"idle_on_end", 3}});
  GameObj* b = Make(&GameObj::Init_SwitchedAnim, "switch=lever", bare.get());
  b->switchFunction();
  EXPECT_EQ(b->state, 2);  // idle off straight to idle on
  // Without a switch name no switch function is installed, so a caller has to test for it.
  EXPECT_FALSE(Make(&GameObj::Init_SwitchedAnim, "", bare.get())->switchFunction);
}

TEST_F(AnimatedObjectsTest, ADisappearingObjectStopsThenStartsColliding) {
  PhysObj_Shape s;
  s.materialName = "test";
  s.collisionCategory = s.collisionMask = 0xffff;
  s.poly_points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  PhysObj_Body body;
  body.shapes = {s};
  PhysObj def;
  def.name = "wall";
  def.bodies = {body};
  def.initFunctionName = "InitSwitchable_Disappear";
  Game::objectDefs->list = {def};
  // The definition names its init method, so adding the object also runs it with the parameters
  // given here.
  GameObj* o = PhysicsBase::AddPhysObjAt("wall", 0, 0, 0, 1, "", "switch_name=sw", "");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->switchName, "sw");
  o->switchFunction();
  o->Update();
  // A mask of 0 matches no category, so the body stops colliding while the object itself stays.
  // Switching again brings the mask back as 15, not as the 0xffff given to the shape, and runs the
  // frames backward.
  EXPECT_EQ(o->GetBodyCollisionMask(0), 0);
  EXPECT_EQ(o->frameVel, 1);
  o->switchFunction();
  o->Update();
  EXPECT_EQ(o->GetBodyCollisionMask(0), 15);
  EXPECT_EQ(o->frameVel, -1);

  // An object without a body must take the switch and the update too, with just its flag changed.
  GameObj* bodiless = Make(&GameObj::InitSwitchable_Disappear, "switch_name=sw");
  bodiless->switchFunction();
  bodiless->Update();
  EXPECT_TRUE(bodiless->switchFlag);
}

TEST_F(AnimatedObjectsTest, GeneratorRestartsEveryDelayPlusOneTicks) {
  GameObj* o = Make(&GameObj::GameObj_InitGenerator, "generator_type=rock,generator_delay=1");
  std::vector<int> restarts;
  for (int t = 1; t <= 102; ++t) {
    const double before = o->timer;
    o->Update();
    // The timer otherwise counts down, so a rise marks a restart.
    if (o->timer > before) restarts.push_back(t);
  }
  // A delay of 1 loads 50 ticks. They run out first and the tick after them reloads the timer, so
  // restarts are 51 ticks apart.
  EXPECT_EQ(restarts, (std::vector<int>{51, 102}));
  GameObj* idle = Make(&GameObj::GameObj_InitGenerator, "generator_delay=1");
  idle->Update();
  // Without a generator type the timer is loaded but does not count.
  EXPECT_EQ(idle->timer, 50);
  EXPECT_FALSE(Make(&GameObj::GameObj_InitInvisible, "")->visible);
}

}  // namespace
