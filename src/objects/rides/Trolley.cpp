// The trolley: it rolls along the floor with the hero rocking inside. When a
// swing reaches an end the trolley tips and an alert shows: a click within
// two seconds rights it; a click at any other time, or none at a tip, fails.
// It succeeds once its swinging time has run out. While it rolls, the
// creatures the hero touches are knocked out.
#include <algorithm>
#include <cmath>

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

constexpr std::int32_t kSwinging = 1, kTipped = 2, kFallingOver = 3, kRollingOut = 4;
constexpr double kSwingSpeed = 0.3;
constexpr std::int32_t kFirstFrame = 0, kLastFrame = 10;
constexpr double kTipTicks = 100;
constexpr double kHeroAbove = 30, kGoneBehind = 2000;
// The alert on the screen while the trolley is tipped.
constexpr double kAlertX = 150, kAlertY = 200;

void Push(GameObj& trolley, GameObj& hero) {
  trolley.xvel += Vars::GetVarAsNumber("trolley_xaccel");
  hero.xvel = trolley.xvel;
  trolley.xpos += trolley.xvel;
}

void Fail(GameObj& trolley, GameObj& hero) {
  RideShape::BadOverlay();
  hero.StopPlayerRide_Fail();
  hero.yvel = -10;
  Game::SetCameraA();
  trolley.state = kFallingOver;
  hero.visible = true;
  SetClip(trolley, "trolley_empty");
}

// One step of the swing toward its target; true when the target is reached.
bool Swing(GameObj& o) {
  const double target = o.trolley_toFrame;
  if (o.frame < target) {
    o.frame += kSwingSpeed;
    if (o.frame < target) return false;
    if (o.trolley_toFrame == kLastFrame) {
      o.state = kTipped;
      o.timer1 = kTipTicks;
    } else {
      o.trolley_toFrame = Utils::RandBetweenInt(0, 2);
    }
    return true;
  }
  o.frame -= kSwingSpeed;
  if (o.frame > target) return false;
  if (o.trolley_toFrame == kFirstFrame) {
    o.state = kTipped;
    o.timer1 = kTipTicks;
  } else {
    o.trolley_toFrame = Utils::RandBetweenInt(8, 10);
  }
  return true;
}

}  // namespace

void GameObj::InitTrolley() {
  InitFloater();
  collisionExtra = "rider_killer";
  RideShape::SetSlots(
      *this, [this] { UpdateTrolley(); },
      [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderTrolley(r, s, rr); },
      [this] { HitTrolley(); });
  ypos = 0;
}

void GameObj::HitTrolley() {
  if (!RideShape::CanStart(*this)) return;
  GameObj& hero = *RideShape::Hero();
  floaterInitEffectFunction = nullptr;
  xvel = hero.xvel;
  yvel = 0;
  timer = ToInt32(50 * Vars::GetVarAsNumber("trolley_totaltime"));
  RideShape::TakeHero(*this, HelpPages::page_CREATURE_TROLLEY);
  hero.visible = false;
  hero.yvel = 0;
  SetClip(*this, "trolley_vellup_swing");
  trolley_toFrame = 1;
  frame = 5;
  Game::SetCameraB(this, "CamFunction_Trolley");
}

void GameObj::UpdateTrolley() {
  GameObj* hero = RideShape::Hero();
  if (state == kSwinging && hero) {
    visible = true;
    Push(*this, *hero);
    timer -= 1;
    if (timer <= 0) {
      RideShape::GoodOverlay();
      hero->StopPlayerRide_Success();
      Game::SetCameraA();
      state = kFallingOver;
      hero->visible = true;
      RideShape::Boost(*this);
      SetClip(*this, "trolley_empty");
      return;
    }
    const bool reached = Swing(*this);
    if (!reached && Game::buttonPressed) {
      RideShape::ConsumePress();
      Fail(*this, *hero);
    }
    hero->UpdatePlayerFromPos(xpos, ypos - kHeroAbove);
  } else if (state == kTipped && hero) {
    Push(*this, *hero);
    frame = trolley_toFrame;
    if ((ToInt32(timer1) & 4) == 0) frame = trolley_toFrame == kFirstFrame ? 1 : kLastFrame - 1;
    if (Game::buttonPressed) {
      RideShape::ConsumePress();
      trolley_toFrame =
          trolley_toFrame == kFirstFrame ? Utils::RandBetweenInt(8, 10) : Utils::RandBetweenInt(0, 2);
      state = kSwinging;
      hero->GenerateGoodSign();
    }
    timer1 -= 1;
    if (timer1 <= 0) Fail(*this, *hero);
    hero->UpdatePlayerFromPos(xpos, ypos - kHeroAbove);
    visible = true;
  } else if (state == kFallingOver) {
    visible = true;
    xvel -= 1;
    xpos += xvel;
    dir += 0.1;
    if (dir >= Utils::PI / 2) {
      dir = Utils::PI / 2;
      Game::SetCameraA();
      state = kRollingOut;
    }
  } else if (state == kRollingOut) {
    xvel -= 1;
    xpos += xvel;
    if (hero && xpos <= hero->xpos - kGoneBehind) {
      RemoveObject();
      Game::SetCameraA();
    }
  } else {
    UpdateFloater();
  }
}

void GameObj::RenderTrolley(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  RenderObjectWithoutShadow(r, strip, renderer);
  if (state == kTipped) RideShape::DrawOnScreen(renderer, "hud_alert", 0, kAlertX, kAlertY);
}

void GameObj::CamFunction_Trolley() {
  Game::cameraB.x = xpos + 200;
  Game::cameraB.y = 300;
  Game::cameraB.z = zpos - 60;
}
