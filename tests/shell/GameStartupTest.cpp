// The controller's start-up chain: every component in its fixed order, the
// saved progress over a fresh reset, and the preparing screen at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/ExternalData.h"
#include "core/SaveData.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "shell/CommandLine.h"
#include "support/TestSupport.h"
#include "ui/HelpPopups.h"
#include "ui/HudController.h"
#include "ui/UI.h"

namespace {

using testing_support::TempDir;
using testing_support::TraceCapture;
using testing_support::WriteFile;

// Runs the start-up through Game::InitOnce, compares the steps it reports with this list and looks
// at the state left behind. Start hooks Game::startupProbe, which notes each step name and runs
// the check registered for it, so a test can look at the game halfway through the chain. A save
// and the checks must therefore be in place before Start is called. The progress looked at lives
// in static members, which outlast a single test. The list is compared whole, so a step added,
// dropped or moved fails the first test.
const std::vector<std::string> kChain = {
    // the one-time set-up
    "Game.counters", "HudController.InitOnce", "Game.gameState", "Game.InitBitmaps", "Game.cameras",
    "Vars.InitOnce", "HelpPopups.InitOnce", "GhostRecordings.InitOnce", "QTEs.InitOnce",
    "Game_Skelvane3D.InitRacerProfiles", "LevelDobjCache.InitOnce", "Rain.InitOnce",
    "ObjectParameters.LoadObjectParams", "PhysEditor.InitEditorObjectParameters", "Game.LoadPhysMaterials",
    "PhysObjs.InitFromXml", "PolyMaterials.InitOnce", "Zones.InitOnce", "UpgradeItems.InitOnce",
    "GameVars.InitOnce", "Stats.InitOnce", "CarData.InitOnce", "CarLog.InitOnce", "Road.InitOnce",
    "Game.InitGame",
    // the game's start
    "Game.state", "Levels.LoadAll", "Game_Skelvane3D.InitLevelWeather", "Achievements.InitOnce",
    "Particles.Reset", "MouseControl.Reset", "Particles.Reset", "GameObjects.ClearAll", "HintPopups.InitOnce",
    "Game.ResetEverything", "SaveData.Load", "Game.SubmitStats", "Audio.PlayMusic", "Game.StartTitleScreen"};

class GameStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.saveDir = dir_.file("save");
    // Must be set before Start, since the chain's SaveData.Load step reads the save from here.
    SaveData::directory = options_.saveDir;
    // Loaded anew for each test, because PhysicsMaterialsByName parses its own text into the
    // shared ExternalData::xml.
    ExternalData::Load(nullptr);
    UI::InitOnce();
  }
  // Undoes the static settings a test may have changed. The probe refers to this fixture and to a
  // local of Start, so it must not outlive them.
  void TearDown() override {
    SaveData::directory.clear();
    Game::startupProbe = nullptr;
    Game::skipUI = false;
    Game::lotsOfCash = false;
  }

  // Call before Start. A test that leaves this out starts with no save, as the folder lies in the
  // fixture's own temporary directory.
  void WriteSave(const std::string& json) {
    std::filesystem::create_directories(options_.saveDir);
    WriteFile(options_.saveDir + "/trundlewick_981.json", json);
  }

  // Runs the chain, recording its steps.
  std::vector<std::string> Start() {
    std::vector<std::string> steps;
    Game::startupProbe = [&](std::string_view name) {
      steps.emplace_back(name);
      // The name is noted first, then its check runs inside the chain. A check under a name that
      // occurs twice, such as "Particles.Reset", would run both times.
      auto it = checks_.find(std::string(name));
      if (it != checks_.end()) it->second();
    };
    TraceCapture quiet;
    Game::InitOnce(nullptr);
    return steps;
  }

  TempDir dir_;
  CommandLine options_;
  // Checks run just before the named step.
  std::map<std::string, std::function<void()>> checks_;
};

TEST_F(GameStartupTest, RunsEveryStepInOrderAndLandsOnThePreparingScreen) {
  // Both values are the opposite of what the start should leave, so the later checks for mode 0
  // and a paused game can't pass on leftovers.
  GameVars::gameMode = 3;
  Game::pause = false;
  EXPECT_EQ(Start(), kChain);
  EXPECT_EQ(UI::CurrentScreenName(), "preparingscreen");
  EXPECT_EQ(Game::gameState, Game::gameState_UI);
  EXPECT_TRUE(Game::pause);
  EXPECT_EQ(GameVars::gameMode, 0);
  EXPECT_EQ(Game::numLives, 3);
  EXPECT_EQ(Game::numLevels, 8);
  ASSERT_NE(HudController::instance, nullptr);
  ASSERT_NE(Game::objectDefs, nullptr);
  EXPECT_NE(Game::objectParameters.GetObjectParamByName("bend_curve"), nullptr) << "the road-block schema";
  ASSERT_NE(Game::road, nullptr);
  ASSERT_NE(Game::copyScreenBD, nullptr);
  EXPECT_EQ(Game::copyScreenBD->width(), 640);
  // A value of 0 in all four channels: the copy bitmap starts out fully transparent.
  EXPECT_EQ(Game::copyScreenBD->getPixel32(10, 10), 0u);
  EXPECT_EQ(Zones::list.size(), 6u);
  EXPECT_EQ(UpgradeItems::items.size(), 16u);
  EXPECT_EQ(CarData::carInfo.size(), 4u);
  EXPECT_EQ(Stats::statList.size(), 26u);

  // A second start in the same process; with skipUI set it must end in the game screen, not the
  // preparing screen.
  Game::skipUI = true;
  Start();
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
}

TEST_F(GameStartupTest, SavedProgressIsLoadedOverTheFreshReset) {
  WriteSave(R"({
    "gamevars": {"cash": 777, "bestDistance": 45678.5, "highestZoneReached": 9, "playerName": "Ann\u0007a"},
    "stats": {"values": [456, 0, 0], "hasBeenSets": [true]},
    "helppopups": {"viewedList": [1, 10]},
    "upgrades": {"levels": [3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12]}
  })");
  GameVars::cash = 555;  // left from an earlier game
  checks_["UpgradeItems.InitOnce"] = [] {
    EXPECT_NE(Game::objectDefs, nullptr) << "the upgrades read the definitions";
  };
  checks_["GameVars.InitOnce"] = [] { EXPECT_EQ(UpgradeItems::items.size(), 16u); };
  // Runs between the reset and the load: the 555 set above must be gone and the saved 777 not yet
  // there.
  checks_["SaveData.Load"] = [] {
    EXPECT_EQ(GameVars::cash, 0) << "the reset comes first";
    EXPECT_EQ(UpgradeItems::items[0].level, 0);
    EXPECT_EQ(Zones::list.size(), 6u) << "the zones bound the restored highest zone";
  };
  // The step right after the load, so the saved cash must already be in place when the stats are
  // submitted.
  checks_["Game.SubmitStats"] = [] { EXPECT_EQ(GameVars::cash, 777); };
  Start();
  EXPECT_EQ(GameVars::cash, 777);
  EXPECT_EQ(GameVars::bestDistance, 45678.5);
  EXPECT_EQ(GameVars::highestZoneReached, 4) << "held to the last play zone";
  EXPECT_EQ(GameVars::playerName, "Anna");
  EXPECT_EQ(Stats::GetValueByName("Furthest Distance"), 456);
  EXPECT_EQ(HelpPopups::viewedList, (std::vector<std::int32_t>{1, 10}));
  EXPECT_EQ(UpgradeItems::items[0].level, 3);
  EXPECT_EQ(UpgradeItems::items[2].level, 2);
  EXPECT_EQ(UpgradeItems::items[15].level, 7);
  EXPECT_EQ(GameVars::GetLauncherType(), 1);
}

TEST_F(GameStartupTest, WithoutASaveEverythingStartsFresh) {
  Start();
  EXPECT_EQ(GameVars::cash, 0);
  EXPECT_EQ(GameVars::bestDistance, 0);
  EXPECT_EQ(GameVars::playerName, "PLAYER");
  EXPECT_TRUE(CarData::GetPlayerInfo().owned);
  for (const auto& it : UpgradeItems::items) EXPECT_EQ(it.level, 0) << it.name;
}

TEST_F(GameStartupTest, AFullResetClearsAllProgress) {
  Start();
  // Two plain levels replace the loaded ones, so the checks on the first and second level don't
  // depend on the level data.
  Levels::list.assign(2, Level{});
  Levels::list[1].complete = true;
  Levels::currentIndex = 1;
  GameVars::cash = 50;
  GameVars::currentScore = 9;
  GameVars::bestDistance = 100;
  UpgradeItems::items[4].level = 6;
  CarData::carInfo[2].owned = true;
  HelpPopups::viewedList = {3};
  Stats::Add("Total Launches", 4);
  Game::ResetEverything();
  // The reset opens the first level only; the second loses its completed mark and stays
  // unavailable.
  EXPECT_TRUE(Levels::list[0].available);
  EXPECT_FALSE(Levels::list[0].locked);
  EXPECT_TRUE(Levels::list[0].newlyAvailable);
  EXPECT_FALSE(Levels::list[1].available);
  EXPECT_FALSE(Levels::list[1].complete);
  EXPECT_EQ(Levels::currentIndex, 0);
  EXPECT_EQ(GameVars::cash, 0);
  EXPECT_EQ(GameVars::currentScore, 0);
  EXPECT_EQ(GameVars::bestDistance, 0);
  EXPECT_EQ(UpgradeItems::items[4].level, 0);
  EXPECT_FALSE(CarData::carInfo[2].owned);
  EXPECT_TRUE(HelpPopups::viewedList.empty());
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 0);
  // With this flag the same reset gives 1000000 cash instead of 0.
  Game::lotsOfCash = true;
  Game::ResetEverything();
  EXPECT_EQ(GameVars::cash, 1000000);
  Levels::list.clear();
  // Nothing is checked afterwards; the call only has to cope with a list that has no first level
  // to open.
  Game::ResetEverything();  // no levels at all
}

TEST_F(GameStartupTest, PhysicsMaterialsByName) {
  // Three materials count: both "wood" entries and the nameless one. "deep" sits inside a group
  // and is not picked up, as only direct children are read.
  ASSERT_TRUE(ExternalData::ParseText(ExternalData::xml, R"(<data>
    <constants><constant name="soft" value="0.25" /></constants>
    <material name="wood" density="0.5" friction="%soft" />
    <material name="wood" density="9" />
    <material />
    <group><material name="deep" /></group>
  </data>)",
                                      "test"));
  // Must come before the materials are loaded, so that "%soft" can be resolved to 0.25.
  ExternalData::GetConstants();
  Game::LoadPhysMaterials();
  ASSERT_EQ(Game::physMaterials.size(), 3u);
  PhysObj_Material wood = Game::GetPhysMaterialByName("wood");
  EXPECT_EQ(wood.density, 0.5) << "the first of a name";
  EXPECT_EQ(wood.friction, 0.25);
  // Not given in the XML, so the default of 1 applies.
  EXPECT_EQ(wood.restitution, 1);
  // An unknown name yields a material with an empty name and default values rather than an error.
  PhysObj_Material none = Game::GetPhysMaterialByName("deep");
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.density, 1);

  ASSERT_TRUE(ExternalData::ParseText(ExternalData::xml, "<data />", "test"));
  // Loading again replaces the list, so a document without materials leaves it empty.
  Game::LoadPhysMaterials();
  EXPECT_TRUE(Game::physMaterials.empty());
  EXPECT_EQ(Game::GetPhysMaterialByName("wood").friction, 1);
  ExternalData::Load(nullptr);
}

}  // namespace
