#pragma once
// Stand-in until the level sprite cache lands with the graphic registry: the
// start-up chain only empties it.
struct LevelDobjCache {
  static void InitOnce() {}
};
