#pragma once
// Frame pacing for a real window: the time each frame is due, at the
// stage's rate, on the steady clock. A late frame is not made up: the next
// one is timed from when the late one ended. The waiting is one sleep until
// the frame is due, never a poll.
#include <chrono>
#include <optional>

namespace pf {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::time_point start) : due_(start) {}

  // The frame that just ended at now is followed by the next one at this
  // rate (frames per second; 30 when not positive): the time to sleep
  // until, or none when it is due already.
  std::optional<Clock::time_point> next(Clock::time_point now, double frameRate);

  // Sleeps until the next frame is due.
  void wait(double frameRate);

 private:
  Clock::time_point due_;
};

}  // namespace pf
