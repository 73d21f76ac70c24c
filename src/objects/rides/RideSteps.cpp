// The floater set-up and idle update, the rope step with its pieces, the
// fart smoke and the good sign, as the glider, badger and blowup call them.
#include <cmath>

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

using ObjectHelpers::DrawWithoutShadow;

namespace {

// Turns a point about the origin by an angle in radians: (1, 0) turned by PI / 2 gives (0, 1),
// which is downwards here as y grows down.
pf::Point Turned(double x, double y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {x * c - y * s, x * s + y * c};
}

}  // namespace

// Gives the object the plain floater's slots, size of collision and random place and speed. A ride
// calls this first and then puts its own slots and start height over these.
void GameObj::InitFloater() {
  floaterInitEffectFunction = nullptr;
  GetSimpleCollisionDataFromPhysObj();
  InitRoadObject();
  colFlag_canHitPlayer = true;
  onHitFunction = [this](GameObj* other) { HitGummy(other); };
  updateFunction = [this] { UpdateFloater(); };
  name = "gummy_floater";
  collisionType = "landon";
  zpos = GameVars::actionZpos;
  const double heroY = Game::goPlayer ? Game::goPlayer->ypos : 0;
  const double range = Vars::GetVarAsNumber("flyer_yrange");
  // As up is negative, lo is the larger number. With the hero at -1000, a range of 300, a lowest
  // height of 200 and a ceiling of 2000, the floater lands between -700 and -1300. With the hero
  // at 0, lo is held at -200, clear of the floor.
  const double lo = std::min(heroY + range, -Vars::GetVarAsNumber("flyer_lowesty"));
  const double hi = std::max(heroY - range, -Vars::GetVarAsNumber("ceiling"));
  ypos = lo + Utils::RandBetweenFloat(0, 1) * (hi - lo);
  changeSpeedTimer = 0;
  const double heroXvel = Game::goPlayer ? Game::goPlayer->xvel : 0;
  // Slower than the hero by 20 to 30, so a hero behind it catches up.
  xvel = heroXvel - Utils::RandBetweenFloat(20, 30);
  // Between 500 and 1000 ticks, at 50 ticks a second.
  existanceTimer = std::int32_t(Utils::RandBetweenFloat(10, 20) * 50);
  timer1 = 0;
  ypos1 = ypos;
}

// The waiting motion: rides fall back on it while no ride state applies.
void GameObj::UpdateFloater() {
  UpdateGeneric_Init();
  UpdateGeneric_Movement();
  UpdateGeneric_SpeedChange();
  UpdateGeneric_OffEdges();
}

// Expects xpos and ypos to hold the parent's position already, as the exhaust offset is added to
// them.
void GameObj::InitFartSmoke(GameObj* parent) {
  DrawWithoutShadow(*this);
  is3DObject = true;
  updateFunction = [this] { UpdatePlaneSmoke(); };
  dobj = GraphicObjects::GetDisplayObjByName("fx_planesmoke_particle");
  frameVel = Utils::RandBetweenFloat(0.3, 0.5);
  // A random first frame keeps puffs from moving in step; a missing or empty clip gets frame 0
  // instead of a range ending at -1.
  frame = dobj && dobj->GetNumFrames() > 0 ? Utils::RandBetweenInt(0, dobj->GetNumFrames() - 1) : 0;
  scale = Utils::RandBetweenFloat(2, 4);
  xvel = parent->xvel + Utils::RandBetweenFloat(-5, 5);
  yvel = Utils::RandBetweenFloat(-5, 5);
  zvel = Utils::RandBetweenFloat(-0.5, 0.5);
  // The exhaust point is given for an unturned parent of scale 1, so it is turned first and then
  // scaled. Taking off the parent's speed sets the puff one tick's travel back.
  const pf::Point exhaust = Turned(-83, 56, parent->dir);
  xpos += exhaust.x * parent->scale - parent->xvel;
  ypos += exhaust.y * parent->scale - parent->yvel;
  ct.redOffset = ct.greenOffset = ct.blueOffset = 0;
}

// Each speed loses one percent a tick, which leaves about 37 percent after 100 ticks. The puff
// lasts until its animation ends.
void GameObj::UpdatePlaneSmoke() {
  xvel *= 0.99;
  yvel *= 0.99;
  zvel *= 0.99;
  xpos += xvel;
  ypos += yvel;
  zpos += zvel;
  if (PlayAnimation()) RemoveObject();
}

void GameObj::InitRope(double playerOffsetX, double playerOffsetY, double goOffsetX, double goOffsetY,
                       double distance) {
  rope = PlayerRope{playerOffsetX, playerOffsetY, goOffsetX, goOffsetY, distance, {}, {}};
}

// Places the rope and returns its free end, where the sheep plane then puts the hero. The end lies
// at the fixed distance from this object's hook, in the direction of the hero's own hook, so the
// rope never stretches. With b at (0, 0), a at (300, 400) and a distance of 400, the end is (240,
// 320). Without a rope or a hero the object's own position comes back.
pf::Point GameObj::UpdateRope(bool show) {
  GameObj* hero = Game::goPlayer;
  if (!rope || !hero) return {xpos, ypos};
  PlayerRope& r = *rope;
  const pf::Point a0 = Turned(r.player_offsetX * hero->scale, r.player_offsetY * hero->scale, hero->dir);
  const pf::Point b0 = Turned(r.go_offsetX * scale, r.go_offsetY * scale, dir);
  const pf::Point a{a0.x + hero->xpos, a0.y + hero->ypos};
  const pf::Point b{b0.x + xpos, b0.y + ypos};
  const double t = a.x == b.x && a.y == b.y ? 0 : std::atan2(a.y - b.y, a.x - b.x);
  const pf::Point e{b.x + r.distance * std::cos(t), b.y + r.distance * std::sin(t)};
  r.ropePosA = e;
  r.ropePosB = b;
  const auto pieces = GameObjects::GetGameObjListByName("ropeObject");
  const double n = double(pieces.size());
  // The pieces span one gap fewer than their count, so the first sits on the free end and the last
  // on the hook: five pieces over 400 stand 100 apart. A single piece gets a step of 0, which
  // avoids dividing by zero.
  const double sx = n > 1 ? (b.x - e.x) / (n - 1) : 0, sy = n > 1 ? (b.y - e.y) / (n - 1) : 0;
  for (std::size_t i = 0; i < pieces.size(); i++) {
    pieces[i]->visible = show;
    pieces[i]->xpos = e.x + double(i) * sx;
    pieces[i]->ypos = e.y + double(i) * sy;
    pieces[i]->zpos = zpos - 0.1;
  }
  return e;
}

void GameObj::GenerateGoodSign(bool screenFixed, double x, double y) {
  GameObj* sign = GameObjects::AddObjBackwards(0, 0, 0);
  sign->is3DObject = true;
  sign->dobj = GraphicObjects::GetDisplayObjByName("fx_qte_good_anim");
  sign->frame = 0;
  sign->frameVel = 1;
  sign->scale = 1;
  sign->xpos1 = x;
  sign->ypos1 = y;
  if (screenFixed) {
    // Captures the sign, not the object that made it, so the sign can outlast its maker. Here
    // xpos1 and ypos1 are a point on the screen.
    sign->renderFunction = [sign](RoadObj&, RoadDrawSeg&, RoadRender& renderer) {
      if (sign->visible && sign->dobj && renderer.GetDrawBD())
        sign->dobj->RenderAtRotScaled(ToInt32(sign->frame), *renderer.GetDrawBD(), sign->xpos1, sign->ypos1,
                                      sign->scale);
    };
  }
  sign->updateFunction = [sign] { sign->UpdateGoodSign(); };
}

// Keeps the sign with the hero, with ypos1 as its height offset, until its animation ends. Without
// a hero it stays where it was.
void GameObj::UpdateGoodSign() {
  if (GameObj* hero = Game::goPlayer) {
    xpos = hero->xpos;
    ypos = hero->ypos + ypos1;
    zpos = hero->zpos - 1;
  }
  if (PlayAnimation()) RemoveObject();
}
