// The door switch in a stepped world: its hinge to the ground, the motor
// driving it to one limit or the other, and the clicks that move the limits.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "game/EdJoint.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "support/TestSupport.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

class DoorSwitchTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(8);
    PhysObj_Shape s;
    s.materialName = "test";
    s.collisionCategory = s.collisionMask = 0xffff;
    s.poly_points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    PhysObj_Body b;
    b.fixed = false;
    b.shapes = {s};
    PhysObj def;
    def.name = "door";
    def.bodies = {b};
    def.initFunctionName = "InitDoorSwitch";
    Game::objectDefs->list = {def};
  }
  GameObj* Door(const std::string& params) {
    return PhysicsBase::AddPhysObjAt("door", 100, 60, 0, 1, "", params, "placed_door");
  }
  // A second of play: the door's update, then the world's step.
  static void Run(GameObj& door) {
    for (int i = 0; i < 50; i++) {
      door.Update();
      PhysicsBase::Step();
    }
  }
  testing_support::TraceCapture quiet;
};

TEST_F(DoorSwitchTest, AHingeToTheGroundAtItsPlaceWithMotorAndLimits) {
  GameObj* door = Door("doorswitch_openangle=90");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->id.rfind("uidig_", 0), 0u);
  ASSERT_EQ(door->joints.size(), 1u);
  PhysicsBase::JointInfo info;
  ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
  EXPECT_EQ(info.kind, EdJoint::Type_Rev);
  EXPECT_EQ(info.index0, -1);  // the ground
  EXPECT_EQ(info.index1, door->listIndex);
  EXPECT_NEAR(info.anchorX, 5, 1e-5);
  EXPECT_NEAR(info.anchorY, 3, 1e-5);
  EXPECT_TRUE(info.motor);
  EXPECT_TRUE(info.limit);
  EXPECT_NEAR(info.lower, 0, 1e-6);
  EXPECT_NEAR(info.upper, 90 * kDeg, 1e-6);
}

// Each step clicks the door a number of times and runs it a second: the
// motor holds it at the limit its state turns it to.
TEST_F(DoorSwitchTest, TheMotorTurnsTheDoorToTheLimitsTheClicksSet) {
  struct Step {
    int clicks;
    double angle, lower, upper;  // degrees
  };
  struct Case {
    const char* what;
    const char* params;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"one-way clockwise: opens, then a further angle",
       "doorswitch_openangle=90",
       {{0, 0, 0, 90}, {1, 90, 0, 90}, {1, 180, 90, 180}}},
      {"one-way counter-clockwise",
       "doorswitch_openangle=60,doorswitch_ccw=true",
       {{0, 0, -60, 0}, {1, -60, -60, 0}, {1, -120, -120, -60}}},
      {"two-way: back and forth between the same limits",
       "doorswitch_openangle=45,doorswitch_2way=true",
       {{0, 0, 0, 45}, {1, 45, 0, 45}, {1, 0, 0, 45}, {2, 0, 0, 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(8);
    GameObj* door = Door(c.params);
    ASSERT_NE(door, nullptr);
    door->WakeUp();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.clicks);
      for (int i = 0; i < s.clicks; i++) door->onClickedFunction();
      Run(*door);
      PhysicsBase::JointInfo info;
      ASSERT_TRUE(PhysicsBase::GetJointInfo(*door, 0, info));
      EXPECT_NEAR(info.lower, s.lower * kDeg, 1e-6);
      EXPECT_NEAR(info.upper, s.upper * kDeg, 1e-6);
      EXPECT_NEAR(door->GetBodyAngle(0), s.angle * kDeg, 3 * kDeg);
    }
  }
}

}  // namespace
