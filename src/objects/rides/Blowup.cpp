// The blowup: the hero bounces on it and swells like a balloon. A click at
// scale 7 or more lets it fly off deflating (the success); a click too early,
// or no click before it bursts at scale 10, is the failure.
#include <cmath>
#include <numbers>

#include "core/DisplayObj.h"
#include "core/Ease.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "platform/Trace.h"
#include "road/RoadRender.h"

using ObjectHelpers::SetClip;

namespace {

constexpr std::int32_t kWaiting = 0, kInflating = 1, kFlying = 2, kDrifting = 3, kBurst = 10,
                       kKnockedOut = 100;
// The hero's scale grows 0.1 a tick, so the window from 7 to the burst at 10 lasts about 30 ticks.
constexpr double kGrowth = 0.1, kReleaseScale = 7, kBurstScale = 10;
constexpr double kDeflate = 0.06, kTurn = 0.06;
constexpr double kDegree = std::numbers::pi / 180;

// Between 10 degrees upward and level, in radians; negative angles climb because up is negative y.
double RandomHeading() { return Utils::RandBetweenFloat(-10, 0) * kDegree; }

void UseUpPress() { Game::buttonPressed = Game::buttonJustPressed = false; }

}  // namespace

void GameObj::InitFloater_Blowup() {
  // Runs first because the handlers set below replace the ones it installs.
  InitFloater();
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderFloater_Blowup(r, s, rr); };
  updateFunction = [this] { UpdateFloater_Blowup(); };
  floaterInitEffectFunction = [this] { HitFloater_Blowup(); };
  onHitFunction = nullptr;
}

void GameObj::HitFloater_Blowup() {
  GameObj* hero = Game::goPlayer;
  if (!hero || hero->IsPlayerRiding() || state != kWaiting) return;
  StartBossMusic();
  state = kInflating;
  xvel = 1.1 * hero->xvel;
  yvel = 0;
  hero->StartPlayerRide(this);
  Upcalls::helpShowOnce(HelpPages::page_CREATURE_BLOWUP);
  zpos = hero->zpos + 1;
  // The floater itself is hidden while the hero's inflating clip stands in for it.
  visible = false;
  // A button already held on boarding is ignored until it has been released once, so the touch
  // itself cannot burst the hero.
  debounceButtonDown = Game::buttonPressed;
  SetClip(*hero, "vellup_fly_inflate");
  hero->frameVel = 0.5;
  Game::SetCameraB(this, "CamFunctionBlowup");
  camxo = camyo = camToxo = camToyo = 0;
  // A zero timer makes the first flying tick choose a camera offset.
  camoTimer = 0;
}

void GameObj::UpdateFloater_Blowup() {
  GameObj* hero = Game::goPlayer;
  // Ends the ride as a failure, for a late burst and an early click alike. The hero's swollen
  // scale is copied to the floater before it is reset, so the pop is as big as he was.
  auto burst = [&] {
    SetClip(*this, "fx_velluppop");
    frame = 1;
    scale = hero->scale;
    hero->scale = hero->origScale;
    hero->yvel = 0;
    pf::Trace("blowup ride: failure");
    hero->StopPlayerRide_Fail();
    Game::SetCameraA();
    Upcalls::hudStartBadOverlay();
    state = kBurst;
    hero->visible = visible = true;
  };
  if (state == kInflating && hero) {
    hero->dir = 0;
    hero->CycleAnimation();
    hero->scale += kGrowth;
    if (hero->scale >= kBurstScale) burst();
    xpos += xvel;
    hero->UpdatePlayerFromPos(xpos, ypos);
    // A burst ends the ride in its own tick: the click finds nothing left.
    if (state == kInflating) {
      // A fresh press decides the ride: at scale 7 or more the flight begins, below that he
      // bursts.
      if (Game::buttonPressed && !debounceButtonDown) {
        UseUpPress();
        if (hero->scale >= kReleaseScale) {
          hero->visible = true;
          visible = false;
          todir = RandomHeading();
          // The flight starts along the random heading at the speed the ride already had.
          movementVec.Set(todir, xvel);
          state = kFlying;
          SetClip(*hero, "vellup_fly_bitten");
          Upcalls::hudStartGoodOverlay();
        } else {
          burst();
        }
      } else if (!Game::buttonPressed) {
        debounceButtonDown = false;
      }
    }
  } else if (state == kFlying && hero) {
    xvel = movementVec.X();
    yvel = movementVec.Y();
    xpos += xvel;
    ypos += yvel;
    GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitFartSmoke(this);
    // When the heading is reached a new one is drawn, so the flight path keeps wavering.
    if (movementVec.RotateToRequiredRot(kTurn, todir)) todir = RandomHeading();
    hero->UpdatePlayerFromPos(xpos, ypos, movementVec.rot);
    CycleAnimation();
    // Deflating times the flight: from scale 7 down to an original scale of 1 it takes about 100
    // ticks. Falling below the original scale restores it exactly and ends the ride as a success.
    hero->scale -= kDeflate;
    if (hero->scale < hero->origScale) {
      hero->scale = hero->origScale;
      Game::SetCameraA();
      pf::Trace("blowup ride: success");
      hero->StopPlayerRide_Success();
      state = kDrifting;
      timer = 50;
    }
    camoTimer -= 1;
    if (camoTimer <= 0) {
      camoTimer = camoTimerMax = Utils::RandBetweenInt(10, 20);
      // The old goal becomes the new start, so the camera offset moves on without a jump.
      camxo = camToxo;
      camyo = camToyo;
      camToxo = Utils::RandBetweenFloat(-300, 300);
      camToyo = Utils::RandBetweenFloat(-300, 300);
    }
  } else if (state == kDrifting) {
    // The unseen floater carries on for 50 ticks after the ride before it is removed.
    xpos += xvel;
    timer -= 1;
    if (timer <= 0) RemoveObject();
  } else if (state == kBurst) {
    xpos += xvel;
    if (PlayAnimation()) RemoveObject();
  }
  // Knocked out by a killer ride, it falls and leaves play as floaters do.
  if (state == kWaiting || state == kKnockedOut) UpdateFloater();
}

// Follows the floater and, in flight, adds a wandering offset. The share covered rises from 0 to 1
// as camoTimer runs down: 5 left of 20 gives 0.75 before easing. The early return also prevents a
// division by zero.
void GameObj::CamFunctionBlowup() {
  Game::cameraB.x = xpos;
  Game::cameraB.y = -ypos;
  Game::cameraB.z = zpos - 150;
  if (state != kFlying || camoTimerMax <= 0) return;
  const double t = Ease::Power_InOut(1 - double(camoTimer) / camoTimerMax, 2);
  Game::cameraB.x += camxo + (camToxo - camxo) * t;
  Game::cameraB.y += camyo + (camToyo - camyo) * t;
}

void GameObj::RenderFloater_Blowup(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
  GameObj* hero = Game::goPlayer;
  // The alert shows only while swelling and past scale 7, which tells the player that a click will
  // now succeed.
  if (state != kInflating || !hero || !(hero->scale > kReleaseScale) || !renderer.GetDrawBD()) return;
  if (DisplayObj* alert = GraphicObjects::GetDisplayObjByName("hud_alert"))
    alert->RenderAtRotScaled(0, *renderer.GetDrawBD(), 520, 240, 2);
}
