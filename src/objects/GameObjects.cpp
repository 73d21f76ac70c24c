#include "objects/GameObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/EngineDebug.h"
#include "game/EdLine.h"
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
  if (!o) return Spare();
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
  pf::Trace("ERROR! NO FREE OBJECTS");
  return Take(nullptr, x, y, z);
}

GameObj* GameObjects::AddObjBackwards(double x, double y, double z) {
  for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    if (!(*it)->active) return Take(it->get(), x, y, z);
  pf::Trace("ERROR! NO FREE OBJECTS");
  return Take(nullptr, x, y, z);
}

GameObj* GameObjects::AddObjAfterThis(const GameObj& obj, double x, double y, double z) {
  for (std::size_t i = std::size_t(std::max(obj.listIndex + 1, 0)); i < objs.size(); i++)
    if (!objs[i]->active) return Take(objs[i].get(), x, y, z);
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

std::vector<GameObj*> GameObjects::GetGameObjListByNameList(std::string_view names) {
  std::vector<GameObj*> out;
  for (;;) {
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
    return std::isnan(o->zpos) ? -std::numeric_limits<double>::infinity() : o->zpos;
  };
  EngineDebug::StartTimer("sort");
  std::stable_sort(list.begin(), list.end(),
                   [&](const GameObj* a, const GameObj* b) { return depth(a) > depth(b); });
  EngineDebug::EndTimer("sort");
  for (GameObj* o : list) o->Render(bmp);
}

void GameObjects::Render(pf::BitmapData& bmp) {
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
