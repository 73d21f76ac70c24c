#pragma once
// Physics-driven levels: the world that every level start sets up.
struct PhysicsBase {
  static constexpr double w2p = 1.0 / 20;
  static void InitBox2D() {}
};
