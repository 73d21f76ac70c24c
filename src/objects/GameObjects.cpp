/*
 * Keeps a fixed pool of game objects in static state, where an object's active flag alone decides
 * whether its slot is free. The AddObj variants differ only in how they search for a free slot,
 * and all end in Take, which places and starts the object. Update then runs the active objects,
 * KillObjects frees those marked as killed, and DoAddList runs the calls queued meanwhile.
 * Look-ups, counts and drawing are plain walks over the same slots, so InitOnce must have built
 * the pool before they can find anything.
 */
#include "objects/GameObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/EngineDebug.h"
#include "game/EdLine.h"
#include "game/PhysicsAccess.h"
#include "game/Upcalls.h"
#include "platform/Trace.h"

void GameObjects::ResetBookkeeping() {
  const auto n = std::int32_t(objs.size());
  activeIndices.assign(std::size_t(n), -1);
  inactiveIndices.resize(std::size_t(n));
  for (std::int32_t i = 0; i < n; i++) inactiveIndices[std::size_t(i)] = i;
  numActive = 0;
  numInactive = n;
}

// Clearing the pool destroys the old objects, so pointers taken before this call dangle. A count
// of zero or less leaves an empty pool, from which the AddObj variants hand out the spare.
// ResetBookkeeping comes last because it sizes its lists from the finished pool.
void GameObjects::InitOnce(std::int32_t count) {
  objs.clear();
  spareObject = std::make_unique<GameObj>();
  for (std::int32_t i = 0; i < count; i++) {
    objs.push_back(std::make_unique<GameObj>());
    objs.back()->listIndex = i;
    objs.back()->activeListIndex = -1;
    objs.back()->inactiveListIndex = i;
  }
  ResetBookkeeping();
}

// Only flags and indices change here: no removeFunction runs, and pointers to the objects stay
// valid.
void GameObjects::ClearAll() {
  for (std::size_t i = 0; i < objs.size(); i++) {
    objs[i]->active = false;
    objs[i]->listIndex = std::int32_t(i);
  }
  ResetBookkeeping();
}

// Made on demand, so callers get a usable object even before InitOnce. It is one shared object, so
// two failed hand-outs return the same pointer. The flag is lowered each time because an earlier
// holder may have raised it.
GameObj* GameObjects::Spare() {
  if (!spareObject) spareObject = std::make_unique<GameObj>();
  spareObject->active = false;
  return spareObject.get();
}

GameObj* GameObjects::Take(GameObj* o, double x, double y, double z) {
  if (!o) {
    lastGenIndex = -1;
    return Spare();
  }
  o->active = true;
  o->zpos = z;
  o->xpos = x;
  o->ypos = y;
  o->startx = x;
  o->starty = y;
  o->startz = z;
  // Init runs once the flag and position are set, so it can read them and its own writes win.
  // lastGenIndex is stored after it, so it names this object even if Init takes another one.
  o->Init(0);
  lastGenIndex = o->listIndex;
  return o;
}

// A killed object still counts as taken until KillObjects lowers its active flag. With slots 0 and
// 1 taken and 2 free, this returns slot 2 and lastGenIndex becomes 2.
GameObj* GameObjects::AddObj(double x, double y, double z) {
  for (auto& o : objs)
    if (!o->active) return Take(o.get(), x, y, z);
  pf::Trace("ERROR! NO FREE OBJECTS");
  return Take(nullptr, x, y, z);
}

// Searching from the top tends to give a slot that a running Update has yet to reach: with ten
// slots and the last free, a call made from slot 3 gets slot 9, which is updated in the same pass.
GameObj* GameObjects::AddObjBackwards(double x, double y, double z) {
  for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    if (!(*it)->active) return Take(it->get(), x, y, z);
  pf::Trace("ERROR! NO FREE OBJECTS");
  return Take(nullptr, x, y, z);
}

GameObj* GameObjects::AddObjAfterThis(const GameObj& obj, double x, double y, double z) {
  // The clamp matters for a negative listIndex: cast to an unsigned type it would become huge and
  // the loop would find nothing. An index of -1 or less searches from slot 0.
  for (std::size_t i = std::size_t(std::max(obj.listIndex + 1, 0)); i < objs.size(); i++)
    if (!objs[i]->active) return Take(objs[i].get(), x, y, z);
  return Take(nullptr, x, y, z);
}

void GameObjects::ClearAddList() { addList.clear(); }

void GameObjects::AddToAddList(std::function<void(GameObj*)> fn, GameObj* o) {
  addList.push_back({std::move(fn), o});
}

void GameObjects::DoAddList() {
  // Calls added meanwhile go to a fresh list, emptied unrun by the next
  // tick's ClearAddList.
  auto list = std::move(addList);
  // A moved-from vector has unspecified contents, so it is cleared before the calls below can add
  // to it. Walking the local list keeps the loop valid while they do.
  addList.clear();
  for (auto& e : list)
    if (e.fn) e.fn(e.o);
}

void GameObjects::PrefetchAhead(std::size_t i) {
  constexpr std::size_t kAhead = 8;
  // The bound is needed because the slot's pointer is read to form the address. With 200 slots the
  // last request is made at slot 191, for slot 199. Prefetching is only a hint and changes no
  // result.
  if (i + kAhead < objs.size()) __builtin_prefetch(&objs[i + kAhead]->active);
}

void GameObjects::Update() {
  // By index: the slots themselves never change, but the objects taken and
  // freed on the way do.
  for (std::size_t i = 0; i < objs.size(); i++) {
    PrefetchAhead(i);
    GameObj* o = objs[i].get();
    if (o->active) o->Update();
  }
}

// All flags go down before the first callback runs, so a removeFunction can already take any slot
// freed in this pass.
void GameObjects::KillObjects() {
  std::vector<GameObj*> removed;
  for (std::size_t i = 0; i < objs.size(); i++) {
    PrefetchAhead(i);
    GameObj* o = objs[i].get();
    if (o->active && o->killed) {
      o->active = false;
      removed.push_back(o);
    }
  }
  for (GameObj* o : removed)
    if (o->removeFunction) {
      // Calling a copy lets the callback replace removeFunction, for instance by taking this same
      // slot again, while it is still running.
      GameObj::Slot fn = o->removeFunction;
      fn();
    }
}

GameObj* GameObjects::GetGameObjByName(std::string_view name) {
  for (auto& o : objs)
    if (o->active && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObj*> GameObjects::GetGameObjListByName(std::string_view name) {
  std::vector<GameObj*> out;
  for (auto& o : objs)
    if (o->active && o->name == name) out.push_back(o.get());
  return out;
}

std::vector<GameObj*> GameObjects::GetGameObjListByNameList(std::string_view names) {
  std::vector<GameObj*> out;
  for (;;) {
    // For "a,b" the first turn looks up "a" and drops two characters, and the second finds no
    // comma and takes the rest. Blanks are not trimmed, and a name given twice lists its objects
    // twice.
    std::size_t comma = names.find(',');
    for (GameObj* o : GetGameObjListByName(names.substr(0, comma))) out.push_back(o);
    if (comma == std::string_view::npos) return out;
    names.remove_prefix(comma + 1);
  }
}

GameObj* GameObjects::GetGameObjById(std::string_view id) {
  for (auto& o : objs)
    if (o->active && o->id == id) return o.get();
  return nullptr;
}

GameObj* GameObjects::GetGameObjByLineName(std::string_view lineId) {
  for (auto& o : objs)
    if (o->linkedPhysLine && o->linkedPhysLine->id == lineId) return o.get();
  return nullptr;
}

std::vector<GameObj*> GameObjects::GetGameObjListByFlag(std::string_view fieldName) {
  std::vector<GameObj*> out;
  // The name is resolved once to a member pointer, which then reads the same field from each
  // object without further string comparison.
  bool GameObj::*field = GameObj::FindBoolField(fieldName);
  if (!field) {
    pf::Trace("objects: no flag named \"" + std::string(fieldName) + "\"");
    return out;
  }
  for (auto& o : objs)
    if (o->active && (*o).*field) out.push_back(o.get());
  return out;
}

GameObj* GameObjects::GetNearestGameObjByName(std::string_view name, double x, double y) {
  GameObj* nearest = nullptr;
  double best = 999999;
  for (auto& o : objs) {
    if (!o->active || o->name != name) continue;
    double d = std::hypot(o->xpos - x, o->ypos - y);
    // The strict comparison keeps the earlier slot on a tie: distances 5, 3, 3 pick the second
    // object. A distance that is not a number never passes.
    if (d < best) {
      best = d;
      nearest = o.get();
    }
  }
  return nearest;
}

std::int32_t GameObjects::CountByName(std::string_view name) {
  std::int32_t n = 0;
  for (auto& o : objs) n += o->active && o->name == name;
  return n;
}

std::int32_t GameObjects::CountActive() {
  std::int32_t n = 0;
  for (auto& o : objs) n += o->active;
  return n;
}

void GameObjects::ForEachActive(const std::function<void(GameObj&)>& fn) {
  for (std::size_t i = 0; i < objs.size(); i++)
    if (objs[i]->active) fn(*objs[i]);
}

GameObj* GameObjects::GetGOByIndex(std::int32_t i) {
  // The sign is tested before the cast, so a lastGenIndex of -1 can be passed straight in and
  // gives null.
  if (i < 0 || std::size_t(i) >= objs.size()) return nullptr;
  return objs[std::size_t(i)].get();
}

void GameObjects::DrawByDepth(std::vector<GameObj*>& list, pf::BitmapData& bmp,
                              bool (*wanted)(const GameObj&, double), double z) {
  list.clear();
  for (auto& o : objs)
    if (o->active && o->visible && wanted(*o, z)) list.push_back(o.get());
  // A depth that is not a number sorts as the nearest.
  auto depth = [](const GameObj* o) {
    // Comparing NaN directly would break the strict ordering that the sort requires. Such an
    // object is drawn last by Render, but both z-limited variants drop it, since neither of their
    // comparisons holds for NaN.
    return std::isnan(o->zpos) ? -std::numeric_limits<double>::infinity() : o->zpos;
  };
  EngineDebug::StartTimer("sort");
  std::stable_sort(list.begin(), list.end(),
                   [&](const GameObj* a, const GameObj* b) { return depth(a) > depth(b); });
  EngineDebug::EndTimer("sort");
  for (GameObj* o : list) o->Render(bmp);
}

void GameObjects::Render(pf::BitmapData& bmp) {
  // The shared zorder list is filled here, while the two z-limited variants use local lists and
  // leave it untouched.
  DrawByDepth(
      zorder, bmp, [](const GameObj&, double) { return true; }, 0);
}

void GameObjects::RenderZposBelow(pf::BitmapData& bmp, double z) {
  std::vector<GameObj*> list;
  DrawByDepth(
      list, bmp, [](const GameObj& o, double at) { return o.zpos < at; }, z);
}

void GameObjects::RenderZposAboveEqual(pf::BitmapData& bmp, double z) {
  std::vector<GameObj*> list;
  DrawByDepth(
      list, bmp, [](const GameObj& o, double at) { return o.zpos >= at; }, z);
}

std::int32_t GameObjects::zcompare(pf::Point a, pf::Point b) {
  if (a.y > b.y) return -1;
  if (a.y < b.y) return 1;
  return 0;
}

namespace {
constexpr double kP2w = 20;  // metres to pixels
}  // namespace

void GameObjects::UpdateGOsFromPhysics() {
  PhysicsAccess* physics = Upcalls::physicsAccess();
  if (!physics) return;
  for (const PhysicsAccess::SlotBody& b : physics->SlotBodies()) {
    GameObj* o = GetGOByIndex(b.index);
    if (!o || !b.body) continue;
    if (o->updateFromPhysicsFunction) {
      // An object with its own function skips everything below, including the saving of its old
      // position.
      auto fn = o->updateFromPhysicsFunction;
      fn(b.body);
      continue;
    }
    const PhysicsAccess::BodyState s = physics->Get(*b.body);
    // The old position must be saved before it is overwritten. A body at x = 1.5 metres puts the
    // object at 30 pixels, while the angle is copied unscaled.
    o->oldxpos = o->xpos;
    o->oldypos = o->ypos;
    o->xpos = s.position.x * kP2w;
    o->ypos = s.position.y * kP2w;
    o->dir = s.angle;
  }
}

// Only the position changes: unlike the pass above, this leaves oldxpos, oldypos and dir alone.
void GameObjects::UpdateSingleGOsFromPhysics(GameObj& obj) {
  const pf::Point p = obj.GetBodyWorldPosWorldCoords(0);
  obj.xpos = p.x;
  obj.ypos = p.y;
}
