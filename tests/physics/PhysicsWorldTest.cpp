// The world every level start makes: fresh, empty but for the ground, and
// no pool slot left pointing into the one before.
#include <gtest/gtest.h>

#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "physics/PhysicsBase.h"

namespace {

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsBase::Reset();
    GameObjects::InitOnce(4);
  }
  void TearDown() override { PhysicsBase::Reset(); }
};

TEST_F(PhysicsWorldTest, UnitsAndStep) {
  EXPECT_DOUBLE_EQ(PhysicsBase::p2w * PhysicsBase::w2p, 1);
  EXPECT_DOUBLE_EQ(PhysicsBase::physGravity, 20);
  EXPECT_DOUBLE_EQ(PhysicsBase::physStep, 1.0 / 80);
  EXPECT_EQ(PhysicsBase::physNumIterations, 10);
}

TEST_F(PhysicsWorldTest, TwoLevelStartsLeaveOneEmptyWorldWithTheGround) {
  EXPECT_FALSE(PhysicsBase::HasWorld());
  PhysicsBase::Step();  // no world: nothing to do
  PhysicsBase::InitPhysicsWorld();
  PhysicsBase::InitPhysicsWorld();
  ASSERT_TRUE(PhysicsBase::HasWorld());
  EXPECT_EQ(PhysicsBase::BodyCount(), 1);
  EXPECT_EQ(PhysicsBase::GroundUserData(), -1);
  PhysicsBase::Step();
  EXPECT_EQ(PhysicsBase::BodyCount(), 1);
}

// Line lookups search inactive slots too, so every slot forgets, as does the
// spare.
TEST_F(PhysicsWorldTest, EverySlotForgetsItsBodiesAndJoints) {
  PhysicsBase::InitPhysicsWorld();
  GameObj* active = GameObjects::AddObj(0, 0, 0);
  ASSERT_NE(active, nullptr);
  GameObj* inactive = GameObjects::objs.back().get();
  ASSERT_FALSE(inactive->active);
  const PhysContactPoint point;
  for (GameObj* obj : {active, inactive, GameObjects::Spare()}) {
    obj->bodies.push_back(nullptr);
    obj->joints.push_back(nullptr);
    obj->hitContactPoint = &point;
  }
  PhysicsBase::InitPhysicsWorld();
  for (GameObj* obj : {active, inactive, GameObjects::Spare()}) {
    EXPECT_TRUE(obj->bodies.empty());
    EXPECT_TRUE(obj->joints.empty());
    EXPECT_EQ(obj->hitContactPoint, nullptr);
  }
}

}  // namespace
