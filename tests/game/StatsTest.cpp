#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/Stats.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A sum that leaves the 32-bit range stays at its end instead of wrapping
// to the other (a total that turns negative after one more run).
TEST(Stats, SumsStopAtTheThirtyTwoBitEnds) {
  struct Case {
    std::int32_t value, add, want;
  } cases[] = {
      {10, 5, 15},        {-10, 3, -7},     {kMax, 1, kMax},  {kMax - 5, 100, kMax},
      {kMax, kMax, kMax}, {kMin, -1, kMin}, {-5, kMin, kMin}, {kMax, kMin, -1},
  };
  for (const auto& c : cases) {
    Stats::ResetStats();
    Stats::Add("Total Launches", c.value);
    Stats::Add("Total Launches", c.add);
    EXPECT_EQ(Stats::GetValueByName("Total Launches"), c.want) << c.value << " + " << c.add;
  }
}

}  // namespace
