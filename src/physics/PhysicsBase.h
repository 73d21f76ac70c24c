#pragma once
// Physics-driven levels: the world that every level start sets up.
#include <string_view>

class GameObj;

struct PhysicsBase {
  static constexpr double w2p = 1.0 / 20;
  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  static void InitBox2D() {}
  // A physics-driven object made from a definition with bodies (none yet).
  static GameObj* AddPhysObjAt(std::string_view, double, double, double, double, std::string_view,
                               std::string_view, std::string_view) {
    return nullptr;
  }
};
