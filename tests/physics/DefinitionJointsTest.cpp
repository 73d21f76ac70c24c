// Joints of an object definition between its bodies: placed with the
// object, one entry per definition joint, empty where the engine would
// refuse the joint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsWorld.h"
#include "support/TestSupport.h"

namespace {

// Places one definition of two bodies, a fixed "base" and a free "arm", with whatever joints a
// test lists, then checks what the engine made of them. Make stores the definition and places it.
// The tests read the result by index through PhysicsBase::GetJointInfo, which relies on
// obj->joints having one entry per definition joint in the same order. Definition anchors are
// pixels relative to the object, while the engine reports metres, 20 pixels to one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// No position is set, so both bodies of the definition lie at the object's origin.
PhysObj_Body Body(std::string name, bool fixed) {
  PhysObj_Shape s;
  s.materialName = "test";
  s.poly_points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  PhysObj_Body b;
  b.name = std::move(name);
  b.fixed = fixed;
  b.shapes.push_back(s);
  return b;
}

// The names are body names within one definition, not object ids. Anchors, angles and limits keep
// their defaults until a test sets them.
EdJoint Joint(std::int32_t type, std::string a, std::string b) {
  EdJoint j;
  j.type = type;
  j.obj0Name = std::move(a);
  j.obj1Name = std::move(b);
  return j;
}

class DefinitionJointsTest : public PhysicsFixture {
 protected:
  // Replaces the whole definition list, so the definition just placed is at index 0. The rotation
  // is in degrees.
  GameObj* Make(std::vector<EdJoint> joints, double x = 0, double y = 0, double rot = 0) {
    PhysObj def;
    def.name = "hinged";
    def.bodies = {Body("base", true), Body("arm", false)};
    def.joints = std::move(joints);
    Game::objectDefs->list = {def};
    return PhysicsBase::AddPhysObjAt("hinged", x, y, rot, 1, "", "", "");
  }
  testing_support::TraceCapture quiet;
};

TEST_F(DefinitionJointsTest, RevoluteAnchorTurnsAndMovesWithTheObject) {
  EdJoint j = Joint(EdJoint::Type_Rev, "base", "arm");
  // The 90 degree turn takes (10, 0) to (0, 10). Adding the object's (100, 100) gives (100, 110)
  // pixels, which is (5, 5.5) metres.
  j.rev_pos = {10, 0};
  GameObj* obj = Make({j}, 100, 100, 90);
  ASSERT_NE(obj, nullptr);
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*obj, 0, info));
  EXPECT_EQ(info.kind, EdJoint::Type_Rev);
  EXPECT_NEAR(info.anchorX, 5, 1e-5);
  EXPECT_NEAR(info.anchorY, 5.5, 1e-5);
}

TEST_F(DefinitionJointsTest, PrismaticSlidesAlongXWhateverItsAngle) {
  EdJoint j = Joint(EdJoint::Type_Prismatic, "base", "arm");
  // A nonzero angle, so that an axis of (1, 0) shows the angle is not used.
  j.prism_axisangle = 60;
  GameObj* obj = Make({j});
  ASSERT_NE(obj, nullptr);
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*obj, 0, info));
  EXPECT_NEAR(info.axisX, 1, 1e-6);
  EXPECT_NEAR(info.axisY, 0, 1e-6);
  // The stored definition's angle reads 0 once the joint is made.
  EXPECT_EQ(Game::objectDefs->list.at(0).joints.at(0).prism_axisangle, 0);
}

TEST_F(DefinitionJointsTest, TheWorldKeepsTheLastMouseJointUntilTheNextWorld) {
  ASSERT_NE(physics_internal::Current(), nullptr);
  EXPECT_EQ(physics_internal::Current()->mouseJoint, nullptr);
  // The hinge comes after the mouse joint, to show that making another kind leaves the world's
  // mouse joint alone.
  GameObj* obj = Make({Joint(EdJoint::Type_Mouse, "arm", ""), Joint(EdJoint::Type_Rev, "base", "arm")});
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->joints.size(), 2u);
  ASSERT_NE(obj->joints[0], nullptr);
  EXPECT_EQ(physics_internal::Current()->mouseJoint, obj->joints[0]->joint);
  // The pointer must not outlive its world, whose joints go with it.
  PhysicsBase::InitPhysicsWorld();
  EXPECT_EQ(physics_internal::Current()->mouseJoint, nullptr);
}

// Each would abort inside the engine: the list keeps an empty entry and the
// joints after it still line up.
TEST_F(DefinitionJointsTest, RefusedJointsLeaveEmptyEntries) {
  // The lower angle alone is NaN, and nothing here switches the limit on; the joint is refused all
  // the same.
  EdJoint nanLimit = Joint(EdJoint::Type_Rev, "base", "arm");
  nanLimit.rev_lowerAngle = kNaN;
  EdJoint nanAnchor = Joint(EdJoint::Type_Distance, "base", "arm");
  nanAnchor.dist_pos1 = {kNaN, 0};
  // The engine asserts that lower is not above upper. Swapping the two keeps the joint, so this
  // record and the next expect a real kind and not an empty entry.
  EdJoint reversed = Joint(EdJoint::Type_Prismatic, "base", "arm");
  reversed.prism_enableLimit = true;
  reversed.prism_lowerTranslation = 20;
  reversed.prism_upperTranslation = -20;
  EdJoint reversedRev = Joint(EdJoint::Type_Rev, "base", "arm");
  reversedRev.rev_enableLimit = true;
  reversedRev.rev_lowerAngle = 1;
  reversedRev.rev_upperAngle = -1;
  GameObj* obj = Make({
      Joint(EdJoint::Type_Rev, "arm", "arm"),       // one body at both ends
      Joint(EdJoint::Type_Rev, "nothing", "none"),  // both names miss: the first body twice
      nanLimit,
      nanAnchor,
      Joint(EdJoint::Type_Pulley, "base", "arm"),  // a kind not built
      reversed,                                    // limits put in order
      reversedRev,
      Joint(EdJoint::Type_Distance, "base", "arm"),
      Joint(EdJoint::Type_Mouse, "arm", ""),
  });
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->joints.size(), 9u);
  // -1 stands for an empty entry. Five come first and four made joints follow, so a dropped entry
  // would shift the later kinds and fail the comparison.
  const std::vector<int> want{-1,
                              -1,
                              -1,
                              -1,
                              -1,
                              EdJoint::Type_Prismatic,
                              EdJoint::Type_Rev,
                              EdJoint::Type_Distance,
                              EdJoint::Type_Mouse};
  for (std::size_t i = 0; i < want.size(); ++i) {
    PhysicsBase::JointInfo info;
    // False for an empty entry, in which case info is not read.
    const bool made = PhysicsBase::GetJointInfo(*obj, static_cast<std::int32_t>(i), info);
    EXPECT_EQ(made ? info.kind : -1, want[i]) << "joint " << i;
  }
  for (int i = 0; i < 10; ++i) PhysicsBase::Step();  // the made ones step
}

}  // namespace
