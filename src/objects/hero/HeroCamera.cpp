// The hero's drawing, the camera methods that place camera A each tick, and
// the turning rule of its drawing angle.
#include <cmath>

#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "road/RoadData.h"

void GameObj::RenderPlayer(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithShadow(r, strip, renderer);
}

// Game mode 3 has its own placement and leaves before any of the normal tuning values are read.
void GameObj::PlayerDoNormalCamera() {
  if (GameVars::gameMode == 3) {
    PlayerDoSpaceVellupCamera();
    return;
  }
  playerCamOffsetX = Vars::GetVarAsNumber("camera_normal_x");
  playerCamOffsetY = Vars::GetVarAsNumber("camera_normal_y");
  playerCamOffsetZ = Vars::GetVarAsNumber("camera_normal_z");
  const double miny = Vars::GetVarAsNumber("camera_normal_miny");
  const double ymin = Vars::GetVarAsNumber("camera_ymin");
  const double yrange = Vars::GetVarAsNumber("camera_yrange");
  // The depth comes from actionZpos and not from the hero's own zpos, so a change of the hero's
  // depth does not pull the camera along.
  Game::cameraA.x = xpos + playerCamOffsetX;
  // Height is negative upwards. Up to a height of ymin the camera stays at miny; from there to a
  // height of yrange it is mapped from miny to miny + yrange.
  Game::cameraA.y = ypos > -ymin ? miny : Utils::ScaleTo(miny, miny + yrange, -ymin, -yrange, ypos);
  Game::cameraA.z = GameVars::actionZpos + playerCamOffsetZ;
  RoadData::horizonY = Vars::GetVarAsNumber("camera_normal_horizon");
}

// Here the camera mirrors the hero's height at all times, with no resting level near the floor,
// and horizonY keeps its value.
void GameObj::PlayerDoSpaceVellupCamera() {
  playerCamOffsetZ = Vars::GetVarAsNumber("camera_normal_z");
  Game::cameraA.x = xpos + 300;
  Game::cameraA.y = -ypos;
  Game::cameraA.z = GameVars::actionZpos + playerCamOffsetZ;
}

// This places camera B, so it can run without disturbing what the camera A methods set.
void GameObj::PlayerDoLaunchingCamera() {
  playerCamOffsetX = Vars::GetVarAsNumber("camera_launch_x");
  playerCamOffsetY = Vars::GetVarAsNumber("camera_launch_y");
  playerCamOffsetZ = Vars::GetVarAsNumber("camera_launch_z");
  Game::cameraB.x = xpos + playerCamOffsetX;
  Game::cameraB.y = 500;
  Game::cameraB.z = GameVars::actionZpos + playerCamOffsetZ;
}

double GameObj::RotateToRequiredRot(double current, double step, double target) {
  // Landing on the target once it is within a step keeps the angle from swinging back and forth
  // across it.
  if (NearRot(current, target, step)) return target;
  // sin(current - target), as the dot product of the unit vectors at the
  // current angle and a quarter turn past the target.
  const double d = std::cos(current) * std::cos(target + Utils::PI / 2) +
                   std::sin(current) * std::sin(target + Utils::PI / 2);
  // A negative sine means the target lies ahead: from 0 towards 1 it is sin(-1), so the step is
  // added.
  return AddRot(current, d < 0 ? step : -step);
}

bool GameObj::NearRot(double a, double b, double tol) {
  double diff = a - b;
  if (diff > Utils::PI) {
    b += b < a ? 2 * Utils::PI : -2 * Utils::PI;
    diff = a - b;
  }
  return std::abs(diff) <= tol;
}

double GameObj::AddRot(double angle, double delta) { return NormalizeRot(angle + delta); }

double GameObj::NormalizeRot(double angle) { return Utils::NormalizeRot(angle); }
