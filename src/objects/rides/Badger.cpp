// The badger: the hero on a hidden rope below it, it chases pig targets in
// the air. A click while it is close to its target is a hit; enough hits is
// the success, a click from too far or a close approach let pass the
// failure.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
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
#include "road/RoadObj.h"
#include "road/RoadRender.h"

using ObjectHelpers::Behind;
using ObjectHelpers::SetClip;

namespace {

// A ride goes from kWaiting to kJustHit, which lasts until the next update, then swings between
// kSeeking and kAttacking until kLeaving.
constexpr std::int32_t kWaiting = 0, kSeeking = 1, kAttacking = 2, kLeaving = 3, kJustHit = 9;
constexpr double kTargetAhead = 4000, kTargetSpread = 2000, kTargetEvery = 50;
// The badger never goes lower than 100 above the floor.
constexpr double kLowest = 100;

// Clears both flags so that one press counts once and cannot be read again later in the same tick.
void UseUpPress() { Game::buttonPressed = Game::buttonJustPressed = false; }

// Hands the hero to the rope end below the badger, turned toward it.
void HangHero(GameObj& badger, GameObj& hero) {
  // The rope end depends on where the badger is now, so call this after the badger has moved.
  // Passing false keeps the rope pieces hidden.
  const pf::Point end = badger.UpdateRope(false);
  hero.UpdatePlayerFromPos(end.x, end.y);
  hero.dir = std::atan2(badger.ypos - end.y, badger.xpos - end.x);
}

}  // namespace

// InitFloater must come first: it installs the generic handlers that the lines after it replace or
// clear.
void GameObj::InitFloater_Badger() {
  InitFloater();
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderFloater_Badger(r, s, rr); };
  updateFunction = [this] { UpdateFloater_Badger(); };
  floaterInitEffectFunction = [this] { HitFloater_Badger(); };
  onHitFunction = nullptr;
  collisionFunction = nullptr;
}

// Starts the ride only from the waiting state and only for a hero who is not riding already, so a
// second touch changes nothing.
void GameObj::HitFloater_Badger() {
  GameObj* hero = Game::goPlayer;
  if (!hero || hero->IsPlayerRiding() || state != kWaiting) return;
  StartBossMusic();
  xvel = hero->xvel;
  yvel = 0;
  hero->StartPlayerRide(this);
  count = 0;
  Upcalls::helpShowOnce(HelpPages::page_CREATURE_BADGER);
  Game::SetCameraB(this, "CamFunction_Badger");
  state = kJustHit;
  // With all offsets zero the rope runs from the badger's own position to the hero's, 400 long.
  InitRope(0, 0, 0, 0, 400);
  // At zero the countdown runs out on the first riding update, so the first target appears at
  // once.
  timer1 = 0;
  badgerClicked = false;
  // The press that was down on boarding must not count as the first click.
  UseUpPress();
}

void GameObj::UpdateFloater_Badger() {
  // Dropped every tick and put back only by the attacking branch, so the chase handler does not
  // outlive that state by more than a tick.
  collisionFunction = nullptr;
  if (state == kJustHit) state = kSeeking;
  GameObj* hero = Game::goPlayer;
  if ((state == kSeeking || state == kAttacking) && hero) {
    // Targets keep coming in both riding states, one every 50 ticks, whether or not one is being
    // chased.
    timer1 -= 1;
    if (timer1 <= 0) {
      timer1 = kTargetEvery;
      GameObjects::AddObjBackwards(xpos + kTargetAhead,
                                   ypos + Utils::RandBetweenFloat(-kTargetSpread, kTargetSpread), zpos + 0.1)
          ->InitBadgerPickup(this);
    }
  }
  if (state == kSeeking && hero) {
    GameVars::disableFloaterGeneration = true;
    Attacker_FindTargetInAir();
    // With no target in reach the state stays kSeeking and the search runs again next tick, while
    // the badger flies straight on at xvel.
    if (parentObj) {
      state = kAttacking;
      speed = 1;
      SetClip(*this, "animal_badger_attack");
      SetClip(*hero, "vellup_attack");
      badgerClicked = false;
    }
    // A new target starts a new approach; a flag left over from the last one would fail the ride
    // as soon as the distance was tested.
    badgerIsClose = false;
    xpos += xvel;
    HangHero(*this, *hero);
    hero->CycleAnimation();
    CycleAnimation();
  } else if (state == kAttacking) {
    GameVars::disableFloaterGeneration = true;
    // This branch only animates. Steering, speed and clicks are all handled in the collision
    // function.
    collisionFunction = [this] { Floater_Badger_CollisionFunction(); };
    CycleAnimation();
  } else if (state == kLeaving) {
    // xvel shrinks by 1 a tick, so the badger drops back ever faster while moving deeper into the
    // scene, until it is 2000 behind.
    xpos += xvel;
    xvel -= 1;
    zpos += 3;
    CycleAnimation();
    if (Behind(*this, 2000)) RemoveObject();
  } else if (state != kSeeking) {
    UpdateFloater();
  }
}

// Picks the leftmost target that is unpopped, above the floor (negative ypos) and less than 1000
// behind. With the badger at 5000 and targets at 3900, 4200 and 9000, the first is too far back
// and 4200 wins. parentObj stays null if none fits.
void GameObj::Attacker_FindTargetInAir() {
  parentObj = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (GameObj* t : GameObjects::GetGameObjListByName("badgerPickup")) {
    if (t->state != 0 || !(t->ypos < 0) || !(t->xpos > xpos - 1000)) continue;
    if (t->xpos < best) {
      best = t->xpos;
      parentObj = t;
    }
  }
}

// One tick of the chase: move, hang the hero, adjust speed, test the approach, then the click. The
// distance is measured after the move, so the click is judged on the new positions.
void GameObj::Floater_Badger_CollisionFunction() {
  GameObj* hero = Game::goPlayer;
  GameObj* target = parentObj;
  if (!hero || !target) return;
  const double clickDistance = Vars::GetVarAsNumber("badger_click_distance");
  const double attackDistance = Vars::GetVarAsNumber("badger_attack_distance");
  const double minSpeed = Vars::GetVarAsNumber("badger_min_speed");
  const double maxSpeed = Vars::GetVarAsNumber("badger_max_speed");
  const double turnSpeed = Vars::GetVarAsNumber("badger_turn_speed");
  const double accel = Vars::GetVarAsNumber("badger_accel");
  const double numAttacks = Vars::GetVarAsNumber("badger_num_attacks");

  // Adding the target's own motion first makes the steering below relative to it, so speed is the
  // rate of closing in and not the speed over the ground.
  xpos += target->xvel;
  movementVec.RotateToRequiredRot(turnSpeed, std::atan2(target->ypos - ypos, target->xpos - xpos));
  movementVec.speed = speed;
  xpos += movementVec.X();
  ypos += movementVec.Y();
  dir = movementVec.rot;
  HangHero(*this, *hero);
  hero->CycleAnimation();
  // Up is negative, so a ypos above -100 is too low. Resetting the heading to level stops the
  // badger from diving on into the limit.
  if (ypos > -kLowest) {
    ypos = -kLowest;
    movementVec.rot = 0;
  }
  const double d = std::hypot(target->xpos - xpos, target->ypos - ypos);
  // Near the target it speeds up to the maximum, farther off it slows to the minimum. The
  // ShowsClip tests keep SetClip from being called again every tick.
  if (d < attackDistance) {
    speed = std::min(speed + accel, maxSpeed);
    if (!ObjectHelpers::ShowsClip(*this, "animal_badger_attack")) SetClip(*this, "animal_badger_attack");
    if (!ObjectHelpers::ShowsClip(*hero, "vellup_attack")) SetClip(*hero, "vellup_attack");
  } else {
    speed = std::max(speed - accel, minSpeed);
    if (!ObjectHelpers::ShowsClip(*this, "animal_badger")) SetClip(*this, "animal_badger");
    if (!ObjectHelpers::ShowsClip(*hero, "vellup_fly_loop")) SetClip(*hero, "vellup_fly_loop");
  }

  bool failed = false;
  // Tested before the flag is set, so it fails only an approach that was inside on an earlier
  // tick. With a click distance of 300, a d of 280 sets the flag and 310 on a later tick fails the
  // ride.
  if (badgerIsClose && d > clickDistance) failed = true;
  if (!badgerIsClose && d < clickDistance) {
    badgerIsClose = true;
    pf::Trace("badger: in the click window at level tick " + std::to_string(Game::levelTimer));
  }
  showAlert = d < clickDistance;

  // Each target allows one click; badgerClicked is cleared only when the next target is taken. A
  // ride that has already failed this tick ignores the press.
  if (!failed && !badgerClicked && Game::buttonPressed) {
    UseUpPress();
    badgerClicked = true;
    if (d < clickDistance) {
      count += 1;
      // With badger_num_attacks at 3, the first two hits show a sign and go back to seeking, and
      // the third ends the ride.
      if (count >= numAttacks) {
        pf::Trace("badger ride: success");
        Upcalls::hudStartGoodOverlay();
        state = kLeaving;
        hero->StopPlayerRide_Success();
        Game::SetCameraA();
        hero->PlayerHitChangeXvel(this);
        hero->yvel = 0;
        hero->PlayerHitChangeYvel(this);
      } else {
        GenerateGoodSign();
        state = kSeeking;
      }
      // Both links are cut here: the pop clears the target's and the next line the badger's. The
      // early return keeps a hit out of the failure branch.
      target->BadgerPickup_Pop();
      parentObj = nullptr;
      return;
    }
    // Reached only by a click at or beyond the click distance.
    failed = true;
  }
  if (failed) {
    pf::Trace("badger ride: failure");
    Upcalls::hudStartBadOverlay();
    state = kLeaving;
    hero->yvel = 0;
    hero->StopPlayerRide_Fail();
    Game::SetCameraA();
    // Unlike a hit, a failure removes the target without the pop animation.
    target->RemoveObject();
    parentObj = nullptr;
  }
}

void GameObj::CamFunction_Badger() {
  // The camera looks 400 ahead of the badger; its y runs opposite to ypos, hence the sign.
  Game::cameraB.x = xpos + 400;
  Game::cameraB.y = -ypos;
  Game::cameraB.z = zpos - 140;
}

void GameObj::RenderFloater_Badger(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
  if (!visible || state == kWaiting || !showAlert || !renderer.GetDrawBD()) return;
  if (DisplayObj* alert = GraphicObjects::GetDisplayObjByName("hud_alert"))
    alert->RenderAtRotScaled(0, *renderer.GetDrawBD(), 320, 240, 1);
}

void GameObj::InitBadgerPickup(GameObj* badger) {
  parentObj = badger;
  name = "badgerPickup";
  is3DObject = true;
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderBadgerPickup(r, s, rr); };
  updateFunction = [this] { UpdateBadgerPickup(); };
  dobj = GraphicObjects::GetDisplayObjByName("animal_pig_fly_special");
  // A random first frame keeps the targets from flapping in step. The frame count test avoids a
  // range that ends at -1.
  frame = dobj && dobj->GetNumFrames() > 0 ? Utils::RandBetweenInt(0, dobj->GetNumFrames() - 1) : 0;
  frameVel = 0.5;
  dobj1 = GraphicObjects::GetDisplayObjByName("hud_lockon");
  frame1 = 0;
  frameVel1 = 0.5;
  scale = 2;
  type = 0;
}

void GameObj::UpdateBadgerPickup() {
  // 50 slower than the hero, so he gains 50 a tick on it.
  if (GameObj* hero = Game::goPlayer) xvel = hero->xvel - 50;
  xpos += xvel;
  if (Behind(*this, 2000)) RemoveObject();
  CycleAnimation();
  CycleAnimation1();
  if (state == 1 && PlayAnimation()) RemoveObject();
}

void GameObj::RenderBadgerPickup(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
  // The lock-on marker needs the link in both directions, so it shows only on the target the
  // badger is chasing now.
  if (!visible || !dobj1 || !parentObj || parentObj->parentObj != this) return;
  renderer.RenderBlockColorTransform(strip, r.zpos, dobj1, ToInt32(frame1), r.xpos, r.ypos, 0,
                                     r.scale * scale, xflip, &ct);
}

void GameObj::BadgerPickup_Pop() {
  SetClip(*this, "fx_velluppop");
  parentObj = nullptr;
  // State 1 hides it from the target search and lets the update remove it once the pop clip has
  // played.
  state = 1;
  scale = 3;
}
