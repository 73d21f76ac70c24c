#include "objects/Particles.h"

void Particles::InitOnce(std::int32_t count) {
  list.assign(count > 0 ? std::size_t(count) : 0, Particle{});
  nextIndex = 0;
}

void Particles::Reset() {
  for (auto& p : list) p.active = false;
  nextIndex = 0;
}
