#pragma once
// The fixed pool of game objects, updated in slot order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "objects/GameObj.h"

struct GameObjects {
  static inline std::vector<std::unique_ptr<GameObj>> objs;
  static inline std::unique_ptr<GameObj> spare;

  static void InitOnce(std::int32_t count);
  static void ClearAll();
  // The lowest (or highest) free slot, made fresh at x, y, z; when every slot
  // is taken, "ERROR! NO FREE OBJECTS" and an inactive spare object.
  static GameObj* AddObj(double x, double y, double z);
  static GameObj* AddObjBackwards(double x, double y, double z);
  // The spare object outside the slots, inactive: never updated, drawn or
  // tested, so whatever a caller does with it stays out of play.
  static GameObj* Spare();
  static void ClearAddList();
  static void DoAddList();
  static void AddToAddList(std::function<void()> fn);
  // Every active object's update, in slot order, read by index: objects
  // taken during the pass into higher slots are updated in it too.
  static void Update();
  static void KillObjects();
  // The lowest-slot active object of that name, or null.
  static GameObj* GetGameObjByName(std::string_view name);

 private:
  static GameObj* Take(GameObj* o, double x, double y, double z);
  static inline std::vector<std::function<void()>> addList_;
};
