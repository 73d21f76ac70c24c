// Effects and decor: the hero's success trail, fire puffs, hit and bad
// stars, cash particles and floor bounce; the click games' good and bad
// signs; air particles and scenery placed ahead of the hero, the sun or
// moon, and the background object.
#include <algorithm>
#include <cmath>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "road/RoadRender.h"

using ObjectHelpers::Behind;
using ObjectHelpers::DrawWithoutShadow;

namespace {

// A depth-drawn effect showing the clip from its first frame.
void StartEffect(GameObj& o, const char* clip) {
  o.is3DObject = true;
  ObjectHelpers::SetClip(o, clip);
  DrawWithoutShadow(o);
}

// A random frame of the object's clip, or 0 without one.
double RandomFrame(const GameObj& o) {
  return o.dobj && o.dobj->GetNumFrames() > 0 ? o.dobj->GetRandomFrame() : 0;
}

// A star that drifts on with the hero's speed and plays once.
void InitStar(GameObj& o, const GameObj& hero, const char* clip) {
  StartEffect(o, clip);
  o.frameVel = 1;
  o.scale = 4;
  o.xvel = hero.xvel;
}

// Drag is 1 percent a tick, so after 100 ticks about 37 percent of the speed would be left. The
// star goes when its clip ends.
void UpdateStar(GameObj& o) {
  o.xvel *= 0.99;
  o.xpos += o.xvel;
  if (o.PlayAnimation()) o.RemoveObject();
}

// The point (x, y) turned by the angle.
pf::Point Rotated(double x, double y, double angle) {
  return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

// A sign played once from its first frame; screen-fixed at (x, y), else
// drawn at the hero y below it.
void StartSign(GameObj& o, const char* clip, bool screenFixed, double x, double y) {
  StartEffect(o, clip);
  o.frameVel = 1;
  o.scale = 1;
  o.dir = 0;
  // Clears the renderer first, so a sign that follows the hero keeps none and only a screen-fixed
  // one gets its own.
  o.renderFunction = nullptr;
  if (screenFixed)
    o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
      o.RenderSignScreenRelative(r, s, rr);
    };
  // The two modes read these differently: RenderSignScreenRelative takes both as a position on the
  // target bitmap, while UpdateGoodSign adds only ypos1 to the hero's height.
  o.xpos1 = x;
  o.ypos1 = y;
  o.updateFunction = [&o] { o.UpdateGoodSign(); };
}

}  // namespace

// ---------------------------------------------------------------- the hero's effects

void GameObj::InitSuccessTrail(GameObj* hero) {
  StartEffect(*this, "fx_star_trail");
  name = "successtrail";
  trailIndex = 0;
  frame = RandomFrame(*this);
  dir = Utils::RandCircle();
  scale = Utils::RandBetweenFloat(1, 2);
  if (hero) {
    xvel = hero->xvel;
    yvel = hero->yvel;
    // The spawn point goes back by one tick of the hero's movement, then 50 out along its heading,
    // times its scale. At dir 0, scale 1 and xvel 20 the net shift is 30 in x.
    xpos -= hero->xvel;
    ypos -= hero->yvel;
    const pf::Point nose = Rotated(50, 0, hero->dir);
    xpos += nose.x * hero->scale;
    ypos += nose.y * hero->scale;
  }
  // The scatter is added after the hero's speed is copied, so the stars spread around its motion.
  xvel += Utils::RandBetweenFloat(-15, 15);
  yvel += Utils::RandBetweenFloat(-15, 15);
  zvel = Utils::RandBetweenFloat(-1, 1);
  timer = 20;
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderSuccessTrail(r, s, rr); };
  updateFunction = [this] { UpdateSuccessTrail(); };
}

// Drag of 15 percent leaves about 4 percent of the side-view speed by the end of the 20 ticks, so
// the star bursts out and then nearly hangs still.
void GameObj::UpdateSuccessTrail() {
  xpos += xvel;
  ypos += yvel;
  zpos += zvel;
  xvel *= 0.85;
  yvel *= 0.85;
  zvel *= 0.95;
  timer -= 1;
  if (timer <= 0) RemoveObject();
}

void GameObj::RenderSuccessTrail(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
}

void GameObj::InitFireTrail(GameObj* hero) {
  StartEffect(*this, "fx_rocketfire_anim");
  frameVel = Utils::RandBetweenFloat(0.5, 1);
  scale = Utils::RandBetweenFloat(0.5, 1);
  if (hero) {
    xvel = hero->xvel;
    yvel = hero->yvel;
    xpos -= hero->xvel;
    ypos -= hero->yvel;
    // Marker offsets for the hero's current frame are turned by its dir and scaled, so the puff
    // follows the drawn pose. Without markers it stays at the stepped-back position.
    if (const WheelMarker* markers = hero->GetVellupMarkersAt(hero->frame))
      for (std::size_t i = 0; i < markers->points.size(); i++) {
        const pf::Point p = markers->GetPoint(std::int32_t(i), hero->xflip);
        const pf::Point at = Rotated(p.x, p.y, hero->dir);
        xpos += at.x * hero->scale;
        ypos += at.y * hero->scale;
      }
  }
  xvel += Utils::RandBetweenFloat(-5, 5);
  yvel += Utils::RandBetweenFloat(-5, 5);
  zvel = Utils::RandBetweenFloat(-1, 1);
  updateFunction = [this] { UpdateFireTrail(); };
}

void GameObj::UpdateFireTrail() {
  xpos += xvel;
  ypos += yvel;
  zpos += zvel;
  xvel *= 0.95;
  yvel *= 0.95;
  zvel *= 0.95;
  // Whichever comes first ends the puff, the clip or falling 1500 behind. The cave game adds one
  // each tick the button is held, so they must not pile up.
  if (PlayAnimation() || Behind(*this, 1500)) RemoveObject();
}

void GameObj::InitHitStar(GameObj* hero) {
  // Without a hero the star stands in for it and so keeps its own xvel.
  InitStar(*this, hero ? *hero : *this, "fx_stars");
  updateFunction = [this] { UpdateHitStar(); };
}

void GameObj::UpdateHitStar() { UpdateStar(*this); }

void GameObj::InitBadStar(GameObj* hero) {
  InitStar(*this, hero ? *hero : *this, "fx_bad_anim");
  updateFunction = [this] { UpdateBadStar(); };
}

void GameObj::UpdateBadStar() { UpdateStar(*this); }

void GameObj::InitCashParticle(GameObj* source) {
  StartEffect(*this, "cashParticles");
  xpos += Utils::RandBetweenInt(-40, 40);
  ypos += Utils::RandBetweenInt(-40, 40);
  timer = 40;
  frame = RandomFrame(*this);
  // The range leans forward, from -5 to 35, so the particles mostly run ahead of the source. Only
  // half of its vertical speed is passed on.
  xvel = (source ? source->xvel : 0) + Utils::RandBetweenFloat(-5, 35);
  yvel = (source ? source->yvel / 2 : 0) + Utils::RandBetweenFloat(-10, 10);
  zvel = 0;
  zacc = Utils::RandBetweenFloat(-0.1, -0.2);
  dir = Utils::RandCircle();
  rotVel = Utils::RandBetweenFloat(-0.1, 0.1);
  updateFunction = [this] { UpdateCashParticles(); };
}

// zvel grows before it is applied, so the depth change builds up: with zacc at -0.15, the 40 ticks
// add up to about -123.
void GameObj::UpdateCashParticles() {
  dir += rotVel;
  xpos += xvel;
  ypos += yvel;
  zvel += zacc;
  zpos += zvel;
  timer -= 1;
  if (timer <= 0) RemoveObject();
}

void GameObj::InitFloorBounce(GameObj* hero) {
  StartEffect(*this, "fx_hitfloor");
  scale = 2;
  parentObj = hero;
  frameVel = 1;
  xvel = hero ? hero->xvel : 0;
  // Moved back by one tick of travel, which the first update almost exactly makes up.
  xpos -= xvel;
  timer = 3;
  updateFunction = [this] { UpdateFloorBounce(); };
}

void GameObj::UpdateFloorBounce() {
  xvel *= 0.99;
  xpos += xvel;
  // The result is ignored: the timer ends the effect after three updates, wherever the clip has
  // got to.
  PlayAnimation();
  timer -= 1;
  if (timer <= 0) RemoveObject();
}

// ---------------------------------------------------------------- decor

void GameObj::InitParticle() {
  zpos = GameVars::actionZpos + Utils::RandBetweenFloat(-5, 5);
  scale = Utils::RandBetweenFloat(1, 2);
  double heroY = Game::goPlayer ? Game::goPlayer->ypos : 0;
  // Replaces any height given by the caller. The upper limit keeps particles above y = -100: a
  // hero at -500 gives -1500 to -100, one at -3000 gives -4000 to -2000.
  ypos = Utils::RandBetweenFloat(heroY - 1000, std::min(heroY + 1000, -100.0));
  xvel1 = Utils::RandBetweenFloat(-1, -2);
  yvel = Utils::RandBetweenFloat(-4, 4);
  is3DObject = true;
  updateFunction = [this] { UpdateParticle(); };
  DrawWithoutShadow(*this);
}

void GameObj::UpdateParticle() {
  // Half the hero's speed is read afresh each tick, so particles slip back past the hero however
  // fast it flies. xvel1 adds their own small backward drift.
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
  // The shared setup leaves ypos alone, so only the height needs setting here.
  InitBackgoundObject();
  ypos = Utils::RandBetweenFloat(-3000, -10000);
}

void GameObj::UpdateBackgoundObject() {
  // The limit is far larger than the 1500 used for particles.
  if (Behind(*this, 10000)) RemoveObject();
}

void GameObj::InitMoon() {
  updateFunction = [this] { UpdateMoon(); };
}

void GameObj::UpdateMoon() {
  // At 0.25 a tick one crossing takes about 3200 ticks, after which moonFrame flips between 0 and
  // 1.
  GameVars::timeOfDay += 0.25;
  if (GameVars::timeOfDay > 800) {
    GameVars::timeOfDay = 0;
    GameVars::moonFrame = 1 - GameVars::moonFrame;
  }
  // The path is an arc from right to left: (600, 200) at time 0, its top at (200, 100) at 400, and
  // (-200, 200) at 800.
  xpos = 600 - GameVars::timeOfDay;
  ypos = 200 - std::sin(Utils::PI * GameVars::timeOfDay / 800) * 100;
}

void GameObj::InitBackground() {
  // Nothing is drawn when the renderer has no bitmap to give.
  renderFunction = [this](RoadObj&, RoadDrawSeg&, RoadRender& r) {
    if (pf::BitmapData* bd = r.GetDrawBD()) RenderBackground(*bd);
  };
  updateFunction = [this] { UpdateBackground(); };
  frame = 0;
  xpos = ypos = 0;
}

void GameObj::UpdateBackground() {
  // The two layers scroll at different shares of the camera's movement, 0.2 against 0.05, which
  // makes the slower one look further away.
  xpos = 0.2 * Game::camera.x;
  xpos1 = 0.05 * Game::camera.x;
  frame = 0;
}

void GameObj::RenderBackground(pf::BitmapData& bmp) const {
  // Drawing runs back to front: the fixed dobj2, then the slow layer, then the faster one over
  // both.
  if (dobj2) dobj2->RenderAt(0, bmp, 0, 0);
  // Two copies side by side from minus the scroll value, modulo the width.
  auto layer = [&bmp](DisplayObj* clip, std::int32_t f, double scroll) {
    // A width of zero would make the fmod below give NaN.
    if (!clip || clip->GetWidth(f) <= 0) return;
    const double w = clip->GetWidth(f);
    // With width 800 and scroll 1000 the copies start at -200 and 600, so the second one fills the
    // gap the first leaves on the right.
    const double x = -std::fmod(scroll, w);
    for (double at : {x, x + w}) clip->RenderAt(f, bmp, at, 0);
  };
  layer(dobj1, 0, xpos1);
  layer(dobj, ToInt32(frame), xpos);
}

// ---------------------------------------------------------------- signs

void GameObj::GenerateGoodSign(bool screenFixed, double x, double y) {
  // The origin is only a placeholder, since UpdateGoodSign moves the sign to the hero.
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

// Bad signs are updated here too. The sign is put back on the hero each tick, at a depth 1 less
// than the hero's; with no hero it stays put but still plays out and is removed.
void GameObj::UpdateGoodSign() {
  if (const GameObj* hero = Game::goPlayer) {
    xpos = hero->xpos;
    ypos = hero->ypos + ypos1;
    zpos = hero->zpos - 1;
  }
  if (PlayAnimation()) RemoveObject();
}

void GameObj::RenderSignScreenRelative(RoadObj&, RoadDrawSeg&, RoadRender& renderer) {
  // A sign without a clip or hidden is skipped. Position comes from xpos1 and ypos1 alone, so the
  // following done in UpdateGoodSign does not shift it on screen.
  if (!visible || !dobj) return;
  if (pf::BitmapData* target = renderer.GetDrawBD())
    dobj->RenderAtRotScaled(ToInt32(frame), *target, xpos1, ypos1, scale, 0, &ct, true);
}
