#pragma once
// Engine-wide constants and the full-screen fitting values.
#include <cstdint>
#include <limits>

#include "platform/Geom.h"

namespace pf {
class Stage;
class DisplayObject;
}  // namespace pf

struct Defs {
  static constexpr std::int32_t maxParticles = 300;
  static constexpr std::int32_t maxGameObjects = 800;
  static constexpr std::int32_t displayarea_w = 640;
  static constexpr std::int32_t displayarea_h = 480;
  static constexpr double fps = 50;     // play frame rate and tick rate
  static constexpr double ui_fps = 30;  // menu screens
  static constexpr std::int32_t editor_listbox_x = 640;
  static constexpr std::int32_t editor_total_w = 1200;
  static constexpr pf::Rectangle screenRect{0, 0, 640, 480};
  static constexpr pf::Rectangle editorScreenRect{0, 0, 1200, 480};
  static constexpr pf::Point pointZero{0, 0};
};

struct ScreenSize {
  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
  static inline double gameStageWidth = kUnset, gameStageHeight = kUnset;
  static inline double fullScreenScale = kUnset, fullScreenScaleXOffset = kUnset;
  static inline double fullScreenBlankArea = kUnset, visibleW = kUnset, visibleH = kUnset;

  // From a full-screen size W x H (nothing calls it in play).
  static void Calculate(double fullW, double fullH);
  // The clip-scaling entry the sponsor intro calls: does nothing.
  static void ScaleClip(pf::DisplayObject* clip);
};
