// The shark: it chases the hero through the air. Every click pushes it back
// and adds to the hero's speed while it creeps closer each tick; if it has
// not closed in after 250 ticks the hero escapes, else it bites.
#include <cmath>

#include "game/Game.h"
#include "game/HelpPages.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "objects/rides/RideShape.h"

using ObjectHelpers::SetClip;

namespace {

constexpr double kChaseTicks = 250;
// Offsets from the hero along x, negative behind. With no clicks the aim goes from -600 to -300 in
// 100 ticks and the shark bites. Over the full 250 ticks the creep adds 750, so it takes 23 clicks
// of 20 to end below the bite line.
constexpr double kStartAim = -600, kClickPush = 20, kCreep = 3, kBiteLine = -300;
constexpr std::int32_t kChase = 1, kBite = 2, kLeavingToward = 3, kLeavingAway = 5;

}  // namespace

void GameObj::InitFloater_Shark() {
  InitFloater();
  RideShape::SetSlots(
      *this, [this] { UpdateFloater_Shark(); }, RideShape::PlainDraw(*this), [this] { HitFloater_Shark(); });
}

void GameObj::HitFloater_Shark() {
  if (!RideShape::CanStart(*this)) return;
  GameObj& hero = *RideShape::Hero();
  xvel = hero.xvel;
  yvel = 0;
  timer = kChaseTicks;
  RideShape::TakeHero(*this, HelpPages::page_CREATURE_RAPIDCLICK);
  xpos1 = kStartAim;
  xpos2 = 0;
  // One base height for both, so the chase can swing hero and shark about the same line.
  ypos1 = ypos = hero.ypos;
  SetClip(hero, "vellup_fly_run");
  hero.frameVel = 0.2;
  hero.dir = 0;
  // Keeps the speed from before the clicks, which a bite gives back.
  hero.oldxvel = hero.xvel;
  SetClip(*this, "animal_shark_attack");
  Game::SetCameraB(this, "CamFunction_Shark");
}

void GameObj::UpdateFloater_Shark() {
  frameVel = 0.5;
  GameObj* hero = RideShape::Hero();
  if (state == kChase && hero) {
    if (Game::buttonPressed) {
      // Without this a held button would push the shark back on every tick.
      RideShape::ConsumePress();
      hero->xvel += 1;
      xpos1 -= kClickPush;
      hero->frameVel += 0.01;
      hero->GenerateGoodSign();
    }
    // The two swings are 3 radians apart, so hero and shark move almost opposite to each other, by
    // up to 60 and 40.
    hero->ypos = ypos1 + 60 * std::sin(0.1 * timer);
    ypos = ypos1 + 40 * std::sin(0.1 * (timer - 30));
    xpos1 += kCreep;
    // The shown offset closes a tenth of its gap to the aim each tick: from 0 towards -597 it
    // first moves to -59.7. Clicks thus push the shark back smoothly, while the bite is judged by
    // the aim itself.
    xpos2 += (xpos1 - xpos2) * 0.1;
    hero->xpos += hero->xvel;
    xpos = hero->xpos + xpos2;
    dir = std::atan2(hero->ypos - ypos, hero->xpos - xpos);
    // Tested before the timer, so a shark that reaches the line on the last tick still bites.
    if (xpos1 >= kBiteLine) {
      state = kBite;
      SetClip(*this, "animal_shark_bite");
      SetClip(*hero, "vellup_fly_bitten");
      // From here xpos1 is no longer the aim but the extra slide of the bite, added to xpos2.
      xpos1 = 0;
      RideShape::BadOverlay();
      hero->dir = std::atan2(hero->ypos - hero->oldypos, hero->xpos - hero->oldxpos);
      return;
    }
    timer -= 1;
    if (timer <= 0) {
      RideShape::GoodOverlay();
      state = kLeavingAway;
      SetClip(*this, "animal_shark_away");
      xvel = hero->xvel;
      hero->frameVel = 0.5;
      hero->StopPlayerRide_Success();
      RideShape::Boost(*this);
      Game::SetCameraA();
      timer = 500;
      zvel = 0;
    }
    hero->UpdatePlayerFromPos(hero->xpos, hero->ypos, 0);
    CycleAnimation();
  } else if (state == kBite && hero) {
    hero->xpos += hero->xvel;
    xpos1 += 6;
    xpos = hero->xpos + xpos2 + xpos1;
    hero->UpdatePlayerFromPos(hero->xpos, hero->ypos, 0);
    frameVel = 0.3;
    // The hero stays held until the bite clip has played out; only then does the ride fail.
    if (PlayAnimation()) {
      hero->frameVel = 0.5;
      hero->StopPlayerRide_Fail();
      hero->yvel = 0;
      // Takes back the speed gained by clicking.
      hero->xvel = hero->oldxvel;
      Game::SetCameraA();
      state = kLeavingToward;
      zvel = 0;
      timer = 50;
      SetClip(*this, "animal_shark_toward");
      xvel = hero->xvel;
      dir = 0;
      hero->InitBadStars();
    }
  } else if (state == kLeavingToward) {
    CycleAnimation();
    // The shark gathers speed towards the camera: over its 50 ticks zpos falls by 1225 in all.
    zpos += zvel;
    zvel -= 1;
    xpos += xvel;
    xvel -= 0.1;
    timer -= 1;
    if (timer <= 0) RemoveObject();
  } else if (state == kLeavingAway) {
    CycleAnimation();
    zpos += zvel;
    zvel += 0.1;
    xpos += xvel;
    // Losing 10 a tick, the shark soon drops behind the hero while it drifts into the distance.
    xvel -= 10;
    timer -= 1;
    if (timer <= 0) RemoveObject();
  } else {
    UpdateFloater();
  }
}

void GameObj::CamFunction_Shark() {
  const GameObj* hero = RideShape::Hero();
  if (!hero) return;
  Game::cameraB.x = (xpos + hero->xpos) / 2;
  // The point 60 percent of the way from shark to hero, with the sign turned because camera
  // heights are positive upwards: a shark at -1000 and a hero at -1100 give 1060.
  Game::cameraB.y = -(ypos + 0.6 * (hero->ypos - ypos));
  Game::cameraB.z = hero->zpos - 70;
}
