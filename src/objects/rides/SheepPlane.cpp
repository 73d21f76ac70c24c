// The sheep plane: tows the hero on a rope through four loops, climbing as
// it goes; holding the button blows smoke and now and then drops cash.
// Always succeeds.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "objects/rides/RideShape.h"

namespace {

// A turn of 0.1 radians per step of 50 makes a loop of about 63 ticks with a radius near 500.
constexpr double kTurn = 0.1, kLoopSpeed = 50, kClimb = 5;
constexpr std::int32_t kDropChance = 20, kDropCash = 5;
constexpr std::int32_t kLeaving = 4;
constexpr double kGoneBehind = 2000;

// Where the rope hangs on the plane, per frame of its clip.
constexpr pf::Point kRopePoint[] = {{-144, 84}, {-144, 81}, {-144, 76.5}, {-144, 69}, {-144, 66},
                                    {-144, 69}, {-144, 72}, {-144, 79.5}, {-144, 81}};

// Each channel is an offset from 0 down to -255. A new tint is drawn on ticks without a press, so
// it stays the same for as long as the button is held.
void NewTint(GameObj& o) {
  o.particleR = -Utils::RandBetweenInt(0, 255);
  o.particleG = -Utils::RandBetweenInt(0, 255);
  o.particleB = -Utils::RandBetweenInt(0, 255);
}

// One step round the loop: the centre moves right, and while looping climbs.
void LoopStep(GameObj& o, bool climbing) {
  // The step is given by direction and length. It adds to the offset in xpos2 and ypos2, while
  // xpos1 and ypos1 hold the moving base, so drift and climb do not bend the loop itself.
  Vec step;
  step.Set(o.dir, o.speed);
  o.xpos2 += step.X();
  o.ypos2 += step.Y();
  o.xpos = o.xpos1 + o.xpos2;
  o.ypos = o.ypos1 + o.ypos2;
  if (climbing) o.ypos1 -= kClimb;
  o.xpos1 += o.xvel;
}

}  // namespace

void GameObj::InitFloater_SheepPlane() {
  NewTint(*this);
  InitFloater();
  RideShape::SetSlots(
      *this, [this] { UpdateFloater_SheepPlane(); },
      [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderFloater_SheepPlane(r, s, rr); },
      [this] { HitFloater_SheepPlane(); });
}

void GameObj::RenderFloater_SheepPlane(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
}

void GameObj::HitFloater_SheepPlane() {
  if (!RideShape::CanStart(*this)) return;
  GameObj& hero = *RideShape::Hero();
  RideShape::TakeHero(*this, HelpPages::page_CREATURE_SHEEPPLANE);
  // Faster than the hero was, so the loops as a whole move ahead.
  xvel = hero.xvel + 10;
  yvel = 0;
  // The loop starts from the plane's present place, with an offset of zero.
  xpos1 = xpos;
  ypos1 = ypos;
  speed = kLoopSpeed;
  xpos2 = ypos2 = 0;
  dir = 0;
  // The camera uses this fixed depth, as zpos changes during the loops.
  zpos1 = zpos;
  ObjectHelpers::SetClip(hero, "vellup_fly_plane");
  hero.frameVel = 0.5;
  hero.dir = 0;
  Game::SetCameraB(this, "CamFunction_SheepPlane");
  InitRope(0, 0, kRopePoint[0].x, kRopePoint[0].y, 400);
  sheepPlaneBiscuitChance = kDropChance;
}

void GameObj::UpdateFloater_SheepPlane() {
  GameObj* hero = RideShape::Hero();
  if ((state == 1 || state == 2) && hero) {
    dir -= kTurn;
    LoopStep(*this, true);
    // Away for the first two loops and back for the next two: 126 ticks each way, so the plane
    // ends at the depth it started from. By then the base has climbed 252 times 5, or 1260.
    zpos += state == 1 ? 1 : -1;
    if (state == 1 && dir < -4 * Utils::PI) {
      state = 2;
    } else if (state == 2 && dir < -8 * Utils::PI) {
      // Starts the leaving turn from level; otherwise the angle would still be beyond -8 PI.
      dir = 0;
      hero->StopPlayerRide_Success();
      RideShape::Boost(*this);
      RideShape::GoodOverlay();
      Game::SetCameraA();
      state = kLeaving;
    }
    CycleAnimation();
    hero->CycleAnimation();
    // The frame picks an entry of the table, so it is held to 0 to 8 whatever the clip's length.
    const std::size_t f = std::size_t(std::clamp(ToInt32(frame), 0, std::int32_t(std::size(kRopePoint)) - 1));
    if (rope) {
      rope->go_offsetX = kRopePoint[f].x;
      rope->go_offsetY = kRopePoint[f].y;
    }
    // After the plane has moved and its hook is set, or the hero would trail a tick behind.
    const pf::Point p = UpdateRope();
    hero->UpdatePlayerFromPos(p.x, p.y, 0);
    hero->dir = std::atan2(ypos - p.y, xpos - p.x) + Utils::PI / 3;
    hero->zpos = zpos;
    hero->yvel += 1;
    // The hero has been let go on this tick, so the button makes no more smoke.
    if (state == kLeaving) return;
    if (Game::buttonPressed) {
      // Starts at about one in five and falls by one with each drop. At 0 nothing more can drop,
      // so one long press gives at most 20 drops, or 100 cash; letting go restores the chance.
      if (Utils::RandBetweenInt(0, 100) < sheepPlaneBiscuitChance) {
        GameObjects::AddObjBackwards(xpos, ypos, zpos - 0.01)->InitCashParticle(this);
        GameVars::AddCash(kDropCash);
        sheepPlaneBiscuitChance = std::max(0, sheepPlaneBiscuitChance - 1);
      } else {
        GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitPlaneSmoke(this);
      }
      Stats::Add("Smoke Generated", 1);
    } else {
      sheepPlaneBiscuitChance = kDropChance;
      NewTint(*this);
    }
  } else if (state == kLeaving) {
    CycleAnimation();
    // Half a turn at most: after 32 ticks the plane heads straight back and keeps going until it
    // is far enough behind.
    dir = std::max(dir - kTurn, -Utils::PI);
    LoopStep(*this, false);
    if (ObjectHelpers::Behind(*this, kGoneBehind)) RemoveObject();
  } else {
    UpdateFloater();
  }
}

void GameObj::CamFunction_SheepPlane() {
  const double oy = Vars::GetVarAsNumber("plane_camyoffset");
  // (0, oy) turned by the plane's angle.
  const double px = -oy * std::sin(dir), py = oy * std::cos(dir);
  Game::cameraB.x = xpos + px;
  // Camera heights are positive upwards, so both the plane's height and the turned offset change
  // sign.
  Game::cameraB.y = -ypos - py;
  Game::cameraB.z = zpos1 + Vars::GetVarAsNumber("plane_camzoffset");
}
