#pragma once
// The platform's uniform random source. Unseeded it starts from the system's
// entropy; Seed makes every later draw repeat exactly.
#include <cstdint>

namespace pf::Random {

// A real in [0, 1).
double Next();

void Seed(std::uint64_t seed);

}  // namespace pf::Random
