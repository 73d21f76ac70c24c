// The sheep glider: the hero hangs under it on a rope, the button makes it
// climb, a row of cakes comes toward it. Flying through the last cake is the
// success; letting any cake get 300 behind is the failure.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "platform/Trace.h"

using ObjectHelpers::Behind;
using ObjectHelpers::SetClip;

namespace {

constexpr std::int32_t kWaiting = 0, kRiding = 1, kLeaving = 2;
// Cakes come this far ahead, and close in at 50 a tick.
constexpr double kCakeAhead = 2000, kCakeCloseIn = 50;
// Catching uses the full distance, missing only the horizontal one. A cake at the glider's own
// height is therefore caught well before it could be 300 behind.
constexpr double kCatchDistance = 600, kMissDistance = 300;
// The glider's band: 600 above the floor up to 2000 under the ceiling.
constexpr double kLowest = 600, kBelowCeiling = 2000;

}  // namespace

void GameObj::InitFloater_Glider() {
  InitFloater();
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderFloater_Glider(r, s, rr); };
  updateFunction = [this] { UpdateFloater_Glider(); };
  floaterInitEffectFunction = [this] { HitFloater_Glider(); };
  // Clears the generic hit handler that InitFloater installed, so that touching the glider does
  // not also run it.
  onHitFunction = nullptr;
  collisionFunction = nullptr;
}

void GameObj::HitFloater_Glider() {
  GameObj* hero = Game::goPlayer;
  if (!hero || hero->IsPlayerRiding() || state != kWaiting) return;
  StartBossMusic();
  state = kRiding;
  xvel = 1.1 * hero->xvel;
  yvel = 0;
  timer = 0;
  hero->StartPlayerRide(this);
  Upcalls::helpShowOnce(HelpPages::page_CREATURE_SHEEPGLIDER);
  // The rope is tied 24 behind and 72 below the glider's centre, before its scale and tilt are
  // applied, and to the hero's own position.
  InitRope(0, 0, -24, 72, 400);
  SetClip(*hero, "vellup_fly_plane");
  hero->frameVel = 0.5;
  hero->dir = 0;
  Game::SetCameraB(this, "CamFunction_Glider");
  SetClip(*this, "animal_sheep_glider_action");
  // With timer also at zero, the first cake comes only after a full spacing interval.
  numCakesGenerated = 0;
}

void GameObj::UpdateFloater_Glider() {
  // Put back only at the end of the riding branch, so cakes are not scanned once the glider is
  // leaving.
  collisionFunction = nullptr;
  GameObj* hero = Game::goPlayer;
  if (state == kRiding && hero) {
    GameVars::disableFloaterGeneration = true;
    const auto numCakes = std::int32_t(Vars::GetVarAsNumber("glider_numcakes"));
    if (numCakesGenerated < numCakes) {
      timer += 1;
      // At a spacing of 40 a cake comes every 40 ticks until the set number is out. The count is
      // raised first, so the comparison below marks exactly the last one.
      if (timer >= Vars::GetVarAsNumber("glider_cakespace")) {
        timer = 0;
        numCakesGenerated += 1;
        GameObj* cake =
            GameObjects::AddObjBackwards(xpos + kCakeAhead, ypos + Utils::RandBetweenFloat(-30, 30), zpos);
        cake->InitGliderPickup(this, numCakesGenerated == numCakes);
      }
    }
    // Cakes take their speed from the hero's xvel, so it has to match the glider's for them to
    // close in at the intended rate.
    hero->xvel = xvel;
    xpos += xvel;
    // Holding the button accelerates upward by 2 a tick and letting go accelerates downward by 2.
    // From rest the limit of 30 is reached in 15 ticks.
    yacc = Game::buttonPressed ? -2 : 2;
    yvel = std::clamp(yvel + yacc, -30.0, 30.0);
    ypos += yvel;
    if (ypos >= -kLowest) {
      ypos = -kLowest;
      // Without this reset, speed built up against the limit would have to be undone before the
      // glider could turn away from it.
      yvel = 0;
    }
    // With a ceiling of 5000 the highest ypos allowed is -3000.
    const double top = -Vars::GetVarAsNumber("ceiling") + kBelowCeiling;
    if (ypos <= top) {
      ypos = top;
      yvel = 0;
    }
    // The hero falls freely first and UpdateRope then pulls him back to the rope's length. That
    // order is what makes him swing beneath the glider.
    hero->yvel = std::min(hero->yvel + 1, 50.0);
    hero->ypos += hero->yvel;
    dir = std::atan2(yvel, xvel);
    const pf::Point end = UpdateRope(true);
    hero->UpdatePlayerFromPos(end.x, end.y);
    // He faces the glider, turned a further 60 degrees.
    hero->dir = std::atan2(ypos - end.y, xpos - end.x) + std::numbers::pi / 3;
    hero->CycleAnimation();
    CycleAnimation();
    collisionFunction = [this] { Floater_Glider_CollisionFunction(); };
  } else if (state == kLeaving) {
    // It climbs faster each tick while losing forward speed, until it has dropped 2000 behind.
    yvel -= 1;
    ypos += yvel;
    xpos += xvel;
    xvel -= 0.5;
    zpos += 2;
    dir = std::atan2(yvel, xvel);
    if (Behind(*this, 2000)) RemoveObject();
    CycleAnimation();
  } else {
    UpdateFloater();
  }
}

void GameObj::Floater_Glider_CollisionFunction() {
  GameObj* hero = Game::goPlayer;
  if (!hero) return;
  // Every outcome of one scan takes effect, in slot order.
  for (GameObj* cake : GameObjects::GetGameObjListByName("gliderPickup")) {
    if (cake->state != 0) continue;
    const double dx = cake->xpos - xpos, dy = cake->ypos - ypos;
    // Comparing squares gives the same answer without a square root.
    if (dx * dx + dy * dy < kCatchDistance * kCatchDistance) {
      cake->OnHitGliderPickup(hero);
      // OnHitGliderPickup has already added 1 through the cake's link to the glider, so each catch
      // speeds it up by 2 in all.
      xvel += 1;
      // Type 1 marks the last cake, so the ride succeeds here without counting the catches.
      if (cake->type == 1) {
        pf::Trace("glider ride: success");
        hero->StopPlayerRide_Success();
        Upcalls::hudStartGoodOverlay();
        hero->PlayerHitChangeXvel(this);
        hero->yvel = 0;
        hero->PlayerHitChangeYvel(this);
        state = kLeaving;
        yvel = 0;
        Game::SetCameraA();
      }
    }
    // Caught cakes were skipped at the top of the loop on later scans, so one that falls behind
    // while shrinking is no miss.
    if (cake->xpos < xpos - kMissDistance) {
      pf::Trace("glider ride: failure");
      hero->StopPlayerRide_Fail();
      Upcalls::hudStartBadOverlay();
      state = kLeaving;
      yvel = 0;
      Game::SetCameraA();
    }
  }
}

void GameObj::UpdateFloater_GliderCollectedCake() { xvel += 1; }

void GameObj::CamFunction_Glider() {
  Game::cameraB.x = xpos + 500;
  Game::cameraB.y = -ypos;
  Game::cameraB.z = zpos - 120;
}

void GameObj::RenderFloater_Glider(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
}

void GameObj::InitGliderPickup(GameObj* glider, bool isLast) {
  parentObj = glider;
  name = "gliderPickup";
  is3DObject = true;
  renderFunction = nullptr;
  updateFunction = [this] { UpdateGliderPickup(); };
  dobj = GraphicObjects::GetDisplayObjByName("obj_cake");
  frame = dobj && dobj->GetNumFrames() > 0 ? Utils::RandBetweenInt(0, dobj->GetNumFrames() - 1) : 0;
  frameVel = 0.5;
  scale = isLast ? 5 : 4;
  // The scan reads this type to recognise the last cake, which is also drawn larger.
  type = isLast ? 1 : 0;
}

void GameObj::UpdateGliderPickup() {
  if (GameObj* hero = Game::goPlayer) xvel = hero->xvel - kCakeCloseIn;
  xpos += xvel;
  if (Behind(*this, 2000)) RemoveObject();
  CycleAnimation();
  if (state == 1) {
    // A caught cake shrinks away in about 13 ticks from scale 4. Holding the scale at 0.1 keeps it
    // from reaching zero or going negative.
    scale -= 0.3;
    if (scale <= 0.1) {
      scale = 0.1;
      RemoveObject();
    }
  }
}

void GameObj::OnHitGliderPickup(GameObj*) {
  // Leaving state 0 takes the cake out of later scans, so it is caught only once, and starts the
  // shrinking in its update.
  state = 1;
  if (parentObj) parentObj->UpdateFloater_GliderCollectedCake();
}
