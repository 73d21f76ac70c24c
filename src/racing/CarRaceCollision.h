#pragma once
// The racing game's collision tests: car against car, against the road's
// billboards and against hittable objects on the road. Nothing in this game
// calls them; the hero's own per-tick tests are objects/CarCollision.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geom.h"

class GameObj;

struct CarCollisionPair {
  GameObj* go0 = nullptr;
  GameObj* go1 = nullptr;
  bool IsLike(const GameObj* a, const GameObj* b) const {
    return (go0 == a && go1 == b) || (go0 == b && go1 == a);
  }
};

struct CarRaceCollision {
  static constexpr std::int32_t kPasses = 5;
  static constexpr double kReach = 150, kDepthReach = 50, kDepthToAcross = 20;
  static constexpr double kDepthNudge = 0.2;
  static constexpr std::int32_t kImpactSoundGap = 20;

  static inline std::vector<CarCollisionPair> pairList;
  static inline std::int32_t sfxtimer = 0;
  // Plays a sound once; tests listen here.
  static inline std::function<void(const std::string&)> playSound;

  static void Reset();
  static void AddPair(GameObj* a, GameObj* b);
  static void CarCarCollision();
  // The billboard box the car runs into this tick, in the world.
  static std::optional<pf::Rectangle> CarBillboardCollision(GameObj& car);
  // Runs the hit functions of the car and of each object it meets.
  static bool CarObjectCollision(GameObj& car);
  static void PlayerOvertakeCollision() {}
  static void ResetPlayerOvertakeCollision();
};
