#pragma once
// The sixteen shop items: eight player upgrades bought a level at a time and
// eight special creatures raised by the prize wheel. Levels run 0 to 7; a
// level turns into a value between two bounds by level / 7.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"

struct UpgradeItem {
  UpgradeItem(std::string name, std::string displayName = "", std::int32_t iconFrame = 1,
              std::string description = "")
      : name(std::move(name)),
        displayName(std::move(displayName)),
        description(std::move(description)),
        iconFrame(iconFrame) {}

  std::string name;
  std::string displayName;
  std::string description;
  std::int32_t iconFrame = 1;
  // Position in the price spread: 0 to 7 for the player upgrades; creature
  // items keep 0.
  std::int32_t index = 0;
  std::int32_t level = 0;
  std::int32_t maxLevel = 7;

  // The price of the next level.
  std::int32_t GetUpgradeCost() const;
  bool CanUpgrade() const { return level < maxLevel; }
  void DoUpgrade();
  double GetNormalisedLevel() const;
};

struct UpgradeItems {
  static constexpr std::int32_t numItems = 16;
  static constexpr std::int32_t firstCreatureItem = 8;

  static inline std::vector<UpgradeItem> items;
  static inline std::map<std::string, std::size_t, std::less<>> itemDict;  // name -> position

  // After the object definitions are loaded.
  static void InitOnce() { ResetEverything(); }
  // Rebuilds the sixteen items; a creature item takes its display name and
  // start level from the definitions that carry its upgrade index.
  static void ResetEverything();

  static UpgradeItem& GetItemByIndex(std::int32_t index) { return items.at(std::size_t(index)); }
  // Null for a name that is not one of the sixteen.
  static UpgradeItem* GetItemByName(std::string_view name);
  static double GetItemNormalisedLevel(std::string_view name);
  // a + (b - a) x the normalised level, not clamped.
  static double GetItemValueBetween(std::string_view name, double a, double b);
  // The price of one prize-wheel spin.
  static std::int32_t GetSpecialCost();
  // The sum of the creature items' levels.
  static std::int32_t CountSpecialUpgrades();
  // First to last index, both included (the shop's debug buttons).
  static void AddLevel(std::int32_t first, std::int32_t last);
  static void SetFull(std::int32_t first, std::int32_t last);
  static void SetEmpty(std::int32_t first, std::int32_t last);
  static void AutoPlay_DoUpgrade();

  // The save section "upgrades": the sixteen levels in item order.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
