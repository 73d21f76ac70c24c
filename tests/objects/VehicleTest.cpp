// The car code the object class still carries, through its own entry
// points: the turbo charge, the crash and respawn states, health.
#include <gtest/gtest.h>

#include "game/CarData.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"

namespace {

TEST(VehicleTest, TheTurboChargeFillsAndDrains) {
  struct Case {
    const char* what;
    double charge;
    std::int32_t chain, timer;
    double add;
    double wantCharge;
    std::int32_t wantTimer;
  } cases[] = {
      {"charging", 0.5, 0, 0, 0.2, 0.7, 0},
      {"capped at full", 0.9, 0, 0, 0.5, 1, 0},
      {"draining, not below empty", 0.1, 0, 0, -0.5, 0, 0},
      {"a turbo under way lengthens instead", 0.5, 1, 100, 0.2, 0.5, 150},
      {"and keeps its charge when drained", 0.5, 1, 100, -0.2, 0.5, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj car;
    car.ResetTurbo();
    car.turboChargeLevel = c.charge;
    car.turboChain = c.chain;
    car.turboTimer = c.timer;
    car.AddToTurbo(c.add);
    EXPECT_DOUBLE_EQ(car.turboChargeLevel, c.wantCharge);
    EXPECT_EQ(car.turboTimer, c.wantTimer);
    EXPECT_EQ(car.IsTurboActive(), c.chain > 0);
  }
}

TEST(VehicleTest, AFullChargeBoostsUntilSpent) {
  CarData::turboMaxVel = 1;
  GameObj car;
  car.ResetTurbo();
  EXPECT_FALSE(car.IsTurboReadyToUse());
  car.turboChargeLevel = 1;
  EXPECT_TRUE(car.IsTurboReadyToUse());
  car.UpdateTurboOld(true);
  EXPECT_TRUE(car.IsTurboActiveOld());
  int ticks = 0;
  while (car.IsTurboActiveOld() && ticks < 1000) {
    car.UpdateTurboOld(false);
    ticks++;
  }
  EXPECT_EQ(ticks, 152) << "0.0066 a tick from full";
  EXPECT_EQ(car.turboMode, 2);
}

TEST(VehicleTest, CrashRespawnAndHealth) {
  GameObj car;
  car.maxHealth = 1;
  car.health = 0.5;
  car.PlayerAddHealth(2);
  EXPECT_EQ(car.health, 1);
  car.PlayerAddHealth(-5);
  EXPECT_EQ(car.health, 0);

  car.invulnerableTimer = 3;
  car.state = 0;
  car.InitPlayerExplode();
  EXPECT_EQ(car.state, 0) << "invulnerable: no crash";
  car.invulnerableTimer = 0;
  car.xpos = -5;
  car.zvel = 4;
  car.turboVel = 0;
  car.InitPlayerExplode();
  EXPECT_EQ(car.state, 80);
  EXPECT_EQ(car.camxvel, 10);
  EXPECT_EQ(car.camzvel, 4);
  EXPECT_EQ(car.timer, 30);
  car.InitPlayerWaitingToRespawn();
  EXPECT_EQ(car.state, 70);
  car.UpdatePlayerWaitingToRespawn();
  EXPECT_EQ(car.state, 0);
  EXPECT_TRUE(car.visible);

  car.timer = 2;
  car.UpdatePlayer_RaceStart();
  EXPECT_NE(car.state, 98);
  car.UpdatePlayer_RaceStart();
  EXPECT_EQ(car.state, 98);
  EXPECT_EQ(car.timer, GameVars::start_countdown_time);
  EXPECT_EQ(car.GetNormalCamOffsetZ(), -13 - 2.0 * 4 / 15);
}

}  // namespace

namespace {

// The door switch of physics levels, through its init and click: one-way
// doors open a further angle on each click, two-way ones toggle.
TEST(PhysLevelObjectsTest, TheDoorSwitchOpensByItsParameters) {
  struct Case {
    const char* what;
    const char* params;
    std::int32_t startState;
    double startMin, startMax;
    std::int32_t clicks, wantState;
    double wantMin, wantMax;
  } cases[] = {
      {"one-way clockwise", "doorswitch_openangle=90", 0, 0, 90, 2, 1, 90, 180},
      {"one-way counter-clockwise", "doorswitch_openangle=90,doorswitch_ccw=true", 1, -90, 0, 2, 0, -180,
       -90},
      {"two-way", "doorswitch_openangle=45,doorswitch_2way=true", 0, 0, 45, 3, 1, 0, 45},
  };
  constexpr double kDeg = 3.141592653589793 / 180;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj door;
    door.initParams = c.params;
    door.InitDoorSwitch();
    EXPECT_EQ(door.id.rfind("uidig_", 0), 0u);
    EXPECT_EQ(door.state, c.startState);
    EXPECT_NEAR(door.minAng, c.startMin * kDeg, 1e-12);
    EXPECT_NEAR(door.maxAng, c.startMax * kDeg, 1e-12);
    for (int i = 0; i < c.clicks; i++) door.onClickedFunction();
    EXPECT_EQ(door.state, c.wantState);
    EXPECT_NEAR(door.minAng, c.wantMin * kDeg, 1e-12);
    EXPECT_NEAR(door.maxAng, c.wantMax * kDeg, 1e-12);
    door.updateFunction();
    EXPECT_EQ(door.rotVel, c.wantState == 0 ? -6 : 6);
  }
}

}  // namespace

namespace {

// The car's marker lists are read as the fire markers are, each into its
// own list, leaving the hero's fire markers alone.
TEST(VehicleTest, MarkerListsReadIntoTheirOwnPlaces) {
  GameObj car;
  car.GetVellupMarkers("vellup_fly_loop_a2_fire");
  const auto fire = car.vellup_markers.size();
  ASSERT_GT(fire, 0u);
  car.GetCarDustMarkers("vellup_fly_loop_a2_fire");
  car.GetCarWheelMarkers("no_such_clip");
  EXPECT_EQ(car.dust_markers.size(), fire);
  EXPECT_TRUE(car.wheel_markers.empty());
  EXPECT_EQ(car.vellup_markers.size(), fire);
  car.carType = 9;
  car.SetupCarFrames();
  EXPECT_EQ(car.scale, GameVars::scale_car1);
}

}  // namespace
