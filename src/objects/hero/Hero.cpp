// The hero: its set-up, the wait at the launcher's muzzle and the launch,
// the flight under gravity with its ceiling and speed limits, the rocket
// dive, and the slide to a stop that ends the run.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/KeyReader.h"
#include "core/Num.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/LaunchGauge.h"
#include "game/Stats.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "platform/Trace.h"
#include "road/RoadData.h"

using ObjectHelpers::SetClip;
using ObjectHelpers::ShowsClip;

namespace {

// A gauge at this or more fires a full blast.
constexpr double kFullBlast = 0.95;
// Ticks the HUD keeps the gauge up after the launch.
constexpr std::int32_t kGaugeAfterLaunch = 50;
// Ticks of success trail a full blast starts.
constexpr std::int32_t kFullBlastTrail = 150;
// The stop's wait before the death help page.
constexpr std::int32_t kDeathPageWait = 50 - 10;

// Waits invisibly at the muzzle; the held button fires with the gauge as
// its update left it on the previous tick.
void LaunchWait(GameObj& hero) {
  GameVars::UpdatePowerBar();
  hero.visible = false;
  hero.dir = 0;
  if (const GameObj* launcher = Game::goLauncher) {
    // Placed anew on every waiting tick, so the hero stays at the muzzle if the launcher moves;
    // the offsets grow with the launcher's scale.
    hero.xpos = launcher->xpos + launcher->launcher_xoffset * launcher->scale;
    hero.ypos = launcher->ypos + launcher->launcher_yoffset * launcher->scale;
  }
  if (!ShowsClip(hero, "vellup_launch_run")) SetClip(hero, "vellup_launch_run");
  hero.frameVel = 0.3;
  hero.CycleAnimation();
  hero.Player_SetBackgroundPos();

  // Automatic play presses the button itself with the gauge full, so it always launches with a
  // full blast.
  if (Game::autoPlay) {
    Game::buttonPressed = true;
    LaunchGauge::launcherPos = 1;
    LaunchGauge::launcherAngle = LaunchGauge::launcherAngleMax;
  }
  if (!Game::buttonPressed) return;

  double p = LaunchGauge::launcherPos;
  const bool fullBlast = p >= kFullBlast;
  if (fullBlast) {
    // A near miss counts as perfect: a gauge of 0.96 launches with the strength of 1, and the
    // gauge itself is moved to match.
    LaunchGauge::launcherPos = p = 1;
    GameVars::numFullBlastsInARow += 1;
    Stats::Add("Total Full Blasts", 1);
    Stats::Test("Most Full Blasts In A Row", GameVars::numFullBlastsInARow);
    Game::StartShake(1);
  } else {
    GameVars::numFullBlastsInARow = 0;
    Game::StartShake(0.5);
  }
  Stats::Add("Total Launches", 1);
  if (Game::goLauncher) Game::goLauncher->Launcher_StartLaunch();

  hero.visible = true;
  // The press is used up here; left standing, it could be read by FlightTick on the next tick as
  // the start of a dive.
  Game::buttonPressed = false;
  Game::buttonJustPressed = false;
  GameVars::isLaunching = false;
  GameVars::postLaunchTimer = kGaugeAfterLaunch;

  const UpgradeItem* power = UpgradeItems::GetItemByName("launch_power");
  const double level = power ? power->level : 0;
  const double ya = Vars::GetVarAsNumber("launch_yvel_max_a"), yb = Vars::GetVarAsNumber("launch_yvel_max_b");
  const double xa = Vars::GetVarAsNumber("launch_vel_max_a"), xb = Vars::GetVarAsNumber("launch_vel_max_b");
  // The gauge picks a point between the two limits and the upgrade adds whole units. With limits
  // 20 and 60, gauge 0.5, level 3 and an adder of 1.5, the sum is 40 plus 4, and the minus sign
  // sends the hero upward.
  hero.yvel = -(ya + (yb - ya) * p) - std::trunc(level * Vars::GetVarAsNumber("launch_yvel_upgradeadder"));
  hero.xvel = xa + (xb - xa) * p + std::trunc(level * Vars::GetVarAsNumber("launch_vel_upgradeadder"));
  if (fullBlast) {
    SetClip(hero, "vellup_fly_loop_h");
    hero.successTrailTimer = kFullBlastTrail;
  } else {
    SetClip(hero, "vellup_fly_loop");
  }
  hero.PlayerLimitSpeedX();
}

// One tick of flight: the power bar, the dive, gravity, the floor and the
// ceiling.
void FlightTick(GameObj& hero) {
  GameVars::UpdatePowerBar();
  // Zero means no dive is under way. A dive starts only on a fresh press with a full power bar;
  // once it runs, the counter climbs and further presses are not looked at.
  if (hero.playerButtonTimePressed == 0) {
    hero.playerButtonDown = Game::buttonJustPressed;
    if (GameVars::powerBarLevel >= 1 && hero.playerButtonDown) {
      Game::buttonJustPressed = false;
      Game::buttonPressed = false;
      hero.yvel = Vars::GetVarAsNumber("thrust_initial_yvel");
      hero.xvel += Vars::GetVarAsNumber("thrust_initial_xvel_add");
      hero.playerButtonTimePressed = 1;
      // A dive costs the whole bar, which must fill again before the next.
      GameVars::powerBarLevel = 0;
      hero.SFX_OneShot("sfx_use_jetpack");
      Stats::Add("Total Rockets Used", 1);
      GameVars::numLevelRocketsUsed += 1;
      Stats::Test("Most Rockets Used", GameVars::numLevelRocketsUsed);
    }
  } else {
    hero.playerButtonTimePressed += 1;
    hero.xvel += Vars::GetVarAsNumber("thrust_add_xvel");
    hero.yvel += Vars::GetVarAsNumber("thrust_add_yvel");
    hero.PlayerLimitSpeedX();
    if (!ShowsClip(hero, "vellup_attack_fire")) SetClip(hero, "vellup_attack_fire");
  }

  hero.xpos += hero.xvel;
  // Gravity goes in before the hero moves, and the cap holds the falling speed only, since upward
  // speeds are negative.
  hero.yvel = std::min(hero.yvel + Vars::GetVarAsNumber("gravity"), Vars::GetVarAsNumber("player_max_yvel"));
  hero.ypos += hero.yvel;

  if (hero.ypos + GameVars::playerBellyYoffset >= 0) {
    hero.PlayerHitFloor();
    hero.PlayerCheckForTooSlow();
    // Comes last because it uses the yvel the two calls leave behind. When the hero is too slow,
    // InitPlayerDie sets -10, so with a belly offset of 40 the hero ends at -50.
    hero.ypos = -GameVars::playerBellyYoffset + hero.yvel;
  }
  const double ceiling = Vars::GetVarAsNumber("vellup_ceiling");
  if (hero.ypos <= -ceiling) {
    // Upward speed is dropped as well, so the hero starts to fall on the next tick instead of
    // pressing against the ceiling.
    hero.ypos = -ceiling;
    hero.yvel = 0;
  }
  RoadData::horizonX = Vars::GetVarAsNumber("camera_normal_vanish_x");
  hero.Player_SetBackgroundPos();
  hero.CycleAnimation();
}

// The run's end: the distance recorded, a new best marked.
// What the hero does, where, on which tick (the run tests read it).
void TraceHero(const GameObj& hero, const char* what) {
  pf::Trace("hero: " + std::string(what) + " at tick " + std::to_string(Game::levelTimer) + ", x " +
            std::to_string(ToInt32(hero.xpos)) + " y " + std::to_string(ToInt32(hero.ypos)));
}

void EndRun(GameObj& hero) {
  hero.xvel = 0;
  GameVars::playerFinishedRace = true;
  GameVars::lastDistance = hero.xpos;
  GameVars::newRecord = false;
  // Equalling the best is no record. The flag was cleared above, so a record from an earlier run
  // does not carry over.
  if (hero.xpos <= GameVars::bestDistance) return;
  GameVars::bestDistance = hero.xpos;
  GameVars::newRecord = true;
  if (GameObj* marker = GameObjects::GetGameObjByName("best_distance_marker"))
    marker->BestDistanceMarker_SetNewDistance(hero.xpos);
}

}  // namespace

void GameObj::InitPlayer() {
  successTrailTimer = 0;
  // A run that ended mid-dive starts the next one without it.
  playerButtonTimePressed = 0;
  playerButtonDown = false;
  Game::cameraGOA = this;
  Game::cameraFunctionA = "PlayerDoNormalCamera";
  xpos = 0;
  ypos = -330;
  zpos = GameVars::actionZpos;
  playerRidingGO = nullptr;
  GetVellupMarkers("vellup_fly_loop_a2_fire");
  name = "player";
  playerCamOffsetX = playerCamOffsetY = playerCamOffsetZ = 0;
  // Centred on the hero: 100 to either side, 60 up and 60 down.
  collisionData = {SimpleCollision{"", {-100, -60, 200, 120}}};
  colFlag_isPlayer = true;
  is3DObject = true;
  onHitFunction = [this](GameObj* other) { OnHitPlayer(other); };
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderPlayer(r, s, rr); };
  updateFunction = [this] { UpdatePlayer(); };
  InitPlayerVehicle();
  zvel = 0.5;
  SetClip(*this, "vellup_fly_loop");
  origScale = scale = Vars::GetVarAsNumber("player_scale");
}

// Picks one way to move the hero, the first that applies: cave game, riding, waiting to launch,
// caught, stopping, stopped, and otherwise flight. The cave game and riding return early, so they
// skip the turning, trail and height record at the end.
void GameObj::UpdatePlayer() {
  // Kept from before the move; the heading further down is worked out from the difference.
  oldxpos = xpos;
  oldypos = ypos;
  oldzpos = zpos;
  // The cave mini-game moves the hero its own way.
  if (GameVars::caveGameActive) {
    UpdatePlayer_CaveGame();
    return;
  }

  GameVars::highestZoneReached = std::max(GameVars::highestZoneReached, ObjectHelpers::ZoneIndexAt(xpos));
  if (Game::usedebug && KeyReader::Down(KeyReader::KEY_Q)) ypos -= 1000;

  if (playerRidingGO) {
    CycleAnimation();
    GameVars::UpdatePowerBar();
    return;
  }

  if (GameVars::isLaunching) {
    LaunchWait(*this);
  } else if (state == playerState_Caught) {
    yvel += GameVars::gravity_GO;
    // InitPlayerDieBoss throws the hero back at -30; this brings the speed up by 1 a tick and
    // stops at 0, so the hero never moves forward again.
    xvel = std::min(xvel + 1, 0.0);
    ypos += yvel;
    xpos += xvel;
    CycleAnimation();
    if (ypos >= 0) {
      ypos = 0;
      InitPlayerDie();
      // Must follow InitPlayerDie, which switches to the slide but keeps xvel. With 0 the slide
      // ends on the next tick and the run is recorded where the hero landed.
      xvel = 0;
    }
  } else if (state == playerState_Stopping) {
    if (!ShowsClip(*this, "vellup_stop_a")) SetClip(*this, "vellup_stop_a");
    dir = 0;
    // From a speed of 10 the hero slides 9, 8 and so on down to 1, 45 units in all. EndRun sets
    // the speed to 0, so the move below adds nothing to the recorded distance.
    xvel -= 1;
    ypos = 0;
    PlayAnimation();
    if (xvel <= 0) {
      EndRun(*this);
      state = playerState_Stopped;
      timer = kDeathPageWait;
      TraceHero(*this, "stopped");
    }
    xpos += xvel;
  } else if (state == playerState_Stopped) {
    if (!ShowsClip(*this, "vellup_stop_a")) dobj = GraphicObjects::GetDisplayObjByName("vellup_stop_a");
    PlayAnimation();
    timer -= 1;
    // Tested for exactly 0, so the page is asked for once while the timer runs on below zero.
    if (timer == 0) Upcalls::helpShowOnce(HelpPages::page_CREATURE_DEATH);
  } else {
    FlightTick(*this);
  }

  // Turns the hero toward its path in steps of 0.1 radians. A hero that did not move gives atan2
  // of two zeros, which is 0, and so levels out.
  if (state != playerState_Stopping)
    dir = RotateToRequiredRot(dir, 0.1, std::atan2(ypos - oldypos, xpos - oldxpos));
  if (successTrailTimer > 0) {
    GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitSuccessTrail(this);
    successTrailTimer -= 1;
  }
  // Height is y with the sign turned, and the statistic counts in hundreds: a y of -12345 is
  // tested as 123.
  if (-ypos > GameVars::bestLevelHeight) {
    GameVars::bestLevelHeight = -ypos;
    Stats::Test("Highest Height", ToInt32(-ypos / 100));
  }
}

void GameObj::PlayerLimitSpeedX() {
  maxXvel = UpgradeItems::GetItemValueBetween("topspeed", Vars::GetVarAsNumber("player_max_xvel_a"),
                                              Vars::GetVarAsNumber("player_max_xvel_b"));
  if (xvel > maxXvel) xvel = maxXvel;
  // The minimum is applied last, so it wins if the two limits ever cross.
  if (xvel < Vars::GetVarAsNumber("player_min_xvel")) xvel = Vars::GetVarAsNumber("player_min_xvel");
}

void GameObj::PlayerLimitSpeedY() {
  // Guarantees a least upward speed after a boost: with a minimum of 20, both 5 and -12 become
  // -20, while -35 stays. Calling it in ordinary flight would keep the hero from falling.
  if (yvel > -Vars::GetVarAsNumber("player_min_yvel")) yvel = -Vars::GetVarAsNumber("player_min_yvel");
  GameVars::lastPlayerYvel = yvel;
}

void GameObj::PlayerCheckForTooSlow() {
  // Both speeds must be low, so a fast skim or a high bounce goes on. The state test keeps a slide
  // already begun from starting over.
  if (xvel <= Vars::GetVarAsNumber("player_dead_min_xvel") &&
      std::abs(yvel) <= Vars::GetVarAsNumber("player_dead_min_yvel") &&
      Game::levelState == Game::levelState_Play && state == 0)
    InitPlayerDie();
}

bool GameObj::IsPlayerAttacking() const { return successTrailTimer != 0 || playerButtonTimePressed != 0; }

// Back at 0, FlightTick stops adding thrust and listens for a new press.
void GameObj::PlayerResetDiveAttack() { playerButtonTimePressed = 0; }

// Leaves xvel as it is, so the speed at this moment decides how far the hero slides.
void GameObj::InitPlayerDie() {
  yvel = -10;
  SetClip(*this, "vellup_stop_a");
  state = playerState_Stopping;
  TraceHero(*this, "slides");
  SFX_OneShot("sfx_vellup_failed");
}

void GameObj::InitPlayerDieBoss() {
  yvel = -10;
  xvel = -30;
  SetClip(*this, "vellup_stop_a");
  state = playerState_Caught;
}

void GameObj::DecreaseZvel() {
  zvel -= 0.1;
  // Small or negative remainders become exactly 0, so repeated calls settle there.
  if (zvel <= 0.1) zvel = 0;
}
