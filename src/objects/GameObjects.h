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

struct GameObjects {
  static inline std::vector<std::unique_ptr<GameObj>> objs;
  static inline std::unique_ptr<GameObj> spare;

  // Makes the slots (once, at start-up), all inactive, slot i at listIndex i.
  static void InitOnce(std::int32_t count);
  // Every slot inactive; nothing else of the objects changes.
  static void ClearAll();
  // The lowest (or highest) free slot, placed at x, y, z (also its start)
  // and reset by Init(0); when every slot is taken, "ERROR! NO FREE
  // OBJECTS" and the inactive spare, as it was.
  static GameObj* AddObj(double x, double y, double z);
  static GameObj* AddObjBackwards(double x, double y, double z);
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
  // A call for DoAddList of this tick.
  static void AddToAddList(std::function<void()> fn);

  // The lowest-slot active object of that name, or null.
  static GameObj* GetGameObjByName(std::string_view name);
  // Every active object of that name, in slot order.
  static std::vector<GameObj*> GetGameObjListByName(std::string_view name);
  static std::int32_t CountActive();

 private:
  static GameObj* Take(GameObj* o, double x, double y, double z);
  static inline std::vector<std::function<void()>> addList_;
};
