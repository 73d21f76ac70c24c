// The world every level start makes: fresh, empty but for the ground, and
// no pool slot left pointing into the one before.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"

namespace {

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsBase::Reset();
    GameObjects::InitOnce(4);
  }
  void TearDown() override { PhysicsBase::Reset(); }
};

// Pixels to metres and back, the gravity and the step's length, as a woken
// ball shows them: placed at pixels, it sits at metres, and each step of
// 1/80 s adds 20/80 m/s to its fall.
class PhysicsUnitsTest : public PhysicsFixture {};

TEST_F(PhysicsUnitsTest, UnitsAndStep) {
  PhysObj ball;
  ball.name = "ball";
  PhysObj_Body body;
  body.fixed = false;
  PhysObj_Shape shape;
  shape.type = PhysObj_Shape::Type_Circle;
  shape.circle_radius = 10;
  shape.materialName = "test";
  body.shapes.push_back(shape);
  ball.bodies.push_back(body);
  Game::objectDefs->list.push_back(ball);
  GameObj* obj = PhysicsBase::AddPhysObjAt("ball", 100, 40, 0, 1, "", "", "");
  ASSERT_NE(obj, nullptr);
  PhysicsBase::BodyInfo info;
  ASSERT_TRUE(PhysicsBase::GetBodyInfo(*obj, 0, info));
  EXPECT_NEAR(info.x, 5, 1e-6);
  EXPECT_NEAR(info.y, 2, 1e-6);
  EXPECT_NEAR(info.firstRadius, 0.5, 1e-6);
  PhysicsBase::WakeBody(*obj, 0);
  for (int n = 1; n <= 4; ++n) {
    PhysicsBase::Step();
    SCOPED_TRACE(n);
    EXPECT_NEAR(obj->GetBodyLinearVelocity(0).y, n * 20.0 / 80, 1e-5);
    // Each step moves by the speed it ends with.
    EXPECT_NEAR(obj->GetBodyWorldCenter(0).y, 2 + 20.0 / 6400 * n * (n + 1) / 2, 1e-5);
    EXPECT_NEAR(obj->GetBodyWorldPosWorldCoords(0).y, 20 * obj->GetBodyWorldCenter(0).y, 1e-4);
  }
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
