#include "platform/Random.h"

#include <random>

namespace pf::Random {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
}  // namespace

double Next() {
  // 53 random bits make every double in [0, 1) on the 2^-53 grid equally likely.
  return static_cast<double>(Engine()() >> 11) * 0x1.0p-53;
}

void Seed(std::uint64_t seed) { Engine().seed(seed); }

}  // namespace pf::Random
