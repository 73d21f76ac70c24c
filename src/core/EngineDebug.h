#pragma once
// Debug display bits and the named millisecond timers that measure the
// parts of each frame (they run in every build; only a debug bit shows them).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geom.h"

namespace pf {
class BitmapData;
}

struct EngineDebug {
  static constexpr std::int32_t kLevelLines = 1;
  static constexpr std::int32_t kTimerTable = 2;

  static inline std::int32_t debugMode = 0;
  static inline std::vector<std::string> timerNames;
  static inline std::vector<std::int32_t> timerStartTimes;
  static inline std::vector<std::int32_t> timerTimes;
  static inline std::int32_t immediateTime = 0;
  static inline std::optional<std::vector<std::string>> timerStrings;

  // The current level's lines and the view camera, for the line overlay;
  // the level code supplies them.
  struct LineOverlay {
    std::vector<std::vector<pf::Point>> lines;
    double cameraX = 0, cameraY = 0;
  };
  static inline std::function<LineOverlay()> levelLinesSource;

  static void InitOnce();
  static bool IsSet(std::int32_t bit);
  static void StartTimers();
  static void StartTimer(const std::string& name);
  static void EndTimer(const std::string& name);
  static void StopTimers();
  static void RenderTimers(pf::BitmapData* bitmap);
  static void RenderLines(pf::BitmapData* bitmap);
  static void StartImmediateTimer();
  static void StopImmediateTimer(const std::string& label);
  static void CreateGetTimerStrings();
  static std::string GetTimerString(std::int32_t i);
  static void RenderNape(pf::BitmapData* bitmap);
};
