#pragma once
// What the layers under the application shell reach of it: the root clip,
// its stage, and the 640 x 480 screen bitmap the scene is drawn into, with
// the display object that shows it. The shell sets them as it starts.
#include <limits>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Display.h"

struct AppRoot {
  static inline pf::Sprite* theRoot = nullptr;
  static inline pf::Stage* theStage = nullptr;
  static inline std::shared_ptr<pf::BitmapData> screenBD;
  static inline std::shared_ptr<pf::Bitmap> screenB;
  // The frame rate the shell last measured (not a number before a second).
  static inline double fps = std::numeric_limits<double>::quiet_NaN();

  // Removes every child of the root clip.
  static void ClearStage() {
    if (!theRoot) return;
    for (int i = theRoot->numChildren() - 1; i >= 0; i--) theRoot->removeChildAt(i);
  }
};
