// What objects do with their bodies and joints: waking, keeping awake,
// masks, fixing, moving, and destroying bodies and joints exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Checks the calls game objects make on their physics bodies and joints, reading results back
// through the objects and PhysicsBase. Box builds one-body square definitions, SetUp stores five
// of them by name, and Place puts one into the world the fixture has made. Placed bodies start
// asleep, so a test that needs movement must call WakeUp before PhysicsBase::Step. Object
// positions are in pixels and body positions in metres, 20 pixels to the metre, which explains the
// pairs of numbers in the expectations.
PhysObj_Body Box(std::string name, bool fixed, double half = 10) {
  PhysObj_Shape s;
  s.materialName = "test";
  s.collisionCategory = s.collisionMask = 0xffff;
  s.poly_points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  PhysObj_Body b;
  b.name = std::move(name);
  b.fixed = fixed;
  b.shapes.push_back(s);
  return b;
}

// Holds the five definitions the tests place by name. They differ in whether the body is fixed,
// how many bodies there are, and which keep-awake function is named.
class BodyAccessTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // Has to come first: nothing below creates Game::objectDefs, yet the last line writes through
    // it.
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(12);
    PhysObj box;
    box.name = "box";
    box.bodies = {Box("body", false)};
    PhysObj floor;
    floor.name = "floor";
    floor.bodies = {Box("body", true, 100)};
    PhysObj pair;
    pair.name = "pair";
    pair.bodies = {Box("a", false), Box("b", false)};
    // Body a spans x -10 to 10 and body b 30 to 50, so the two stand 20 pixels apart and do not
    // touch.
    pair.bodies[1].pos = {40, 0};
    EdJoint refused, hinge;
    refused.type = hinge.type = EdJoint::Type_Rev;
    // Both ends name the same body, which the engine cannot join. The placed object keeps a null
    // entry at index 0 for it, and the real hinge follows at index 1.
    refused.obj0Name = refused.obj1Name = "a";
    hinge.obj0Name = "a";
    hinge.obj1Name = "b";
    pair.joints = {refused, hinge};
    // The copies are taken from the finished box, so they differ from it only in name and wake
    // function.
    PhysObj awake = box;
    awake.name = "awake";
    awake.wakeFunctionName = "KeepAwake_Constant";
    PhysObj nearby = box;
    nearby.name = "nearby";
    nearby.wakeFunctionName = "KeepAwake_ConstantAndNearby";
    Game::objectDefs->list = {box, floor, pair, awake, nearby};
  }
  GameObj* Place(const char* def, double x, double y, const char* id = "") {
    return PhysicsBase::AddPhysObjAt(def, x, y, 0, 1, "", "", id);
  }
  // Also answers false when there is no body 0, so a false result alone does not prove that a
  // sleeping body exists.
  static bool Awake(const GameObj& o) {
    PhysicsBase::BodyInfo info;
    return PhysicsBase::GetBodyInfo(o, 0, info) && info.awake;
  }
  // Captures trace output for the life of each test.
  testing_support::TraceCapture quiet;
};

// The distance runs between object positions, not edges: the box at 50 reaches in to x 40 and
// still stays asleep, while the one at 49.9 wakes.
TEST_F(BodyAccessTest, WakeUpNearbyWakesOnlyOtherActiveObjectsStrictlyInside) {
  GameObj* self = Place("box", 0, 0);
  struct Case {
    const char* what;
    double x;
    bool active, woken;
  };
  const std::vector<Case> cases{
      {"just inside", 49.9, true, true},
      {"on the radius", 50, true, false},
      {"inactive", 10, false, false},
      {"far", 300, true, false},
  };
  std::vector<GameObj*> objs;
  for (const Case& c : cases) objs.push_back(Place("box", c.x, 0));
  // Flags are set after the last placement, because a slot made inactive earlier could be taken by
  // the next Place.
  for (std::size_t i = 0; i < cases.size(); ++i) objs[i]->active = cases[i].active;
  self->WakeUpNearbyObjects(50);
  // The caller lies at distance 0 from itself and must still be left out.
  EXPECT_FALSE(Awake(*self));
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Awake(*objs[i]), cases[i].woken) << cases[i].what;
}

TEST_F(BodyAccessTest, KeepAwakeFunctionsWakeEveryTick) {
  GameObj* plain = Place("box", 0, 0);
  GameObj* constant = Place("awake", 200, 0);
  GameObj* nearby = Place("nearby", 400, 0);
  // Stands 15 pixels from the nearby object and overlaps it. No step runs in this test, so contact
  // cannot be what wakes it.
  GameObj* neighbour = Place("box", 415, 0);
  EXPECT_FALSE(plain->keepAwakeFunction);
  ASSERT_TRUE(constant->keepAwakeFunction);
  // The neighbour is left out of the updates on purpose: its waking has to come from the nearby
  // object's function.
  for (GameObj* o : {plain, constant, nearby}) o->Update();
  EXPECT_FALSE(Awake(*plain));
  EXPECT_TRUE(Awake(*constant));
  EXPECT_TRUE(Awake(*nearby));
  EXPECT_TRUE(Awake(*neighbour));
  EXPECT_EQ(constant->physObjOffsetX, 0);
  EXPECT_EQ(constant->physObjOffsetY, 0);
}

TEST_F(BodyAccessTest, AZeroMaskCollidesWithNothing) {
  // The floor's half size is 100, so it covers y 100 to 300 with y growing downward, and the box
  // starts above it.
  GameObj* floor = Place("floor", 0, 200);
  GameObj* box = Place("box", 0, 0);
  box->SetBodyCollisionMask(-1, 0);
  EXPECT_EQ(box->GetBodyCollisionMask(0), 0);
  // Only the box's mask was cleared. One refusing side is enough, since a contact needs both masks
  // to agree.
  EXPECT_EQ(floor->GetBodyCollisionMask(0), 0xffff);
  int hits = 0;
  floor->onHitFunction = [&](GameObj*) { ++hits; };
  box->WakeUp();
  for (int i = 0; i < 160; ++i) PhysicsBase::Step();
  EXPECT_EQ(hits, 0);
  // A count of 0 hits would also come from a box that never moved. Passing 300, the floor's lower
  // edge, rules that out, as a resting box would stop near y 90.
  EXPECT_GT(box->GetBodyWorldPosWorldCoords(0).y, 300);  // fell through
}

TEST_F(BodyAccessTest, FixingAndMovingBodies) {
  GameObj* pair = Place("pair", 0, 0);
  pair->WakeUp();
  // Index -1 addresses both bodies. They were awake just before, so the loop also shows that
  // fixing puts a body to sleep and takes its mass away.
  pair->SetBodyFixed(-1, true);
  for (std::int32_t i = 0; i < 2; ++i) {
    PhysicsBase::BodyInfo info;
    ASSERT_TRUE(PhysicsBase::GetBodyInfo(*pair, i, info));
    EXPECT_EQ(info.mass, 0);
    EXPECT_FALSE(info.awake);
  }
  pair->SetBodyFixed(0, false);
  EXPECT_NEAR(pair->GetBodyMass(0), 1, 1e-5);  // 20 x 20 pixels of density 1
  EXPECT_EQ(pair->GetBodyMass(1), 0);
  // Takes metres and radians, not pixels.
  pair->SetBodyXForm(1, 3, 4, 0.5);
  EXPECT_NEAR(pair->GetXForm(1).position.x, 3, 1e-6);
  EXPECT_NEAR(pair->GetBodyAngle(1), 0.5, 1e-6);
  // Index 7 names neither body, yet body 1 goes from x 3 to body 0's x 0 and turns to 1 radian.
  pair->SetBodyAngle(7, 1);  // every body to the first one's place
  EXPECT_NEAR(pair->GetXForm(1).position.x, 0, 1e-6);
  EXPECT_NEAR(pair->GetBodyAngle(1), 1, 1e-6);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  pair->SetXForm(nan, 0, 0);  // the engine would abort
  // EXPECT_NEAR fails on NaN, so this would catch a body that had taken the bad value.
  EXPECT_NEAR(pair->GetXForm(0).position.x, 0, 1e-6);
}

// Finite doubles that a float cannot hold, and a density the engine refuses:
// each call leaves the body as it was, and it goes on stepping.
TEST_F(BodyAccessTest, ValuesBeyondAFloatLeaveTheBodyAsItWas) {
  // The second field is the density.
  Game::physMaterials.push_back({"hollow", -1, 0.5, 0.2});
  struct Case {
    const char* what;
    void (*call)(GameObj&);
  };
  // The largest float is about 3.4e38, so even -1e39, the smallest magnitude used here, is out of
  // its range while being an ordinary double.
  const std::vector<Case> cases{
      {"place", [](GameObj& o) { o.SetBodyXForm(0, 1e40, 0, 0); }},
      {"turn", [](GameObj& o) { o.SetBodyXForm(0, 0, 0, 1e41); }},
      {"every body's place", [](GameObj& o) { o.SetXForm(0, -1e39, 0); }},
      {"speed", [](GameObj& o) { o.SetBodyLinearVelocity(0, 1e40, 0); }},
      {"spin", [](GameObj& o) { o.SetBodyAngularVelocity(0, 1e40); }},
      {"damping", [](GameObj& o) { o.SetBodyLinearDamping(0, 1e40); }},
      {"torque", [](GameObj& o) { o.ApplyTorque(0, -1e40); }},
      {"impulse", [](GameObj& o) { o.ApplyImpulse(0, 1e40); }},
      {"force", [](GameObj& o) { o.ApplyForce(1e40, 1e40); }},
      {"a negative density", [](GameObj& o) { o.SetPolysMaterial("hollow"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case, since the boxes share one place and an earlier one would push
    // the next.
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(12);
    GameObj* box = Place("box", 20, 40);
    // The engine does not move a sleeping body, so without this an accepted speed or force could
    // go unseen in the position.
    box->WakeUp();
    c.call(*box);
    for (int i = 0; i < 3; ++i) PhysicsBase::Step();
    PhysicsBase::BodyInfo info;
    ASSERT_TRUE(PhysicsBase::GetBodyInfo(*box, 0, info));
    EXPECT_NEAR(info.x, 1, 1e-3);  // 20 pixels
    EXPECT_NEAR(info.y, 2, 0.1);   // 40 pixels, less three steps of falling
    EXPECT_NEAR(info.angle, 0, 1e-6);
    // One square metre at density 1. The material case would change this if the density of -1 were
    // taken.
    EXPECT_NEAR(info.mass, 1, 1e-5);
  }
}

TEST_F(BodyAccessTest, PastTheBodiesNothingHappensAndZeroIsAnswered) {
  // Placed away from the origin, so that an answer of (0, 0) for a missing body cannot be mistaken
  // for its real place.
  GameObj* box = Place("box", 20, 40);
  GameObj* bare = GameObjects::AddObj(0, 0, 0);
  bare->WakeUp();
  bare->Sleep();
  bare->ApplyImpulse(1, 1);
  bare->RemovePhysObj();
  bare->RemoveJoints();
  EXPECT_EQ(bare->GetBodyWorldPos(0), (pf::Point{0, 0}));
  EXPECT_EQ(box->GetBodyWorldPos(1), (pf::Point{0, 0}));
  EXPECT_EQ(box->GetBodyMass(5), 0);
  EXPECT_EQ(box->GetBodyCollisionMask(-3), 0);
  // The box has only body 0. Unlike SetBodyAngle with an index past the end, these two calls
  // change nothing.
  box->SetBodyXForm(1, 9, 9, 0);
  box->SetBodyFixed(4, true);
  EXPECT_NEAR(box->GetBodyWorldPosWorldCoords(0).x, 20, 1e-4);
  EXPECT_GT(box->GetBodyMass(0), 0);
}

TEST_F(BodyAccessTest, RemoveJointsSkipsAnEmptyEntryAndEmptiesTheList) {
  GameObj* pair = Place("pair", 0, 0);
  ASSERT_EQ(pair->joints.size(), 2u);
  EXPECT_EQ(pair->joints[0], nullptr);
  // Two list entries but one engine joint, as the refused one was never made.
  ASSERT_EQ(PhysicsBase::JointCount(), 1);
  pair->RemoveJoints();
  EXPECT_TRUE(pair->joints.empty());
  EXPECT_EQ(PhysicsBase::JointCount(), 0);
  pair->RemoveJoints();
  pair->WakeUp();
  for (int i = 0; i < 10; ++i) PhysicsBase::Step();
}

// A joint destroyed with its body, or directly, leaves every object's list,
// so a later RemoveJoints has nothing left to destroy twice.
TEST_F(BodyAccessTest, DestroyedJointsLeaveEveryList) {
  GameObj* a = Place("box", 0, 0, "a");
  GameObj* b = Place("box", 100, 0, "b");
  GameObj* c = Place("box", 200, 0, "c");
  EdJoint ab, bc;
  ab.SetType(EdJoint::Type_Distance);
  bc.SetType(EdJoint::Type_Distance);
  ab.obj0Name = "a";
  ab.obj1Name = bc.obj0Name = "b";
  bc.obj1Name = "c";
  ASSERT_NE(Game::AddJoint(ab), nullptr);
  ASSERT_NE(Game::AddJoint(bc), nullptr);
  ASSERT_EQ(b->joints.size(), 2u);
  // Destroying the body takes joint ab with it, so b drops from two entries to one and keeps bc.
  // Then c destroys bc directly, which must empty b's list too.
  a->RemovePhysObj();
  EXPECT_TRUE(a->bodies.empty());
  EXPECT_TRUE(a->joints.empty());
  ASSERT_EQ(b->joints.size(), 1u);
  c->RemoveJoints();
  EXPECT_TRUE(b->joints.empty());
  EXPECT_EQ(PhysicsBase::JointCount(), 0);
  b->RemoveJoints();
  a->RemovePhysObj();
  EXPECT_EQ(PhysicsBase::BodyCount(), 3);  // the ground, b and c
  for (int i = 0; i < 10; ++i) PhysicsBase::Step();
}

// A hit slot may destroy bodies while the step's contacts are still being
// routed: the later events of the step name shapes the world still holds.
TEST_F(BodyAccessTest, HitSlotsMayRemoveBodiesWhileContactsAreRouted) {
  GameObj* floor = Place("floor", 0, 200);
  // Both objects start with their undersides at y 90, 10 pixels above the floor, so they land
  // close together and one step can hold several contacts.
  GameObj* a = Place("pair", -20, 80);
  GameObj* b = Place("box", 40, 80);
  int hits = 0;
  floor->onHitFunction = [&](GameObj* other) {
    ++hits;
    // The pair has two bodies, so a contact of its second one may still be waiting when both are
    // destroyed here.
    other->RemovePhysObj();
    floor->RemoveJoints();
  };
  floor->onHitPersistFunction = [&](GameObj*) { floor->RemovePhysObj(); };
  a->WakeUp();
  b->WakeUp();
  for (int i = 0; i < 200; ++i) PhysicsBase::Step();
  EXPECT_GT(hits, 0);
  EXPECT_TRUE(a->bodies.empty() || b->bodies.empty());
  PhysicsBase::InitPhysicsWorld();
  // A new world holds just the ground body.
  EXPECT_EQ(PhysicsBase::BodyCount(), 1);
}

}  // namespace

namespace {

// The first body's velocity held to a length, or its x to a range.
TEST_F(BodyAccessTest, LimitsShortenTheFirstBodysVelocity) {
  // For xOnly, max bounds x to -max..max and y is kept. Otherwise it bounds the length: (3, 4) has
  // length 5, so a max of 2.5 halves it to (1.5, 2).
  struct Case {
    const char* what;
    bool xOnly;
    double vx, vy, max;
    double wantX, wantY;
  } cases[] = {
      {"longer: shortened along itself", false, 3, 4, 2.5, 1.5, 2},
      {"shorter: kept", false, 3, 4, 6, 3, 4},
      {"x above the range", true, 3, 4, 2, 2, 4},
      {"x below it", true, -3, 4, 2, -2, 4},
      {"x inside", true, 1, 4, 2, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj* box = Place("box", 0, 0);
    box->SetBodyLinearVelocity(0, c.vx, c.vy);
    if (c.xOnly)
      box->LimitXVelocity(c.max);
    else
      box->LimitVelocity(c.max);
    // No step runs in this test, so gravity and the overlap with earlier boxes cannot disturb the
    // reading.
    EXPECT_NEAR(box->GetBodyLinearVelocity(0).x, c.wantX, 1e-5);
    EXPECT_NEAR(box->GetBodyLinearVelocity(0).y, c.wantY, 1e-5);
    box->active = false;
  }
  GameObj* bare = GameObjects::AddObj(0, 0, 0);
  bare->LimitVelocity(1);  // no body: nothing
  bare->LimitXVelocity(1);
}

// Each object the world's bodies name takes its body's place (pixels) and
// angle, keeping the last place; one with its own copy slot gets the body
// instead. A single object can take its first body's centre.
TEST_F(BodyAccessTest, ObjectsFollowTheirBodies) {
  GameObj* plain = Place("box", 0, 0);
  GameObj* own = Place("box", 100, 0);
  GameObj* bare = GameObjects::AddObj(7, 8, 0);
  plain->SetBodyXForm(0, 2, 3, 0.25);
  own->SetBodyXForm(0, 4, 5, 0);
  // Marker values: -1 must turn up in oldxpos where the object follows its body, and stay in xpos
  // where the slot takes over.
  plain->xpos = plain->ypos = -1;
  own->xpos = own->ypos = -1;
  std::vector<PhysBody*> handed;
  own->updateFromPhysicsFunction = [&](PhysBody* b) { handed.push_back(b); };
  GameObjects::UpdateGOsFromPhysics();
  EXPECT_EQ(plain->oldxpos, -1);
  EXPECT_EQ(plain->oldypos, -1);
  // The body stands at (2, 3) metres, times 20.
  EXPECT_NEAR(plain->xpos, 40, 1e-4);
  EXPECT_NEAR(plain->ypos, 60, 1e-4);
  EXPECT_NEAR(plain->dir, 0.25, 1e-6);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], own->bodies[0]);
  EXPECT_EQ(own->xpos, -1) << "its slot moves it";
  EXPECT_EQ(bare->xpos, 7) << "no body, not moved";

  own->xpos = own->ypos = 0;
  // Moves the object although its slot is still set: (4, 5) metres become (80, 100) pixels.
  GameObjects::UpdateSingleGOsFromPhysics(*own);
  EXPECT_NEAR(own->xpos, 80, 1e-4);
  EXPECT_NEAR(own->ypos, 100, 1e-4);
  GameObjects::UpdateSingleGOsFromPhysics(*bare);
  EXPECT_EQ(bare->xpos, 0) << "no body: (0, 0)";
}

}  // namespace
