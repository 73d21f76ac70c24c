// Stand-ins for the hero, the launcher, the creatures, rides and boss, the
// floor, the best-distance marker, the rope and the hero's collision tests.
// Each keeps the name, slots and camera that the game controller relies on,
// so their full behaviours can replace these bodies without touching the
// callers. The stand-in hero is fired by the first press, flies right at a
// constant speed bobbing above the floor, and stops a little past the last
// play zone, or as soon as the run has ended otherwise (a mode's timer).
#include <algorithm>
#include <cmath>

#include "core/Audio.h"
#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Zones.h"
#include "objects/CarCollision.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "road/RoadData.h"
#include "game/Stats.h"

namespace {

constexpr double kHeroSpeed = 500;         // x units per tick
constexpr double kStopPastLastZone = 500;  // metres beyond the last play zone's end
constexpr double kHeroSlowDown = 20;       // x speed lost per tick while stopping
constexpr double kCreatureLifeBehind = 2000;

enum HeroState { kFlying = 0, kStopping = 10, kStopped = 11 };

// The distance, in metres, at which the stand-in hero stops.
double StopDistance() {
  if (Zones::list.size() < 2) return kStopPastLastZone;
  return Zones::GetZoneByIndex(Zones::LastPlayZoneIndex()).x1 + kStopPastLastZone;
}

// Cycles the frame through the first `count` frames of the clip.
void LoopFrames(GameObj& o, double count) {
  if (!o.dobj || o.dobj->GetNumFrames() == 0) return;
  count = std::min<double>(count, o.dobj->GetNumFrames());
  o.frame += o.frameVel;
  if (o.frame >= count) o.frame = std::fmod(o.frame, count);
}

void DrawWithShadow(GameObj& o) {
  o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { o.RenderObjectWithShadow(r, s, rr); };
}

void DrawWithoutShadow(GameObj& o) {
  o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
    o.RenderObjectWithoutShadow(r, s, rr);
  };
}

}  // namespace

// ------------------------------------------------------------ the hero

void GameObj::InitPlayer() {
  Game::cameraGOA = this;
  Game::cameraFunctionA = "PlayerDoNormalCamera";
  xpos = 0;
  ypos = -330;
  zpos = GameVars::actionZpos;
  playerRidingGO = nullptr;
  name = "player";
  collisionData = {SimpleCollision{"", {-100, -60, 200, 120}}};
  colFlag_isPlayer = true;
  is3DObject = true;
  DrawWithShadow(*this);
  updateFunction = [this] { UpdatePlayer(); };
  dobj = GraphicObjects::GetDisplayObjByName("Test_Critter");
  frame = 0;
  frameVel = 0.2;
  origScale = scale = Vars::GetVarAsNumber("player_scale");
}

bool GameObj::IsPlayerRiding() const { return scale > origScale || playerRidingGO; }

void GameObj::UpdatePlayer() {
  std::int32_t zone = Zones::list.size() < 2 ? 0 : Zones::GetZoneIndexFromXpos(xpos / 100);
  GameVars::highestZoneReached = std::max(GameVars::highestZoneReached, zone);

  if (GameVars::isLaunching) {
    visible = false;
    if (!Game::buttonPressed) return;
    Game::StartShake(0.5);
    Stats::Add("Total Launches", 1);
    if (Game::goLauncher) Game::goLauncher->Launcher_StartLaunch();
    visible = true;
    Game::buttonPressed = false;
    Game::buttonJustPressed = false;
    GameVars::isLaunching = false;
    GameVars::postLaunchTimer = 50;
    xvel = kHeroSpeed;
    timer = 0;
    return;
  }

  switch (state) {
    case kFlying:
      xpos += xvel;
      timer += 1;
      ypos = -260 - 90 * std::sin(timer / 25);
      LoopFrames(*this, 3);
      RoadData::horizonX = Vars::GetVarAsNumber("camera_normal_vanish_x");
      if (xpos / 100 >= StopDistance() || Game::levelState != Game::levelState_Play) state = kStopping;
      break;
    case kStopping:
      xvel = std::max(0.0, xvel - kHeroSlowDown);
      ypos = std::min(0.0, ypos + 20);
      xpos += xvel;
      if (xvel > 0) break;
      GameVars::playerFinishedRace = true;
      GameVars::lastDistance = xpos;
      GameVars::newRecord = false;
      if (xpos > GameVars::bestDistance) {
        GameVars::bestDistance = xpos;
        GameVars::newRecord = true;
        if (GameObj* marker = GameObjects::GetGameObjByName("best_distance_marker"))
          marker->BestDistanceMarker_SetNewDistance(xpos);
      }
      state = kStopped;
      frame = 4;
      break;
    default: break;
  }
}

// ------------------------------------------------------------ the launcher

void GameObj::InitLauncher() {
  static constexpr const char* kIdle[] = {"cannon_launch_idle", "tank_launch_idle", "teatank"};
  is3DObject = true;
  name = "launcher";
  dobj = GraphicObjects::GetDisplayObjByName(kIdle[std::clamp(GameVars::GetLauncherType(), 0, 2)]);
  frame = 0;
  Game::SetCameraB(this, "LauncherUpdateCamera");
  xpos = ypos = 0;
  zpos = Game::goPlayer ? Game::goPlayer->zpos : GameVars::actionZpos;
  updateFunction = [this] { UpdateLauncher(); };
  DrawWithoutShadow(*this);
  frameVel = 0.1;
}

void GameObj::UpdateLauncher() {
  if (state != 1 && state != 2) return;
  // The firing clip plays once and rests on its last frame.
  if (dobj && frame + 1 < dobj->GetNumFrames()) frame += 1;
  if (state == 2) return;
  timer -= 1;
  if (timer > 0) return;
  Game::SetCameraA();
  state = 2;
}

void GameObj::Launcher_StartLaunch() {
  static constexpr const char* kBlast[] = {"cannon_launch_blam", "tank_launch_a_blam", "teatank_blam"};
  state = 1;
  dobj = GraphicObjects::GetDisplayObjByName(kBlast[std::clamp(GameVars::GetLauncherType(), 0, 2)]);
  frame = 0;
  timer = 20;
  Audio::OneShot_Random({"sfx_cannon_launch_2", "sfx_cannon_launch_3", "sfx_cannon_launch_4"});
}

// ------------------------------------------------------------ floor and marker

void GameObj::InitFloor() { visible = false; }

void GameObj::InitBestDistanceMarker() {
  name = "best_distance_marker";
  is3DObject = true;
  updateFunction = [this] { UpdateBestDistanceMarker(); };
  DrawWithoutShadow(*this);
  zpos = GameVars::actionZpos + 5;
  xpos = GameVars::bestDistance;
  ypos = 0;
  scale = 3;
}

void GameObj::UpdateBestDistanceMarker() {
  ypos += yvel;
  yvel += 10;
  if (ypos >= 0) ypos = 0;
  LoopFrames(*this, dobj ? dobj->GetNumFrames() : 0);
}

void GameObj::BestDistanceMarker_SetNewDistance(double x) {
  xpos = x;
  ypos = -5000;
  yvel = 10;
}

void GameObj::InitRopeObject() {
  name = "ropeObject";
  is3DObject = true;
  dobj = GraphicObjects::GetDisplayObjByName("animal_sheepplane_rope");
  scale = 1;
  frame = 0;
  DrawWithoutShadow(*this);
  visible = false;
}

// ------------------------------------------------------------ creatures

// Drawn from the definition's graphic on the play lane (floor animals a
// little off it), cycling their first frames, gone once well behind the
// hero; nothing hits them.
void GameObj::StandIn_PlaceCreature(bool floating) {
  is3DObject = true;
  if (floating) {
    zpos = GameVars::actionZpos;
    ypos = -(Vars::GetVarAsNumber("flyer_lowesty") +
             Utils::RandBetweenFloat(0, Vars::GetVarAsNumber("flyer_yrange")));
  } else {
    zpos = GameVars::actionZpos + Utils::RandBetweenFloat(-20, 20);
    ypos = 0;
  }
  frameVel = 0.15;
  frame = Utils::RandBetweenInt(0, 2);
  DrawWithShadow(*this);
  updateFunction = [this] { StandIn_UpdateCreature(); };
}

void GameObj::StandIn_UpdateCreature() {
  LoopFrames(*this, 3);
  if (Game::goPlayer && xpos < Game::goPlayer->xpos - kCreatureLifeBehind) RemoveObject();
}

void GameObj::StandIn_Hidden() {
  visible = false;
  is3DObject = false;
}

void GameObj::InitGummy() { StandIn_PlaceCreature(false); }
void GameObj::InitGummy_Baddie() {
  StandIn_PlaceCreature(false);
  name = "baddie";
}
void GameObj::InitGummy_ExtraBounce() { StandIn_PlaceCreature(false); }
void GameObj::InitFloater_Normal() { StandIn_PlaceCreature(true); }
void GameObj::InitFloater_Baddie() {
  StandIn_PlaceCreature(true);
  name = "baddie";
}
void GameObj::InitFloater_ExtraBounce() { StandIn_PlaceCreature(true); }
void GameObj::InitFloater_Biscuit() { StandIn_PlaceCreature(true); }
void GameObj::InitFloor_Biscuit() {
  StandIn_PlaceCreature(true);
  ypos = -100;
}
void GameObj::InitBoss() { StandIn_Hidden(); }
void GameObj::InitFloater_Shuttle() { StandIn_Hidden(); }

// ------------------------------------------------------------ collisions

void CarCollision::PlayerCaveGameCollision(GameObj*) {}
void CarCollision::PlayerBounceCollision(GameObj*) {}
void CarCollision::PlayerTrolleyCollision(GameObj*) {}
