// The creatures the hero meets: the base every creature shares (its set-up
// as a depth-drawn object with the definition's hit boxes, the statistics of
// a hit, the knocked-out state 100, the generic movement steps) and the
// floor animals with their baddie and extra-bounce kinds, the floaters in
// the air with theirs, the biscuits, and the smoke puffs rides give off.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "objects/PhysObjs.h"
#include "road/Road.h"

using ObjectHelpers::Behind;
using ObjectHelpers::DrawWithShadow;

namespace {

// Farther than this from the hero, a creature leaves play.
constexpr double kOffEdge = 4000;
constexpr std::int32_t kKnockedOut = 100;

// Without a hero there is nothing to measure from, so the answer is false and the creature stays.
bool FarAhead(const GameObj& o) { return Game::goPlayer && o.xpos > Game::goPlayer->xpos + kOffEdge; }

// The knocked-out look: the first graphic's clip + "_hit".
void ShowHitClip(GameObj& o) {
  if (!o.physobj || o.physobj->graphics.empty()) {
    o.dobj = nullptr;
  } else {
    o.dobj = GraphicObjects::GetDisplayObjByName(o.physobj->graphics.front().graphicName + "_hit");
  }
  // The knocked-out updates call this on every tick, so the frame is put back each time and the
  // hit clip holds its first picture.
  o.frame = 0;
}

// A random speed check every 3 to 5 seconds; stopped once its life is out.
void SpeedCheck(GameObj& o) {
  o.changeSpeedTimer -= 1;
  o.existanceTimer -= 1;
  // The life is looked at only when the speed timer runs out, so a creature may keep its speed for
  // as much as another 250 ticks after its life has ended.
  if (o.changeSpeedTimer > 0) return;
  o.changeSpeedTimer = Utils::RandBetweenInt(150, 250);
  if (o.existanceTimer < 0) o.xvel = 0;
}

// Slides to a stop: the speed runs down and a negative one ends at 0.
void SlideOut(GameObj& o) {
  o.xvel -= 1;
  o.xpos += o.xvel;
  if (o.xvel < 0) o.xvel = 0;
}

// Biscuits stay in play from the third launch on.
constexpr std::int32_t kBiscuitLaunches = 3;

void RemoveWhileTooFewLaunchesForBiscuits(GameObj& o) {
  if (Stats::GetValueByName("Total Launches") < kBiscuitLaunches) o.RemoveObject();
}

}  // namespace

// ---------------------------------------------------------------- the base

void GameObj::InitRoadObject() {
  is3DObject = true;
  const double halfWidth = Game::road ? Game::road->GetRoadWidth(zpos) : 0;
  // Takes the x as a place from -1000 to 1000 across the road and maps it to the road's edges at
  // the object's depth. InitGummy and InitFloater set their lane's zpos after this call, so the
  // width used is the one at the depth the object had before.
  xpos = Utils::ScaleTo(-halfWidth, halfWidth, -1000, 1000, xpos);
  DrawWithShadow(*this);
}

void GameObj::GetSimpleCollisionDataFromPhysObj() {
  // Cleared first, so an object without a definition ends up with no hit boxes rather than those
  // of an earlier set-up.
  collisionData.clear();
  if (physobj) collisionData = physobj->simpleCollisions;
}

// Counts a run of hits on creatures with the same definition name. Hits on one kind three times in
// a row count 1, 2, 3, and the statistics are tested with 2 and 3; a different kind sets the count
// back to 1.
void GameObj::HitObj_DoStats() {
  // A creature without a definition is a kind of its own: the streak starts
  // over.
  if (!physobj) {
    GameVars::numSameAnimalInARow = 1;
    GameVars::prevHitAnimalName.clear();
    return;
  }
  const std::string& def = physobj->name;
  if (def == GameVars::prevHitAnimalName) {
    GameVars::numSameAnimalInARow += 1;
    Stats::Test("Same Creature In A Row", GameVars::numSameAnimalInARow);
    // The streak compares definition names, while this looks at the object's own name, which the
    // baddie set-ups replace with "baddie".
    if (name.find("baddie") != std::string::npos)
      Stats::Test("Baddies In A Row", GameVars::numSameAnimalInARow);
  } else {
    GameVars::numSameAnimalInARow = 1;
  }
  // Stored after the comparison above, which needs the name from the hit before.
  GameVars::prevHitAnimalName = def;
  if (def == "obj_floater_biscuits" || def == "obj_floor_biscuits") {
    Stats::Add("Total Biscuits Hit", 1);
    GameVars::numLevelBiscuitsHit += 1;
    Stats::Test("Most Biscuits Hit", GameVars::numLevelBiscuitsHit);
  }
}

void GameObj::HitGummy(GameObj*) {}

// State 100 makes UpdateGummy slide the creature out instead of walking it. The handler and the
// flag go too, so a creature already knocked out no longer offers itself for a hit.
void GameObj::StartGummyDead() {
  state = kKnockedOut;
  onHitFunction = nullptr;
  colFlag_canHitPlayer = false;
}

// Where v lies between a and b picks a boost between the definition's two values for each axis.
// Upward is negative y, so the vertical boost is subtracted: a hero falling at 10 with a boost of
// 30 rises at 20. The limits run after each sum, and PlayerLimitSpeedY then enforces the least
// upward speed.
void GameObj::CreatureGiveBoostToPlayer(double a, double b, double v) {
  GameObj* hero = Game::goPlayer;
  if (!hero || !physobj) return;
  const double dx = Utils::ScaleTo(physobj->player_xv_0, physobj->player_xv_1, a, b, v);
  const double dy = Utils::ScaleTo(physobj->player_yv_0, physobj->player_yv_1, a, b, v);
  hero->xvel += dx;
  hero->PlayerLimitSpeedX();
  hero->yvel -= dy;
  hero->PlayerLimitSpeedY();
}

// ---------------------------------------------------------------- floor animals

void GameObj::InitGummy() {
  // The baddie and extra-bounce kinds run this whole set-up first and then change what differs, so
  // their own settings must follow the call.
  floaterInitEffectFunction = nullptr;
  changeSpeedTimer = 0;
  GetSimpleCollisionDataFromPhysObj();
  InitRoadObject();
  colFlag_canHitPlayer = true;
  onHitFunction = [this](GameObj* other) { HitGummy(other); };
  updateFunction = [this] { UpdateGummy(); };
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderGummy(r, s, rr); };
  zpos = GameVars::actionZpos + Utils::RandBetweenFloat(-20, 20);
  name = "gummy";
  collisionType = "landon";
  colFlag_onlyBounceOn = true;
  const double heroXvel = Game::goPlayer ? Game::goPlayer->xvel : 0;
  // The speed is taken from the hero's at this moment and not followed later, so a hero who speeds
  // up or slows down afterwards changes how fast the two close in.
  xvel = heroXvel - Utils::RandBetweenFloat(GameVars::gummy_speedoffset0, GameVars::gummy_speedoffset1);
  // At 50 ticks a second, 10 to 20 seconds come to 500 to 1000 ticks.
  existanceTimer = std::int32_t(Utils::RandBetweenFloat(10, 20) * 50);
}

void GameObj::InitGummy_Baddie() {
  InitGummy();
  name = "baddie";
}

void GameObj::InitGummy_ExtraBounce() {
  InitGummy();
  // The launch count must exceed the minimum: with a minimum of 5, the creature is removed at 5
  // launches and stays at 6.
  if (Stats::GetValueByName("Total Launches") <= GameVars::minLaunchesBeforeBouncer) RemoveObject();
}

void GameObj::UpdateGummy() {
  UpdateGeneric_Init();
  if (state == 0) {
    xpos += xvel;
    CycleAnimation();
    UpdateGeneric_OffEdges();
    SpeedCheck(*this);
  } else if (state == kKnockedOut) {
    // Unlike UpdateGeneric_Dead, this leaves the height alone, as a floor animal has nowhere to
    // fall.
    ShowHitClip(*this);
    SlideOut(*this);
    if (Behind(*this, kOffEdge)) RemoveObject();
  }
}

void GameObj::RenderGummy(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
}

// ---------------------------------------------------------------- generic steps

void GameObj::UpdateGeneric_Init() {
  // Set again on every tick, so a scale or animation speed given during set-up lasts only until
  // the first update.
  scale = Vars::GetVarAsNumber("global_scale");
  frameVel = 0.5;
}

void GameObj::UpdateGeneric_Movement() {
  if (state == 0) {
    xpos += xvel;
    CycleAnimation();
  } else if (state == kKnockedOut) {
    UpdateGeneric_Dead();
  }
}

void GameObj::UpdateGeneric_Movement_NoAnim() {
  if (state == 0)
    xpos += xvel;
  else if (state == kKnockedOut)
    UpdateGeneric_Dead();
}

void GameObj::UpdateGeneric_SpeedChange() { SpeedCheck(*this); }

void GameObj::UpdateGeneric_OffEdges() {
  if (Behind(*this, kOffEdge) || FarAhead(*this)) RemoveObject();
}

// A knocked-out floater falls 1 faster per tick until y reaches 0, the floor, and slides along x
// meanwhile. It leaves play only once behind the hero.
void GameObj::UpdateGeneric_Dead() {
  ShowHitClip(*this);
  yvel += 1;
  ypos += yvel;
  if (ypos >= 0) ypos = 0;
  SlideOut(*this);
  if (Behind(*this, kOffEdge)) RemoveObject();
}

void GameObj::UpdateFloater_YMovement() {
  timer1 += 1;
  // Swings 60 units either side of the starting height, one full swing taking about 63 ticks. The
  // height is replaced, not added to, so this must not run during a fall.
  ypos = ypos1 + 60 * std::sin(0.1 * timer1);
}

// ---------------------------------------------------------------- floaters

void GameObj::InitFloater() {
  floaterInitEffectFunction = nullptr;
  GetSimpleCollisionDataFromPhysObj();
  InitRoadObject();
  colFlag_canHitPlayer = true;
  onHitFunction = [this](GameObj* other) { HitGummy(other); };
  updateFunction = [this] { UpdateFloater(); };
  canBeHitByBadger = true;
  name = "gummy_floater";
  collisionType = "landon";
  zpos = GameVars::actionZpos;
  // Within the range above or below the hero, never low over the floor nor
  // above the ceiling.
  const double heroY = Game::goPlayer ? Game::goPlayer->ypos : 0;
  const double range = Vars::GetVarAsNumber("flyer_yrange");
  // Upward is negative, so lo is the larger number. With the hero at 0, a range of 400, a lowest
  // height of 100 and a ceiling of 2000, lo is -100 and hi is -400, and the floater starts between
  // them.
  const double lo = std::min(heroY + range, -Vars::GetVarAsNumber("flyer_lowesty"));
  const double hi = std::max(heroY - range, -Vars::GetVarAsNumber("ceiling"));
  ypos = lo + Utils::RandBetweenFloat(0, 1) * (hi - lo);
  changeSpeedTimer = 0;
  const double heroXvel = Game::goPlayer ? Game::goPlayer->xvel : 0;
  xvel = heroXvel - Utils::RandBetweenFloat(20, 30);
  existanceTimer = std::int32_t(Utils::RandBetweenFloat(10, 20) * 50);
  timer1 = 0;
  // The centre of the swing in UpdateFloater_YMovement, so it must be taken after the height is
  // chosen.
  ypos1 = ypos;
}

void GameObj::UpdateFloater() {
  UpdateGeneric_Init();
  UpdateGeneric_Movement();
  UpdateGeneric_SpeedChange();
  UpdateGeneric_OffEdges();
}

void GameObj::InitFloater_Normal() {
  InitFloater();
  // Must follow InitFloater, which installs the plain update.
  updateFunction = [this] { UpdateFloater_Normal(); };
}

void GameObj::UpdateFloater_Normal() {
  UpdateFloater();
  // A knocked-out floater is left to UpdateGeneric_Dead, whose fall the swing would overwrite.
  if (state != kKnockedOut) UpdateFloater_YMovement();
}

void GameObj::InitFloater_Baddie() {
  InitFloater();
  name = "baddie";
}

void GameObj::InitFloater_ExtraBounce() {
  InitFloater();
  updateFunction = [this] { UpdateFloater_ExtraBounce(); };
  if (Stats::GetValueByName("Total Launches") <= GameVars::minLaunchesBeforeBouncer) RemoveObject();
}

void GameObj::UpdateFloater_ExtraBounce() { UpdateFloater(); }

void GameObj::InitFloater_Biscuit() {
  InitFloater();
  updateFunction = [this] { UpdateFloater_Biscuit(); };
  // The biscuit's update never advances the animation, so the frame drawn here is the one it
  // keeps. A missing or empty clip gives 0.
  frame = dobj && dobj->GetNumFrames() > 0 ? dobj->GetRandomFrame() : 0;
  RemoveWhileTooFewLaunchesForBiscuits(*this);
}

void GameObj::UpdateFloater_Biscuit() {
  UpdateGeneric_Init();
  UpdateGeneric_Movement_NoAnim();
  UpdateGeneric_SpeedChange();
  UpdateGeneric_OffEdges();
}

void GameObj::InitFloor_Biscuit() {
  InitFloater_Biscuit();
  updateFunction = [this] { UpdateFloor_Biscuit(); };
  // A direction can be NaN, which InitPlaneSmoke reads as unturned. The update adds to it, and NaN
  // plus a number stays NaN, so rolling needs a real 0 to start from.
  dir = 0;
  ypos = -100;
  RemoveWhileTooFewLaunchesForBiscuits(*this);
}

void GameObj::UpdateFloor_Biscuit() {
  UpdateFloater_Biscuit();
  // Rolls with the speed: 20 units a tick turn it by 0.02 radians, and a biscuit at rest stops
  // turning.
  dir += xvel * 0.001;
}

void GameObj::FloaterStartDeath() {
  // The fall in UpdateGeneric_Dead builds on yvel, so it starts from rest.
  yvel = 0;
  state = kKnockedOut;
}

// ---------------------------------------------------------------- smoke puffs

void GameObj::InitPlaneSmoke(GameObj* parent) {
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderPlaneSmoke(r, s, rr); };
  is3DObject = true;
  updateFunction = [this] { UpdatePlaneSmoke(); };
  dobj = GraphicObjects::GetDisplayObjByName("fx_planesmoke_particle");
  frameVel = Utils::RandBetweenFloat(0.3, 0.5);
  frame = dobj && dobj->GetNumFrames() > 0 ? dobj->GetRandomFrame() : 0;
  scale = Utils::RandBetweenFloat(2, 4);
  // Without a parent the puff still animates and draws, but gets no drift, exhaust position or
  // tint here.
  if (!parent) return;
  xvel = parent->xvel + Utils::RandBetweenFloat(-5, 5);
  yvel = Utils::RandBetweenFloat(-5, 5);
  zvel = Utils::RandBetweenFloat(-0.5, 0.5);
  // From the plane's exhaust.
  const double a = std::isnan(parent->dir) ? 0 : parent->dir;
  const double s = std::isnan(parent->scale) ? 1 : parent->scale;
  // Turns and scales the point (-83, 56) with the parent: unturned at scale 1 the puff starts 83
  // to the left and 56 below, and after a quarter turn 56 to the left and 83 above.
  xpos += (-83 * std::cos(a) - 56 * std::sin(a)) * s;
  ypos += (-83 * std::sin(a) + 56 * std::cos(a)) * s;
  // Takes back one tick of the parent's motion, which the puff's first update roughly adds again
  // through its inherited speed.
  xpos -= parent->xvel;
  ct.redOffset = parent->particleR;
  ct.greenOffset = parent->particleG;
  ct.blueOffset = parent->particleB;
}

void GameObj::InitFartSmoke(GameObj* parent) {
  InitPlaneSmoke(parent);
  if (!parent) return;
  ypos -= parent->yvel;
  ct.redOffset = ct.greenOffset = ct.blueOffset = 0;
}

void GameObj::UpdatePlaneSmoke() {
  // Losing 1 percent a tick halves the drift in about 69 ticks.
  xvel *= 0.99;
  yvel *= 0.99;
  zvel *= 0.99;
  xpos += xvel;
  ypos += yvel;
  zpos += zvel;
  if (PlayAnimation()) RemoveObject();
}

void GameObj::RenderPlaneSmoke(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  RenderObjectWithoutShadow(r, strip, renderer);
}
