// The UFO: the hero sits in it while a marker runs along a bar at the foot of
// the screen. A click inside the bar's window scores, restarts the marker
// and makes it faster; enough of them win. A click outside the window, or
// the marker reaching the bar's end, loses.
#include <cmath>

#include "core/Ease.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "objects/rides/RideShape.h"
#include "road/RoadObj.h"

using ObjectHelpers::SetClip;

namespace {

// A state outside these four goes to the common floater update at the end of UpdateFloater_UFO.
constexpr std::int32_t kRide = 1, kFalling = 2, kOnFloor = 3, kLeaving = 10;
constexpr double kMarkerStart = 10, kBarEnd = 100;
constexpr double kClimbPerScore = 0.04, kTurnRate = 0.01;
constexpr double kWobbleXY = 200, kWobbleZ = 13;
constexpr double kLieBehind = 15000;
// The bar and its marker on the screen.
constexpr double kBarX = 320, kBarY = 400, kBarHalf = 170;
constexpr double kGoodSignX = 500, kGoodSignY = 360;

// Both edges of the window count as outside: with a hit position of 70 and a radius of 10, a
// marker at 79.5 is in and one at 80 is not.
bool InWindow(double marker) {
  return std::abs(marker - Vars::GetVarAsNumber("ufo_bar_hitposition")) <
         Vars::GetVarAsNumber("ufo_bar_hitradius");
}

// The new wobble starts from the offset reached so far, so the UFO does not jump when one wobble
// ends and the next begins.
void NewWobble(GameObj& o) {
  o.fromPosX = o.xpos1;
  o.fromPosY = o.ypos1;
  o.fromPosZ = o.zpos1;
  o.toPosX = Utils::RandBetweenFloat(-kWobbleXY, kWobbleXY);
  o.toPosY = Utils::RandBetweenFloat(-kWobbleXY, kWobbleXY);
  o.toPosZ = Utils::RandBetweenFloat(-kWobbleZ, kWobbleZ);
  o.timer = o.timerMax = Utils::RandBetweenInt(10, 20);
}

}  // namespace

void GameObj::InitFloater_UFO() {
  showAlert = false;
  InitFloater();
  RideShape::SetSlots(
      *this, [this] { UpdateFloater_UFO(); },
      [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderFloater_UFO(r, s, rr); },
      [this] { HitFloater_UFO(); });
}

void GameObj::HitFloater_UFO() {
  if (!RideShape::CanStart(*this)) return;
  GameObj& hero = *RideShape::Hero();
  // The hero's own speed is kept here because a lost ride gives it back.
  hero.oldxvel = hero.xvel;
  xvel = hero.xvel + 10;
  yvel = 0;
  RideShape::TakeHero(*this, HelpPages::page_CREATURE_TIMEDCLICK);
  speed = xvel;
  dir = todir = 0;
  movementVec.Set(0, speed);
  Game::SetCameraB(this, "CamFunction_UFO");
  hero.visible = false;
  SetClip(*this, "animal_ufo_vellup");
  xpos1 = ypos1 = zpos1 = 0;
  toPosX = toPosY = toPosZ = 0;
  fromPosX = fromPosY = fromPosZ = 0;
  // The ride keeps its place in two parts: xpos2, ypos2 and zpos2 follow the flight path, while
  // xpos1, ypos1 and zpos1 hold the wobble added to it.
  xpos2 = xpos;
  ypos2 = ypos;
  zpos2 = zpos;
  // A zero timer makes the first ride update pick a wobble before it divides by timerMax, so the
  // division never meets this zero.
  timer = timerMax = 0;
  // timer2 is the marker's step per update and timer1 its place: from 10 at a step of 1, the
  // marker reaches 100 on the 90th update.
  timer2 = 1;
  timer1 = kMarkerStart;
}

void GameObj::UpdateFloater_UFO() {
  showAlert = false;
  GameObj* hero = RideShape::Hero();
  if (state == kRide && hero) {
    bool lost = false;
    // The marker moves before the click is judged, so a click in the update that reaches the end
    // comes too late and the ride is lost.
    timer1 += timer2;
    if (timer1 >= kBarEnd) {
      lost = true;
    } else {
      const bool inside = InWindow(timer1);
      showAlert = inside;
      if (Game::buttonPressed) {
        RideShape::ConsumePress();
        if (inside) {
          todir -= kClimbPerScore;
          GenerateGoodSign(true, kGoodSignX, kGoodSignY);
          timer2 += Vars::GetVarAsNumber("ufo_bar_speedadder");
          timer1 = kMarkerStart;
          // The speed must pass the maximum, not just meet it: with an adder of 0.5 and a maximum
          // of 3, the fifth score makes it 3.5 and wins.
          if (timer2 > Vars::GetVarAsNumber("ufo_bar_speedmax")) {
            RideShape::GoodOverlay();
            Game::SetCameraA();
            hero->StopPlayerRide_Success();
            hero->visible = true;
            RideShape::Boost(*this);
            state = kFalling;
            timer = 200;
            SetClip(*this, "animal_ufo");
            xvel = movementVec.X();
            yvel = movementVec.Y() - 30;
            return;
          }
        } else {
          lost = true;
          hero->GenerateBadSign();
        }
      }
    }
    timer -= 1;
    if (timer <= 0) NewWobble(*this);
    const double t = Ease::Power_InOut((timerMax - timer) / timerMax, 2);
    xpos1 = fromPosX + (toPosX - fromPosX) * t;
    ypos1 = fromPosY + (toPosY - fromPosY) * t;
    zpos1 = fromPosZ + (toPosZ - fromPosZ) * t;
    dir = RotateToRequiredRot(dir, kTurnRate, todir);
    movementVec.Set(dir, speed);
    xvel = movementVec.X();
    yvel = movementVec.Y();
    // The wobble is added only to the shown place; summed into the path, it would build up and
    // carry the UFO off course.
    xpos2 += xvel;
    ypos2 += yvel;
    xpos = xpos2 + xpos1;
    ypos = ypos2 + ypos1;
    zpos = zpos2 + zpos1;
    CycleAnimation();
    hero->UpdatePlayerFromPos(xpos, ypos);
    if (lost) {
      Game::SetCameraA();
      RideShape::BadOverlay();
      hero->frameVel = 0.5;
      hero->StopPlayerRide_Fail();
      hero->visible = true;
      hero->yvel = 0;
      hero->xvel = hero->oldxvel;
      state = kLeaving;
      timer = 300;
      SetClip(*this, "animal_ufo");
    }
  } else if (state == kFalling) {
    xpos += xvel;
    ypos += yvel;
    zpos += 5;
    yvel += GameVars::gravity_GO;
    if (ypos >= 0) {
      ypos = 0;
      state = kOnFloor;
    }
    CycleAnimation();
  } else if (state == kOnFloor) {
    if (hero && xpos <= hero->xpos - kLieBehind) RemoveObject();
  } else if (state == kLeaving) {
    xpos += xvel;
    xvel -= 1;
    ypos += yvel;
    zpos += 10;
    timer -= 1;
    if (timer <= 0) RemoveObject();
    CycleAnimation();
  } else {
    UpdateFloater();
  }
}

void GameObj::RenderFloater_UFO(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  RenderObjectWithoutShadow(r, strip, renderer);
  if (state != kRide) return;
  RideShape::DrawOnScreen(renderer, "hud_ufobar", 0, kBarX, kBarY);
  // This maps 0 to 100 onto -170 to 170 about the bar's middle: a marker at 10 gives -136 and is
  // drawn at x 184.
  const double m = -kBarHalf + 2 * kBarHalf * timer1 / kBarEnd;
  RideShape::DrawOnScreen(renderer, showAlert ? "hud_alert" : "hud_bossbar_ball", 0, kBarX + m, kBarY);
}

void GameObj::CamFunction_UFO() {
  // The camera follows the path without the wobble, so the view stays steady while the UFO shakes.
  Game::cameraB.x = xpos2;
  Game::cameraB.y = -ypos2;
  Game::cameraB.z = zpos2 - 80;
}
