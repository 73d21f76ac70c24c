#pragma once
// Runs frames: input from the backend reaches the stage between frames, then
// the stage's frame runs, the tree is composed into the frame bitmap and
// shown (unless nothing on the stage changed), and the backend paces the
// next frame at the stage's frame rate.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"

namespace pf {

class Runtime {
 public:
  // Takes over the clock: Clock::Now() reads the backend's time.
  Runtime(Backend& backend, Stage& stage);
  ~Runtime();

  // The runtime alive now, or null.
  static Runtime* Current();

  // One whole frame.
  void step();
  // Frames until quit (a quit signal counts), or until maxFrames have run
  // (when not negative).
  void run(std::int64_t maxFrames = -1);

  std::int64_t framesDone() const { return frame_; }
  // Frames whose picture went to the backend.
  std::int64_t framesPresented() const { return presents_; }
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  Backend& backend() { return backend_; }
  Stage& stage() { return stage_; }
  const BitmapData& frameBitmap() const { return frameBmp_; }

  // Runs after each frame is shown, with the frame's number (from 1).
  using FrameDone = std::function<void(std::int64_t frame, const BitmapData& picture)>;
  void onFrameDone(FrameDone fn) { frameDone_.push_back(std::move(fn)); }

 private:
  void deliver(const InputEvent& e);

  Backend& backend_;
  Stage& stage_;
  BitmapData frameBmp_;
  std::int64_t frame_ = 0;
  std::int64_t presents_ = 0;
  bool quit_ = false;
  std::vector<FrameDone> frameDone_;
  std::vector<InputEvent> input_;
};

}  // namespace pf
