// The racing game's car tests: cars pushed apart, the pairs they form, the
// depth nudge, the player's contacts, and cars running into billboards and
// road objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "racing/CarRaceCollision.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "ui/Achievements.h"

namespace {

// Refills the object pool and resets the collision state before each test, and collects the names
// of the sounds that would play. The sound hook captures the fixture, so TearDown must clear it
// before the fixture is gone.
class CarRaceCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(16);
    CarRaceCollision::Reset();
    CarRaceCollision::playSound = [this](const std::string& name) { sounds.push_back(name); };
    Achievements::testFunctions.ResetForLevel();
  }
  void TearDown() override { CarRaceCollision::playSound = nullptr; }
  // The object belongs to the pool; the pointer is only good until the next InitOnce. Depth speed
  // starts at 0, so a test can read a nudge straight from zvel.
  GameObj* Car(double x, double z, bool player = false) {
    GameObj* o = GameObjects::AddObj(x, 0, z);
    o->is3DObject = true;
    o->colFlag_isPlayer = player;
    o->isRacer = !player;
    o->zvel = 0;
    return o;
  }
  std::vector<std::string> sounds;
};

TEST_F(CarRaceCollisionTest, CloseCarsArePushedApartOnce) {
  struct Case {
    const char* what;
    double dx, dz;
    // A pair closer than 150 is moved by distance * (1 - distance / 150) per car: at 100 apart
    // that is 33.3 each, taking the cars from 1000 and 1100 to 966.7 and 1133.3. Depth weighs 20
    // times as much as distance across, so 49 deep counts as 980 and is far out of reach. At
    // exactly 150 there is neither push nor pair.
    double pushX;  // each car's push across
    bool paired;
  } cases[] = {
      {"100 apart across", 100, 0, 100 * (1 - 100.0 / 150), true},
      {"60 apart in depth", 0, 60, 0, false},
      {"49 apart in depth is 980 across", 0, 49, 0, false},
      {"150 apart across", 150, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Empties the pool, or the cars of the previous case would join in.
    GameObjects::InitOnce(16);
    GameObj* a = Car(1000, 500);
    GameObj* b = Car(1000 + c.dx, 500 + c.dz);
    CarRaceCollision::CarCarCollision();
    EXPECT_NEAR(a->xpos, 1000 - c.pushX, 0.01) << c.what;
    EXPECT_NEAR(b->xpos, 1000 + c.dx + c.pushX, 0.01) << c.what;
    EXPECT_EQ(a->zpos, 500) << c.what;
    EXPECT_EQ(CarRaceCollision::pairList.size(), c.paired ? 1u : 0u) << c.what;
  }
}

// All three stand within 20 of each other, well inside the range for a push, so only their flags
// can keep them from pairing.
TEST_F(CarRaceCollisionTest, OnlyActiveDepthDrawnCarsTakePart) {
  GameObj* a = Car(0, 100);
  GameObj* flat = Car(10, 100);
  flat->is3DObject = false;
  GameObj* prop = Car(20, 100);
  prop->isRacer = false;
  CarRaceCollision::CarCarCollision();
  EXPECT_TRUE(CarRaceCollision::pairList.empty());
  EXPECT_EQ(a->xpos, 0);
}

TEST_F(CarRaceCollisionTest, TheCarBehindSlowsAndTheCarAheadGains) {
  struct Case {
    double dz;
    // A tenth of the depth gap, taken from the car behind and given to the one ahead. With b at
    // 102 and a at 100, a ends at -0.2 and b at 0.2; with b at 98 the signs swap.
    double nudge;
  } cases[] = {{0, 0}, {2, 0.2}, {-2, -0.2}};
  for (const Case& c : cases) {
    GameObjects::InitOnce(16);
    GameObj* a = Car(0, 100);
    GameObj* b = Car(30, 100 + c.dz);
    CarRaceCollision::CarCarCollision();
    EXPECT_DOUBLE_EQ(a->zvel, -c.nudge) << c.dz;
    EXPECT_DOUBLE_EQ(b->zvel, c.nudge) << c.dz;
  }
}

TEST_F(CarRaceCollisionTest, ThePlayersContactsPlayOneSoundInTwenty) {
  GameObj* hero = Car(0, 100, true);
  GameObj* left = Car(-40, 100);
  GameObj* right = Car(40, 100);
  // Stands at the same depth but far out of range, to show that the touched mark needs a real
  // contact.
  GameObj* far = Car(5000, 100);
  std::vector<int> heardOn;
  for (int call = 1; call <= 45; call++) {
    // Every call pushes the cars apart, so they are put back to keep the contact going through all
    // 45 calls.
    hero->xpos = 0;
    left->xpos = -40;
    right->xpos = 40;
    const std::size_t before = sounds.size();
    CarRaceCollision::CarCarCollision();
    if (sounds.size() > before) heardOn.push_back(call);
    EXPECT_LE(sounds.size() - before, 1u) << "two pairs with the player, one sound";
  }
  // The first contact is heard at once and the next ones are held back until twenty calls later.
  // The count carries over between calls, and the Reset in SetUp is what makes call 1 the first.
  EXPECT_EQ(heardOn, (std::vector<int>{1, 21, 41}));
  for (const std::string& s : sounds) {
    ASSERT_EQ(s.size(), std::string("car_impact_0").size());
    EXPECT_EQ(s.rfind("car_impact_", 0), 0u);
    // The last character picks one of five sounds, so the test accepts the range 0 to 4 and not a
    // fixed name.
    EXPECT_GE(s.back(), '0');
    EXPECT_LE(s.back(), '4');
  }
  EXPECT_TRUE(left->touchedPlayer);
  EXPECT_TRUE(right->touchedPlayer);
  EXPECT_FALSE(far->touchedPlayer);
  EXPECT_TRUE(Achievements::testFunctions.hit_another_car);
}

TEST_F(CarRaceCollisionTest, RacersAloneMakeNoSoundNorAchievement) {
  Car(0, 100);
  Car(40, 100);
  CarRaceCollision::CarCarCollision();
  EXPECT_EQ(CarRaceCollision::pairList.size(), 1u);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(Achievements::testFunctions.hit_another_car);
}

TEST_F(CarRaceCollisionTest, PairsAreUnordered) {
  GameObj* a = Car(0, 0);
  GameObj* b = Car(1, 0);
  CarRaceCollision::AddPair(a, b);
  CarRaceCollision::AddPair(b, a);
  CarRaceCollision::AddPair(a, a);
  // The swapped pair is recognised as the one already stored, while a car paired with itself is
  // accepted as a second entry.
  EXPECT_EQ(CarRaceCollision::pairList.size(), 2u);
  EXPECT_TRUE(CarRaceCollision::pairList[0].IsLike(b, a));
}

TEST_F(CarRaceCollisionTest, ObjectsJustPassedRunBothHitFunctions) {
  GameObj* car = Car(0, 100, true);
  car->oldzpos = 90;
  // Boxes are x, y, width and height relative to the object, so this one spans -50 to 50 across
  // and from 20 above the car down to its own height.
  car->collisionData = {SimpleCollision{"", {-50, -20, 100, 20}}};
  std::vector<std::string> hits;
  car->onHitFunction = [&](GameObj* o) { hits.push_back("car hit " + o->name); };
  struct Obj {
    const char* name;
    double x, y, z;
    bool canHit;
    int boxes;
  } objs[] = {
      {"cone", 55, 0, 95, true, 1},    // its box reaches back to x 45
      {"double", 0, 0, 100, true, 2},  // two boxes overlap: twice
      {"ahead", 0, 0, 101, true, 1},   // not reached yet
      {"behind", 0, 0, 90, true, 1},   // passed last tick
      {"high", 0, -31, 95, true, 1},   // more than 30 above
      {"harmless", 0, 0, 95, false, 1}, {"wide", 200, 0, 95, true, 1},
  };
  // An object counts when its depth lies after the car's old depth and no further than its present
  // one: above 90, up to and including 100. That admits 95 and 100 and leaves out 90 and 101.
  for (const Obj& d : objs) {
    GameObj* o = GameObjects::AddObj(d.x, d.y, d.z);
    o->name = d.name;
    o->is3DObject = true;
    o->colFlag_canHitPlayer = d.canHit;
    o->scale = 1;
    o->collisionData.assign(std::size_t(d.boxes), SimpleCollision{"", {-10, -10, 20, 20}});
    // The pointer is captured by value because it changes on every pass; the list is shared by
    // reference so that the order across objects shows.
    o->onHitFunction = [&hits, o](GameObj*) { hits.push_back(o->name + " hit car"); };
  }
  // The object's function runs before the car's, once for each overlapping box, and the result is
  // false even though hits took place.
  EXPECT_FALSE(CarRaceCollision::CarObjectCollision(*car));
  EXPECT_EQ(hits, (std::vector<std::string>{"cone hit car", "car hit cone", "double hit car",
                                            "car hit double", "double hit car", "car hit double"}));
}

TEST_F(CarRaceCollisionTest, OvertakeResetClearsTheCounter) {
  Achievements::testFunctions.numNitroOvertakes = 5;
  CarRaceCollision::ResetPlayerOvertakeCollision();
  EXPECT_EQ(Achievements::testFunctions.numNitroOvertakes, 0);
}

TEST_F(CarRaceCollisionTest, BillboardsJustPassedAreHitAndHeardWhenFast) {
  RoadData::billboardDefs.clear();
  BillboardDef quiet, loud;
  quiet.origScale = 2;
  quiet.collisions = {SimpleCollision{"", {-10, -100, 20, 100}}};  // 40 wide at scale 2
  // Copied from the quiet one, so both have the same box and differ only in the sound.
  loud = quiet;
  loud.goBySoundName = "whoosh";
  RoadData::billboardDefs = {quiet, loud};
  Game::road = std::make_unique<Road>();
  Game::road->roadSegs.resize(400);
  // The fourth argument picks the billboard definition: 1 is the loud one, 0 the quiet one.
  Game::road->roadSegs[105].AddObj(300, 0, 105, 1, nullptr, 0, 1, false);  // loud, off to the side
  Game::road->roadSegs[106].AddObj(30, 0, 106, 0, nullptr, 0, 1, false);   // quiet, in the way
  Game::road->roadSegs[120].AddObj(0, 0, 120, 0, nullptr, 0, 1, false);    // not reached yet

  GameObj* car = Car(0, 110, true);
  car->collisionData = {SimpleCollision{"", {-15, -40, 30, 40}}};
  struct Case {
    double oldz, zvel;
    bool hit;
    std::size_t sounds;
  } cases[] = {{100, 11, true, 1}, {100, 10, true, 0}, {107, 11, false, 0}};
  // Moving from 100 to 110 passes both billboards. The one at x 30 covers 10 to 50 and meets the
  // car's -15 to 15; the loud one at 300 is missed but heard all the same, provided the speed is
  // above 10. Starting from 107, both were already behind.
  for (const Case& c : cases) {
    sounds.clear();
    car->oldzpos = c.oldz;
    car->zvel = c.zvel;
    const auto box = CarRaceCollision::CarBillboardCollision(*car);
    EXPECT_EQ(box.has_value(), c.hit) << c.oldz << " " << c.zvel;
    if (box) {
      EXPECT_DOUBLE_EQ(box->x, 10) << "the billboard's box, scaled and placed";
    }
    EXPECT_EQ(sounds.size(), c.sounds) << c.oldz << " " << c.zvel;
  }
  Game::road.reset();
  RoadData::billboardDefs.clear();
}

}  // namespace
