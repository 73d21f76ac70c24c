#pragma once
// The per-tick collision tests of the hero against the other objects: side
// view boxes (the first hit box of each, scaled and placed), candidates in
// pool slot order, depth playing no part.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Geom.h"

class GameObj;

struct CarCollision {
  // The cave game: each overlapping candidate's hit slot.
  static bool PlayerCaveGameCollision(GameObj* hero);
  // Outside the cave game, for a flying hero: each candidate it meets (a
  // bounce-only one while it falls), its hit slot and then the hero's.
  static bool PlayerBounceCollision(GameObj* hero);
  // While the hero rides a killer ride: every other candidate it overlaps
  // is knocked out, with no pay.
  static bool PlayerTrolleyCollision(GameObj* hero);

  // Floor animals closer than 100 in x step apart in depth: each one's
  // target depth starts from its start depth, the earlier of a pair moves
  // 1 nearer, the later 1 further (no path in play calls it).
  static void FloorObjectSeparationCollision();
  static constexpr std::size_t kMaxSeparated = 800;
  static inline std::vector<GameObj*> separationList;

  // The object's first hit box in the world; none without one.
  static std::optional<pf::Rectangle> WorldBox(const GameObj& o);
  // A positive width and height in common: touching edges do not count.
  static bool Overlap(const pf::Rectangle& a, const pf::Rectangle& b);
};
