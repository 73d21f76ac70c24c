// The hero, a stand-in under the names, slots and camera that the game
// controller relies on: fired by the first press, it flies right at a
// constant speed bobbing above the floor, and stops a little past the last
// play zone, or as soon as the run has ended otherwise (a mode's timer).
#include <algorithm>
#include <cmath>

#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Stats.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "road/RoadData.h"

using ObjectHelpers::DrawWithShadow;
using ObjectHelpers::LoopFrames;

namespace {

constexpr double kHeroSpeed = 500;         // x units per tick
constexpr double kStopPastLastZone = 500;  // metres beyond the last play zone's end
constexpr double kHeroSlowDown = 20;       // x speed lost per tick while stopping

enum HeroState { kFlying = 0, kStopping = 10, kStopped = 11 };

// The distance, in metres, at which the hero stops.
double StopDistance() {
  if (Zones::list.size() < 2) return kStopPastLastZone;
  return Zones::GetZoneByIndex(Zones::LastPlayZoneIndex()).x1 + kStopPastLastZone;
}

}  // namespace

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
