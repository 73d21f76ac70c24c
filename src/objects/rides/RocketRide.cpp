// The rocket ride: the hero sits hidden in a rocket. A press within the
// ride's time starts the thrust, and the rocket climbs while the button is
// held; held to the end, the ride succeeds. Letting go early, or never
// pressing, fails, and the rocket explodes either way. While it flies, the
// creatures the hero touches are knocked out.
#include <algorithm>

#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/HelpPages.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "objects/rides/RideShape.h"

using ObjectHelpers::SetClip;

namespace {

constexpr std::int32_t kWaiting = 1, kThrust = 2, kExplosion = 10;
constexpr double kStartHeight = -400;
constexpr double kSteepest = -70 * Utils::PI / 180;
constexpr double kExplosionTicks = 250;
// The alert on the screen while the ride waits for the press.
constexpr double kAlertX = 400, kAlertY = 200;

void Explode(GameObj& rocket) {
  rocket.timer = kExplosionTicks;
  SetClip(rocket, "fx_blam_anim");
  rocket.state = kExplosion;
}

void Fail(GameObj& rocket, GameObj& hero) {
  RideShape::BadOverlay();
  hero.StopPlayerRide_Fail();
  hero.yvel = 0;
  hero.visible = true;
  Game::SetCameraA();
  Explode(rocket);
}

}  // namespace

void GameObj::InitRocketRide() {
  InitFloater();
  collisionExtra = "rider_killer";
  RideShape::SetSlots(
      *this, [this] { UpdateRocketRide(); },
      [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderRocketRide(r, s, rr); },
      [this] { HitRocketRide(); });
  ypos = kStartHeight;
}

void GameObj::HitRocketRide() {
  if (!RideShape::CanStart(*this)) return;
  GameObj& hero = *RideShape::Hero();
  xvel = hero.xvel;
  yvel = 0;
  timer = timerMax = ToInt32(50 * Vars::GetVarAsNumber("rocketride_totaltime"));
  RideShape::TakeHero(*this, HelpPages::page_CREATURE_ROCKETRIDE);
  hero.visible = false;
  SetClip(*this, "missile_vellup");
  dir = 0;
  Game::SetCameraB(this, "CamFunction_RocketRide");
}

void GameObj::UpdateRocketRide() {
  GameObj* hero = RideShape::Hero();
  if (state == kWaiting && hero) {
    if (Game::buttonPressed) state = kThrust;
    xpos += xvel;
    ypos += yvel;
    hero->UpdatePlayerFromPos(xpos, ypos);
    CycleAnimation();
    timer -= 1;
    // Timed out: the ride fails here, once, whatever this tick's press.
    if (timer <= 0) {
      Fail(*this, *hero);
      return;
    }
  }
  if (state == kThrust && hero) {
    dir = std::max(dir - Vars::GetVarAsNumber("rocketride_turn_speed"), kSteepest);
    yvel = std::max(yvel - Vars::GetVarAsNumber("rocketride_yaccel"),
                    -Vars::GetVarAsNumber("rocketride_maxyvel"));
    xpos += xvel;
    ypos += yvel;
    timer -= 1;
    if (timer <= 0) {
      RideShape::GoodOverlay();
      hero->StopPlayerRide_Success();
      hero->visible = true;
      Game::SetCameraA();
      RideShape::Boost(*this);
      hero->yvel += yvel;
      Explode(*this);
    } else if (!Game::buttonPressed) {
      Fail(*this, *hero);
    }
    hero->UpdatePlayerFromPos(xpos, ypos);
    CycleAnimation();
  } else if (state == kExplosion) {
    scale = 5;
    frameVel = 0.5;
    xpos += xvel;
    xvel -= 1;
    if (PlayAnimation()) RemoveObject();
  } else if (state != kWaiting) {
    UpdateFloater();
  }
}

void GameObj::RenderRocketRide(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  RenderObjectWithoutShadow(r, strip, renderer);
  if (state == kWaiting) RideShape::DrawOnScreen(renderer, "hud_alert", 0, kAlertX, kAlertY);
}

void GameObj::CamFunction_RocketRide() {
  Game::cameraB.x = xpos;
  Game::cameraB.y = -ypos + 300 - 2 * (timerMax - timer);
  Game::cameraB.z = zpos - 100;
}
