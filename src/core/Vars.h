#pragma once
// Tuning variables by name.
#include <cstdint>
#include <string_view>

struct Vars {
  static void InitOnce();
  static double GetVarAsNumber(std::string_view name);
  static std::int32_t GetVarAsInt(std::string_view name);
};
