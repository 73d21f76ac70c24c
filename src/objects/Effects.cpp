// Decor objects: air particles and scenery placed ahead of the hero, the
// sun or moon, and the background object.
#include <algorithm>
#include <cmath>

#include "core/DisplayObj.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "road/RoadRender.h"

using ObjectHelpers::Behind;
using ObjectHelpers::DrawWithoutShadow;

void GameObj::InitParticle() {
  zpos = GameVars::actionZpos + Utils::RandBetweenFloat(-5, 5);
  scale = Utils::RandBetweenFloat(1, 2);
  double heroY = Game::goPlayer ? Game::goPlayer->ypos : 0;
  ypos = Utils::RandBetweenFloat(heroY - 1000, std::min(heroY + 1000, -100.0));
  xvel1 = Utils::RandBetweenFloat(-1, -2);
  yvel = Utils::RandBetweenFloat(-4, 4);
  is3DObject = true;
  updateFunction = [this] { UpdateParticle(); };
  DrawWithoutShadow(*this);
}

void GameObj::UpdateParticle() {
  xvel = Game::goPlayer ? Game::goPlayer->xvel / 2 : 0;
  xpos += xvel + xvel1;
  ypos += yvel;
  if (Behind(*this, 1500)) RemoveObject();
}

void GameObj::InitBackgoundObject() {
  zpos = Utils::RandBetweenFloat(160, 280);
  is3DObject = true;
  updateFunction = [this] { UpdateBackgoundObject(); };
  DrawWithoutShadow(*this);
}

void GameObj::InitBackgoundObject_Air() {
  InitBackgoundObject();
  ypos = Utils::RandBetweenFloat(-3000, -10000);
}

void GameObj::UpdateBackgoundObject() {
  if (Behind(*this, 10000)) RemoveObject();
}

void GameObj::InitMoon() {
  updateFunction = [this] { UpdateMoon(); };
}

void GameObj::UpdateMoon() {
  GameVars::timeOfDay += 0.25;
  if (GameVars::timeOfDay > 800) {
    GameVars::timeOfDay = 0;
    GameVars::moonFrame = 1 - GameVars::moonFrame;
  }
  xpos = 600 - GameVars::timeOfDay;
  ypos = 200 - std::sin(Utils::PI * GameVars::timeOfDay / 800) * 100;
}

void GameObj::InitBackground() {
  renderFunction = [this](RoadObj&, RoadDrawSeg&, RoadRender& r) {
    if (pf::BitmapData* bd = r.GetDrawBD()) RenderBackground(*bd);
  };
  updateFunction = [this] { UpdateBackground(); };
  frame = 0;
  xpos = ypos = 0;
}

void GameObj::UpdateBackground() {
  xpos = 0.2 * Game::camera.x;
  xpos1 = 0.05 * Game::camera.x;
  frame = 0;
}

void GameObj::RenderBackground(pf::BitmapData& bmp) const {
  if (dobj2) dobj2->RenderAt(0, bmp, 0, 0);
  // Two copies side by side from minus the scroll value, modulo the width.
  auto layer = [&bmp](DisplayObj* clip, std::int32_t f, double scroll) {
    if (!clip || clip->GetWidth(f) <= 0) return;
    const double w = clip->GetWidth(f);
    const double x = -std::fmod(scroll, w);
    for (double at : {x, x + w}) clip->RenderAt(f, bmp, at, 0);
  };
  layer(dobj1, 0, xpos1);
  layer(dobj, ToInt32(frame), xpos);
}
