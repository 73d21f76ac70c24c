// The launcher: its idle clip by the launcher upgrade until the hero is
// fired, then the firing clip once with a launch sound; 20 ticks on the view
// goes back to the hero's camera.
#include <algorithm>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"

using ObjectHelpers::DrawWithoutShadow;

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
  SFX_OneShotList("sfx_cannon_launch_2,sfx_cannon_launch_3,sfx_cannon_launch_4");
}

void GameObj::LauncherUpdateCamera() {
  Game::cameraB.x = xpos;
  Game::cameraB.y = 500;
  Game::cameraB.z = zpos - 100;
}
