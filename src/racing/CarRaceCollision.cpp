/*
 * Pushes overlapping cars apart and finds what a car ran into during its last move. Car against
 * car works on distances and changes positions and speeds; the other two tests compare boxes at
 * the moment a car's depth passes an object's, so they need oldzpos from before the move. The pair
 * list and the sound timer are shared state, and Reset clears both.
 */
#include "racing/CarRaceCollision.h"

#include <algorithm>
#include <cmath>

#include "core/Audio.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "objects/CarCollision.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "ui/Achievements.h"

namespace {

void Play(const std::string& name) {
  if (CarRaceCollision::playSound)
    CarRaceCollision::playSound(name);
  else
    Audio::OneShot(name);
}

// The car's first hit box moved across by its x, unscaled.
std::optional<pf::Rectangle> CarBox(const GameObj& car) {
  // A car without hit boxes yields nothing, and both box tests then end early.
  if (car.collisionData.empty()) return std::nullopt;
  pf::Rectangle r = car.collisionData.front().rect;
  r.x += car.xpos;
  return r;
}

// Passed this tick: above the depth before the move, not above it now.
bool JustPassed(const GameObj& car, double z) { return z > car.oldzpos && z <= car.zpos; }

}  // namespace

void CarRaceCollision::Reset() {
  pairList.clear();
  sfxtimer = 0;
}

void CarRaceCollision::AddPair(GameObj* a, GameObj* b) {
  // Order does not matter, so a pair that overlaps in several passes is listed once and nudged
  // once.
  for (const CarCollisionPair& p : pairList)
    if (p.IsLike(a, b)) return;
  pairList.push_back({a, b});
}

void CarRaceCollision::CarCarCollision() {
  // Counts down once per call, so impact sounds start at least 20 calls apart.
  sfxtimer = std::max(sfxtimer - 1, 0);
  std::vector<GameObj*> cars;
  for (auto& o : GameObjects::objs)
    if (o->active && o->is3DObject && (o->colFlag_isPlayer || o->isRacer)) cars.push_back(o.get());
  for (GameObj* c : cars) c->collisionDX = c->collisionDZ = 0;
  pairList.clear();

  // Moving one pair can push a car into another, so the separation is repeated. Within a pass the
  // shifts are summed and applied only after all pairs are measured, so no pair sees a half-moved
  // car.
  for (std::int32_t pass = 0; pass < kPasses; pass++) {
    for (GameObj* c : cars) c->collisionDX = c->collisionDZ = 0;
    for (std::size_t i = 0; i < cars.size(); i++)
      for (std::size_t j = i + 1; j < cars.size(); j++) {
        GameObj& a = *cars[i];
        GameObj& b = *cars[j];
        const double dx = b.xpos - a.xpos, dz = b.zpos - a.zpos;
        if (!(std::abs(dz) < kDepthReach)) continue;
        // Depth weighs 20 times as much as distance across: 5 in depth counts as 100, and 7.5
        // alone reaches the limit of 150.
        const double d = std::hypot(dx, dz * kDepthToAcross);
        if (!(d < kReach)) continue;
        // The push fades to nothing at full reach. With dx 50 and dz 0, f is 2/3: each car moves
        // 33.3 and the gap grows to 116.7.
        const double f = 1 - d / kReach;
        a.collisionDX -= dx * f;
        b.collisionDX += dx * f;
        a.collisionDZ -= dz * f;
        b.collisionDZ += dz * f;
        AddPair(&a, &b);
      }
    for (GameObj* c : cars) {
      c->xpos += c->collisionDX;
      c->zpos += c->collisionDZ;
    }
  }

  for (const CarCollisionPair& p : pairList) {
    const double dz = p.go1->zpos - p.go0->zpos;
    // The car ahead after the pushes gains speed and the one behind loses as much; at equal depth
    // neither changes.
    const double nudge = dz > 0 ? kDepthNudge : dz < 0 ? -kDepthNudge : 0;
    p.go0->zvel -= nudge;
    p.go1->zvel += nudge;
    // Drawn for every pair, even one that makes no sound, so moving it changes how many random
    // numbers are used.
    const std::int32_t digit = Utils::RandBetweenInt(0, 4);
    GameObj* other = p.go0->colFlag_isPlayer ? p.go1 : p.go1->colFlag_isPlayer ? p.go0 : nullptr;
    // Two racers touching get the speed nudge only; the achievement, sound and flag need the
    // player in the pair.
    if (!other) continue;
    Achievements::testFunctions.hit_another_car = true;
    if (sfxtimer == 0) {
      Play("car_impact_" + std::to_string(digit));
      sfxtimer = kImpactSoundGap;
    }
    other->touchedPlayer = true;
  }
}

std::optional<pf::Rectangle> CarRaceCollision::CarBillboardCollision(GameObj& car) {
  const auto box = CarBox(car);
  if (!box || !Game::road) return std::nullopt;
  std::optional<pf::Rectangle> hit;
  for (std::int32_t z = ToInt32(car.zpos - 20); z < ToInt32(car.zpos + 20); z++) {
    for (const RoadObj& ro : Game::road->GetRoadObjects(z)) {
      if (!JustPassed(car, ro.zpos)) continue;
      const BillboardDef* def = RoadData::GetBillboardByIndex(ro.type);
      if (!def) continue;
      if (car.colFlag_isPlayer && car.zvel > 10 && !def->goBySoundName.empty()) Play(def->goBySoundName);
      // The first hit is kept, but the loops go on so that the other billboards passed still play
      // their sounds.
      if (hit) continue;
      for (const SimpleCollision& c : def->collisions) {
        pf::Rectangle r = c.GetScaledRect(def->origScale);
        r.x += ro.xpos;
        if (CarCollision::Overlap(*box, r)) {
          hit = r;
          break;
        }
      }
    }
  }
  return hit;
}

bool CarRaceCollision::CarObjectCollision(GameObj& car) {
  const auto box = CarBox(car);
  if (!box) return false;
  // The size is read again on each turn because the hit functions called below may change the
  // list.
  for (std::size_t i = 0; i < GameObjects::objs.size(); i++) {
    GameObj& o = *GameObjects::objs[i];
    if (&o == &car || !o.active || !o.is3DObject || !o.colFlag_canHitPlayer) continue;
    if (!JustPassed(car, o.zpos) || !(std::abs(o.ypos - car.ypos) <= 30)) continue;
    // Loops over a copy, so a hit function may alter the object's boxes. Each overlapping box runs
    // the object's function first, then the car's.
    for (const SimpleCollision& c : std::vector<SimpleCollision>(o.collisionData)) {
      pf::Rectangle r = c.GetScaledRect(o.scale);
      r.x += o.xpos;
      if (!CarCollision::Overlap(*box, r)) continue;
      if (o.onHitFunction) GameObj::HitSlot(o.onHitFunction)(&car);
      if (car.onHitFunction) GameObj::HitSlot(car.onHitFunction)(&o);
    }
  }
  return false;
}

void CarRaceCollision::ResetPlayerOvertakeCollision() { Achievements::testFunctions.numNitroOvertakes = 0; }
