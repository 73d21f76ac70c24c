#pragma once
// The fixed pool of game objects: made once, handed out again and again,
// updated in slot order. Objects never move, so pointers to them hold for as
// long as the pool does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "objects/GameObj.h"
#include "platform/Geom.h"

namespace pf {
class BitmapData;
}

struct GameObjects {
  static inline std::vector<std::unique_ptr<GameObj>> objs;
  // Handed back, inactive, when no slot is free.
  static inline std::unique_ptr<GameObj> spareObject;
  // The slot of the last hand-out, -1 after one that found none.
  static inline std::int32_t lastGenIndex = -1;
  // Kept as made by InitOnce and ClearAll (-1 and the slot number a slot,
  // none active); hand-outs never look at them.
  static inline std::vector<std::int32_t> activeIndices, inactiveIndices;
  static inline std::int32_t numActive = 0, numInactive = 0;
  // The tick's deferred calls, each of its fn with its o.
  struct AddListEntry {
    std::function<void(GameObj*)> fn;
    GameObj* o = nullptr;
  };
  static inline std::vector<AddListEntry> addList;

  // Makes the slots (once, at start-up), all inactive, slot i at listIndex i.
  static void InitOnce(std::int32_t count);
  // Every slot inactive; nothing else of the objects changes.
  static void ClearAll();
  // The lowest (or highest) free slot, placed at x, y, z (also its start)
  // and reset by Init(0); when every slot is taken, "ERROR! NO FREE
  // OBJECTS" and the inactive spare, as it was.
  static GameObj* AddObj(double x, double y, double z);
  static GameObj* AddObjBackwards(double x, double y, double z);
  // The lowest free slot above obj's; when there is none, the spare, and no
  // message.
  static GameObj* AddObjAfterThis(const GameObj& obj, double x, double y, double z);
  // The spare object outside the slots, inactive: never updated, drawn or
  // tested, so whatever a caller does with it stays out of play.
  static GameObj* Spare();

  // The tick's passes, in this order.
  static void ClearAddList();
  // Every object active when its slot comes, in slot order: one taken
  // during the pass into a higher slot is updated in it too, one marked
  // for removal is still updated.
  static void Update();
  // Every active object marked for removal goes inactive, then each one's
  // removeFunction runs.
  static void KillObjects();
  static void DoAddList();
  // A call of fn with o for DoAddList of this tick.
  static void AddToAddList(std::function<void(GameObj*)> fn, GameObj* o);

  // Look-ups walk the slots from 0 up and see active objects only, unless
  // said otherwise; "first" is the lowest slot.
  // The first object of that name, or null.
  static GameObj* GetGameObjByName(std::string_view name);
  // Every object of that name, in slot order.
  static std::vector<GameObj*> GetGameObjListByName(std::string_view name);
  // The lists of each comma-separated name in turn (an object once a name
  // it matches).
  static std::vector<GameObj*> GetGameObjListByNameList(std::string_view names);
  // The first object with that instance id, or null.
  static GameObj* GetGameObjById(std::string_view id);
  // The first object, active or not, made from the level line of that id,
  // or null.
  static GameObj* GetGameObjByLineName(std::string_view lineId);
  // Every object whose bool field of that name is true; a name that is no
  // bool field of the record gives none, with a trace line.
  static std::vector<GameObj*> GetGameObjListByFlag(std::string_view fieldName);
  // The object of that name nearest to (x, y), the first of equals; null
  // when none is nearer than 999999.
  static GameObj* GetNearestGameObjByName(std::string_view name, double x, double y);
  static std::int32_t CountByName(std::string_view name);
  static std::int32_t CountActive();
  // fn on every object active when its slot comes, in slot order.
  static void ForEachActive(const std::function<void(GameObj&)>& fn);
  // The object in slot i, active or not; null outside the slots.
  static GameObj* GetGOByIndex(std::int32_t i);
  // Walks of all the slots ask for the slot a few on while they look at
  // slot i: the objects lie apart (3 KB each, beyond the core's caches),
  // and waiting for each in turn took most of a walk.
  static void PrefetchAhead(std::size_t i);

  // Flat drawing into a bitmap, nothing of which play uses: the active,
  // visible objects, farthest first (slot order among equals); the second
  // and third only those nearer than z, or at z and farther.
  static void Render(pf::BitmapData& bmp);
  static void RenderZposBelow(pf::BitmapData& bmp, double z);
  static void RenderZposAboveEqual(pf::BitmapData& bmp, double z);
  // Orders two points by y, larger first: -1, 1, or 0 when equal.
  static std::int32_t zcompare(pf::Point a, pf::Point b);
  // The draw order of the last Render.
  static inline std::vector<GameObj*> zorder;

  // Physics-driven levels: every object a body of the world names takes the
  // body's place and angle (its updateFromPhysicsFunction, when set, does
  // instead); one object its first body's centre (pixels each).
  static void UpdateGOsFromPhysics();
  static void UpdateSingleGOsFromPhysics(GameObj& obj);

  void GameObjGroup() {}

 private:
  static GameObj* Take(GameObj* o, double x, double y, double z);
  static void DrawByDepth(std::vector<GameObj*>& list, pf::BitmapData& bmp,
                          bool (*wanted)(const GameObj&, double), double z);
  static void ResetBookkeeping();
};
