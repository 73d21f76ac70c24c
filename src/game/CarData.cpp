#include "game/CarData.h"

#include "platform/Trace.h"

void CarData::InitOnce() {
  struct Row {
    const char* name;
    std::int32_t cost;
    const char* surface;
  };
  static constexpr Row kCars[] = {
      {"Dirt Boy", 0, "dirt"},
      {"The Churner", 3000, "mud"},
      {"Asphalt Attacker", 3000, "tarmac"},
      {"Snowy Wonder", 3000, "snow"},
  };
  carInfo.clear();
  for (std::size_t i = 0; i < std::size(kCars); i++) {
    CarInfo& c = carInfo.emplace_back(kCars[i].name, kCars[i].cost);
    c.colorIndex = std::int32_t(i);
    c.surfaceSpeciality = kCars[i].surface;
  }
  carInfo[0].owned = true;
}

SaveValue CarData::ToSharedObject() {
  SaveValue r = SaveValue::object();
  r["colors"] = SaveValue::array();
  r["owned"] = SaveValue::array();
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
  record.GetEach<std::int32_t>("colors", n, [](std::size_t i, std::int32_t v) {
    if (v >= 0 && v < numColors)
      carInfo[i].colorIndex = v;
    else
      pf::Trace("save: cardata.colors[" + std::to_string(i) + "] is no colour; kept as it was");
  });
  // Car 0 is the one the game drives: it stays owned, or no run could start.
  record.GetEach<bool>("owned", n, [](std::size_t i, bool v) { carInfo[i].owned = v || i == 0; });
  for (int t = 0; t < 3; t++)
    record.GetEach<std::int32_t>("upgradelevels" + std::to_string(t), n,
                                 [t](std::size_t i, std::int32_t v) { carInfo[i].upgradeLevels[t] = v; });
}
