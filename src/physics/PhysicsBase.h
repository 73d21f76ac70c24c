#pragma once
// Physics-driven levels: the world that every level start sets up. Only this
// folder sees the physics engine; the rest of the game reaches it through
// these calls.
#include <cstdint>
#include <string_view>

#include "game/GameVars.h"

class GameObj;

struct PhysicsBase {
  static constexpr double p2w = 20;                               // metres to pixels
  static constexpr double w2p = 1.0 / 20;                         // pixels to metres
  static constexpr double physGravity = GameVars::gravity * w2p;  // metres/s², downward
  static constexpr double physStep = 1.0 / 80;
  static constexpr std::int32_t physNumIterations = 10;

  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  // A fresh empty world with its ground body, dropping the last one and
  // everything in it; every pool object forgets its bodies and joints.
  static void InitPhysicsWorld();
  // A physics-driven object made from a definition with bodies (none yet).
  static GameObj* AddPhysObjAt(std::string_view, double, double, double, double, std::string_view,
                               std::string_view, std::string_view) {
    return nullptr;
  }

  // ---- for tests: nothing in play steps the world
  static void Step();
  static bool HasWorld();
  // Bodies in the world, the ground included.
  static std::int32_t BodyCount();
  // The ground body's user data (-1), or 0 without a world.
  static std::intptr_t GroundUserData();
  // Drops the world, as before the first level start.
  static void Reset();
};
