#pragma once
// Debug modes and frame timers.
#include <cstdint>
#include <string>

struct EngineDebug {
  static inline std::int32_t debugMode = 0;
  static void InitOnce();
  static bool IsSet(std::int32_t bit);
  static void StartTimer(const std::string& name);
  static void EndTimer(const std::string& name);
};
