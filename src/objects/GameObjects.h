#pragma once
// The fixed pool of game objects, updated in slot order.
#include <cstdint>
#include <functional>
#include <memory>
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
  static void ClearAddList();
  static void DoAddList();
  static void AddToAddList(std::function<void()> fn);
  static void Update();
  static void KillObjects();

 private:
  static GameObj* Take(GameObj* o, double x, double y, double z);
  static inline std::vector<std::function<void()>> addList_;
};
