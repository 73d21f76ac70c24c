// Bodies made from definitions: placement, shapes, mass and sleep, and the
// inputs the engine would abort on, refused before it sees them.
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
#include "support/TestSupport.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PhysObj_Shape Poly(std::vector<pf::Point> points) {
  PhysObj_Shape s;
  s.type = PhysObj_Shape::Type_Poly;
  s.materialName = "test";
  s.collisionCategory = s.collisionMask = 0xffff;
  s.poly_points = std::move(points);
  return s;
}

PhysObj_Shape Circle(double radius, pf::Point pos = {}) {
  PhysObj_Shape s = Poly({});
  s.type = PhysObj_Shape::Type_Circle;
  s.circle_radius = radius;
  s.circle_pos = pos;
  return s;
}

// A 20 x 20 pixel box: one square metre.
const std::vector<pf::Point> kBox{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};

class PhysicsBodiesTest : public PhysicsFixture {
 protected:
  // A definition of one body holding the shape.
  void Define(const std::string& name, PhysObj_Shape shape, bool fixed = false, pf::Point pos = {}) {
    PhysObj def;
    def.name = name;
    PhysObj_Body body;
    body.name = "b";
    body.fixed = fixed;
    body.pos = pos;
    body.shapes.push_back(std::move(shape));
    def.bodies.push_back(std::move(body));
    Game::objectDefs->list.push_back(std::move(def));
  }

  static PhysicsBase::BodyInfo Info(const GameObj& obj) {
    PhysicsBase::BodyInfo info;
    EXPECT_TRUE(PhysicsBase::GetBodyInfo(obj, 0, info));
    return info;
  }

  testing_support::TraceCapture quiet;
};

struct ShapeCase {
  std::string name;
  PhysObj_Shape shape;
  double scale;
  int fixtures;
};

class PhysicsShapeCases : public PhysicsBodiesTest, public ::testing::WithParamInterface<ShapeCase> {};

// Every case is made (and would abort the suite if the engine were handed
// it unchecked); the body is there, with only the shapes that fit.
TEST_P(PhysicsShapeCases, FixturesMade) {
  const ShapeCase& c = GetParam();
  Define("thing", c.shape);
  GameObj* obj = PhysicsBase::AddPhysObjAt("thing", 100, 100, 0, c.scale, "", "", "");
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->bodies.size(), 1u);
  EXPECT_EQ(Info(*obj).fixtures, c.fixtures);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapeCases,
    ::testing::Values(
        ShapeCase{"Square", Poly(kBox), 1, 2}, ShapeCase{"SquareMirrored", Poly(kBox), -1, 2},
        ShapeCase{"LShape", Poly({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}), 1, 4},
        ShapeCase{"TwoPoints", Poly({{0, 0}, {10, 0}}), 1, 0},
        ShapeCase{"Collinear", Poly({{0, 0}, {5, 0}, {10, 0}}), 1, 0},
        ShapeCase{"TinyLegs", Poly({{0, 0}, {0.01, 0}, {0, 0.01}}), 1, 0},
        ShapeCase{"RepeatedPoint", Poly({{0, 0}, {0, 0}, {10, 0}, {0, 10}}), 1, 0},
        ShapeCase{"ScaledToNothing", Poly(kBox), 0, 0},
        ShapeCase{"NaNPoint", Poly({{0, 0}, {kNaN, 0}, {0, 10}}), 1, 0},
        ShapeCase{"Circle", Circle(10), 2, 1}, ShapeCase{"CircleNaN", Circle(kNaN), 1, 0},
        ShapeCase{"CircleZero", Circle(0), 1, 0},
        // Too far from its body for the engine's inertia about
        // the centre to survive rounding.
        ShapeCase{"CircleFarFromItsBody", Circle(1, {4e5, 0}), 1, 0},
        ShapeCase{"BoxFarFromItsBody", Poly({{4e5, 0}, {4e5 + 1, 0}, {4e5 + 1, 1}, {4e5, 1}}), 1, 0},
        ShapeCase{"CircleBeyondAFloat", Circle(1e40), 1, 0},
        ShapeCase{"BoxBeyondAFloat", Poly({{0, 0}, {1e40, 0}, {0, 1e40}}), 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsBodiesTest, CircleRadiusScalesToMetres) {
  Define("ball", Circle(10));
  GameObj* obj = PhysicsBase::AddPhysObjAt("ball", 0, 0, 0, 2, "", "", "");
  ASSERT_NE(obj, nullptr);
  EXPECT_NEAR(Info(*obj).firstRadius, 1, 1e-6);
}

TEST_F(PhysicsBodiesTest, FixedIsStaticMasslessAndAsleepFreeHasItsMass) {
  Define("wall", Poly(kBox), true);
  Define("crate", Poly(kBox), false);
  GameObj* wall = PhysicsBase::AddPhysObjAt("wall", 0, 0, 0, 1, "", "", "");
  GameObj* crate = PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", "");
  ASSERT_TRUE(wall && crate);
  EXPECT_TRUE(Info(*wall).isStatic);
  EXPECT_EQ(Info(*wall).mass, 0);
  EXPECT_FALSE(Info(*wall).awake);
  EXPECT_NEAR(Info(*crate).mass, 1, 1e-5);
  EXPECT_FALSE(Info(*crate).awake);
}

// Turned 90 degrees, a body offset 40 px along x sits 40 px below the
// object's point, and the object takes the body's centre.
TEST_F(PhysicsBodiesTest, OffsetBodyPlacedTurnedAndTheObjectAtItsCentre) {
  Define("offset", Poly(kBox), false, {40, 0});
  GameObj* obj = PhysicsBase::AddPhysObjAt("offset", 100, 100, 90, 1, "", "init", "7");
  ASSERT_NE(obj, nullptr);
  const auto info = Info(*obj);
  EXPECT_NEAR(info.x, 5, 1e-5);
  EXPECT_NEAR(info.y, 7, 1e-5);
  EXPECT_NEAR(info.angle, M_PI / 2, 1e-6);
  EXPECT_NEAR(obj->xpos, 100, 1e-3);
  EXPECT_NEAR(obj->ypos, 140, 1e-3);
  EXPECT_TRUE(obj->isPhysObj);
  EXPECT_EQ(obj->initParams, "init");
  EXPECT_EQ(obj->id, "7");
}

// Bodies begin asleep; woken, a free one falls g dt² n(n+1)/2 = 10.125 m in
// 80 steps, and a sleeping one stays put.
TEST_F(PhysicsBodiesTest, WokenBodyFallsSleepingOneStays) {
  Define("crate", Poly(kBox));
  GameObj* woken = PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", "");
  GameObj* asleep = PhysicsBase::AddPhysObjAt("crate", 1000, 0, 0, 1, "", "", "");
  ASSERT_TRUE(woken && asleep);
  PhysicsBase::WakeBody(*woken, 0);
  for (int i = 0; i < 80; ++i) PhysicsBase::Step();
  EXPECT_NEAR(Info(*woken).y, 10.125, 1e-3);
  EXPECT_NEAR(Info(*asleep).y, 0, 1e-6);
}

TEST_F(PhysicsBodiesTest, RefusedPlacementsTakeNoSlot) {
  Define("crate", Poly(kBox));
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("no such thing", 0, 0, 0, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", kNaN, 0, 0, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 0, 0, kNaN, 1, "", "", ""), nullptr);
  // Finite doubles that a float cannot hold.
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 1e40, 0, 0, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 0, -1e40, 0, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 0, 0, 1e41, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1e40, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::BodyCount(), 1);  // the ground
  for (int i = 0; i < 4; ++i) ASSERT_NE(PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", ""), nullptr);
  EXPECT_EQ(PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", ""), nullptr);  // pool full
  EXPECT_EQ(PhysicsBase::BodyCount(), 5);
}

// A fixed body may hold a shape far from it; set free, the engine could not
// give it an inertia, so it stays fixed.
TEST_F(PhysicsBodiesTest, AFixedBodyThatCouldNotTurnStaysFixed) {
  Define("near", Circle(10, {20, 0}), true);
  Define("far", Circle(1, {4e5, 0}), true);
  for (const char* name : {"near", "far"}) {
    SCOPED_TRACE(name);
    GameObj* obj = PhysicsBase::AddPhysObjAt(name, 0, 0, 0, 1, "", "", "");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(Info(*obj).fixtures, 1);
    obj->SetBodyFixed(-1, false);
    EXPECT_EQ(Info(*obj).isStatic, std::string(name) == "far");
    PhysicsBase::Step();
  }
}

TEST_F(PhysicsBodiesTest, PastTheBodiesThereIsNothing) {
  Define("crate", Poly(kBox));
  GameObj* obj = PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", "");
  ASSERT_NE(obj, nullptr);
  PhysicsBase::BodyInfo info;
  EXPECT_FALSE(PhysicsBase::GetBodyInfo(*obj, 1, info));
  EXPECT_FALSE(PhysicsBase::GetBodyInfo(*obj, -1, info));
  PhysicsBase::WakeBody(*obj, 5);  // nothing
}

TEST_F(PhysicsBodiesTest, ALevelStartDropsTheBodies) {
  Define("crate", Poly(kBox));
  GameObj* obj = PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", "");
  ASSERT_NE(obj, nullptr);
  PhysicsBase::InitPhysicsWorld();
  EXPECT_TRUE(obj->bodies.empty());
  EXPECT_EQ(PhysicsBase::BodyCount(), 1);
}

}  // namespace
