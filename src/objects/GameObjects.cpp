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
  for (std::size_t i = 0; i < objs.size(); i++) {
    objs[i]->active = false;
    objs[i]->listIndex = std::int32_t(i);
  }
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
  o->zpos = z;
  o->xpos = x;
  o->ypos = y;
  o->startx = x;
  o->starty = y;
  o->startz = z;
  o->Init(0);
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
  // By index: the slots themselves never change, but the objects taken and
  // freed on the way do.
  for (std::size_t i = 0; i < objs.size(); i++) {
    GameObj* o = objs[i].get();
    if (o->active) o->Update();
  }
}

void GameObjects::KillObjects() {
  std::vector<GameObj*> removed;
  for (auto& o : objs)
    if (o->active && o->killed) {
      o->active = false;
      removed.push_back(o.get());
    }
  for (GameObj* o : removed)
    if (o->removeFunction) {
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

std::int32_t GameObjects::CountActive() {
  std::int32_t n = 0;
  for (auto& o : objs) n += o->active;
  return n;
}
