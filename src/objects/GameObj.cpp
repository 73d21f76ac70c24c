#include "objects/GameObj.h"

#include "core/DisplayObj.h"
#include "core/Num.h"
#include "game/Game.h"

void GameObj::Reset() {
  type = 0;
  state = 0;
  updateFunction = nullptr;
  removalFunction = nullptr;
  onHitFunction = nullptr;
  renderFunction = nullptr;
  road_preRenderCallback = nullptr;
  switchFunction = nullptr;
  physobj = nullptr;
  xflip = false;
  killed = false;
  is3DObject = false;
  colFlag_isPlayer = false;
  scale = 1;
  visible = true;
  name.clear();
  id.clear();
  initParams.clear();
  initFunctionVarString.clear();
  dobj = nullptr;
}

bool GameObj::CallByName(std::string_view method) {
  auto it = namedMethods.find(method);
  if (it == namedMethods.end() || !it->second) return false;
  it->second(*this);
  return true;
}

void GameObj::Render(pf::BitmapData& bmp) const {
  if (!dobj) return;
  const pf::ColorTransform* ct = colorTransform ? &*colorTransform : nullptr;
  dobj->RenderAtRotScaled(ToInt32(frame), bmp, xpos - Game::camera.x, ypos - Game::camera.y, scale, dir, ct);
}
