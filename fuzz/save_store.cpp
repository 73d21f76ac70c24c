// The save store read from any bytes: the file reader, then every section
// handed to its owner. What the owners then hold must survive a save and a
// fresh load unchanged, and a file the save keeps a copy of is kept as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/SaveData.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "game/UpgradeItems.h"
#include "platform/LocalStore.h"
#include "shell/Connect.h"
#include "support/FuzzSupport.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"

using fuzz_support::Check;

namespace {

constexpr std::size_t kLevels = 12;
constexpr std::size_t kAchievements = 8;

// Every owner at its fresh-start values.
void ResetAll() {
  Levels::list.assign(kLevels, Level{});
  Levels::ClearAll();
  Achievements::list.assign(kAchievements, Achievement{});
  Achievements::ClearAll();
  GameVars::ResetEverything();
  Stats::ResetStats();
  CarData::ResetEverything();
  HelpPopups::ResetEverything();
  UpgradeItems::ResetEverything();
}

// What every owner holds, as it would save it.
SaveValue Snapshot() {
  return {Levels::ToSharedObject(),      GameVars::ToSharedObject(), Achievements::ToSharedObject(),
          Stats::ToSharedObject(),       CarData::ToSharedObject(),  HelpPopups::ToSharedObject(),
          UpgradeItems::ToSharedObject()};
}

const std::string& Dir() {
  static const std::string dir = fuzz_support::ScratchDir() + "/save";
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool connected = (Shell::ConnectLayers(), true);
  (void)connected;
  SaveData::directory = Dir();

  std::error_code ec;
  std::filesystem::remove_all(Dir(), ec);
  std::filesystem::create_directories(Dir(), ec);
  {
    std::ofstream out(Dir() + "/" + std::string(SaveData::id) + ".json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }

  pf::LocalStore store(Dir(), std::string(SaveData::id));
  auto contents = store.read();
  Check(contents.state != pf::LocalStore::State::Missing, "a file is there");
  Check(contents.record.is_object(), "the record is an object");

  ResetAll();
  SaveData::Load();
  Check(Levels::list.size() == kLevels && Achievements::list.size() == kAchievements,
        "lists keep their size");
  Check(CarData::carInfo.size() == 4 && CarData::carInfo[0].owned, "car 0 stays owned");
  for (const CarInfo& c : CarData::carInfo)
    Check(c.colorIndex >= 0 && c.colorIndex < CarData::numColors, "a car's colour is a colour");
  Check(UpgradeItems::items.size() == 16 && Stats::statList.size() == 26, "item and statistic counts");

  SaveValue loaded = Snapshot();
  SaveData::Save();
  std::string copy = Dir() + "/" + std::string(SaveData::id) + ".json.bad-values-1";
  if (std::filesystem::exists(copy, ec)) {
    std::ifstream in(copy, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Check(kept == std::string(reinterpret_cast<const char*>(data), size),
          "the kept copy is the file as it was");
  }
  ResetAll();
  SaveData::Load();
  Check(Snapshot() == loaded, "what was loaded survives a save and a load");
  SaveData::directory.clear();
  return 0;
}
