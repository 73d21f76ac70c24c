// The launcher: a cannon, a tank or a tea tank by the launch upgrade. It
// holds the hero at its muzzle, plays its blast with smoke and a bang when
// the hero is fired, and then hands the view back to the hero's camera.
#include <algorithm>

#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"

using ObjectHelpers::DrawWithoutShadow;

namespace {

struct LauncherKind {
  const char* idle;
  const char* blast;
  double muzzleX, muzzleY;
};

// By the launcher type of the "launch_power" level.
constexpr LauncherKind kKinds[] = {
    {"cannon_launch_idle", "cannon_launch_blam", 53, -192},
    {"tank_launch_idle", "tank_launch_a_blam", 137, -219},
    {"teatank", "teatank_blam", 126, -275},
};

// Ticks of firing before the view goes back to the hero.
constexpr double kFiringTicks = 20;

void SetClip(GameObj& o, const std::string& clip) {
  o.dobj = GraphicObjects::GetDisplayObjByName(clip);
  o.frame = 0;
}

void InitSmoke(GameObj& o, const char* clip) {
  o.is3DObject = true;
  SetClip(o, clip);
  o.scale = 4;
  o.updateFunction = [&o] { o.UpdateLauncherSmoke(); };
}

}  // namespace

void GameObj::InitLauncher() {
  const LauncherKind& kind = kKinds[std::clamp(GameVars::GetLauncherType(), 0, 2)];
  launcher_gfxname = kind.idle;
  launcher_gfxname1 = kind.blast;
  launcher_xoffset = kind.muzzleX;
  launcher_yoffset = kind.muzzleY;
  is3DObject = true;
  name = "launcher";
  SetClip(*this, launcher_gfxname);
  Game::SetCameraB(this, "LauncherUpdateCamera");
  xpos = ypos = 0;
  zpos = Game::goPlayer ? Game::goPlayer->zpos : GameVars::actionZpos;
  updateFunction = [this] { UpdateLauncher(); };
  DrawWithoutShadow(*this);
  frameVel = 0.1;
}

void GameObj::UpdateLauncher() {
  UpdateGeneric_Init();
  if (state == 0) {
    frameVel = 0.1;
    CycleAnimation();
  } else if (state == 1) {
    frameVel = 0.5;
    PlayAnimation();
    timer -= 1;
    if (timer <= 0) {
      Game::SetCameraA();
      state = 2;
    }
  }
}

void GameObj::Launcher_StartLaunch() {
  state = 1;
  SetClip(*this, launcher_gfxname1);
  timer = kFiringTicks;
  const double x = xpos + launcher_xoffset * scale, y = ypos + launcher_yoffset * scale;
  if (LaunchGauge::launcherPos == 1) {
    GameObjects::AddObj(x, y, zpos - 0.9)->InitLauncherSmoke1();
    SFX_OneShot("sfx_cannon_launch_1");
  } else {
    SFX_OneShotList("sfx_cannon_launch_2,sfx_cannon_launch_3,sfx_cannon_launch_4");
  }
  GameObjects::AddObj(x, y, zpos - 1)->InitLauncherSmoke();
}

void GameObj::LauncherUpdateCamera() {
  Game::cameraB.x = xpos;
  Game::cameraB.y = 500;
  Game::cameraB.z = zpos - 100;
}

void GameObj::InitLauncherSmoke() { InitSmoke(*this, "fx_smoke_particle"); }

void GameObj::InitLauncherSmoke1() { InitSmoke(*this, "fx_blam_anim"); }

void GameObj::UpdateLauncherSmoke() {
  if (PlayAnimation()) RemoveObject();
}
