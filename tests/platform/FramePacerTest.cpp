// Frame pacing: each frame is due one period after the last, a late frame
// is not made up, and the pacer never asks to wait for a frame already due.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/FramePacer.h"

namespace {

using Clock = pf::FramePacer::Clock;
using std::chrono::microseconds;

TEST(FramePacer, SleepsUntilTheNextFrameIsDueAndMakesUpNoLateOne) {
  struct Step {
    int endedUs;  // when the frame's work ended, from the start
    int wakeUs;   // when the next frame starts; -1: at once
  };
  struct Case {
    const char* what;
    double rate;
    std::vector<Step> steps;
  } cases[] = {
      {"on time at 40 fps",
       40,
       {{1000, 25000}, {26000, 50000}, {50000, 75000}, {101000, -1}, {102000, 126000}}},
      {"a late frame times the next from its end", 40, {{30000, -1}, {31000, 55000}, {56000, 80000}}},
      {"no rate runs at 30 fps", 0, {{0, 33333}}},
      {"a short frame at 60 fps", 60, {{16000, 16666}}},
  };
  for (const auto& c : cases) {
    const Clock::time_point t0{};
    pf::FramePacer pacer(t0);
    for (const Step& s : c.steps) {
      auto wake = pacer.next(t0 + microseconds(s.endedUs), c.rate);
      if (s.wakeUs < 0) {
        EXPECT_FALSE(wake) << c.what << " at " << s.endedUs;
        continue;
      }
      ASSERT_TRUE(wake) << c.what << " at " << s.endedUs;
      EXPECT_NEAR(double(std::chrono::duration_cast<microseconds>(*wake - t0).count()), s.wakeUs, 1)
          << c.what << " at " << s.endedUs;
    }
  }
}

}  // namespace
