#pragma once
// One-time help pages.
#include <cstdint>
#include <vector>

#include "core/SaveRecord.h"
#include "game/HelpPages.h"

struct HelpPopups : HelpPages {
  static inline std::vector<std::int32_t> viewedList;

  static void InitOnce() { viewedList.clear(); }
  static void InitForLevel() {}
  static void ExitForLevel() {}
  static bool IsActive() { return false; }
  static void ShowOnce(std::int32_t) {}
  static void Update() {}
  static void ResetEverything() { viewedList.clear(); }

  // The save section "helppopups": the pages already shown.
  static SaveValue ToSharedObject() { return {{"viewedList", viewedList}}; }
  static void FromSharedObject(const SaveRecord& record) { record.GetList("viewedList", viewedList); }
};
