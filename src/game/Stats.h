#pragma once
// The named statistics of play, in a fixed order (the order of the save).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"

struct Stat {
  std::string name;
  std::int32_t value = 0;
  bool hasBeenSet = false;
  // "time": the value counts ticks (50 a second).
  std::string displayType;
};

struct Stats {
  static inline std::vector<Stat> statList;

  static void InitOnce() { ResetStats(); }
  // The 26 statistics at 0.
  static void ResetStats();
  // Adds to the value; the sum stops at the 32-bit ends.
  static void Add(std::string_view name, std::int32_t value);
  // Keeps the larger value.
  static void Test(std::string_view name, std::int32_t value);
  // A "time" statistic in whole seconds; 0 for a name the list lacks.
  static std::int32_t GetValueByName(std::string_view name);

  // The save section "stats": values and flags in list order.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
