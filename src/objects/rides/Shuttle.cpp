// The ceiling shuttle: one a run, hanging at the ceiling above the hero; a
// falling hero that reaches it is carried steeply down for a fixed time and
// let go. No input; it always succeeds.
#include <algorithm>

#include "core/Num.h"
#include "core/Vars.h"
#include "game/GameVars.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "objects/rides/RideShape.h"

namespace {

constexpr double kScale = 4;

// The offset is negative and so lies further up: a ceiling of 2000 with -500 gives -2500.
double CeilingLine(const GameObj& o) { return -Vars::GetVarAsNumber("ceiling") + o.shuttle_yoffset; }

}  // namespace

void GameObj::InitFloater_Shuttle() {
  shuttle_yoffset = -500;
  InitFloater();
  RideShape::SetSlots(
      *this, [this] { UpdateFloater_Shuttle(); }, RideShape::PlainDraw(*this),
      [this] { HitFloater_Shuttle(); });
  zpos = GameVars::actionZpos;
}

void GameObj::HitFloater_Shuttle() {
  GameObj* hero = RideShape::Hero();
  // A rising hero passes through; only a level or falling one is taken.
  if (!hero || hero->yvel < 0 || !RideShape::CanStart(*this)) return;
  // Emptied for the length of the ride; the waiting state fills it again.
  floaterInitEffectFunction = nullptr;
  Stats::Add("Total Shuttle Rides", 1);
  RideShape::TakeHero(*this, RideShape::kNoHelpPage);
  xvel = hero->xvel;
  yvel = 0;
  ObjectHelpers::SetClip(*hero, "animal_shuttle_vellup");
  hero->frameVel = 0.5;
  dir = 0;
  // The release time is in seconds, at 50 ticks each.
  timer = ToInt32(Vars::GetVarAsNumber("shuttle_releasetime") * 50);
}

void GameObj::UpdateFloater_Shuttle() {
  GameObj* hero = RideShape::Hero();
  if (state == 1 && hero) {
    CycleAnimation();
    hero->CycleAnimation();
    xpos += xvel;
    yvel = std::min(yvel + Vars::GetVarAsNumber("shuttle_accel"), Vars::GetVarAsNumber("shuttle_maxspeed"));
    ypos += yvel;
    // The hero gets the shuttle's speed on every tick, so at the release it already moves as the
    // shuttle did.
    hero->yvel = yvel;
    hero->xvel = xvel;
    // The nose tips down to 1 radian at most, reached after 50 ticks.
    dir = std::min(dir + 0.02, 1.0);
    hero->dir = dir;
    timer -= 1;
    if (timer <= 0) {
      state = 2;
      hero->StopPlayerRide_Success();
    }
    hero->UpdatePlayerFromPos(xpos, ypos);
  } else if (state == 2) {
    CycleAnimation();
    zpos += 1;
    xpos += xvel;
    // The value has to be negative for the shuttle to turn back up and reach the ceiling line.
    yvel += Vars::GetVarAsNumber("shuttle_upwards_accel");
    ypos += yvel;
    dir = std::max(dir - 0.1, -0.5);
    if (ypos <= CeilingLine(*this)) {
      // Back to waiting, so the shuttle can be ridden again.
      state = 0;
      dir = 0;
    }
  } else {
    floaterInitEffectFunction = [this] { HitFloater_Shuttle(); };
    if (hero) {
      zpos = hero->zpos + 1;
      // Waits right above the hero, wherever the hero goes.
      xpos = hero->xpos;
    }
    UpdateFloater();
    // Set after UpdateFloater, whose movement would otherwise carry the shuttle off the ceiling
    // line.
    ypos = CeilingLine(*this);
  }
  // Set last and in every state, so it overrides a scale given earlier in the tick.
  scale = kScale;
}
