#include "objects/GameObj.h"

#include "core/DisplayObj.h"
#include "core/Num.h"
#include "game/Game.h"

namespace {

// Every method that object data, the level start and the cameras may name.
constexpr GameObj::NamedMethod kNamedMethods[] = {
    // cameras
    {"PlayerDoNormalCamera", &GameObj::PlayerDoNormalCamera},
    {"PlayerDoSpaceVellupCamera", &GameObj::PlayerDoSpaceVellupCamera},
    {"LauncherUpdateCamera", &GameObj::LauncherUpdateCamera},
    // init methods of definitions
    {"InitFloor", &GameObj::InitFloor},
    {"InitBestDistanceMarker", &GameObj::InitBestDistanceMarker},
    {"InitParticle", &GameObj::InitParticle},
    {"InitBackgoundObject", &GameObj::InitBackgoundObject},
    {"InitBackgoundObject_Air", &GameObj::InitBackgoundObject_Air},
    {"InitGummy", &GameObj::InitGummy},
    {"InitGummy_Baddie", &GameObj::InitGummy_Baddie},
    {"InitGummy_ExtraBounce", &GameObj::InitGummy_ExtraBounce},
    {"InitFloater_Normal", &GameObj::InitFloater_Normal},
    {"InitFloater_Baddie", &GameObj::InitFloater_Baddie},
    {"InitFloater_ExtraBounce", &GameObj::InitFloater_ExtraBounce},
    {"InitFloater_Biscuit", &GameObj::InitFloater_Biscuit},
    {"InitFloor_Biscuit", &GameObj::InitFloor_Biscuit},
    {"InitBoss", &GameObj::InitBoss},
    {"InitFloater_Shuttle", &GameObj::InitFloater_Shuttle},
    // set-ups the level start runs on pool objects
    {"InitPlayer", &GameObj::InitPlayer},
    {"InitLauncher", &GameObj::InitLauncher},
    {"InitMoon", &GameObj::InitMoon},
    {"InitRopeObject", &GameObj::InitRopeObject},
    {"InitBackground", &GameObj::InitBackground},
};

}  // namespace

const std::span<const GameObj::NamedMethod> GameObj::namedMethods{kNamedMethods};

GameObj::Method GameObj::FindMethod(std::string_view name) {
  for (const NamedMethod& m : namedMethods)
    if (m.name == name) return m.method;
  return nullptr;
}

bool GameObj::CallByName(std::string_view method) {
  Method m = FindMethod(method);
  if (!m) return false;
  (this->*m)();
  return true;
}

void GameObj::Reset() {
  type = 0;
  state = 0;
  xvel = yvel = zvel = 0;
  frame = 0;
  timer = 0;
  dir = 0;
  xpos1 = ypos1 = 0;
  frameVel = 1;
  scale = 1;
  updateFunction = nullptr;
  removalFunction = nullptr;
  onHitFunction = nullptr;
  collisionFunction = nullptr;
  renderFunction = nullptr;
  road_preRenderCallback = nullptr;
  switchFunction = nullptr;
  physobj = nullptr;
  collisionData.clear();
  colorTransform.reset();
  xflip = false;
  killed = false;
  is3DObject = false;
  colFlag_isPlayer = false;
  visible = true;
  name.clear();
  id.clear();
  initParams.clear();
  dobj = nullptr;
}

void GameObj::Render(pf::BitmapData& bmp) const {
  if (!dobj) return;
  const pf::ColorTransform* ct = colorTransform ? &*colorTransform : nullptr;
  dobj->RenderAtRotScaled(ToInt32(frame), bmp, xpos - Game::camera.x, ypos - Game::camera.y, scale, dir, ct);
}
