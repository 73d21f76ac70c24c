// The hero's three collision tests: who meets whom (side-view boxes, edges
// that only touch missing, bounce-only creatures met by a falling hero), in
// which order, whose hit slot runs, and what the killer ride knocks out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameVars.h"
#include "game/Stats.h"
#include "objects/CarCollision.h"
#include "objects/Collision.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"

namespace {

class CarCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(16);
    Stats::ResetStats();
    GameVars::gameMode = 0;
    hero = GameObjects::AddObj(500, -50, 220);
    hero->is3DObject = true;
    hero->scale = hero->origScale = 1;
    hero->yvel = 10;
    hero->collisionData = {SimpleCollision{"", {-100, -60, 200, 120}}};
    hero->onHitFunction = [this](GameObj* other) { met.push_back("hero met " + other->name); };
  }
  void TearDown() override { GameVars::gameMode = 0; }

  // A candidate in the given slot with the floor animal's box (-73, -92,
  // 123, 93), which records its meetings.
  GameObj* Creature(std::size_t slot, const char* name, double x, double y = 0, bool bounceOnly = true) {
    GameObj* o = GameObjects::objs[slot].get();
    o->active = true;
    o->Init(0);
    o->xpos = x;
    o->ypos = y;
    o->name = name;
    o->is3DObject = true;
    o->colFlag_canHitPlayer = true;
    o->colFlag_onlyBounceOn = bounceOnly;
    o->collisionData = {SimpleCollision{"", {-73, -92, 123, 93}}};
    o->onHitFunction = [this, o](GameObj*) { met.push_back(o->name + " met the hero"); };
    return o;
  }

  GameObj* hero = nullptr;
  std::vector<std::string> met;
};

TEST_F(CarCollisionTest, WorldBoxesGrowAboutTheOriginAndOnlyOverlapsCount) {
  GameObj o;
  o.Init(0);
  EXPECT_FALSE(CarCollision::WorldBox(o)) << "no box, no meeting";
  o.xpos = 1000;
  o.ypos = -300;
  o.scale = 2;
  o.collisionData = {SimpleCollision{"", {-73, -92, 123, 93}}, SimpleCollision{"", {0, 0, 1, 1}}};
  auto box = CarCollision::WorldBox(o);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->x, 1000 - 146);
  EXPECT_EQ(box->y, -300 - 184);
  EXPECT_EQ(box->width, 246);
  EXPECT_EQ(box->height, 186);

  const pf::Rectangle a{0, 0, 10, 10};
  struct Case {
    pf::Rectangle b;
    bool overlap;
  } cases[] = {{{5, 5, 10, 10}, true},  {{10, 0, 5, 5}, false},  {{0, 10, 5, 5}, false},
               {{10, 10, 5, 5}, false}, {{-5, -5, 5, 5}, false}, {{9.5, 9.5, 5, 5}, true},
               {{2, 2, 0, 5}, false},   {{2, 2, 5, -1}, false},  {{-20, -20, 50, 50}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(CarCollision::Overlap(a, c.b), c.overlap)
        << c.b.x << "," << c.b.y << " " << c.b.width << "x" << c.b.height;
}

TEST_F(CarCollisionTest, TheBounceTestMeetsWhatTheHeroOverlaps) {
  struct Case {
    const char* what;
    double x, heroYvel;
    bool bounceOnly;
    std::vector<std::string> met;
  } cases[] = {
      {"falling onto a floor animal", 650, 10, true, {"animal met the hero", "hero met animal"}},
      {"edges only touching", 673, 10, true, {}},
      {"rising past a floor animal", 650, 0, true, {}},
      {"rising into a floater", 650, -20, false, {"animal met the hero", "hero met animal"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    met.clear();
    Creature(5, "animal", c.x, 0, c.bounceOnly);
    hero->yvel = c.heroYvel;
    EXPECT_FALSE(CarCollision::PlayerBounceCollision(hero));
    EXPECT_EQ(met, c.met);
  }
}

TEST_F(CarCollisionTest, OnlyActiveDepthDrawnHittableCreaturesAreCandidates) {
  struct Case {
    const char* what;
    void (*spoil)(GameObj&);
  } cases[] = {{"inactive", [](GameObj& o) { o.active = false; }},
               {"not depth-drawn", [](GameObj& o) { o.is3DObject = false; }},
               {"knocked out", [](GameObj& o) { o.StartGummyDead(); }},
               {"without a box", [](GameObj& o) { o.collisionData.clear(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    met.clear();
    c.spoil(*Creature(5, "animal", 650));
    CarCollision::PlayerBounceCollision(hero);
    EXPECT_TRUE(met.empty());
  }
}

TEST_F(CarCollisionTest, TheBounceTestNeedsAFlyingHeroOutsideTheCaveGame) {
  struct Case {
    const char* what;
    std::int32_t state, mode;
    bool meets;
  } cases[] = {{"flying", 0, 0, true},         {"caught by the boss", 9, 0, false},
               {"stopping", 10, 0, false},     {"stopped", 11, 0, false},
               {"the time trial", 0, 1, true}, {"the cave game", 0, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    met.clear();
    Creature(5, "animal", 650);
    hero->state = c.state;
    GameVars::gameMode = c.mode;
    CarCollision::PlayerBounceCollision(hero);
    EXPECT_EQ(!met.empty(), c.meets);
  }
}

// Several creatures are met in one pass in slot order, the hero's box made
// once; a bounce that sends the hero up shuts out the bounce-only ones after
// it.
TEST_F(CarCollisionTest, OnePassMeetsSeveralInSlotOrder) {
  Creature(9, "nine", 650);
  Creature(5, "five", 640);
  CarCollision::PlayerBounceCollision(hero);
  EXPECT_EQ(met, (std::vector<std::string>{"five met the hero", "hero met five", "nine met the hero",
                                           "hero met nine"}));
  met.clear();
  hero->onHitFunction = [this](GameObj* other) {
    met.push_back("hero met " + other->name);
    hero->yvel = -50;
    hero->xpos += 10000;  // the box stays where the pass began
  };
  Creature(12, "floater", 560, -100, false);
  CarCollision::PlayerBounceCollision(hero);
  EXPECT_EQ(met, (std::vector<std::string>{"five met the hero", "hero met five", "floater met the hero",
                                           "hero met floater"}));
}

TEST_F(CarCollisionTest, TheCaveTestCallsOnlyTheCandidatesSlot) {
  Creature(5, "wall", 650);
  hero->state = 100;
  CarCollision::PlayerCaveGameCollision(hero);
  EXPECT_TRUE(met.empty()) << "only in the cave game";
  GameVars::gameMode = 3;
  hero->yvel = -30;
  CarCollision::PlayerCaveGameCollision(hero);
  CarCollision::PlayerCaveGameCollision(hero);
  EXPECT_EQ(met, (std::vector<std::string>{"wall met the hero", "wall met the hero"}))
      << "every tick it overlaps, whatever the hero's state or fall";
}

// Riding a killer ride, the hero knocks out every other creature it
// overlaps: no pay, no hit slot, once; never the boss, in any state.
TEST_F(CarCollisionTest, AKillerRideKnocksOutWhatItMeets) {
  struct Case {
    const char* what;
    const char* extra;
    bool riding;
    const char* victimExtra;
    std::int32_t victimState;
    bool knocked;
  } cases[] = {{"a trolley", "rider_killer", true, "", 0, true},
               {"another ride", "", true, "", 0, false},
               {"not riding", "rider_killer", false, "", 0, false},
               {"the boss waiting", "rider_killer", true, "boss", 0, false},
               {"the boss leaving", "rider_killer", true, "boss", 3, false},
               {"the boss leaving beaten", "rider_killer", true, "boss", 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    met.clear();
    GameObj* ride = Creature(3, "trolley", 560, -100, false);
    ride->collisionExtra = c.extra;
    GameObj* victim = Creature(6, "sheep", 650);
    victim->collisionExtra = c.victimExtra;
    victim->state = c.victimState;
    hero->playerRidingGO = c.riding ? ride : nullptr;
    hero->state = 10;  // the killer test does not ask
    CarCollision::PlayerTrolleyCollision(hero);
    EXPECT_EQ(victim->state == 100 && !victim->colFlag_canHitPlayer && !victim->onHitFunction, c.knocked);
    if (!c.knocked) {
      EXPECT_EQ(victim->state, c.victimState);
    }
    EXPECT_EQ(ride->state, 0) << "never the ride itself";
    EXPECT_TRUE(met.empty()) << "no hit slot runs";
    hero->state = 0;
  }
}

// Physics levels' touch tests (no path in play calls them): the separation
// of floor animals in depth, pickups and switches met by a "bug", balls met
// by physics objects.
class TouchTest : public CarCollisionTest {
 protected:
  GameObj* Obj(std::size_t slot, const char* name, double x, double y) {
    GameObj* o = GameObjects::objs[slot].get();
    o->active = true;
    o->Init(0);
    o->name = name;
    o->xpos = x;
    o->ypos = y;
    return o;
  }
};

TEST_F(TouchTest, FloorAnimalsCloseInXStepApartInDepth) {
  hero->active = false;
  // x positions: a and b 99 apart (a pair), c 100 from b (no pair), d not taking part.
  GameObj* a = Obj(2, "a", 0, 0);
  GameObj* b = Obj(3, "b", 99, 0);
  GameObj* c = Obj(4, "c", 199, 0);
  GameObj* d = Obj(5, "d", 10, 0);
  for (GameObj* o : {a, b, c, d}) {
    o->is3DObject = true;
    o->startz = 50;
    o->toPosZ = 0;
  }
  a->colFlag_useFloorSeparation = b->colFlag_useFloorSeparation = c->colFlag_useFloorSeparation = true;
  CarCollision::FloorObjectSeparationCollision();
  EXPECT_EQ(a->toPosZ, 49);
  EXPECT_EQ(b->toPosZ, 51);
  EXPECT_EQ(c->toPosZ, 50);
  EXPECT_EQ(d->toPosZ, 0);
  EXPECT_EQ(CarCollision::separationList.size(), 3u);
}

TEST_F(TouchTest, ABugPressesASwitchOnceUntilItLeavesItsReach) {
  hero->active = false;
  GameObj* bug = Obj(2, "bug", 0, 0);
  struct Case {
    const char* type;
    std::vector<double> bugX;  // one tick each
    int presses;
  } cases[] = {
      {"2way", {29, 29, 29}, 1},  // held in reach: pressed once
      {"2way", {29, 30, 29}, 2},  // out of reach at 30 and back
      {"2way", {30, 40}, 0},      // never closer than 30
      {"once", {29, 29, 29}, 3},  // not kept in the list: pressed each tick
  };
  for (const Case& c : cases) {
    GameObj* sw = Obj(3, "switch", 0, 0);
    sw->switchType = c.type;
    sw->switchContactList.clear();
    int presses = 0;
    sw->doSwitchFunction = [&presses] {
      presses++;
      return false;
    };
    for (double x : c.bugX) {
      bug->xpos = x;
      Collision::PlayerSwitchCollision();
    }
    EXPECT_EQ(presses, c.presses) << c.type << " over " << c.bugX.size() << " ticks";
  }
}

TEST_F(TouchTest, PickupsAndPhysicsObjectsMeetWhatComesWithinTheirReach) {
  hero->active = false;
  GameObj* bug = Obj(2, "bug", 0, 0);
  GameObj* near = Obj(3, "gem", 23.9, 0);
  GameObj* far = Obj(4, "gem", 24, 0);
  GameObj* gone = Obj(5, "gem", 1, 0);
  std::vector<std::string> got;
  for (GameObj* o : {near, far, gone}) {
    o->radius = 14;
    o->colFlag_canBePickedUp = true;
    o->onHitFunction = [&got, o](GameObj* by) {
      got.push_back(by->name + "@" + std::to_string(int(o->xpos)));
    };
  }
  gone->killed = true;
  Collision::PlayerPickupCollision();
  EXPECT_EQ(got, std::vector<std::string>{"bug@23"});

  got.clear();
  bug->active = false;
  GameObj* ball = Obj(6, "ball", 0, 0);
  ball->colFlag_isBall = true;
  for (GameObj* o : {near, far, gone}) {
    o->colFlag_canBePickedUp = false;
    o->colFlag_isGoPhysObj = true;
    o->colOffsetX = o->colOffsetY = 0;
    o->xpos += 10;  // reach 34: near at 33.9 meets, far at 34 does not
  }
  Collision::MakeLists();
  EXPECT_EQ(Collision::projectileList, std::vector<GameObj*>{ball});
  EXPECT_EQ(Collision::goPhysObjList, (std::vector<GameObj*>{near, far}));
  Collision::ProjectileGoPhysObjCollision();
  EXPECT_EQ(got, std::vector<std::string>{"ball@33"});
}

}  // namespace
