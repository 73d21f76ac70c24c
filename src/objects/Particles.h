#pragma once
// The particle pool (play never feeds it).
#include <cstdint>
#include <vector>

struct Particle {
  bool active = false;
};

struct Particles {
  static inline std::vector<Particle> list;
  static inline std::int32_t nextIndex = 0;
  static void InitOnce(std::int32_t count);
  static void Reset();
};
