// The car code the object class still carries, through its own entry
// points: the turbo charge, the crash and respawn states, health, the road
// surfaces, the pedals, the road push, the car's frames and its counters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Audio.h"
#include "core/PitchControl.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "platform/SoundOut.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"

namespace {

// The tests set the fields of a car by hand, call one of its methods and compare the fields
// afterwards, mostly from tables of cases. The turbo, crash, door and marker tests need no road,
// while the road tests share a fixture that builds a small one. Tuning values, race flags, the
// road catalogue and the upcalls are global, so that fixture sets known values before a test and
// puts them back or clears them after it. Rain and achievement events pass through upcalls that
// the tests replace with lambdas. The engine sound is checked on the playing sound item itself.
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
    // With a chain of 0 the amount goes to the charge, held within 0 and 1: 0.9 + 0.5 gives 1.
    // With a chain of 1 the charge stays at 0.5 and a gain goes to the timer instead, 100 to 150,
    // while a loss changes neither.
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
  // The limit of 1000 makes a turbo that never runs out fail the count below instead of hanging
  // the test.
  while (car.IsTurboActiveOld() && ticks < 1000) {
    car.UpdateTurboOld(false);
    ticks++;
  }
  // After 151 ticks 0.9966 of the charge is gone and 0.0034 is left, so tick 152 empties it. The
  // call that started the turbo takes nothing, or the count would be 151.
  EXPECT_EQ(ticks, 152) << "0.0066 a tick from full";
  EXPECT_EQ(car.turboMode, 2);
}

TEST(VehicleTest, CrashRespawnAndHealth) {
  GameObj car;
  car.maxHealth = 1;
  car.health = 0.5;
  // Health is held between 0 and maxHealth: 0.5 + 2 stops at 1, and 1 - 5 stops at 0.
  car.PlayerAddHealth(2);
  EXPECT_EQ(car.health, 1);
  car.PlayerAddHealth(-5);
  EXPECT_EQ(car.health, 0);

  // A running invulnerability timer makes InitPlayerExplode return with the state untouched, so it
  // has to be 0 before the real crash below.
  car.invulnerableTimer = 3;
  car.state = 0;
  car.InitPlayerExplode();
  EXPECT_EQ(car.state, 0) << "invulnerable: no crash";
  car.invulnerableTimer = 0;
  car.xpos = -5;
  car.zvel = 4;
  // Without turbo speed the camera's forward speed is expected to be just the car's own 4.
  car.turboVel = 0;
  car.InitPlayerExplode();
  EXPECT_EQ(car.state, 80);
  EXPECT_EQ(car.camxvel, 10);
  EXPECT_EQ(car.camzvel, 4);
  EXPECT_EQ(car.timer, 30);
  // The wait is entered directly, without running the crash timer of 30 down. One update is then
  // enough to end it, with the car back in state 0 and visible.
  car.InitPlayerWaitingToRespawn();
  EXPECT_EQ(car.state, 70);
  car.UpdatePlayerWaitingToRespawn();
  EXPECT_EQ(car.state, 0);
  EXPECT_TRUE(car.visible);

  // From 2 the first update still counts down and the second one reaches the end, which moves the
  // car to state 98 and loads the timer anew for the countdown.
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
  // The parameters give angles in degrees, the door keeps its limits in radians.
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
    // The start range already covers the first opening, so two clicks on a one-way door move it by
    // one angle, from 0..90 to 90..180. Each click also flips the state, so two of them end where
    // they began plus the first opening's change only if the range logic sets it. A two-way door
    // keeps 0..45 and three clicks take its state 0, 1, 0, 1.
    for (int i = 0; i < c.clicks; i++) door.onClickedFunction();
    EXPECT_EQ(door.state, c.wantState);
    EXPECT_NEAR(door.minAng, c.wantMin * kDeg, 1e-12);
    EXPECT_NEAR(door.maxAng, c.wantMax * kDeg, 1e-12);
    // The state picks the sign of the speed: at 0 the door is driven toward its lower limit, at 1
    // toward its upper one.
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
  // An empty list would let the equal counts below pass without proving anything.
  ASSERT_GT(fire, 0u);
  // The same clip is read into a second list, so the counts must agree. The unknown clip that
  // follows must leave its list empty.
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

namespace {

// A road of ten segments: 0..4 on asphalt with grass edges, 5..9 on sand;
// every segment bends by 0.5 and climbs by its own height change.
class VehicleRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadData::Clear();
    // The first number is the factor the surface puts on the speed: sand with 0.5 halves it in the
    // pedal test.
    RoadData::AddPhysicalSurface({"tarmac", "", 1, 1});
    RoadData::AddPhysicalSurface({"sand", "", 0.5, 1});
    RoadData::AddPhysicalSurface({"grass", "", 0.8, 1});
    RoadData::AddPhysicalSurface({"mud", "", 0.9, 1});
    RoadSurfaceDef asphalt, beach;
    asphalt.name = "asphalt";
    asphalt.physicalSurface = "tarmac";
    beach.name = "beach";
    beach.physicalSurface = "sand";
    // Segments refer to surfaces and edges by index, so the order of adding counts: asphalt is 0
    // and beach 1, and below verge is 0 and ditch 1. The definitions name their physical surface
    // by string.
    RoadData::AddRoadSurface(asphalt);
    RoadData::AddRoadSurface(beach);
    RoadEdgeDef verge, ditch;
    verge.name = "verge";
    verge.physicalSurface = "grass";
    ditch.name = "ditch";
    ditch.physicalSurface = "mud";
    RoadData::AddEdgeDef(verge);
    RoadData::AddEdgeDef(ditch);
    Game::road = std::make_unique<Road>();
    Game::road->roadSegs.resize(10);
    for (std::size_t i = 0; i < 10; i++) {
      RoadSeg& s = Game::road->roadSegs[i];
      // The width is measured from the middle to one side, so the road runs from x = -300 to 300.
      s.width = 300;
      s.changeX = 0.5;
      s.surfaceIndex = i < 5 ? 0 : 1;
      s.edgeIndexL = 0;
      s.edgeIndexR = 1;
    }
    // This comes before the values are saved, so that TearDown puts back what InitOnce leaves and
    // not what was there earlier.
    CarData::InitOnce();
    // TearDown reads these back by position, so a value added here needs the same place there.
    saved = {CarData::maxSpeed, CarData::accel,      CarData::accelModifier,
             CarData::decel,    CarData::coastDecel, CarData::maxTurnVel};
    CarData::maxSpeed = 10;
    CarData::accel = 1;
    CarData::accelModifier = 0.5;
    CarData::decel = 0.3;
    CarData::coastDecel = 0.05;
    CarData::maxTurnVel = 8;
    // With the timer mode at 0 a car that comes to rest does not fail the race, which the coasting
    // cases rely on.
    GameVars::raceTimerMode = 0;
    GameVars::playerFailedRace = false;
    GameVars::selectedTyres = 0;
  }
  void TearDown() override {
    Game::road.reset();
    RoadData::Clear();
    CarData::maxSpeed = saved[0];
    CarData::accel = saved[1];
    CarData::accelModifier = saved[2];
    CarData::decel = saved[3];
    CarData::coastDecel = saved[4];
    CarData::maxTurnVel = saved[5];
    CarData::GetPlayerInfo().surfaceSpeciality.clear();
    GameVars::raceTimerMode = 0;
    GameVars::playerFailedRace = false;
    GameVars::selectedTyres = 0;
    // The lambdas hold references to locals of the test that set them, so they must not outlive
    // it.
    Upcalls::ClearAll();
  }
  std::array<double, 6> saved{};
};

TEST_F(VehicleRoadTest, TheSurfaceUnderTheCarByItsSideOfTheRoad) {
  struct Case {
    double x, z;
    const char* name;
  } cases[] = {
      {0, 2, "tarmac"}, {300, 2, "tarmac"}, {-300, 2, "tarmac"}, {-301, 2, "grass"},
      {301, 2, "mud"},  {0, 7, "sand"},     {0, 4.9, "tarmac"},  {0, 50, "sand"},  // past the end: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " at " << c.z);
    GameObj car;
    car.xpos = c.x;
    // The edge itself still counts as road: 300 gives tarmac, 301 the right edge's mud and -301
    // the left edge's grass. The fraction of z is dropped, so 4.9 is still segment 4, and z = 50
    // is held to segment 9.
    EXPECT_EQ(car.GetRoadPhysicalSurfaceName(c.z), c.name);
    const RoadPhysicalSurface* s = car.GetRoadPhysicalSurface(c.z);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, c.name);
  }
  RoadData::Clear();  // a surface the catalogue lacks
  GameObj car;
  // The road is still there and its segments keep their indices, but these now point at nothing.
  // The name comes back empty and the pointer null, so callers have to check it.
  EXPECT_EQ(car.GetRoadPhysicalSurfaceName(2), "");
  EXPECT_EQ(car.GetRoadPhysicalSurface(2), nullptr);
}

// One tick of the pedals from a speed, on a surface.
TEST_F(VehicleRoadTest, ThePedalsTheCoastingAndTheSurface) {
  // Accelerating adds half the gap to the top speed, at most 1: from 2 the gap of 8 would give 4,
  // so 1 is added, while from 9.5 it gives 0.25. The top is 10 plus the turbo's share, plus 1 on a
  // favourite surface, and not below 4: with -8 it would be 2, so 3.9 gains half of 0.1. Braking
  // takes 5% of the speed, at most 0.3: 0.2 from 4, but 0.3 from 9.
  struct Case {
    const char* what;
    double z, y, zvel, turboAdder;
    bool accelerate, brake;
    const char* speciality;
    double want;
  } cases[] = {
      {"accelerating: the car's acceleration", 2, 0, 2, 0, true, false, "", 3},
      {"near the top: by the gap", 2, 0, 9.5, 0, true, false, "", 9.75},
      {"the turbo raises the top", 2, 0, 10, 2, true, false, "", 11},
      {"a favourite surface raises it by 1", 2, 0, 10, 0, true, false, "tarmac", 10.5},
      {"a low top is at least 4", 2, 0, 3.9, -8, true, false, "", 3.95},
      {"above the top: held to it", 2, 0, 12, 0, true, false, "", 10},
      {"braking: 5% of the speed", 2, 0, 4, 0, false, true, "", 3.8},
      {"braking: at most the deceleration", 2, 0, 9, 0, false, true, "", 8.7},
      {"coasting", 2, 0, 4, 0, false, false, "", 3.95},
      {"coasting stops at 0", 2, 0, 0.01, 0, false, false, "", 0},
      {"on sand the speed halves", 7, 0, 4, 0, false, false, "", 1.975},
      {"in the air the surface is not felt", 7, -10, 4, 0, false, false, "", 3.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarData::GetPlayerInfo().surfaceSpeciality = c.speciality;
    GameObj car;
    car.xpos = 0;
    car.ypos = c.y;
    car.zpos = c.z;
    car.zvel = c.zvel;
    car.turboTopSpeedAdder = c.turboAdder;
    // The surface factor comes after the pedals: on sand 4 coasts to 3.95 and is then halved to
    // 1.975. A negative y means the car is in the air, where the factor is left out.
    car.UpdateAccelDecel(c.accelerate, c.brake);
    EXPECT_NEAR(car.zvel, c.want, 1e-9);
  }
}

TEST_F(VehicleRoadTest, AStoppedCarFailsATimedRaceOnly) {
  GameObj car;
  car.ypos = 0;
  car.zpos = 3;
  car.zvel = 0;
  car.turboTopSpeedAdder = 0;
  car.UpdateAccelDecel(false, false);
  EXPECT_FALSE(GameVars::playerFailedRace);
  GameVars::raceTimerMode = 1;
  // Coasting takes 0.05, more than the 0.02 left, so the car stops within this call and the race
  // fails in the same tick. The place where it stopped is kept as the final z.
  car.zvel = 0.02;
  car.UpdateAccelDecel(false, false);
  EXPECT_TRUE(GameVars::playerFailedRace);
  EXPECT_EQ(GameVars::playerFinalZ, 3);
}

TEST_F(VehicleRoadTest, TheRoadPushesThePlayerFurtherInTheRain) {
  struct Case {
    const char* what;
    double rain;
    std::int32_t tyres;
    double want;
  } cases[] = {
      {"dry", 0, 0, 4 * 0.5 * 46},
      {"full rain", 1, 0, 4 * 0.5 * 46 * 1.3},
      {"wet tyres in the dry", 0, 1, 4 * 0.5 * 46 * 1.3},
      {"wet tyres in the rain", 1, 1, 4 * 0.5 * 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rain is asked for through the upcall when the push is worked out, so setting it before
    // the call is enough.
    Upcalls::racingRainLevel = [&] { return c.rain; };
    GameVars::selectedTyres = c.tyres;
    GameObj car;
    car.zpos = 1;
    // The push is speed times bend times 46, here 4 * 0.5 * 46 = 92. Tyres that do not suit the
    // weather raise it to 119.6, in the dry as well as in the rain. A racer's push stays at 92
    // whatever the rain and the tyres.
    EXPECT_NEAR(car.GetCarRoadPush_Player(4), c.want, 1e-9);
    EXPECT_NEAR(car.GetCarRoadPush_Racer(4), 4 * 0.5 * 46, 1e-9);
  }
}

// The frames a strip's height change and the steering give.
TEST_F(VehicleRoadTest, TheCarFrameByHillAndSteering) {
  // The hill picks the upright frame, 7 downhill, 15 flat and 23 uphill, and the lean is taken off
  // it: uphill at lean 7 gives 23 - 7 = 16. The lean xx moves by 1 a call toward its target, 4 at
  // the full turn speed of 8, and a leftward lean uses the same frames mirrored. In a drift, state
  // 1, it can reach 7, and steering against the drift brings it back from -6 to -5.
  struct Case {
    const char* what;
    double changeY;
    std::int32_t state;
    double xx, xvel, driftStart;
    bool left, right;
    double wantXx;
    std::int32_t wantFrame;
    bool wantFlip;
  } cases[] = {
      {"straight on the flat", 0, 0, 0, 0, 0, false, false, 0, 15, false},
      {"uphill", 0.01, 0, 0, 0, 0, false, false, 0, 23, false},
      {"downhill", -0.02, 0, 0, 0, 0, false, false, 0, 7, false},
      {"steering right: a step toward the target", 0, 0, 0, 8, 0, false, false, 1, 14, false},
      {"full right", 0, 0, 4, 8, 0, false, false, 4, 11, false},
      {"left: mirrored", 0, 0, -3, -8, 0, false, false, -4, 11, true},
      {"a leftward drift leans past full steer", 0, 1, -6, 0, -3, true, false, -7, 8, true},
      {"right held against a leftward drift", 0, 1, -6, 0, -3, false, true, -5, 10, true},
      {"a rightward drift with right held", 0, 1, 6, 0, 3, false, true, 7, 8, false},
      {"uphill at full drift", 0.01, 1, 7, 0, 3, false, true, 7, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadSeg seg;
    seg.changeY = c.changeY;
    RoadDrawSeg strip;
    // The strip holds a pointer to the segment, so the segment has to live until the callback is
    // done.
    strip.rs = &seg;
    RoadObj r;
    GameObj car;
    car.state = c.state;
    car.xx = c.xx;
    car.xvel = c.xvel;
    car.drift_startxVel = c.driftStart;
    car.downL = c.left;
    car.downR = c.right;
    car.Player_PreRenderCallback(r, strip);
    EXPECT_EQ(car.xx, c.wantXx);
    EXPECT_EQ(car.frame, c.wantFrame);
    EXPECT_EQ(car.xflip, c.wantFlip);
  }
}

TEST_F(VehicleRoadTest, TheHillFrameOfASprite) {
  // The frame moves off 15 by a single step here: 0.004 is still flat, 0.006 is not, and even a
  // drop of -1 gives just 14. A height change that is no number counts as flat.
  struct Case {
    double changeY;
    bool player;
    std::int32_t want;
  } cases[] = {
      {0, true, 15}, {0.006, true, 16}, {0.004, false, 15}, {-1, true, 14}, {std::nan(""), true, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changeY);
    // No case gives frame -1, so finding it unchanged afterwards proves that a car other than the
    // player's left the shared frame alone.
    GameVars::player_yChangeFrame = -1;
    RoadSeg seg;
    seg.changeY = c.changeY;
    RoadDrawSeg strip;
    strip.rs = &seg;
    RoadObj r;
    GameObj car;
    car.colFlag_isPlayer = c.player;
    car.Player_PreRenderCallback1(r, strip);
    EXPECT_EQ(car.frame, c.want);
    EXPECT_EQ(GameVars::player_yChangeFrame, c.player ? c.want : -1);
  }
}

// The player's boosts and crashes reach the achievement counters; another
// car's boost does not.
TEST_F(VehicleRoadTest, BoostsAndCrashesAreCounted) {
  std::vector<Upcalls::CarEvent> events;
  Upcalls::achievementsCarEvent = [&](Upcalls::CarEvent e) { events.push_back(e); };
  using E = Upcalls::CarEvent;
  for (bool player : {true, false}) {
    SCOPED_TRACE(player);
    events.clear();
    GameObj car;
    car.colFlag_isPlayer = player;
    car.ResetTurbo();
    car.turboChargeLevel = 0.5;
    // A half charge is refused, so it must add no event to the list compared below.
    car.UpdateTurboOld(true);  // not ready: nothing
    car.turboChargeLevel = 1;
    car.UpdateTurboOld(true);  // full, and used
    car.UpdateTurboOld(false);
    // The order is compared too: one full boost reports its use first and the full charge second.
    // The other car goes through the same calls and must stay silent.
    if (player)
      EXPECT_EQ(events, (std::vector<E>{E::BoostUsed, E::FullBoost}));
    else
      EXPECT_TRUE(events.empty());
  }
  events.clear();
  GameObj car;
  // A crash that invulnerability prevents must not be counted either.
  car.invulnerableTimer = 5;
  car.InitPlayerExplode();
  EXPECT_TRUE(events.empty());
  car.invulnerableTimer = 0;
  car.InitPlayerExplode();
  EXPECT_EQ(events, std::vector<E>{E::Crashed});
}

}  // namespace

namespace {

// The engine loop's volume and pitch by speed, heard through the null output.
TEST(VehicleSoundTest, TheEngineLoopFollowsTheSpeed) {
  // The output is opened and the sound tables set up before the loop starts, since the test works
  // on the item that is then playing.
  pf::SoundOut::Open(false, 8);
  Audio::InitOnce();
  Audio::StartPitchControlSound("sfx_engine_loop");
  ActiveSoundEffectItem* loop = Audio::GetActiveSoundByName("sfx_engine_loop");
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(loop->pitchControl, nullptr);
  // The volume runs from 0.2 standing to 0.5 at full speed, so half speed gives 0.35. The pitch
  // goes from 1 to 3 but not in a straight line: half speed gives about 1.933 instead of 2, as it
  // depends on the place within the gear. In the air both take their top values, however slow the
  // car is.
  struct Case {
    const char* what;
    double zvel, turboVel, ypos;
    double volume, rate;
  } cases[] = {
      {"standing", 0, 0, 0, 0.2, 1},
      {"half speed: the third gear", 3, 1, 0, 0.35, 1.4 + 1.6 / 3},
      {"past full speed", 12, 4, 0, 0.5, 3},
      {"in the air: revving", 1, 0, -5, 0.5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj car;
    car.zvel = c.zvel;
    car.turboVel = c.turboVel;
    car.ypos = c.ypos;
    car.EngineVolumeChange();
    EXPECT_NEAR(loop->volume, c.volume, 1e-9);
    EXPECT_NEAR(loop->pitchControl->rate(), c.rate, 1e-9);
  }
  // The sounds are stopped while the output is still open.
  for (auto& s : Audio::activeSounds) s.Stop();
  pf::SoundOut::Close();
}

}  // namespace
