// The hero's camera methods, which place camera A each tick.
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "road/RoadData.h"

void GameObj::PlayerDoNormalCamera() {
  if (GameVars::gameMode == 3) {
    PlayerDoSpaceVellupCamera();
    return;
  }
  const double miny = Vars::GetVarAsNumber("camera_normal_miny");
  const double ymin = Vars::GetVarAsNumber("camera_ymin");
  const double yrange = Vars::GetVarAsNumber("camera_yrange");
  Game::cameraA.x = xpos + Vars::GetVarAsNumber("camera_normal_x");
  Game::cameraA.y = ypos > -ymin ? miny : Utils::ScaleTo(miny, miny + yrange, -ymin, -yrange, ypos);
  Game::cameraA.z = GameVars::actionZpos + Vars::GetVarAsNumber("camera_normal_z");
  RoadData::horizonY = Vars::GetVarAsNumber("camera_normal_horizon");
}

void GameObj::PlayerDoSpaceVellupCamera() {
  Game::cameraA.x = xpos + 300;
  Game::cameraA.y = -ypos;
  Game::cameraA.z = GameVars::actionZpos + Vars::GetVarAsNumber("camera_normal_z");
}
