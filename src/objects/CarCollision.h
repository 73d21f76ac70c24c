#pragma once
// The per-tick collision tests of the hero against the other objects.
class GameObj;

struct CarCollision {
  // The cave game: each overlapping creature's hit slot.
  static void PlayerCaveGameCollision(GameObj* hero);
  // Outside the cave game: each creature the hero lands on, then the hero.
  static void PlayerBounceCollision(GameObj* hero);
  // While the hero rides a killer ride: every creature it overlaps falls.
  static void PlayerTrolleyCollision(GameObj* hero);
};
