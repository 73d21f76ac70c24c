#include "game/UpgradeItems.h"

void UpgradeItems::ResetEverything() {
  static constexpr const char* kNames[] = {
      "launch_power", "enemy_bounce", "enemy_xvel", "biscuits",  "jetpack",   "boss",      "topspeed",  "baddies",
      "creature1",    "creature2",    "creature3",  "creature4", "creature5", "creature6", "creature7", "creature8",
  };
  items.clear();
  for (const char* n : kNames) items.emplace_back(n);
}

SaveValue UpgradeItems::ToSharedObject() {
  SaveValue levels = SaveValue::array();
  for (const UpgradeItem& it : items) levels.push_back(it.level);
  return {{"levels", levels}};
}

void UpgradeItems::FromSharedObject(const SaveRecord& record) {
  record.GetEach<std::int32_t>("levels", items.size(), [](std::size_t i, std::int32_t v) { items[i].level = v; });
}
