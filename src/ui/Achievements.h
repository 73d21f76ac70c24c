#pragma once
// Achievements driven by named tests.
#include <string>
#include <vector>

#include "core/SaveRecord.h"

struct Achievement {
  std::string name;
  bool complete = false;
};

struct Achievements {
  static inline std::vector<Achievement> list;

  static void InitOnce() {}
  // Marks every achievement not complete.
  static void ClearAll() {
    for (Achievement& a : list) a.complete = false;
  }
  static void ResetForLevel() {}
  static void TestAll() {}
  // True while popups are queued.
  static bool UpdateDisplayQueue() { return false; }

  // The save section "achievements": one flag per achievement, in list order.
  static SaveValue ToSharedObject() {
    SaveValue completes = SaveValue::array();
    for (const Achievement& a : list) completes.push_back(a.complete);
    return {{"completes", completes}};
  }
  static void FromSharedObject(const SaveRecord& record) {
    record.GetEach<bool>("completes", list.size(), [](std::size_t i, bool v) { list[i].complete = v; });
  }
};
