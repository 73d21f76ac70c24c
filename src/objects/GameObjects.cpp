#include "objects/GameObjects.h"

#include "platform/Trace.h"

void GameObjects::InitOnce(std::int32_t count) {
  objs.clear();
  for (std::int32_t i = 0; i < count; i++) {
    objs.push_back(std::make_unique<GameObj>());
    objs.back()->listIndex = i;
  }
  spare = std::make_unique<GameObj>();
}

void GameObjects::ClearAll() {
  for (auto& o : objs) o->active = false;
}

GameObj* GameObjects::Spare() {
  if (!spare) spare = std::make_unique<GameObj>();
  spare->active = false;
  return spare.get();
}

GameObj* GameObjects::Take(GameObj* o, double x, double y, double z) {
  if (!o) {
    pf::Trace("ERROR! NO FREE OBJECTS");
    return Spare();
  }
  o->active = true;
  o->xpos = o->startx = x;
  o->ypos = o->starty = y;
  o->zpos = o->startz = z;
  o->Reset();
  return o;
}

GameObj* GameObjects::AddObj(double x, double y, double z) {
  for (auto& o : objs)
    if (!o->active) return Take(o.get(), x, y, z);
  return Take(nullptr, x, y, z);
}

GameObj* GameObjects::AddObjBackwards(double x, double y, double z) {
  for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    if (!(*it)->active) return Take(it->get(), x, y, z);
  return Take(nullptr, x, y, z);
}

void GameObjects::ClearAddList() { addList_.clear(); }

void GameObjects::AddToAddList(std::function<void()> fn) { addList_.push_back(std::move(fn)); }

void GameObjects::DoAddList() {
  auto list = std::move(addList_);
  addList_.clear();
  for (auto& fn : list) fn();
}

void GameObjects::Update() {
  for (std::size_t i = 0; i < objs.size(); i++) {
    GameObj* o = objs[i].get();
    if (!o->active || !o->updateFunction) continue;
    // Run from a copy: an update that restarts the run hands this object out
    // again, which clears its slots while the call is under way.
    auto update = o->updateFunction;
    update();
  }
}

GameObj* GameObjects::GetGameObjByName(std::string_view name) {
  for (auto& o : objs)
    if (o->active && o->name == name) return o.get();
  return nullptr;
}

void GameObjects::KillObjects() {
  std::vector<GameObj*> removed;
  for (auto& o : objs)
    if (o->active && o->killed) {
      o->active = false;
      removed.push_back(o.get());
    }
  for (GameObj* o : removed)
    if (o->removalFunction) o->removalFunction();
}
