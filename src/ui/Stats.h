/*
 * Declares static calls only: every caller shares one set of named integers, and no object is
 * needed.
 */
#pragma once
// The named statistics of play.
#include <cstdint>
#include <string>
#include <string_view>

struct Stats {
  static void InitOnce();
  static void ResetStats();
  static void Add(std::string_view name, std::int32_t value);
  static void Test(std::string_view name, std::int32_t value);
  static std::int32_t GetValueByName(std::string_view name);
};
