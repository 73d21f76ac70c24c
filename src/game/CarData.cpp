/*
 * Keeps one static list of cars and turns the selected car's upgrade levels into the handling
 * values. InitOnce builds the list and has to run first, because the other steps only read or
 * change existing entries. InitForLevel then recomputes the handling from the current levels, so
 * an upgrade takes effect at the next call. Saving writes parallel lists in car order, and loading
 * puts them back into the cars by index.
 */
#include "game/CarData.h"

#include <algorithm>

#include "core/Utils.h"
#include "game/GameVars.h"

namespace {
// Brings any track number into the arrays' range: -1 becomes 0 and 7 becomes 2. The accessors
// below all index through it.
std::size_t Track(std::int32_t t) { return std::size_t(std::clamp(t, 0, 2)); }
}  // namespace

std::int32_t CarInfo::GetUpgradeLevel(std::int32_t track) const { return upgradeLevels[Track(track)]; }

// The price is looked up by the level the car has now, so level 0 reads the first entry. A level
// outside the price table costs 0.
std::int32_t CarInfo::GetUpgradeCost(std::int32_t track) const {
  std::int32_t level = GetUpgradeLevel(track);
  return level >= 0 && std::size_t(level) < GameVars::upgradeCosts.size()
             ? GameVars::upgradeCosts[std::size_t(level)]
             : 0;
}

const std::string& CarInfo::GetUpgradeName(std::int32_t track) const { return upgradeNames[Track(track)]; }

void CarInfo::IncrementUpgradeLevel(std::int32_t track) {
  std::int32_t& level = upgradeLevels[Track(track)];
  level++;
  if (level > 10) level = 0;
}

void CarData::InitOnce() {
  accel = 1;
  decel = 0.1;
  maxSpeed = 16;
  turnAccel = 5;
  maxTurnVel = 30;
  turboMaxVel = 3;
  turboMultiplier = 1;
  turboMaxRechargeTime = 10;
  turboAutoRechargeVel = 0.001;
  turboBrakeRechargeVel = 0.01;
  struct Row {
    const char* name;
    const char* surface;
  };
  static constexpr Row kCars[] = {
      {"Dirt Boy", "dirt"},
      {"The Churner", "mud"},
      {"Asphalt Attacker", "tarmac"},
      {"Snowy Wonder", "snow"},
  };
  // Names and prices are paired by index, so a car added to one table must be added to the other.
  static_assert(std::size(kCars) == GameVars::carPrices.size());
  // ResetEverything comes through here too: rebuilding the list drops upgrades, colours and
  // ownership.
  carInfo.clear();
  for (std::size_t i = 0; i < std::size(kCars); i++) {
    CarInfo& c = carInfo.emplace_back(kCars[i].name, GameVars::carPrices[i]);
    c.colorIndex = std::int32_t(i);
    c.surfaceSpeciality = kCars[i].surface;
  }
  carInfo[0].owned = true;
}

void CarData::InitAIForLevel() {
  racerTopSpeedMin = 5;
  racerTopSpeedMax = 5;
  racerAccelMin = 0.5;
  racerAccelMax = 10;
}

void CarData::InitForLevel() {
  InitAIForLevel();
  const CarInfo& car = GetPlayerInfo();
  // Track 0 raises the top speed, track 1 acceleration and deceleration, track 2 the turbo's top
  // speed, each on top of a fixed base.
  double t0 = car.GetUpgradeLevel(0), t1 = car.GetUpgradeLevel(1), t2 = car.GetUpgradeLevel(2);
  coastDecel = 0.05;
  accel = 50;
  accelModifier = 0.01 + Utils::ScaleTo(0, 0.02, 0, 10, t1);
  decel = 0.1 + Utils::ScaleTo(0, 0.1, 0, 10, t1);
  maxSpeed = 6 + Utils::ScaleTo(0, 1, 0, 10, t0);
  turnAccel = 5;
  maxTurnVel = 30;
  turboMaxVel = 2 + Utils::ScaleTo(0, 1, 0, 10, t2);
}

CarInfo& CarData::GetPlayerInfo() {
  // A selection outside the list is moved to the nearest car.
  std::size_t i = std::size_t(std::clamp(GameVars::selectedCar, 0, std::int32_t(carInfo.size()) - 1));
  return carInfo.at(i);
}

SaveValue CarData::ToSharedObject() {
  SaveValue r = SaveValue::object();
  r["colors"] = SaveValue::array();
  r["owned"] = SaveValue::array();
  // One list per track, "upgradelevels0" to "upgradelevels2"; FromSharedObject needs the same
  // names.
  for (int t = 0; t < 3; t++) r["upgradelevels" + std::to_string(t)] = SaveValue::array();
  for (const CarInfo& c : carInfo) {
    r["colors"].push_back(c.colorIndex);
    r["owned"].push_back(c.owned);
    for (int t = 0; t < 3; t++) r["upgradelevels" + std::to_string(t)].push_back(c.upgradeLevels[t]);
  }
  return r;
}

void CarData::FromSharedObject(const SaveRecord& record) {
  // A record without all five lists is ignored as a whole.
  if (!record.HasLists({"colors", "owned", "upgradelevels0", "upgradelevels1", "upgradelevels2"})) return;
  std::size_t n = carInfo.size();
  // At most n entries are asked for, one per existing car.
  record.GetEach<std::int32_t>("colors", n, [&record](std::size_t i, std::int32_t v) {
    if (v >= 0 && v < numColors)
      carInfo[i].colorIndex = v;
    else
      record.Reject("colors[" + std::to_string(i) + "]", "is no colour; kept as it was");
  });
  // Car 0 is the one the game drives: it stays owned, or no run could start.
  record.GetEach<bool>("owned", n, [&record](std::size_t i, bool v) {
    if (i == 0 && !v) record.Reject("owned[0]", "is false; the first car stays owned");
    carInfo[i].owned = v || i == 0;
  });
  for (int t = 0; t < 3; t++)
    record.GetEach<std::int32_t>("upgradelevels" + std::to_string(t), n,
                                 [t](std::size_t i, std::int32_t v) { carInfo[i].upgradeLevels[t] = v; });
}
