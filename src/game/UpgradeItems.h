#pragma once
// The sixteen shop items and their levels.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SaveRecord.h"

struct UpgradeItem {
  explicit UpgradeItem(std::string name) : name(std::move(name)) {}

  std::string name;
  std::int32_t level = 0;
  std::int32_t maxLevel = 7;
};

struct UpgradeItems {
  static inline std::vector<UpgradeItem> items;

  static void InitOnce() { ResetEverything(); }
  // Rebuilds the sixteen items at level 0.
  static void ResetEverything();

  // The save section "upgrades": the sixteen levels in item order.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
