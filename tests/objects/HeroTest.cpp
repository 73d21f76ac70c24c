// The hero in a run: the launch from the gauge and the upgrades, the flight's
// ceiling and speed caps, the rocket dive on a fresh press, the floor
// bounce, the too-slow test and the slide to a stop with the best distance,
// what a run start clears, the turning rule and the camera height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/HelpPages.h"
#include "game/LaunchGauge.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "support/RunFixture.h"

namespace {

DisplayObj* Clip(const char* name) { return GraphicObjects::GetDisplayObjByName(name); }

void SetLevel(const char* upgrade, std::int32_t level) {
  UpgradeItems::GetItemByName(upgrade)->level = level;
}

// Active objects showing the clip.
int CountShowing(const char* clip) {
  int n = 0;
  for (const auto& o : GameObjects::objs) n += o->active && o->dobj == Clip(clip);
  return n;
}

class HeroTest : public RunFixture {
 protected:
  void TearDown() override {
    Upcalls::helpShowOnce.Clear();
    RunFixture::TearDown();
  }
  GameObj& Hero() { return *Game::goPlayer; }
  // A run started and the hero fired with the gauge at p.
  // The hero high in the air, flying level, away from every creature.
  void Airborne(double xvel) {
    LaunchAt(0.5);
    ClearTheWay();
    Hero().xpos = 1000;
    Hero().ypos = -5000;
    Hero().xvel = xvel;
    Hero().yvel = 0;
  }
  // The help pages asked for from now on.
  std::vector<std::int32_t> pages_;
  void RecordPages() {
    Upcalls::helpShowOnce = [this](std::int32_t page) { pages_.push_back(page); };
  }
};

TEST_F(HeroTest, TheLaunchSpeedFollowsTheGaugeAndTheLaunchUpgrade) {
  struct Case {
    double gauge;
    std::int32_t power, topspeed;
    double xvel, yvel;
    bool fullBlast;
  } cases[] = {
      {0.95, 0, 0, 120, -100, true},  // a full blast counts as the gauge at 1
      {0.9, 0, 0, 115, -95, false},  {0.9, 2, 0, 175, -105, false},
      {0, 0, 0, 70, -50, false},     {1, 7, 0, 200, -135, true},  // 330 cut to the top speed of "topspeed" 0
      {1, 7, 7, 330, -135, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gauge) + " at power " + std::to_string(c.power));
    SetLevel("launch_power", c.power);
    SetLevel("topspeed", c.topspeed);
    GameVars::numFullBlastsInARow = 2;
    Game::StartLevel();
    Tick(2);  // at the muzzle of the launcher at its drawing scale
    const double muzzleX = Hero().xpos, muzzleY = Hero().ypos;
    LaunchGauge::launcherPos = c.gauge;
    Press();
    Tick();
    EXPECT_FALSE(GameVars::isLaunching);
    EXPECT_TRUE(Hero().visible);
    EXPECT_EQ(Hero().xvel, c.xvel);
    EXPECT_EQ(Hero().yvel, c.yvel) << "the upward speed is not limited";
    EXPECT_EQ(Hero().xpos, muzzleX) << "it flies from the next tick";
    EXPECT_EQ(Hero().ypos, muzzleY);
    EXPECT_EQ(LaunchGauge::launcherPos, c.fullBlast ? 1 : c.gauge);
    EXPECT_EQ(Hero().successTrailTimer, c.fullBlast ? 149 : 0) << "one trail star made already";
    EXPECT_EQ(Hero().dobj, Clip(c.fullBlast ? "vellup_fly_loop_h" : "vellup_fly_loop"));
    EXPECT_EQ(GameVars::numFullBlastsInARow, c.fullBlast ? 3 : 0);
    EXPECT_EQ(GameVars::postLaunchTimer, 49) << "the gauge's update of the launch tick counted";
    EXPECT_EQ(CountShowing("fx_blam_anim"), c.fullBlast ? 1 : 0) << "the full blast's flash";
    EXPECT_EQ(CountShowing("fx_smoke_particle"), 1);
    Tick();
    EXPECT_EQ(Hero().xpos, muzzleX + c.xvel);
    EXPECT_EQ(Hero().ypos, muzzleY + c.yvel + 2);
  }
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 6);
  EXPECT_EQ(Stats::GetValueByName("Total Full Blasts"), 3);
}

// The hero waits invisibly at the muzzle of the launcher the upgrade gives,
// at the launcher's drawing scale.
TEST_F(HeroTest, TheHeroWaitsAtTheMuzzleOfItsLauncher) {
  struct Case {
    std::int32_t power;
    const char *idle, *blast;
    double muzzleX, muzzleY;
  } cases[] = {{2, "cannon_launch_idle", "cannon_launch_blam", 53, -192},
               {3, "tank_launch_idle", "tank_launch_a_blam", 137, -219},
               {5, "teatank", "teatank_blam", 126, -275}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    SetLevel("launch_power", c.power);
    Game::StartLevel();
    GameObj& launcher = *Game::goLauncher;
    EXPECT_EQ(launcher.dobj, Clip(c.idle));
    Tick(3);
    EXPECT_FALSE(Hero().visible);
    EXPECT_EQ(launcher.scale, 2);
    EXPECT_EQ(Hero().xpos, c.muzzleX * 2);
    EXPECT_EQ(Hero().ypos, c.muzzleY * 2);
    EXPECT_EQ(Hero().dobj, Clip("vellup_launch_run"));
    Press();
    Tick();
    EXPECT_EQ(launcher.dobj, Clip(c.blast));
    EXPECT_EQ(launcher.state, 1);
    Tick(19);
    EXPECT_EQ(launcher.state, 2) << "20 ticks of firing";
    EXPECT_LT(Game::cameraTransitionVel, 0) << "the view back to the hero";
    EXPECT_EQ(launcher.frame, launcher.dobj->GetNumFrames() - 1) << "the blast holds its last frame";
    EXPECT_EQ(CountShowing("fx_smoke_particle"), 0) << "the smoke gone with its clip's end";
  }
}

TEST_F(HeroTest, FlightIsCappedAtTheCeilingAndInItsFall) {
  Airborne(100);
  Hero().ypos = -12990;
  Hero().yvel = -40;
  Tick();
  EXPECT_EQ(Hero().ypos, -13000);
  EXPECT_EQ(Hero().yvel, 0);
  Tick();
  EXPECT_EQ(Hero().yvel, 2) << "falls from the next tick";
  Hero().ypos = -9000;
  Hero().yvel = 199;
  Tick();
  EXPECT_EQ(Hero().yvel, 200);
  EXPECT_EQ(Hero().xvel, 100) << "no drag";
}

// One physical press makes one action: the launch uses up its press, a dive
// needs a fresh press and a full bar, and a press kept while the bar fills
// dives on the tick it is full.
TEST_F(HeroTest, OnePressOneAction) {
  Game::StartLevel();
  Press();
  Tick();
  ASSERT_FALSE(GameVars::isLaunching);
  Tick(5);
  EXPECT_EQ(Hero().playerButtonTimePressed, 0) << "the launch's press held on dives not";
  Release();
  Press();
  Hero().ypos = -5000;
  const double x = Hero().xvel;
  Tick();
  EXPECT_EQ(Hero().playerButtonTimePressed, 1);
  EXPECT_EQ(Hero().yvel, 102) << "100 downward, then gravity";
  EXPECT_EQ(Hero().xvel, x + 10);
  EXPECT_EQ(GameVars::powerBarLevel, 0);
  EXPECT_FALSE(Game::buttonPressed || Game::buttonJustPressed) << "the press is used up";
  EXPECT_TRUE(Hero().IsPlayerAttacking());
  Tick();
  EXPECT_EQ(Hero().playerButtonTimePressed, 2);
  EXPECT_NEAR(Hero().xvel, x + 10.1, 1e-9);
  EXPECT_NEAR(Hero().yvel, 104.1, 1e-9);
  EXPECT_EQ(Hero().dobj, Clip("vellup_attack_fire"));
  EXPECT_EQ(Stats::GetValueByName("Total Rockets Used"), 1);
  EXPECT_EQ(GameVars::numLevelRocketsUsed, 1);

  // The dive over; a new press while the bar refills waits for it.
  Hero().PlayerResetDiveAttack();
  Release();
  Press();
  GameVars::powerBarLevel = 0.5;
  Hero().ypos = -5000;
  Tick();
  EXPECT_EQ(Hero().playerButtonTimePressed, 0);
  EXPECT_TRUE(Game::buttonJustPressed);
  GameVars::powerBarLevel = 0.999;  // full with this tick's refill
  Tick();
  EXPECT_EQ(Hero().playerButtonTimePressed, 1);
  EXPECT_EQ(Stats::GetValueByName("Total Rockets Used"), 2);
}

// A run start clears what the last run of the hero's slot left: a dive, the
// trail, its timers.
TEST_F(HeroTest, ARunStartsWithoutTheLastRunsDiveOrTrail) {
  LaunchAt(1);
  Hero().playerButtonTimePressed = 30;
  Hero().playerButtonDown = true;
  Hero().timer = 7;
  Game::StartLevel();
  EXPECT_EQ(Hero().playerButtonTimePressed, 0);
  EXPECT_FALSE(Hero().playerButtonDown);
  EXPECT_EQ(Hero().successTrailTimer, 0);
  EXPECT_EQ(Hero().timer, 0);
  EXPECT_FALSE(Hero().IsPlayerAttacking());
  EXPECT_FALSE(Hero().IsPlayerRiding());
  EXPECT_EQ(Hero().scale, 1.5);
  EXPECT_EQ(Hero().origScale, 1.5);
  EXPECT_EQ(Hero().zvel, 0.5);
  EXPECT_EQ(Hero().vellup_markers.size(), 8u) << "one fire-marker set a frame of its clip";
  EXPECT_EQ(Hero().turboMode, 2);
  EXPECT_EQ(Hero().turboTimer, 500);
}

// The race intro's flag (off in every build) would start the hero in the
// swoop onto the grid.
TEST_F(HeroTest, TheRaceIntroFlagStartsTheSwoop) {
  struct Case {
    bool intro;
    std::int32_t state;
    double timer;
  } cases[] = {{false, 0, 0}, {true, 99, 75}};
  for (const auto& c : cases) {
    Game::doRaceIntro = c.intro;
    Game::StartLevel();
    EXPECT_EQ(Hero().state, c.state) << c.intro;
    EXPECT_EQ(Hero().timer, c.timer) << c.intro;
  }
  Game::doRaceIntro = false;
}

TEST_F(HeroTest, TheFloorBounceTakesSpeedByZoneAndUpgradesUnlessAttacking) {
  struct Case {
    const char* what;
    double xvel, yvel;
    std::int32_t zone, xvelLevel, bounceLevel;
    bool diving;
    double wantX, wantY;
  } cases[] = {
      {"falling at 200", 150, 200, 0, 0, 0, false, 125, -160},
      {"slow: not below the lowest x speed", 60, 200, 0, 0, 0, false, 50, -160},
      {"a later zone takes more", 150, 200, 1, 0, 0, false, 150 - 25 * 1.1, -160},
      {"two zones on", 150, 200, 2, 0, 0, false, 150 - 25 * 1.1 * 1.1, -160},
      {"the top upgrades", 150, 200, 0, 7, 7, false, 135, -180},
      {"a soft landing still rises at 50", 150, 60, 0, 0, 0, false, 125, -50},
      {"diving keeps its x speed", 150, 200, 0, 0, 0, true, 150, -160},
      {"diving gets no floor lift", 150, 200, 0, 7, 7, true, 150, -160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Airborne(c.xvel);
    SetLevel("enemy_xvel", c.xvelLevel);
    SetLevel("enemy_bounce", c.bounceLevel);
    Hero().xpos = Zones::GetZoneByIndex(c.zone).x0 * 100.0 + 100;
    Hero().yvel = c.yvel;
    Hero().successTrailTimer = 0;
    Hero().playerButtonTimePressed = c.diving ? 5 : 0;
    GameVars::prevHitAnimalName = "obj_cow";
    const std::int32_t bounces = Stats::GetValueByName("Total Bounces");
    const int dust = CountShowing("fx_hitfloor");
    Hero().PlayerHitFloor();
    EXPECT_NEAR(Hero().xvel, c.wantX, 1e-9);
    EXPECT_EQ(Hero().yvel, c.wantY);
    EXPECT_EQ(Hero().playerButtonTimePressed, 0) << "the dive ends";
    EXPECT_EQ(GameVars::prevHitAnimalName, "") << "the same-creature streak breaks";
    EXPECT_EQ(Stats::GetValueByName("Total Bounces"), bounces + 1);
    EXPECT_EQ(CountShowing("fx_hitfloor"), dust + 1);
  }
}

TEST_F(HeroTest, TheFloorInCreatureCrashEndsTheRun) {
  GameVars::gameMode = 2;
  Airborne(150);
  Hero().yvel = 200;
  Hero().PlayerHitFloor();
  EXPECT_EQ(Hero().state, GameObj::playerState_Stopping);
  EXPECT_EQ(Hero().xvel, 50);
  EXPECT_EQ(Hero().yvel, -10);
}

TEST_F(HeroTest, TooSlowOnlyAtBothThresholdsInPlay) {
  struct Case {
    const char* what;
    double xvel, yvel;
    std::int32_t state, levelState;
    bool stops;
  } cases[] = {
      {"both at the thresholds", 50, -50, 0, Game::levelState_Play, true},
      {"falling as slowly", 50, 50, 0, Game::levelState_Play, true},
      {"faster along", 51, -50, 0, Game::levelState_Play, false},
      {"rising faster", 50, -51, 0, Game::levelState_Play, false},
      {"already stopping", 50, -50, GameObj::playerState_Stopping, Game::levelState_Play, false},
      {"the run is over", 50, -50, 0, Game::levelState_Complete, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Airborne(c.xvel);
    Hero().yvel = c.yvel;
    Hero().state = c.state;
    Game::levelState = c.levelState;
    Hero().PlayerCheckForTooSlow();
    EXPECT_EQ(Hero().state == GameObj::playerState_Stopping && Hero().yvel == -10, c.stops);
  }
}

// The stop slides 49 + 48 + ... + 1 units from x speed 50, plays the stop
// clip once from its first frame, and records the distance; a new best
// drops the marker onto it, landing on its 32nd tick.
TEST_F(HeroTest, TheSlideToAStopEndsTheRunWithTheBestDistance) {
  struct Case {
    const char* what;
    double bestBefore;
    bool record, marker;
  } cases[] = {{"a new best", 100, true, true},
               {"short of the best", 1e9, false, true},
               {"a new best without a marker", 100, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameVars::bestDistance = c.bestBefore;
    Airborne(50);
    RecordPages();
    GameObj* marker = GameObjects::GetGameObjByName("best_distance_marker");
    ASSERT_NE(marker, nullptr);
    if (!c.marker) marker->RemoveObject();
    Tick();  // the marker gone
    Hero().ypos = -50;
    Hero().yvel = -50;
    Hero().PlayerCheckForTooSlow();
    ASSERT_EQ(Hero().state, GameObj::playerState_Stopping);
    const double from = Hero().xpos;
    int ticks = 0;
    double lastFrame = -1;
    bool playsOnce = true;
    while (Hero().state == GameObj::playerState_Stopping && ticks < 100) {
      Tick();
      ticks++;
      playsOnce = playsOnce && Hero().frame >= lastFrame && Hero().dobj == Clip("vellup_stop_a");
      lastFrame = Hero().frame;
      EXPECT_EQ(Hero().ypos, 0);
    }
    EXPECT_TRUE(playsOnce) << "the stop clip runs on, never restarted";
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(Hero().state, GameObj::playerState_Stopped);
    EXPECT_EQ(Hero().xpos - from, 1225);
    EXPECT_EQ(Hero().xvel, 0);
    EXPECT_TRUE(GameVars::playerFinishedRace);
    EXPECT_EQ(GameVars::lastDistance, Hero().xpos);
    EXPECT_EQ(GameVars::newRecord, c.record);
    EXPECT_EQ(GameVars::bestDistance, c.record ? Hero().xpos : c.bestBefore);
    if (c.marker) {
      EXPECT_EQ(marker->xpos, c.record ? Hero().xpos : c.bestBefore);
      EXPECT_EQ(marker->ypos < 0, c.record) << "a new best's marker falls";
    }
    Tick(39);
    EXPECT_EQ(std::count(pages_.begin(), pages_.end(), HelpPages::page_CREATURE_DEATH), 0);
    Tick();
    EXPECT_EQ(std::count(pages_.begin(), pages_.end(), HelpPages::page_CREATURE_DEATH), 1)
        << "40 ticks after the stop";
    EXPECT_EQ(Hero().frame, Hero().dobj->GetNumFrames() - 1) << "the stop clip holds its last frame";
    pages_.clear();
  }
}

TEST_F(HeroTest, TheBestDistanceMarkerLandsOnItsThirtySecondTick) {
  Game::StartLevel();
  GameObj* marker = GameObjects::GetGameObjByName("best_distance_marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->zpos, 225);
  EXPECT_EQ(marker->scale, 3);
  marker->BestDistanceMarker_SetNewDistance(4321);
  EXPECT_EQ(marker->xpos, 4321);
  std::vector<double> fall;
  while (marker->ypos < 0 && fall.size() < 100) {
    marker->UpdateBestDistanceMarker();
    fall.push_back(marker->ypos);
  }
  ASSERT_EQ(fall.size(), 32u);
  EXPECT_EQ(fall[0], -4990);
  EXPECT_EQ(fall[1], -4970);
  EXPECT_EQ(fall[30], -5000 + 10 * 31 * 32 / 2);
  marker->UpdateBestDistanceMarker();
  EXPECT_EQ(marker->ypos, 0) << "stands on the floor";
}

// The boss throws a caught hero back; it falls and stops where it lands.
TEST_F(HeroTest, ACaughtHeroFallsBackAndStops) {
  Airborne(100);
  Hero().ypos = -400;
  Hero().InitPlayerDieBoss();
  EXPECT_EQ(Hero().state, GameObj::playerState_Caught);
  int ticks = 0;
  while (Hero().state == GameObj::playerState_Caught && ticks < 200) {
    Tick();
    ticks++;
  }
  EXPECT_EQ(Hero().state, GameObj::playerState_Stopping);
  EXPECT_EQ(Hero().ypos, 0);
  EXPECT_EQ(Hero().xvel, 0);
  const double landed = Hero().xpos;
  Tick();
  EXPECT_EQ(Hero().state, GameObj::playerState_Stopped) << "the run ends the tick after it lands";
  EXPECT_EQ(GameVars::lastDistance, landed);
}

TEST_F(HeroTest, TheDrawingAngleTurnsTheShorterWayInSteps) {
  struct Case {
    double from, to;
    std::vector<double> want;
  } cases[] = {
      // Rising: the angle steps down through 2 pi, then takes the target.
      {0,
       -0.5,
       {2 * Utils::PI - 0.1, 2 * Utils::PI - 0.2, 2 * Utils::PI - 0.3, 2 * Utils::PI - 0.4,
        2 * Utils::PI - 0.5, -0.5, -0.5}},
      {0, 0.25, {0.1, 0.2, 0.25, 0.25}},
      {0.05, 0, {0}},
      {6.2, 0.1, {6.2 + 0.1 - 2 * Utils::PI, 0.1}},  // across 0 the short way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    double a = c.from;
    for (double w : c.want) {
      a = GameObj::RotateToRequiredRot(a, 0.1, c.to);
      EXPECT_NEAR(a, w, 1e-9);
    }
  }
}

TEST_F(HeroTest, TheCameraRisesWithTheHeroAboveItsLowestHeight) {
  struct Case {
    double height, camera;
  } cases[] = {{0, 400}, {900, 400}, {6950, 6900}, {13000, 13400}};
  Airborne(100);
  for (const auto& c : cases) {
    Hero().ypos = -c.height;
    Hero().PlayerDoNormalCamera();
    EXPECT_DOUBLE_EQ(Game::cameraA.y, c.camera) << c.height;
    EXPECT_EQ(Game::cameraA.x, Hero().xpos + 300);
    EXPECT_EQ(Game::cameraA.z, 110);
  }
}

}  // namespace
