// A level's joints between placed objects, lines and the ground: ends found
// by id, parameters read from the record, references, controllers, relinks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PhysicsAccess.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "support/TestSupport.h"

namespace {

// Checks joints between separately placed objects, as a level describes them. Record makes an
// EdJoint whose ends are object ids, with an empty name for the ground, and Game::AddJoint turns
// it into an engine joint referenced by the objects at its ends. Objects therefore have to be
// placed before the joints that name them. Anchors are world pixels, and results come back in
// metres and radians, 20 pixels to the metre. Unless joint_initfunction is emptied, a made joint
// also adds a controller object, which takes an object slot.
constexpr double kPi = std::numbers::pi;

// The body is always named "body", whatever the definition is called; the relink test names it as
// a joint end.
PhysObj BoxDef(std::string name, bool fixed, double half = 10) {
  PhysObj_Shape s;
  s.materialName = "test";
  s.collisionCategory = s.collisionMask = 0xffff;
  s.poly_points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  PhysObj_Body b;
  b.name = "body";
  b.fixed = fixed;
  b.shapes.push_back(s);
  PhysObj def;
  def.name = std::move(name);
  def.bodies = {b};
  return def;
}

EdJoint Record(std::int32_t type, std::string a, std::string b) {
  EdJoint j;
  j.SetType(type);
  // Built before the names are moved from, as they may be empty afterwards. For ends "a" and "b"
  // the id is "j_a_b".
  j.id = "j_" + a + "_" + b;
  j.obj0Name = std::move(a);
  j.obj1Name = std::move(b);
  return j;
}

// Adds two definitions, a free box and a larger fixed wall, and helpers to place objects by id and
// to count the active ones.
class LevelJointsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(16);
    Game::objectDefs->list = {BoxDef("box", false), BoxDef("wall", true, 50)};
    // Switches debug printing on for the test and keeps the earlier value, which TearDown puts
    // back because the flag is global.
    debugPrint = std::exchange(Game::debugPrint, true);
  }
  void TearDown() override {
    Game::debugPrint = debugPrint;
    // The level list is global as well and would otherwise carry one test's level into the next.
    Levels::list.clear();
    PhysicsFixture::TearDown();
  }
  bool debugPrint = false;
  GameObj* Place(const std::string& id, double x, double y, const std::string& def = "box") {
    return PhysicsBase::AddPhysObjAt(def, x, y, 0, 1, "", "", id);
  }
  // Controllers are ordinary objects, so a change in this count shows whether a joint brought one.
  std::int32_t ActiveCount() const {
    std::int32_t n = 0;
    for (auto& o : GameObjects::objs) n += o->active ? 1 : 0;
    return n;
  }
  testing_support::TraceCapture trace;
};

// What one record builds: its kind and limits, its ends' slots, the anchor.
TEST_F(LevelJointsTest, RecordsBuildJointsFromTheirParameters) {
  // The limits are in engine units, radians or metres, and are compared only when limit is true.
  // The axis is compared only for the prismatic kind.
  struct Case {
    const char* what;
    EdJoint joint;
    std::int32_t kind;
    bool limit;
    double lower, upper, axisX, axisY;
  };
  // The upper angle is left at its default, which the cases expect to be 0. A lower angle of 30
  // degrees therefore ends above it, and the pair is swapped to 0..pi/6.
  auto rev = [](const char* lower, const char* limit) {
    EdJoint j = Record(EdJoint::Type_Rev, "", "door");
    j.objParameters.SetParam("rev_lowerangle", lower);
    j.objParameters.SetParam("rev_enablelimit", limit);
    return j;
  };
  // Translations are pixels: -20 and 40 become -1 and 2 metres. The axis is the direction from a
  // to b, so (0, 0) to (0, 50) gives (0, 1); equal points have no direction and fall back to (1,
  // 0).
  auto prism = [](pf::Point a, pf::Point b, const char* lo, const char* hi) {
    EdJoint j = Record(EdJoint::Type_Prismatic, "", "door");
    j.prism_pos = a;
    j.prism_pos1 = b;
    j.objParameters.SetParam("prismatic_enablelimit", "true");
    j.objParameters.SetParam("prismatic_lowertranslation", lo);
    j.objParameters.SetParam("prismatic_uppertranslation", hi);
    return j;
  };
  const std::vector<Case> cases{
      {"degrees to radians", rev("-45", "true"), EdJoint::Type_Rev, true, -kPi / 4, 0, 0, 0},
      {"only true in lower case", rev("0", "TRUE"), EdJoint::Type_Rev, false, 0, 0, 0, 0},
      {"lower above upper, put in order", rev("30", "true"), EdJoint::Type_Rev, true, 0, kPi / 6, 0, 0},
      {"axis toward the second point", prism({0, 0}, {0, 50}, "-20", "40"), EdJoint::Type_Prismatic, true, -1,
       2, 0, 1},
      {"points in one place: along x", prism({5, 5}, {5, 5}, "40", "-20"), EdJoint::Type_Prismatic, true, -1,
       2, 1, 0},
      {"distance", Record(EdJoint::Type_Distance, "", "door"), EdJoint::Type_Distance, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a new world and empty slots, so the door's list holds that case's
    // joint alone.
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(16);
    GameObj* door = Place("door", 100, 100);
    ASSERT_NE(door, nullptr);
    EdJoint j = c.joint;
    // An empty name means no controller object is made.
    j.objParameters.SetParam("joint_initfunction", "");
    ASSERT_NE(Game::AddJoint(j), nullptr);
    ASSERT_EQ(door->joints.size(), 1u);
    PhysicsBase::JointInfo info;
    ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.limit, c.limit);
    if (c.limit) {
      EXPECT_NEAR(info.lower, c.lower, 1e-6);
      EXPECT_NEAR(info.upper, c.upper, 1e-6);
    }
    if (c.kind == EdJoint::Type_Prismatic) {
      EXPECT_NEAR(info.axisX, c.axisX, 1e-6);
      EXPECT_NEAR(info.axisY, c.axisY, 1e-6);
    }
    // -1 is the ground end, which has no object slot.
    EXPECT_EQ(info.index0, -1);
    EXPECT_EQ(info.index1, door->listIndex);
    for (int i = 0; i < 10; ++i) PhysicsBase::Step();
  }
}

TEST_F(LevelJointsTest, HingeToTheGroundAtItsWorldAnchorReferencedByItsObjectOnly) {
  GameObj* door = Place("door", 100, 100);
  GameObj* other = Place("other", 300, 100);
  EdJoint j = Record(EdJoint::Type_Rev, "", "door");
  // World pixels: (90, 110) / 20 is (4.5, 5.5). Adding the door's own (100, 100) would have given
  // (9.5, 10.5).
  j.rev_pos = {90, 110};
  PhysObj_JointUserData* made = Game::AddJoint(j);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(door->joints, std::vector<PhysObj_JointUserData*>{made});
  EXPECT_TRUE(other->joints.empty());
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
  EXPECT_NEAR(info.anchorX, 4.5, 1e-5);  // no object offset added
  EXPECT_NEAR(info.anchorY, 5.5, 1e-5);
}

// The door's hinge: its motor and limits set later, the limits in order
// whichever way they come (the engine aborts on lower above upper).
TEST_F(LevelJointsTest, HingeMotorAndLimitsSetLater) {
  GameObj* door = Place("door", 100, 100);
  PhysObj_JointUserData* hinge = Game::AddJoint(Record(EdJoint::Type_Rev, "", "door"));
  ASSERT_NE(hinge, nullptr);
  PhysicsAccess* physics = Upcalls::physicsAccess();
  ASSERT_NE(physics, nullptr);
  physics->SetHingeMotor(*hinge, true, -6, 4);
  // Given in the wrong order on purpose, to come out as -0.5..0.5.
  physics->SetHingeLimits(*hinge, true, 0.5, -0.5);
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
  EXPECT_TRUE(info.motor);
  EXPECT_TRUE(info.limit);
  EXPECT_NEAR(info.lower, -0.5, 1e-6);
  EXPECT_NEAR(info.upper, 0.5, 1e-6);
  physics->SetHingeLimits(*hinge, true, std::nan(""), 1);  // not finite: left as it was
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
  EXPECT_NEAR(info.lower, -0.5, 1e-6);
  door->WakeUp();
  for (int i = 0; i < 20; ++i) PhysicsBase::Step();
  // With the motor running, the door may not turn past its lower limit; 0.05 radians are allowed
  // for the solver's slack.
  EXPECT_GE(door->GetBodyAngle(0), -0.5 - 0.05);
}

TEST_F(LevelJointsTest, AnEndNamingALineTakesItsObjectButNoSlot) {
  // Declared before the wall that points at it, since linkedPhysLine is a plain pointer and does
  // not keep the line alive.
  EdLine line;
  line.id = "ground_line";
  GameObj* wall = Place("", 0, 300, "wall");
  wall->linkedPhysLine = &line;
  GameObj* box = Place("box1", 0, 200);
  // Done after the box is placed, so that the box cannot take the wall's slot.
  wall->active = false;  // line look-ups search inactive slots too
  EdJoint j = Record(EdJoint::Type_Distance, "ground_line", "box1");
  j.dist_pos0 = {0, 300};
  j.dist_pos1 = {0, 200};
  j.objParameters.SetParam("joint_initfunction", "");  // the controller would take the free slot
  ASSERT_NE(Game::AddJoint(j), nullptr);
  EXPECT_TRUE(wall->joints.empty());
  ASSERT_EQ(box->joints.size(), 1u);
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*box, 0, info));
  // Here -1 does not mean the ground: the joint holds the wall's body, but an end found through a
  // line records no slot, and the wall gets no reference.
  EXPECT_EQ(info.index0, -1);
  EXPECT_EQ(info.index1, box->listIndex);
}

// Each would abort inside the engine or has nothing to build: no joint, no
// reference, no controller.
TEST_F(LevelJointsTest, RefusedRecordsBuildNothing) {
  GameObj* door = Place("door", 100, 100);
  EdJoint nanAngle = Record(EdJoint::Type_Rev, "", "door");
  // Text that is no number reads as NaN, and the engine must not receive it.
  nanAngle.objParameters.SetParam("rev_upperangle", "abc");
  EdJoint nanAnchor = Record(EdJoint::Type_Rev, "", "door");
  nanAnchor.rev_pos = {std::nan(""), 0};
  // The object exists but has no body, so its end falls back to the ground. Both ends are then the
  // ground body, which cannot be joined to itself.
  EdJoint bodiless = Record(EdJoint::Type_Rev, "", "plain");
  GameObj* plain = GameObjects::AddObj(0, 0, 0);
  plain->id = "plain";
  const std::vector<std::pair<const char*, EdJoint>> cases{
      {"ground at both ends", Record(EdJoint::Type_Rev, "", "")},
      {"names matching nothing", Record(EdJoint::Type_Rev, "nobody", "nothing")},
      {"one object at both ends", Record(EdJoint::Type_Rev, "door", "door")},
      {"an end without bodies stands at the ground", bodiless},
      {"angle not a number", nanAngle},
      {"anchor not finite", nanAnchor},
      {"switch", Record(EdJoint::Type_Switch, "door", "")},
      {"mouse", Record(EdJoint::Type_Mouse, "door", "")},
      {"pulley", Record(EdJoint::Type_Pulley, "door", "")},
  };
  // Counted after door and plain exist, so that only a controller left by a refused record could
  // change it.
  const std::int32_t before = ActiveCount();
  for (const auto& [what, j] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Game::AddJoint(j), nullptr);
  }
  EXPECT_TRUE(door->joints.empty());
  EXPECT_TRUE(plain->joints.empty());
  EXPECT_EQ(ActiveCount(), before);
  EXPECT_TRUE(trace.contains("jb0 gameobject not found nobody"));
  EXPECT_TRUE(trace.contains("one body at both ends"));
}

TEST_F(LevelJointsTest, TheDefaultControllerIsOneInvisibleObjectPerJoint) {
  Place("a", 0, 0);
  Place("b", 100, 0);
  const std::int32_t before = ActiveCount();
  ASSERT_NE(Game::AddJoint(Record(EdJoint::Type_Rev, "a", "b")), nullptr);
  ASSERT_NE(Game::AddJoint(Record(EdJoint::Type_Distance, "", "b")), nullptr);
  // One controller for each of the two joints, even though one of them has the ground at an end.
  ASSERT_EQ(ActiveCount(), before + 2);
  // An active object without bodies must be a controller here, because a and b both have one.
  for (auto& o : GameObjects::objs)
    if (o->active && o->bodies.empty()) {
      EXPECT_FALSE(o->visible);
      EXPECT_EQ(o->jointController_joint, nullptr);
    }
}

TEST_F(LevelJointsTest, RelinkGivesEachObjectItsJointsOncePerMatchingEnd) {
  PhysObj hinged = BoxDef("hinged", false);
  // The second body is a copy of the first under another name, at the same place.
  hinged.bodies.push_back(hinged.bodies.front());
  hinged.bodies.back().name = "arm";
  EdJoint defJoint;
  defJoint.type = EdJoint::Type_Rev;
  // These name bodies inside the definition, unlike the records below, which name objects.
  defJoint.obj0Name = "body";
  defJoint.obj1Name = "arm";
  hinged.joints = {defJoint};
  Game::objectDefs->list.push_back(hinged);
  GameObj* a = Place("a", 0, 0);
  GameObj* b = Place("b", 100, 0);
  GameObj* h = Place("h", 200, 0, "hinged");
  ASSERT_EQ(h->joints.size(), 1u);
  PhysObj_JointUserData* ab = Game::AddJoint(Record(EdJoint::Type_Distance, "a", "b"));
  PhysObj_JointUserData* gb = Game::AddJoint(Record(EdJoint::Type_Rev, "", "b"));
  PhysObj_JointUserData* ha = Game::AddJoint(Record(EdJoint::Type_Distance, "h", "a"));
  ASSERT_TRUE(ab && gb && ha);
  // This joint runs from the ground to b, so the reference does not belong in a's list and
  // relinking has to drop it.
  a->joints.push_back(gb);  // stale references go
  Game::RelinkAllJoints();
  // The lists are rebuilt from the ends the joints carry, in the order the joints were made: ab
  // touches a and b, gb only b, and ha both h and a.
  EXPECT_EQ(a->joints, (std::vector<PhysObj_JointUserData*>{ab, ha}));
  EXPECT_EQ(b->joints, (std::vector<PhysObj_JointUserData*>{ab, gb}));
  EXPECT_EQ(h->joints, std::vector<PhysObj_JointUserData*>{ha});  // its definition joint carries no ends
}

// The level as the loader would place it: objects from their records,
// then the joints; stepped, a falling box reaches a fixed one's hit slot.
TEST_F(LevelJointsTest, AFixtureLevelsObjectsAndJointsStepIntoContacts) {
  Level level;
  level.fullyLoaded = true;
  auto inst = [&](const std::string& type, const std::string& id, double x, double y) {
    auto o = std::make_shared<EdObj>();
    o->typeName = type;
    o->id = id;
    o->x = x;
    o->y = y;
    level.instances.push_back(o);
  };
  // The wall reaches from x -50 to 50 with its top at y 150. The faller at x 0 lands on it, while
  // the hung box at x 200 is clear of it.
  inst("wall", "floor", 0, 200);
  inst("box", "faller", 0, 0);
  inst("box", "hung", 200, 0);
  auto hinge = std::make_shared<EdJoint>(Record(EdJoint::Type_Rev, "", "hung"));
  // 50 pixels straight above the box, so it hangs without swinging.
  hinge->rev_pos = {200, -50};
  level.joints.push_back(hinge);
  // The level is copied into the list, so its records and joints must be complete by now.
  Levels::list = {level};
  Levels::currentIndex = 0;
  // Objects first: InitJoints finds the ends by id and would not find objects still to be placed.
  Game::InitLevelPlayFromEditorObjects();
  Game::InitJoints();
  GameObj* floor = GameObjects::GetGameObjById("floor");
  GameObj* faller = GameObjects::GetGameObjById("faller");
  GameObj* hung = GameObjects::GetGameObjById("hung");
  ASSERT_TRUE(floor && faller && hung);
  ASSERT_EQ(hung->joints.size(), 1u);
  std::vector<GameObj*> hits;
  floor->onHitFunction = [&](GameObj* other) { hits.push_back(other); };
  faller->WakeUp();
  hung->WakeUp();
  // Stops at the first step that reports a hit; 200 steps are the limit in case none comes.
  for (int i = 0; i < 200 && hits.empty(); ++i) PhysicsBase::Step();
  ASSERT_FALSE(hits.empty());
  for (GameObj* o : hits) EXPECT_EQ(o, faller);
  EXPECT_NEAR(hung->GetBodyWorldPos(0).y, 0, 0.5);  // held by its hinge at y -2.5 m
}

}  // namespace

namespace {

// The joint renderer draws every distance joint of the world as a white line
// 6 wide (no texture clip in this library) less the camera; other joints draw
// nothing.
TEST_F(LevelJointsTest, TheJointRendererDrawsEachDistanceJointAsALine) {
  Place("a", 100, 100);
  Place("b", 300, 100);
  Place("c", 100, 250);
  EdJoint rope = Record(EdJoint::Type_Distance, "a", "b");
  // Less the camera's x of 50, the line runs from (50, 100) to (250, 100). At 6 wide it covers
  // about y 97 to 103, so (60, 102) is white, while (150, 104) and (270, 100) are not.
  rope.dist_pos0 = {100, 100};
  rope.dist_pos1 = {300, 100};
  EdJoint hinge = Record(EdJoint::Type_Rev, "", "c");
  hinge.rev_pos = {100, 250};
  for (EdJoint* j : {&rope, &hinge}) {
    j->objParameters.SetParam("joint_initfunction", "");
    ASSERT_NE(Game::AddJoint(*j), nullptr);
  }
  GameObj* drawer = GameObjects::AddObj(0, 0, 0);
  drawer->InitJointRenderer();
  ASSERT_TRUE(drawer->renderFunction.IsFlat());
  // The shared drawing sprite is swapped for a new one and put back at the end. No ASSERT stands
  // between the two, as one that failed would return early and leave it swapped.
  auto fill = std::exchange(Game::fillScreenMC, std::make_shared<pf::Sprite>());
  Game::camera.x = 50;
  Game::camera.y = 0;
  pf::BitmapData bmp(400, 300, true, 0);
  drawer->Render(bmp);
  // White means exactly opaque white. The bitmap starts at 0, so an untouched pixel cannot pass
  // for it.
  struct Case {
    int x, y;
    bool white;
  } cases[] = {{150, 100, true}, {60, 102, true},   {240, 98, true},  {150, 104, false},
               {30, 100, false}, {270, 100, false}, {50, 250, false}, {50, 200, false}};
  for (const auto& c : cases)
    EXPECT_EQ(bmp.getPixel32(c.x, c.y) == 0xFFFFFFFFu, c.white) << c.x << ", " << c.y;
  Game::fillScreenMC = fill;
  Game::camera = {};
}

}  // namespace
