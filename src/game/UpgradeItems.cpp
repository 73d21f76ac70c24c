/*
 * Builds the shop items from a fixed table, prices them from game variables and turns their levels
 * into effect values. ResetEverything must run first, after the object definitions are loaded,
 * since it fills both the item vector and the name map that the look-ups share. An item's position
 * matters throughout: it separates player upgrades from creatures, selects ranges and ties each
 * saved level to its item.
 */
#include "game/UpgradeItems.h"

#include <algorithm>

#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

struct Row {
  const char* name;
  const char* displayName;
  std::int32_t iconFrame;
  const char* description;
};

constexpr const char* kCreatureText = "Upgrade to increase the chances of this appearing.";

// Row order is the order of the saved levels, and the first creature row must stay at
// firstCreatureItem, because CountSpecialUpgrades sums from there to the end.
constexpr Row kItems[] = {
    {"launch_power", "Launcher", 1, "This is your launch power. Upgrade to different launchers."},
    {"enemy_bounce", "Bouncy Tea", 8, "Bouncy Tea helps you bounce higher when hitting a creature"},
    {"enemy_xvel", "Banana Butter", 10, "Banana Butter helps maintain speed when hitting a creature"},
    {"biscuits", "Dolvet Jar", 7, "A bigger Dolvet Jar means more dolvets when hitting a creature"},
    {"jetpack", "Rocket Tank", 5, "A bigger Kettle for quicker Rocket Pack recharging"},
    {"boss", "Super Beans", 12, "Super Beans help get past Biscuit Head with more power"},
    {"topspeed", "Speed Tea", 6, "Speed Tea increases your top speed"},
    {"baddies", "Pig Pears", 11, "Buy off the Pigs with Pig Pears to stop them slowing you down"},
    {"creature1", "Air Shark", 25, kCreatureText},
    {"creature2", "UFO", 26, kCreatureText},
    {"creature3", "Sheep Plane", 27, kCreatureText},
    {"creature4", "Rocket Badger", 28, kCreatureText},
    {"creature5", "Sheep Glider", 29, kCreatureText},
    {"creature6", "Balloon", 30, kCreatureText},
    {"creature7", "Rocket", 31, kCreatureText},
    {"creature8", "Trolley", 32, kCreatureText},
};
static_assert(std::size(kItems) == UpgradeItems::numItems);

// Clamps the range to the table, so -3 to 20 becomes 0 to 15, and a first above last does nothing.
// The extra size test covers the time before ResetEverything, when the vector is still empty.
void ForRange(std::int32_t first, std::int32_t last, void (*fn)(UpgradeItem&)) {
  first = std::max(first, 0);
  last = std::min(last, UpgradeItems::numItems - 1);
  for (std::int32_t i = first; i <= last && std::size_t(i) < UpgradeItems::items.size(); i++)
    fn(UpgradeItems::items[std::size_t(i)]);
}

}  // namespace

// Adds up one term for each level from 0 to the current one, each term being the one before times
// the multiplier. With a minimum of 100, a spread of 50 and a multiplier of 1.5, item index 2
// starts at 200 and at level 2 costs 200 + 300 + 450 = 950. A full item still gets a price, so
// CanUpgrade has to be asked separately.
std::int32_t UpgradeItem::GetUpgradeCost() const {
  double base =
      Vars::GetVarAsNumber("cost_upgrade_min") + index * Vars::GetVarAsNumber("cost_upgrade_spread");
  double multiplier = Vars::GetVarAsNumber("cost_upgrade_level_multiplier");
  std::int32_t term = ToInt32(base);
  double price = 0;
  for (std::int32_t k = 0; k <= level; k++) {
    price += term;
    term = ToInt32(term * multiplier);
  }
  return ToInt32(price);
}

// Stops at maxLevel and takes no payment; charging is up to the caller.
void UpgradeItem::DoUpgrade() { level = std::min(level + 1, maxLevel); }

double UpgradeItem::GetNormalisedLevel() const { return Utils::ScaleTo(0, 1, 0, maxLevel, level); }

void UpgradeItems::ResetEverything() {
  items.clear();
  itemDict.clear();
  for (const Row& r : kItems) items.emplace_back(r.name, r.displayName, r.iconFrame, r.description);
  std::int32_t counter = 0;
  for (std::size_t i = 0; i < items.size(); i++) {
    UpgradeItem& item = items[i];
    // Stores a position rather than a pointer, which stays right even if the vector moves its
    // items.
    itemDict[item.name] = i;
    auto at = item.name.find("creature");
    if (at == std::string::npos) {
      item.index = counter++;
      continue;
    }
    // Skips the eight letters of "creature", so "creature3" gives 3, the number matched against
    // upgradeIndex.
    std::int32_t n = ToInt32(Num::Parse(std::string_view(item.name).substr(at + 8)));
    // Without definitions a creature keeps the table's display name and level 0.
    if (!Game::objectDefs) continue;
    // There is no break, so when several definitions carry the same index the last one sets the
    // name and level.
    for (const PhysObj& def : Game::objectDefs->list)
      if (def.upgradeIndex == n) {
        item.displayName = def.upgradeName;
        item.level = std::clamp(def.initialUpgradeLevel, 0, item.maxLevel);
      }
  }
}

// The pointer is good until the next ResetEverything, which rebuilds the vector.
UpgradeItem* UpgradeItems::GetItemByName(std::string_view name) {
  auto it = itemDict.find(name);
  return it == itemDict.end() ? nullptr : &items[it->second];
}

double UpgradeItems::GetItemNormalisedLevel(std::string_view name) {
  const UpgradeItem* item = GetItemByName(name);
  return item ? item->GetNormalisedLevel() : 0;
}

// From 10 to 24 at level 3 gives 10 + 14 x 3/7 = 16. The bounds may also fall, and an unknown name
// counts as level 0 and so gives a.
double UpgradeItems::GetItemValueBetween(std::string_view name, double a, double b) {
  return a + (b - a) * GetItemNormalisedLevel(name);
}

// Rises with the levels already gained: with a minimum of 100, an adder of 20 and creature levels
// adding up to 4, a spin costs 180.
std::int32_t UpgradeItems::GetSpecialCost() {
  return ToInt32(Vars::GetVarAsNumber("cost_creature_min") +
                 CountSpecialUpgrades() * Vars::GetVarAsNumber("cost_creature_adder"));
}

std::int32_t UpgradeItems::CountSpecialUpgrades() {
  std::int32_t sum = 0;
  for (std::size_t i = firstCreatureItem; i < items.size(); i++) sum += items[i].level;
  return sum;
}

void UpgradeItems::AddLevel(std::int32_t first, std::int32_t last) {
  ForRange(first, last, [](UpgradeItem& it) { it.DoUpgrade(); });
}

void UpgradeItems::SetFull(std::int32_t first, std::int32_t last) {
  ForRange(first, last, [](UpgradeItem& it) { it.level = it.maxLevel; });
}

void UpgradeItems::SetEmpty(std::int32_t first, std::int32_t last) {
  ForRange(first, last, [](UpgradeItem& it) { it.level = 0; });
}

void UpgradeItems::AutoPlay_DoUpgrade() {
  if (items.empty()) return;
  UpgradeItem* lowest = &items[0];
  // The strict comparison lets the earliest item win a tie, so items at equal levels are raised in
  // list order, creatures included.
  for (UpgradeItem& it : items)
    if (it.level < lowest->level) lowest = &it;
  if (!lowest->CanUpgrade()) return;
  lowest->DoUpgrade();
  pf::Trace(" upgrading " + lowest->displayName);
}

SaveValue UpgradeItems::ToSharedObject() {
  SaveValue levels = SaveValue::array();
  for (const UpgradeItem& it : items) levels.push_back(it.level);
  return {{"levels", levels}};
}

void UpgradeItems::FromSharedObject(const SaveRecord& record) {
  // Without the list the current levels all stay, whereas a list that is merely short zeroes the
  // items past its end.
  if (!record.HasLists({"levels"})) return;
  // Items the list does not reach restore as level 0.
  std::size_t n = record.ListSize("levels");
  for (std::size_t i = n; i < items.size(); i++) items[i].level = 0;
  if (n < items.size())
    pf::Trace("save: upgrades.levels has " + std::to_string(n) + " entries for " +
              std::to_string(items.size()) + "; the others set to 0");
  // The smaller of the two sizes keeps i inside items when the saved list is longer.
  record.GetEach<std::int32_t>("levels", std::min(n, items.size()), [&record](std::size_t i, std::int32_t v) {
    UpgradeItem& item = items[i];
    // A level outside 0..max could never be priced nor bought past.
    if (v < 0 || v > item.maxLevel) {
      record.Reject("levels[" + std::to_string(i) + "]",
                    "is " + std::to_string(v) + "; held to 0.." + std::to_string(item.maxLevel));
      // A saved 9 becomes 7 and a saved -1 becomes 0, so CanUpgrade and the pricing loop get a
      // level they can handle.
      v = std::clamp(v, 0, item.maxLevel);
    }
    item.level = v;
  });
}
