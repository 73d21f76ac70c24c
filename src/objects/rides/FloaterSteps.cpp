// The floater's set-up and idle update that every ride starts from, the
// smoke puffs, the click games' good and bad signs, and the rope that hangs
// the hero under a ride.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "road/RoadRender.h"

namespace {

// Turns an offset about the origin: (1, 0) turned by a quarter circle becomes (0, 1), which is
// downward here because ypos grows toward the floor.
pf::Point Rotated(double x, double y, double angle) {
  return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

// Sets up good and bad signs alike; only the clip differs. For a screen-fixed sign x and y are the
// drawing position, otherwise y is the height offset from the hero and x is not used by the
// update.
void StartSign(GameObj& o, const char* clip, bool screenFixed, double x, double y) {
  o.is3DObject = true;
  ObjectHelpers::SetClip(o, clip);
  o.frameVel = 1;
  o.scale = 1;
  o.dir = 0;
  o.renderFunction = nullptr;
  if (screenFixed)
    o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
      o.RenderSignScreenRelative(r, s, rr);
    };
  o.xpos1 = x;
  o.ypos1 = y;
  o.updateFunction = [&o] { o.UpdateGoodSign(); };
}

}  // namespace

// ---------------------------------------------------------------- floaters

void GameObj::InitFloater() {
  // Common set-up for the rides. A ride calls it first and then overrides the handlers it needs to
  // change.
  floaterInitEffectFunction = nullptr;
  GetSimpleCollisionDataFromPhysObj();
  InitRoadObject();
  colFlag_canHitPlayer = true;
  onHitFunction = [this](GameObj* other) { HitGummy(other); };
  updateFunction = [this] { UpdateFloater(); };
  name = "gummy_floater";
  collisionType = "landon";
  zpos = GameVars::actionZpos;
  const double h = Game::goPlayer ? Game::goPlayer->ypos : 0;
  // lo is the lower edge in space and so the larger number. With the hero at -1000, a range of
  // 800, a lowest height of 300 and a ceiling of 5000, lo is -300 and hi is -1800, and ypos falls
  // between them.
  const double lo =
      std::min(h + Vars::GetVarAsNumber("flyer_yrange"), -Vars::GetVarAsNumber("flyer_lowesty"));
  const double hi = std::max(h - Vars::GetVarAsNumber("flyer_yrange"), -Vars::GetVarAsNumber("ceiling"));
  ypos = lo + Utils::RandBetweenFloat(0, 1) * (hi - lo);
  changeSpeedTimer = 0;
  // 20 to 30 slower than the hero, so he catches up with it.
  xvel = (Game::goPlayer ? Game::goPlayer->xvel : 0) - Utils::RandBetweenFloat(20, 30);
  // Gives 500 to 1000 ticks.
  existanceTimer = std::int32_t(Utils::RandBetweenFloat(10, 20) * 50);
  timer1 = 0;
  ypos1 = ypos;
}

void GameObj::UpdateFloater() {
  UpdateGeneric_Init();
  UpdateGeneric_Movement();
  UpdateGeneric_SpeedChange();
  UpdateGeneric_OffEdges();
}

// ---------------------------------------------------------------- smoke

void GameObj::InitPlaneSmoke(GameObj* parent) {
  // The puff must already stand at its parent's position, because the exhaust offset below is
  // added to it.
  is3DObject = true;
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
    RenderObjectWithoutShadow(r, s, rr);
  };
  updateFunction = [this] { UpdatePlaneSmoke(); };
  dobj = GraphicObjects::GetDisplayObjByName("fx_planesmoke_particle");
  frameVel = Utils::RandBetweenFloat(0.3, 0.5);
  frame = dobj && dobj->GetNumFrames() > 0 ? dobj->GetRandomFrame() : 0;
  scale = Utils::RandBetweenFloat(2, 4);
  dir = 0;
  xvel = parent->xvel + Utils::RandBetweenFloat(-5, 5);
  yvel = Utils::RandBetweenFloat(-5, 5);
  zvel = Utils::RandBetweenFloat(-0.5, 0.5);
  // The exhaust point is given in the parent's unturned, unscaled frame. At dir 0, scale 2 and
  // xvel 30 the puff shifts by -166 - 30 = -196 in x and by 112 in y.
  const pf::Point exhaust = Rotated(-83, 56, parent->dir);
  xpos += exhaust.x * parent->scale - parent->xvel;
  ypos += exhaust.y * parent->scale;
  ct.redOffset = parent->particleR;
  ct.greenOffset = parent->particleG;
  ct.blueOffset = parent->particleB;
}

// Each speed loses one percent a tick, so the puff drifts ever more slowly until its clip ends and
// removes it.
void GameObj::UpdatePlaneSmoke() {
  xvel *= 0.99;
  yvel *= 0.99;
  zvel *= 0.99;
  xpos += xvel;
  ypos += yvel;
  zpos += zvel;
  if (PlayAnimation()) RemoveObject();
}

// ---------------------------------------------------------------- signs

void GameObj::GenerateGoodSign(bool screenFixed, double x, double y) {
  // The zero position is only a placeholder: the sign's update moves it to the hero.
  GameObjects::AddObjBackwards(0, 0, 0)->InitGoodSign(screenFixed, x, y);
}

void GameObj::GenerateBadSign(bool screenFixed, double x, double y) {
  GameObjects::AddObjBackwards(0, 0, 0)->InitBadSign(screenFixed, x, y);
}

void GameObj::InitGoodSign(bool screenFixed, double x, double y) {
  StartSign(*this, "fx_qte_good_anim", screenFixed, x, y);
}

void GameObj::InitBadSign(bool screenFixed, double x, double y) {
  StartSign(*this, "fx_qte_bad_anim", screenFixed, x, y);
}

// Serves both kinds of sign. It keeps the sign at the hero, one unit nearer in depth; without a
// hero the sign stays put but still plays out and is removed.
void GameObj::UpdateGoodSign() {
  if (const GameObj* hero = Game::goPlayer) {
    xpos = hero->xpos;
    ypos = hero->ypos + ypos1;
    zpos = hero->zpos - 1;
  }
  if (PlayAnimation()) RemoveObject();
}

// Draws straight onto the bitmap at xpos1 and ypos1, ignoring the road position that the update
// keeps setting.
void GameObj::RenderSignScreenRelative(RoadObj&, RoadDrawSeg&, RoadRender& renderer) {
  pf::BitmapData* target = renderer.GetDrawBD();
  if (!visible || !dobj || !target || dobj->GetNumFrames() == 0) return;
  dobj->RenderAtRotScaled(ToInt32(frame), *target, xpos1, ypos1, scale);
}

// ---------------------------------------------------------------- the rope

void GameObj::InitRope(double playerOffsetX, double playerOffsetY, double goOffsetX, double goOffsetY,
                       double distance) {
  // Replaces any earlier rope. Both offsets are in the unscaled, unturned frames of the hero and
  // the ride; UpdateRope turns and scales them.
  rope = PlayerRope{playerOffsetX, playerOffsetY, goOffsetX, goOffsetY, distance, {}, {}};
}

// Finds the hero's end of a rope of fixed length and returns it without moving him; the caller
// does that. The end lies from the ride's point toward the hero's, exactly distance away: with the
// ride's at (0, 0), the hero's at (300, 400) and a distance of 400 it is (240, 320). With no rope
// or hero the ride's own position comes back.
pf::Point GameObj::UpdateRope(bool show) {
  GameObj* hero = Game::goPlayer;
  if (!rope || !hero) return {xpos, ypos};
  const pf::Point a0 =
      Rotated(rope->player_offsetX * hero->scale, rope->player_offsetY * hero->scale, hero->dir);
  const pf::Point a{hero->xpos + a0.x, hero->ypos + a0.y};
  const pf::Point b0 = Rotated(rope->go_offsetX * scale, rope->go_offsetY * scale, dir);
  const pf::Point b{xpos + b0.x, ypos + b0.y};
  // When both points coincide there is no direction, so the rope is laid along positive x.
  const double t = (a.x == b.x && a.y == b.y) ? 0 : std::atan2(a.y - b.y, a.x - b.x);
  const pf::Point e{b.x + rope->distance * std::cos(t), b.y + rope->distance * std::sin(t)};
  rope->ropePosA = e;
  rope->ropePosB = b;
  const auto pieces = GameObjects::GetGameObjListByName("ropeObject");
  const std::size_t n = pieces.size();
  // One piece sits on the hero's end.
  const double steps = n > 1 ? double(n - 1) : 1;
  // Spreads the pieces evenly from the hero's end to the ride's. Five pieces make four steps, so
  // they sit at 0, 1/4, 1/2, 3/4 and 1; a single piece divides by 1 and stays at the hero's end.
  for (std::size_t i = 0; i < n; i++) {
    GameObj* piece = pieces[i];
    piece->visible = show;
    piece->xpos = e.x + double(i) * (b.x - e.x) / steps;
    piece->ypos = e.y + double(i) * (b.y - e.y) / steps;
    piece->zpos = zpos - 0.1;
  }
  return e;
}
