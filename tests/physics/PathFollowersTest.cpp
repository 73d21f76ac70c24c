// Objects that follow a level line: speeds, ends, two-way runs, loops,
// turning, switches, and the physics follower moving its body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "support/TestSupport.h"

namespace {

// Puts objects on lines of a small level and steps them with Update, checking where each tick
// leaves them. Follower makes a plain object, which moves itself; the later tests go through
// PhysicsBase::AddPhysObjAt and a definition's init function, where the object's body moves
// instead. Settings are read from a parameter string at init, so the level and its joints must be
// in place before. Progress is lineLinearPos, where 1 is the end of a pass, and path_speed is the
// length of a pass: at 50 ticks a unit, 0.1 takes 5 ticks, or 20 pixels a tick along the 100
// pixels of "flat".
class PathFollowersTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(8);
    Level level;
    level.fullyLoaded = true;
    // The helper adds to the local level by reference, so all lines must be added before the level
    // is copied into Levels::list.
    auto line = [&](const std::string& id, std::vector<pf::Point> points) {
      auto l = std::make_shared<EdLine>();
      l->id = id;
      l->type = 1;
      l->points = std::move(points);
      level.lines.push_back(l);
    };
    line("flat", {{0, 0}, {100, 0}});
    // The segments are 10 and 90 pixels long, so sharing progress by segment or by length gives
    // different points.
    line("bent", {{0, 0}, {10, 0}, {100, 0}});
    line("square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    line("diagonal", {{0, 0}, {100, 100}});
    Levels::list = {level};
    Levels::currentIndex = 0;
  }
  void TearDown() override {
    Levels::list.clear();
    PhysicsFixture::TearDown();
  }
  GameObj* Follower(const std::string& params) {
    // The start is off every line, so a coordinate of 0 later shows that the follower placed the
    // object there.
    GameObj* o = GameObjects::AddObj(-5, -5, 0);
    o->initParams = params;
    o->InitGameObj_Path();
    return o;
  }
  testing_support::TraceCapture quiet;
};

TEST_F(PathFollowersTest, OneWayRunsOnceInItsTime) {
  GameObj* o = Follower("path_line=flat,path_speed=2");
  ASSERT_TRUE(o->updateFunction);
  // A path_speed of 2 makes 2 x 50 = 100 ticks. After 99 the object is still short of the end and
  // running; the next one brings it there.
  for (int i = 0; i < 99; ++i) o->Update();
  EXPECT_LT(o->lineLinearPos, 1);
  EXPECT_EQ(o->state, 1);
  o->Update();
  EXPECT_NEAR(o->xpos, 100, 1e-9);
  EXPECT_EQ(o->state, 0);  // stands still for good
  o->Update();
  EXPECT_NEAR(o->xpos, 100, 1e-9);
}

TEST_F(PathFollowersTest, EndResetStandsAtTheEndThenAtTheStart) {
  // 0.02 x 50 is 1, so the first Update already reaches x = 100, and the end stays visible for one
  // tick before the jump back.
  GameObj* o = Follower("path_line=flat,path_speed=0.02,path_endreset=true");  // one tick a pass
  o->Update();
  EXPECT_NEAR(o->xpos, 100, 1e-9);
  o->Update();
  EXPECT_NEAR(o->xpos, 0, 1e-9);
}

TEST_F(PathFollowersTest, PointsAlongTheLine) {
  struct Case {
    const char* params;
    double pos;
    pf::Point want;
  };
  const std::vector<Case> cases{
      {"path_line=bent,path_2way=true", 0.5, {10, 0}},      // an equal share a segment
      {"path_line=square,path_loop=true", 0.25, {100, 0}},  // shares by length
      {"path_line=square,path_loop=true", 1.25, {100, 0}},  // wraps
      {"path_line=flat", -3, {0, 0}},
      {"path_2way=true,path_line=none", 0.5, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    GameObj* o = Follower(c.params);
    // The position is set by hand, so UpdateLine shows the mapping from progress to point without
    // any ticks. On the square 0.25 of 400 pixels is the corner (100, 0), and 1.25 must give the
    // same; -3 on the open line is held at the start.
    o->lineLinearPos = c.pos;
    const pf::Point p = o->UpdateLine(0);
    EXPECT_NEAR(p.x, c.want.x, 1e-9);
    EXPECT_NEAR(p.y, c.want.y, 1e-9);
  }
}

TEST_F(PathFollowersTest, TwoWayGoesBackAndForth) {
  GameObj* o = Follower("path_line=flat,path_speed=0.08,path_2way=true");  // 4 ticks a pass
  std::vector<double> xs;
  for (int i = 0; i < 10; ++i) {
    o->Update();
    // Steps of a quarter leave small rounding errors, so x is rounded to let the whole run be
    // compared exactly.
    xs.push_back(std::round(o->xpos));
  }
  // The end takes no extra tick: 75, 100, 75, and likewise 25, 0, 25.
  EXPECT_EQ(xs, (std::vector<double>{25, 50, 75, 100, 75, 50, 25, 0, 25, 50}));
}

TEST_F(PathFollowersTest, WithoutALine) {
  GameObj* still = Follower("path_line=none,path_speed=1");
  // A one-way follower with no line gets no update function, so it would stay where it was made.
  // The two-way one does get it, and its first Update moves it from (-5, -5) to (0, 0).
  EXPECT_FALSE(still->updateFunction);
  GameObj* twoWay = Follower("path_line=none,path_2way=true");
  ASSERT_TRUE(twoWay->updateFunction);
  twoWay->Update();
  EXPECT_EQ(twoWay->xpos, 0);
  EXPECT_EQ(twoWay->ypos, 0);
}

TEST_F(PathFollowersTest, TurnsToThePath) {
  GameObj* o = Follower("path_line=diagonal,path_speed=1,path_rotatetopath=true");
  o->Update();
  // The line rises as much as it runs, so its direction is a quarter of pi in radians. The second
  // check, near the end, guards against the heading being lost where little path lies ahead.
  EXPECT_NEAR(o->dir, std::numbers::pi / 4, 1e-9);
  o->lineLinearPos = 0.9;
  o->Update();
  EXPECT_NEAR(o->dir, std::numbers::pi / 4, 1e-9);
}

// Without a speed the follower stands at its start.
TEST_F(PathFollowersTest, NoSpeedStandsAtTheStart) {
  for (const char* params : {"path_line=flat", "path_line=flat,path_speed=0,path_startpos=0.5"}) {
    SCOPED_TRACE(params);
    GameObj* o = Follower(params);
    // Read after init, because path_startpos may have moved it away from zero. With a speed of 0 a
    // pass has no ticks, and dividing by them would leave a position that is not finite.
    const double start = o->lineLinearPos;
    for (int i = 0; i < 5; ++i) o->Update();
    EXPECT_EQ(o->lineLinearPos, start);
    EXPECT_TRUE(std::isfinite(o->xpos));
  }
}

TEST_F(PathFollowersTest, SwitchedObjectPathWaitsThenRuns) {
  GameObj* o = Follower("path_line=flat,path_speed=0.1,path_switch=sw");
  EXPECT_EQ(o->state, 0);
  o->Update();
  EXPECT_EQ(o->lineLinearPos, 0);
  // The switch function is called directly below, so the test has to stop here if init did not set
  // one.
  ASSERT_TRUE(o->switchFunction);
  o->switchFunction();
  o->Update();
  EXPECT_NEAR(o->xpos, 20, 1e-9);
}

// The physics follower moves its first body and leaves its own place.
TEST_F(PathFollowersTest, APhysicsPathMovesItsBody) {
  PhysObj_Shape s;
  s.materialName = "test";
  s.poly_points = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
  PhysObj_Body b;
  b.fixed = true;
  b.shapes = {s};
  PhysObj def;
  def.name = "platform";
  def.bodies = {b};
  // The definition names its init function as text, and this choice makes the platform a follower
  // of the path given in the parameters.
  def.initFunctionName = "InitPhysObj_Path";
  Game::objectDefs->list = {def};
  GameObj* o = PhysicsBase::AddPhysObjAt("platform", 0, 0, 0, 1, "", "path_line=flat,path_speed=0.1", "plat");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->pathControlMode, 1);  // no switch: it moves at once
  o->Update();
  EXPECT_NEAR(o->GetBodyWorldPosWorldCoords(0).x, 20, 1e-4);
  EXPECT_EQ(o->xpos, 0);

  // A switch joint of the level names its switch; "path_startmoving" false
  // waits for it.
  auto joint = std::make_shared<EdJoint>();
  joint->type = EdJoint::Type_Switch;
  joint->obj0Name = "button";
  joint->obj1Name = "plat2";
  // The joint must be in the current level before the object is made, since switchName is expected
  // right after creation. It is matched through obj1Name, which equals the instance name "plat2"
  // passed below.
  Levels::list[0].joints = {joint};
  GameObj* w = PhysicsBase::AddPhysObjAt("platform", 0, 0, 0, 1, "",
                                         "path_line=flat,path_speed=0.1,path_startmoving=false", "plat2");
  EXPECT_EQ(w->switchName, "button");
  EXPECT_EQ(w->pathControlMode, 0);
  w->Update();
  EXPECT_NEAR(w->GetBodyWorldPosWorldCoords(0).x, 0, 1e-4);
  w->switchFunction();
  w->Update();
  EXPECT_NEAR(w->GetBodyWorldPosWorldCoords(0).x, 20, 1e-4);
  // The first call set the mode to running and this one back to 0, so the next Update leaves the
  // body at 20 instead of taking it to 40.
  w->switchFunction();  // toggles back to standing
  w->Update();
  EXPECT_NEAR(w->GetBodyWorldPosWorldCoords(0).x, 20, 1e-4);
}

// The variants data names: the same follower, hidden or deadly.
TEST_F(PathFollowersTest, ThePathVariantsFollowAndMarkThemselves) {
  struct Case {
    const char* init;
    bool visible;
    const char* name;
  } cases[] = {
      {"InitPhysObj_Path_Normal", true, ""},
      {"InitPhysObj_Path_Virtual", false, ""},
      {"InitPhysObj_Path_Deadly", true, "death"},
  };
  PhysObj_Shape s;
  s.materialName = "test";
  s.poly_points = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
  PhysObj_Body b;
  b.fixed = true;
  b.shapes = {s};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.init);
    // Each variant gets a new world and pool, so the platform of the case before cannot take part.
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(8);
    PhysObj def;
    def.name = "platform";
    def.bodies = {b};
    def.initFunctionName = c.init;
    Game::objectDefs->list = {def};
    GameObj* o = PhysicsBase::AddPhysObjAt("platform", 0, 0, 0, 1, "", "path_line=flat,path_speed=0.1", "p");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->visible, c.visible);
    // The instance name "p" passed above does not end up in name: it stays empty unless the
    // variant sets it, and only the deadly one does.
    EXPECT_EQ(o->name, c.name);
    o->Update();
    // Hiding the object must not stop it: the invisible variant's body covers the same 20 pixels
    // in its first tick as the others.
    EXPECT_NEAR(o->GetBodyWorldPosWorldCoords(0).x, 20, 1e-4);
  }
}

}  // namespace
