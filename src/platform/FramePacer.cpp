/*
 * Moves one stored due time on by a frame period per call and sleeps until it, so work done inside
 * the period shortens the sleep and keeps the rate.
 */
#include "platform/FramePacer.h"

#include <thread>

namespace pf {

std::optional<FramePacer::Clock::time_point> FramePacer::next(Clock::time_point now, double frameRate) {
  double rate = frameRate > 0 ? frameRate : 30.0;
  due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  if (now >= due_) {
    due_ = now;  // late: never make up a frame
    return std::nullopt;
  }
  return due_;
}

void FramePacer::wait(double frameRate) {
  if (auto until = next(Clock::now(), frameRate)) std::this_thread::sleep_until(*until);
}

}  // namespace pf
