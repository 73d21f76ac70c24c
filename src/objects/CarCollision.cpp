/*
 * Finds which objects the hero's box overlaps and lets them react, and spreads floor objects apart
 * in depth. The three hero tests share one path: check the mode and the hero, build the hero's box
 * once, then walk the candidates. Mode 3 belongs to the cave test alone, since the other two turn
 * it away. Results show only in the objects touched, as each test returns false on every path.
 */
#include "objects/CarCollision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"

namespace {

bool IsCandidate(const GameObj& o) { return o.active && o.is3DObject && o.colFlag_canHitPlayer; }

// Calls fn on every candidate in slot order, read by index: a hit may take
// or free slots on the way.
template <class Fn>
void ForEachCandidate(Fn fn) {
  // The size is read again on each pass, so a slot appended by a hit is still visited in this
  // walk.
  for (std::size_t i = 0; i < GameObjects::objs.size(); i++) {
    GameObj& o = *GameObjects::objs[i];
    if (IsCandidate(o)) fn(o);
  }
}

// Calls a hit slot from a copy: the slot may clear itself.
void Hit(GameObj& o, GameObj* with) {
  if (!o.onHitFunction) return;
  GameObj::HitSlot slot = o.onHitFunction;
  slot(with);
}

}  // namespace

// Only the first collision shape counts, scaled before the position is added. An object without
// shapes has no box and so hits nothing.
std::optional<pf::Rectangle> CarCollision::WorldBox(const GameObj& o) {
  if (o.collisionData.empty()) return std::nullopt;
  pf::Rectangle r = o.collisionData.front().GetScaledRect(o.scale);
  r.x += o.xpos;
  r.y += o.ypos;
  return r;
}

bool CarCollision::Overlap(const pf::Rectangle& a, const pf::Rectangle& b) {
  const double left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
  const double top = std::max(a.y, b.y), bottom = std::min(a.y + a.height, b.y + b.height);
  // Strict comparison: boxes that only share an edge, such as x 0 to 10 and 10 to 20, do not
  // overlap.
  return left < right && top < bottom;
}

bool CarCollision::PlayerCaveGameCollision(GameObj* hero) {
  if (GameVars::gameMode != 3 || !hero) return false;
  const auto box = WorldBox(*hero);
  if (!box) return false;
  ForEachCandidate([&](GameObj& o) {
    const auto other = WorldBox(o);
    if (other && Overlap(*box, *other)) Hit(o, hero);
  });
  return false;
}

bool CarCollision::PlayerBounceCollision(GameObj* hero) {
  if (GameVars::gameMode == 3 || !hero || hero->state != 0) return false;
  // Made once: a hit that moves the hero does not move the box this tick.
  const auto box = WorldBox(*hero);
  if (!box) return false;
  ForEachCandidate([&](GameObj& o) {
    // Speed is read live, unlike the box, so an earlier hit that leaves yvel at zero or below
    // rules out the remaining bounce-only objects.
    if (o.colFlag_onlyBounceOn && !(hero->yvel > 0)) return;
    const auto other = WorldBox(o);
    if (!other || !Overlap(*box, *other)) return;
    Hit(o, hero);
    Hit(*hero, &o);
  });
  return false;
}

bool CarCollision::PlayerTrolleyCollision(GameObj* hero) {
  if (GameVars::gameMode == 3 || !hero || !hero->IsPlayerRiding()) return false;
  GameObj* ride = hero->playerRidingGO;
  if (!ride || ride->collisionExtra != "rider_killer") return false;
  const auto box = WorldBox(*hero);
  if (!box) return false;
  ForEachCandidate([&](GameObj& o) {
    // Never the boss: knocked out, it would never be met again.
    if (&o == ride || o.collisionExtra == "boss") return;
    const auto other = WorldBox(o);
    if (!other || !Overlap(*box, *other)) return;
    o.HitObj_DoStats();
    // Dropped without being called: a ride's knock replaces the object's own reaction.
    o.onHitFunction = nullptr;
    o.StartGummyDead();
  });
  return false;
}

void CarCollision::FloorObjectSeparationCollision() {
  separationList.clear();
  for (const auto& o : GameObjects::objs) {
    if (separationList.size() >= kMaxSeparated) break;
    if (o->active && o->is3DObject && o->colFlag_useFloorSeparation) separationList.push_back(o.get());
  }
  // Starting again from startz keeps the pushes from adding up over calls.
  for (GameObj* o : separationList) o->toPosZ = o->startz;
  for (std::size_t i = 0; i < separationList.size(); i++)
    for (std::size_t j = i + 1; j < separationList.size(); j++)
      if (std::abs(separationList[i]->xpos - separationList[j]->xpos) < 100) {
        // Each close pair moves one step apart, earlier slot down, later slot up: x of 0, 50 and
        // 90 gives offsets -2, 0 and +2.
        separationList[i]->toPosZ -= 1;
        separationList[j]->toPosZ += 1;
      }
}
