// The racing cars the game still keeps: reset, handling values at level
// start, and the saved section.
#include <gtest/gtest.h>

#include "core/SaveRecord.h"
#include "game/CarData.h"
#include "game/GameVars.h"

namespace {

// These tests take the CarData statics through a reset, sometimes a restored save, and a level
// start, then read back the four cars and the handling values. Restore keeps the parsed value in a
// local and passes the record a pointer to it, so the value must stay alive until FromSharedObject
// returns. All of this state is static, so each test begins with ResetEverything instead of
// relying on what an earlier one left.
void Restore(const char* json) {
  SaveValue v = SaveValue::parse(json);
  CarData::FromSharedObject(SaveRecord("cardata", &v));
}

TEST(CarDataTest, AfterAResetTheDrivenCarIsOwnedAndHandlesAsNew) {
  CarData::ResetEverything();
  ASSERT_EQ(CarData::carInfo.size(), 4u);
  struct Row {
    const char* name;
    std::int32_t cost;
    const char* surface;
    bool owned;
  } rows[] = {{"Dirt Boy", 0, "dirt", true},
              {"The Churner", 3000, "mud", false},
              {"Asphalt Attacker", 3000, "tarmac", false},
              {"Snowy Wonder", 3000, "snow", false}};
  for (std::int32_t i = 0; i < 4; i++) {
    const CarInfo& c = CarData::GetInfo(i);
    EXPECT_EQ(c.name, rows[i].name);
    EXPECT_EQ(c.cost, rows[i].cost);
    EXPECT_EQ(c.surfaceSpeciality, rows[i].surface);
    EXPECT_EQ(c.owned, rows[i].owned);
    EXPECT_EQ(c.colorIndex, i);
  }
  // Reset leaves 16 here and InitForLevel brings it to 6, so the pair of checks shows that the
  // level start works the value out again.
  EXPECT_EQ(CarData::maxSpeed, 16);
  EXPECT_TRUE(CarData::GetPlayerInfo().owned);
  CarData::InitForLevel();
  EXPECT_EQ(CarData::maxSpeed, 6);
  EXPECT_EQ(CarData::accelModifier, 0.01);
  EXPECT_EQ(CarData::decel, 0.1);
  EXPECT_EQ(CarData::turboMaxVel, 2);
  EXPECT_EQ(CarData::racerTopSpeedMax, 5);
}

TEST(CarDataTest, SavedTrackLevelsChangeTheHandlingAtTheNextLevelStart) {
  CarData::ResetEverything();
  Restore(R"({"colors": [3, 1, 2, 3], "owned": [true, true, false, false],
              "upgradelevels0": [10, 0, 0, 0], "upgradelevels1": [5, 0, 0, 0], "upgradelevels2": [0, 0, 0, 0]})");
  EXPECT_EQ(CarData::GetInfo(0).colorIndex, 3);
  EXPECT_TRUE(CarData::GetInfo(1).owned);
  CarData::InitForLevel();
  // Car 0 is the driven one, with levels 10, 5 and 0 on its three tracks. Against the unimproved
  // values, maxSpeed goes from 6 to 7, accelModifier from 0.01 to 0.02 and decel from 0.1 to 0.15,
  // while turboMaxVel stays at 2.
  EXPECT_NEAR(CarData::maxSpeed, 7, 1e-12);
  EXPECT_NEAR(CarData::accelModifier, 0.02, 1e-12);
  EXPECT_NEAR(CarData::decel, 0.15, 1e-12);
  EXPECT_NEAR(CarData::turboMaxVel, 2, 1e-12);

  CarData::ResetEverything();
  // Colour 5 and level 9 both differ from the reset value 0, so a record applied in part would
  // show.
  Restore(
      R"({"colors": [5, 5, 5, 5], "upgradelevels0": [9, 9, 9, 9], "upgradelevels1": [], "upgradelevels2": []})");
  EXPECT_EQ(CarData::GetInfo(0).colorIndex, 0) << "a record without owned is ignored";
  EXPECT_EQ(CarData::GetInfo(0).upgradeLevels[0], 0);
}

TEST(CarDataTest, TrackLevelsPricesAndWrap) {
  CarData::ResetEverything();
  CarInfo& car = CarData::GetInfo(2);
  EXPECT_EQ(car.GetUpgradeName(1), "acceleration");
  EXPECT_EQ(car.GetUpgradeCost(0), 100);
  for (int i = 0; i < 10; i++) car.IncrementUpgradeLevel(0);
  EXPECT_EQ(car.GetUpgradeLevel(0), 10);
  EXPECT_EQ(car.GetUpgradeCost(0), 0);
  // Level 10 is the top: the eleventh increment wraps to 0.
  car.IncrementUpgradeLevel(0);
  EXPECT_EQ(car.GetUpgradeLevel(0), 0);
  // Written directly, because IncrementUpgradeLevel wraps before it could get this high.
  car.upgradeLevels[1] = 40;
  EXPECT_EQ(car.GetUpgradeCost(1), 0) << "a level past the price table costs nothing";
}

}  // namespace
