#pragma once
// The 26 named statistics of play over the whole saved progress, in a fixed
// order (the order of the save), addressed by exact name. A name the list
// lacks is refused with a trace line: nothing is added to the list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"

struct Stat {
  Stat(std::string statName, bool popup = false, std::string kind = "highest");

  std::string name;
  std::int32_t value = 0;
  // "highest": Test keeps the highest value offered and Add adds; "lowest"
  // (none of the list): Test keeps the lowest, Add does nothing.
  std::string type;
  bool hasBeenSet = false;
  bool newRecordSet = false;
  bool displayPopup = false;
  // "time": the value counts ticks (50 a second).
  std::string displayType;
};

struct Stats {
  static inline std::vector<Stat> statList;

  static void InitOnce() { ResetStats(); }
  // The 26 statistics at 0, nothing set.
  static void ResetStats();
  // Adds to the value; the sum stops at the 32-bit ends.
  static void Add(std::string_view name, std::int32_t amount);
  // Keeps the value offered when it is a new best.
  static void Test(std::string_view name, std::int32_t value);
  // The value; a "time" statistic in whole seconds; 0 for a name the list
  // lacks.
  static std::int32_t GetValueByName(std::string_view name);
  static std::int32_t GetCount() { return std::int32_t(statList.size()); }
  // The value at that position as text: a "time" statistic as minutes,
  // seconds and hundredths ("1:00:98"); "" outside the list.
  static std::string GetValueString(std::int32_t index);
  // name + ":  " + GetValueString; "" outside the list.
  static std::string GetString(std::int32_t index);
  // Every name, value text or GetString line, each followed by a line break.
  static std::string GetAllNames();
  static std::string GetAllValues();
  static std::string GetAllString();
  // One trace line "STAT name:  value" each.
  static void TraceAll();

  // The save section "stats": values and flags in list order. Restored by
  // position, as far as both lists go: entries beyond the list are ignored,
  // statistics beyond a short list stay as they are, an entry of the wrong
  // type is skipped.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
