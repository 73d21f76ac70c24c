// Contacts of a stepped world reach the objects' hit slots after the step:
// the first shape's object before the second's, Persist on later steps and
// Remove on parting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "support/TestSupport.h"

namespace {

// One shape a body, so one contact a touch: a fixed floor is a wide
// triangle with its flat side up, a free crate a ball of radius 10.
PhysObj_Body Box(std::string name, pf::Point pos, double halfW, double halfH, bool fixed) {
  PhysObj_Shape s;
  s.name = name;
  s.materialName = "bouncy";
  s.collisionCategory = s.collisionMask = 0xffff;
  if (fixed) {
    s.poly_points = {{-halfW, -halfH}, {halfW, -halfH}, {0, halfH}};
  } else {
    s.type = PhysObj_Shape::Type_Circle;
    s.circle_radius = halfW;
  }
  PhysObj_Body b;
  b.name = std::move(name);
  b.pos = pos;
  b.fixed = fixed;
  b.shapes.push_back(std::move(s));
  return b;
}

struct Hit {
  GameObj* self;
  GameObj* other;
  std::string shapeName;
  bool operator==(const Hit&) const = default;
};

class ContactRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(4);
    Game::objectDefs = std::make_unique<PhysObjs>();
    Game::physMaterials = {{"bouncy", 1, 0, 1}};
    PhysObj floor, crate, pair;
    floor.name = "floor";
    floor.bodies.push_back(Box("floor", {}, 100, 10, true));
    crate.name = "crate";
    crate.bodies.push_back(Box("crate", {}, 10, 10, false));
    pair.name = "pair";  // a crate above its own floor
    pair.bodies.push_back(Box("crate", {}, 10, 10, false));
    pair.bodies.push_back(Box("floor", {0, 40}, 100, 10, true));
    Game::objectDefs->list = {floor, crate, pair};
  }
  void TearDown() override {
    PhysicsBase::Reset();
    Game::objectDefs.reset();
    Game::physMaterials.clear();
  }

  // A ball 20 px above a floor, falling.
  void Drop() {
    PhysicsBase::InitPhysicsWorld();
    GameObjects::ClearAll();
    floorObj = PhysicsBase::AddPhysObjAt("floor", 0, 40, 0, 1, "", "", "");
    crateObj = PhysicsBase::AddPhysObjAt("crate", 0, 0, 0, 1, "", "", "");
    ASSERT_TRUE(floorObj && crateObj);
    PhysicsBase::WakeBody(*crateObj, 0);
  }

  // Steps until a slot runs (at most 2 s).
  void StepUntilHit() {
    for (int i = 0; i < 160 && hits.empty(); ++i) PhysicsBase::Step();
  }

  GameObj::HitSlot Log(GameObj* self) {
    return [this, self](GameObj* other) { hits.push_back({self, other, self->hitShapeName}); };
  }

  // The object of the contact's first shape.
  GameObj* First(const GameObj& o) const {
    return o.hitContactPoint->shape1->name == "floor" ? floorObj : crateObj;
  }

  testing_support::TraceCapture quiet;
  GameObj* floorObj = nullptr;
  GameObj* crateObj = nullptr;
  std::vector<Hit> hits;
};

// The first call sees the other's shape, the second its own.
TEST_F(ContactRoutingTest, BothSlotsRunFirstShapesObjectFirst) {
  Drop();
  floorObj->onHitFunction = Log(floorObj);
  crateObj->onHitFunction = Log(crateObj);
  StepUntilHit();
  ASSERT_EQ(hits.size(), 2u);
  GameObj* o1 = First(*floorObj);
  GameObj* o2 = o1 == floorObj ? crateObj : floorObj;
  const std::string n1 = o1 == floorObj ? "floor" : "crate";
  const std::string n2 = o1 == floorObj ? "crate" : "floor";
  EXPECT_EQ(hits[0], (Hit{o1, o2, n2}));
  EXPECT_EQ(hits[1], (Hit{o2, o1, n2}));
  EXPECT_EQ(o1->hitShapeName, n1);  // rewritten by the second call
  EXPECT_EQ(floorObj->hitContactPoint, crateObj->hitContactPoint);
  EXPECT_NEAR(floorObj->hitContactPoint->point.y, 1.5, 0.1);  // the floor's top, metres
}

TEST_F(ContactRoutingTest, OnlyTheSecondSlotRunsWithItsOwnShape) {
  Drop();
  floorObj->onHitFunction = Log(floorObj);
  crateObj->onHitFunction = Log(crateObj);
  StepUntilHit();
  ASSERT_FALSE(hits.empty());
  GameObj* o1 = First(*floorObj);
  const bool floorFirst = o1 == floorObj;
  hits.clear();
  Drop();  // the same scene again, only the second object listening
  GameObj* o2 = floorFirst ? crateObj : floorObj;
  o2->onHitFunction = Log(o2);
  StepUntilHit();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].self, o2);
  EXPECT_EQ(hits[0].shapeName, o2 == floorObj ? "floor" : "crate");
}

// A dead ball settles: Add, then Persist every later step. A bouncy one
// parts on the next step: Add, then Remove.
TEST_F(ContactRoutingTest, PersistWhileTouchingRemoveOnParting) {
  for (const double restitution : {0.0, 1.0}) {
    Game::physMaterials[0].restitution = restitution;
    Drop();
    std::vector<std::string> kinds;
    crateObj->onHitFunction = [&](GameObj*) { kinds.push_back("add"); };
    crateObj->onHitPersistFunction = [&](GameObj*) { kinds.push_back("persist"); };
    crateObj->onHitRemoveFunction = [&](GameObj*) { kinds.push_back("remove"); };
    for (int i = 0; i < 160 && kinds.empty(); ++i) PhysicsBase::Step();
    for (int i = 0; i < 3; ++i) PhysicsBase::Step();
    const std::vector<std::string> want =
        restitution == 0 ? std::vector<std::string>{"add", "persist", "persist", "persist"}
                         : std::vector<std::string>{"add", "remove"};
    EXPECT_EQ(kinds, want) << "restitution " << restitution;
  }
}

TEST_F(ContactRoutingTest, TwoBodiesOfOneObjectRouteToItTwice) {
  PhysicsBase::InitPhysicsWorld();
  GameObj* pair = PhysicsBase::AddPhysObjAt("pair", 0, 0, 0, 1, "", "", "");
  ASSERT_NE(pair, nullptr);
  pair->onHitFunction = Log(pair);
  PhysicsBase::WakeBody(*pair, 0);
  StepUntilHit();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].self, pair);
  EXPECT_EQ(hits[1].other, pair);
}

// A crate asleep where it overlaps the floor reports nothing until woken.
TEST_F(ContactRoutingTest, SleepingBodiesReportNothing) {
  PhysicsBase::InitPhysicsWorld();
  floorObj = PhysicsBase::AddPhysObjAt("floor", 0, 40, 0, 1, "", "", "");
  crateObj = PhysicsBase::AddPhysObjAt("crate", 0, 25, 0, 1, "", "", "");  // 5 px into the floor
  ASSERT_TRUE(floorObj && crateObj);
  floorObj->onHitFunction = Log(floorObj);
  crateObj->onHitFunction = Log(crateObj);
  for (int i = 0; i < 80; ++i) PhysicsBase::Step();
  EXPECT_TRUE(hits.empty());
  PhysicsBase::WakeBody(*crateObj, 0);
  PhysicsBase::Step();
  EXPECT_EQ(hits.size(), 2u);
}

// A slot that starts a new world while a step's contacts are routed: the
// other object's slot of that contact, and every later contact's, are not
// called, and nothing keeps a shape or point of the old world (even where
// the new world takes the old one's memory).
TEST_F(ContactRoutingTest, ANewWorldFromASlotEndsTheRouting) {
  Drop();
  int calls = 0;
  auto starter = [&](GameObj* self) {
    return [&, self](GameObj* other) {
      ++calls;
      hits.push_back({self, other, self->hitShapeName});
      PhysicsBase::InitPhysicsWorld();
    };
  };
  for (GameObj* o : {floorObj, crateObj}) {
    o->onHitFunction = starter(o);
    o->onHitPersistFunction = o->onHitRemoveFunction = [&](GameObj*) { ++calls; };
  }
  StepUntilHit();
  EXPECT_EQ(calls, 1);
  for (GameObj* o : {floorObj, crateObj}) {
    EXPECT_EQ(o->hitShape, nullptr);
    EXPECT_EQ(o->hitContactPoint, nullptr);
    EXPECT_TRUE(o->bodies.empty());
  }
  for (int i = 0; i < 10; ++i) PhysicsBase::Step();
  EXPECT_EQ(calls, 1);
}

// A slot may replace itself (or clear it) while it runs.
TEST_F(ContactRoutingTest, ASlotMayReplaceItself) {
  Drop();
  int calls = 0;
  floorObj->onHitFunction = [&, tag = std::string(1000, 'x')](GameObj*) {
    floorObj->onHitFunction = nullptr;
    calls += tag.size() == 1000 ? 1 : 100;  // the closure is still whole
  };
  StepUntilHit();
  for (int i = 0; i < 5; ++i) PhysicsBase::Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
