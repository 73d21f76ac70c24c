/*
 * Turns each frame's elapsed milliseconds into sample frames and has the mixer render them
 * unheard, in chunks, appending the samples to the sink while one is set.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/SoundDevice.h"

namespace pf::SoundOut {
namespace {

constexpr int kChunk = 1024;

class NullDevice : public Device {
 public:
  NullDevice(Mixer& mixer, std::vector<float>* const& sink) : mixer_(mixer), sink_(sink) {}
  bool audible() const override { return false; }

  void frameDone(double ms) override {
    if (!std::isfinite(ms) || ms <= 0) return;
    pendingFrames_ += ms * kSampleRate / 1000.0;
    // The small term lets a sum that rounding left at 2.9999999999 count as 3, and the carry then
    // stops at 0. With 735.4 frames due, 735 are rendered and 0.4 waits.
    auto frames = std::int64_t(std::floor(pendingFrames_ + 1e-9));
    pendingFrames_ = std::max(0.0, pendingFrames_ - double(frames));
    scratch_.resize(2 * kChunk);
    while (frames > 0) {
      int n = int(std::min<std::int64_t>(frames, kChunk));
      mixer_.render(scratch_.data(), n);
      if (sink_) sink_->insert(sink_->end(), scratch_.begin(), scratch_.begin() + 2 * n);
      frames -= n;
    }
  }

 private:
  Mixer& mixer_;
  std::vector<float>* const& sink_;
  double pendingFrames_ = 0;  // the fraction of a sample frame carried over
  std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<Device> MakeNullDevice(Mixer& mixer, std::vector<float>* const& sink) {
  return std::make_unique<NullDevice>(mixer, sink);
}

}  // namespace pf::SoundOut
