#pragma once
// The application root: brings the program up in its fixed order and runs
// the frame loop (keys, audio fades, one gameplay tick, the frame render,
// which is dropped when the previous frame ran over 20 ms).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "core/AppRoot.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"

class Main : public pf::Sprite {
 public:
  Main();
  // The root, stage and screen bitmap it made are gone with it.
  ~Main() override;

  double currentTime = 0;
  std::int32_t framecounter = 0;
  double secondCounter = 0;
  double fps = std::numeric_limits<double>::quiet_NaN();
  double timeForUpdate = 0;
  bool useFrameSkip = true;
  bool singleStep = false;

  // What one frame's tick and render call; tests count them here.
  std::function<void()> updateGameplay;
  std::function<void(pf::BitmapData&)> renderGame;

  void added_to_stage();
  void NewInit4();
  void SetEverythingUpOnce();
  void SetEverythingUpOnce2();
  void InitDrawScreen();
  void SetEverythingUpOnce4();
  void ClearStage();
  void Render(pf::BitmapData& bmp);
  void RunLevel();
  void MainLoop();
  void calcFrameTime();

  // Frames counted by the loop, and renders done (for tests and tools).
  std::int64_t framesRun = 0;
  std::int64_t rendersDone = 0;

 private:
  std::shared_ptr<pf::Bitmap> screen_;  // the screen bitmap it made
  pf::ListenerId addedId_ = 0;
  pf::ListenerId loopId_ = 0;
};
