// The game state: the rocket power bar, the boss-music fade, the launcher
// kind, the match-3 streak, the cash rule and the saved section.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/ExternalData.h"
#include "core/SaveRecord.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Drives the static GameVars state through its tick updates, level start, cave start and save
// restore, and checks what each leaves behind. That state outlives a test, so the fixture loads
// the variables, zones and upgrades, resets everything and then starts a level before each case.
// Most checks first set a value that differs from the expected one, so that a call which does
// nothing cannot pass. The tests without the fixture use lookups and lists, and reset the state
// themselves where they change it.
class GameVarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TraceCapture quiet;
    Vars::InitOnce();
    ExternalData::Load(nullptr);
    Zones::InitOnce();
    UpgradeItems::ResetEverything();
    GameVars::ResetEverything();
    GameVars::InitForLevel();
  }
  // One test points goPlayer at a hero on its own stack, so the pointer must be cleared before
  // another test can follow it.
  void TearDown() override {
    GameVars::ResetEverything();
    Game::goPlayer = nullptr;
  }

  static void Restore(const std::string& json) {
    // The record is given a pointer to this local value, which therefore has to live until
    // FromSharedObject returns.
    SaveValue v = SaveValue::parse(json);
    GameVars::FromSharedObject(SaveRecord("gamevars", &v));
  }
};

TEST_F(GameVarsTest, AnEmptiedPowerBarRefillsByTheRocketTank) {
  // The call counts below rest on these two rates, so a changed data file stops the test here. At
  // level 0, 1 / 0.003 = 333.3 gives 334 calls; at level 7, 1 / 0.006 = 166.7 gives 167. In mode 2
  // the tank level makes no difference.
  ASSERT_EQ(Vars::GetVarAsNumber("player_powerbar_increase_a"), 0.003);
  ASSERT_EQ(Vars::GetVarAsNumber("player_powerbar_increase_b"), 0.006);
  struct Case {
    std::int32_t jetpack, mode, calls;
  } cases[] = {{0, 0, 334}, {7, 0, 167}, {0, 2, 11}, {7, 2, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "jetpack " << c.jetpack << " mode " << c.mode);
    UpgradeItems::GetItemByName("jetpack")->level = c.jetpack;
    GameVars::gameMode = c.mode;
    GameVars::powerBarLevel = 0;
    int calls = 0;
    // The cap of 1000 ends the loop even if the bar never rises.
    while (GameVars::powerBarLevel < 1 && calls < 1000) {
      GameVars::UpdatePowerBar();
      calls++;
    }
    EXPECT_EQ(calls, c.calls);
    // The comparison is exact because the last step overshoots: 334 * 0.003 is 1.002, which has to
    // be cut back to 1.
    EXPECT_EQ(GameVars::powerBarLevel, 1);
    GameVars::UpdatePowerBar();
    EXPECT_EQ(GameVars::powerBarLevel, 1) << "never above full";
  }
  GameVars::powerBarLevel = 0.1;
  EXPECT_FALSE(GameVars::CanUsePowerBar());
  GameVars::InitPowerBar();
  EXPECT_EQ(GameVars::powerBarLevel, 1);
}

TEST_F(GameVarsTest, BossMusicCrossFadesOverFiftyTicks) {
  EXPECT_EQ(GameVars::bossMusicLevel, 0);
  GameVars::bossMusicPlaying = true;
  // Each step continues from the level the previous one left. At 0.02 a tick, 25 ticks reach 0.5,
  // 25 more reach 1, and the last 10 must not go beyond it.
  struct Step {
    int ticks;
    double level;
  } steps[] = {{25, 0.5}, {25, 1}, {10, 1}};
  for (const auto& s : steps) {
    for (int i = 0; i < s.ticks; i++) GameVars::UpdateBossMusic();
    EXPECT_NEAR(GameVars::bossMusicLevel, s.level, 1e-9);
    EXPECT_NEAR(GameVars::musicVolume * GameVars::bossMusicLevel, 0.3 * s.level, 1e-9);
  }
  GameVars::bossMusicPlaying = false;
  for (int i = 0; i < 49; i++) GameVars::UpdateBossMusic();
  EXPECT_NEAR(GameVars::bossMusicLevel, 0.02, 1e-9);
  // The first of these two updates brings 0.02 down to about 0, where rounding may leave a trace.
  // The second would go below, so an exact 0 shows the lower limit at work.
  GameVars::UpdateBossMusic();
  GameVars::UpdateBossMusic();
  EXPECT_EQ(GameVars::bossMusicLevel, 0) << "held at 0";
  GameVars::bossMusicPlaying = true;
  GameVars::InitForLevel();
  EXPECT_FALSE(GameVars::bossMusicPlaying);
}

TEST_F(GameVarsTest, LauncherKindFollowsTheLaunchUpgrade) {
  // Indexed by upgrade level: 0 to 2 give kind 0, 3 and 4 give kind 1, and 5 to 7 give kind 2.
  std::int32_t kinds[] = {0, 0, 0, 1, 1, 2, 2, 2};
  for (std::int32_t level = 0; level <= 7; level++) {
    UpgradeItems::GetItemByName("launch_power")->level = level;
    EXPECT_EQ(GameVars::GetLauncherType(), kinds[level]) << level;
  }
}

TEST_F(GameVarsTest, MatchThreeNeedsTheTargetsInARow) {
  // A wrong hit empties the row and is not itself counted as a new start. With 3, 3, 5, 3 the
  // second 3 clears the row, the 5 does not fit the first place, and the last 3 only begins again.
  struct Case {
    std::vector<std::int32_t> hits;
    bool awarded;
  } cases[] = {
      {{3, 5, 3}, true},          {{3, 3, 5, 3}, false},  // the second 3 breaks the row, starts none
      {{1, 3, 5, 3}, true},                               // a miss before the row
      {{3, 5, 4, 3, 5, 3}, true}, {{3, 5}, false},       {{3, 5, 3, 9, 9}, true},  // once awarded it stays
  };
  for (const auto& c : cases) {
    // This has to come before the fixed targets are set, since it draws a list of its own. It also
    // clears the award left by the previous case.
    GameVars::InitMatch3();
    GameVars::match3List = {3, 5, 3};
    for (std::int32_t id : c.hits) GameVars::AddMatch3Item(id);
    EXPECT_EQ(GameVars::tokenAwarded, c.awarded) << testing::PrintToString(c.hits);
  }
  // The targets are drawn at random, so the range is checked over many draws. A place not yet
  // matched holds -1.
  for (int i = 0; i < 50; i++) {
    GameVars::InitMatch3();
    for (std::int32_t id : GameVars::match3List) EXPECT_TRUE(id >= 2 && id <= 7) << id;
    EXPECT_EQ(GameVars::currentMatch3List, (std::array<std::int32_t, 3>{-1, -1, -1}));
  }
}

TEST_F(GameVarsTest, CashGainsGoToBothTotalsAndStopAtTheThirtyTwoBitEnds) {
  // The fraction is cut from the sum, not from the gain: 100 - 0.9 = 99.1 becomes 99, whereas
  // cutting -0.9 first would leave 100. Each total is limited separately, so cash can stop at its
  // maximum while levelCash still goes from 10 to 110. A gain that is not a number changes
  // neither.
  struct Case {
    std::int32_t cash, levelCash;
    double gain;
    std::int32_t wantCash, wantLevel;
  } cases[] = {
      {100, 10, 48.57, 148, 58},
      {100, 10, -0.9, 99, 9},
      {INT32_MAX - 5, 10, 100, INT32_MAX, 110},
      {2000000000, 2000000000, 2e9, INT32_MAX, INT32_MAX},
      {-5, 0, -1e12, INT32_MIN, INT32_MIN},
      {7, 3, std::numeric_limits<double>::quiet_NaN(), 7, 3},
  };
  for (const auto& c : cases) {
    GameVars::cash = c.cash;
    GameVars::levelCash = c.levelCash;
    GameVars::AddCash(c.gain);
    EXPECT_EQ(GameVars::cash, c.wantCash) << c.gain;
    EXPECT_EQ(GameVars::levelCash, c.wantLevel) << c.gain;
  }
}

TEST_F(GameVarsTest, ARunStartsFreshButProgressStays) {
  GameVars::cash = 500;
  GameVars::bestDistance = 12345;
  GameVars::levelCash = 77;
  GameVars::isLaunching = false;
  GameVars::powerBarLevel = 0;
  GameVars::playerFinishedGame = true;
  GameVars::caveGameActive = true;
  GameVars::InitForLevel();
  EXPECT_EQ(GameVars::cash, 500);
  EXPECT_EQ(GameVars::bestDistance, 12345);
  EXPECT_EQ(GameVars::levelCash, 0);
  EXPECT_TRUE(GameVars::isLaunching);
  EXPECT_EQ(GameVars::powerBarLevel, 1);
  EXPECT_FALSE(GameVars::playerFinishedGame);
  EXPECT_FALSE(GameVars::caveGameActive);
  EXPECT_TRUE(GameVars::disableFloaterGeneration);
  EXPECT_EQ(GameVars::timetrial_timer, 3000);
  EXPECT_EQ(GameVars::gummy_speedoffset1, Vars::GetVarAsNumber("gummy_speedoffset1"));

  GameObj hero;
  hero.Init(0);
  hero.ypos = -330;
  hero.state = 10;
  hero.xvel1 = 4;
  // An empty callback that is still set, so that its removal by InitCaveGame can be seen.
  hero.onHitFunction = [](GameObj*) {};
  // InitCaveGame works on the hero through this pointer: it takes the cave centre from the hero's
  // height and resets its state, speed and collision shape.
  Game::goPlayer = &hero;
  GameVars::InitCaveGame();
  EXPECT_TRUE(GameVars::caveGameActive);
  EXPECT_EQ(GameVars::caveGameCentreY, -330);
  EXPECT_EQ(hero.state, 0);
  EXPECT_EQ(hero.xvel1, 0);
  EXPECT_FALSE(hero.onHitFunction);
  // Stops the test here if the list is empty, because the next line reads its first element.
  ASSERT_EQ(hero.collisionData.size(), 1u);
  EXPECT_EQ(hero.collisionData[0].rect.width, 120);
  EXPECT_EQ(GameVars::caveGameWallDist, Vars::GetVarAsNumber("cavegame_walldist"));
  EXPECT_EQ(GameVars::caveGameChangeTimer, 100);
}

TEST_F(GameVarsTest, SavedProgressIsRestoredSoundly) {
  // Length is cut between letters, never inside one: after 31 single-byte letters the first
  // three-byte letter stays whole and the second is dropped. Control characters go, but the
  // printable rest of an escape sequence, such as [2J, stays.
  struct Case {
    const char* what;
    std::string json;
    std::function<void()> check;
  } cases[] = {
      {"a best distance and zone as saved", R"({"bestDistance": 250075.5, "highestZoneReached": 3})",
       [] {
         EXPECT_EQ(GameVars::bestDistance, 250075.5);
         EXPECT_EQ(GameVars::highestZoneReached, 3);
       }},
      {"no best distance", R"({"cash": 5})", [] { EXPECT_EQ(GameVars::bestDistance, 0); }},
      {"a best distance that is no number", R"({"bestDistance": "far"})",
       [] { EXPECT_EQ(GameVars::bestDistance, 0); }},
      {"a negative best distance", R"({"bestDistance": -40})", [] { EXPECT_EQ(GameVars::bestDistance, 0); }},
      {"a zone past the last", R"({"highestZoneReached": 99})",
       [] { EXPECT_EQ(GameVars::highestZoneReached, Zones::LastPlayZoneIndex()); }},
      {"a negative zone", R"({"highestZoneReached": -2})",
       [] { EXPECT_EQ(GameVars::highestZoneReached, 0); }},
      {"a name with control characters", R"({"playerName": "An\u0007na\r\n\t\u001b[2J\u0085!"})",
       [] { EXPECT_EQ(GameVars::playerName, "Anna[2J!"); }},
      {"a very long name", R"({"playerName": ")" + std::string(500, 'x') + R"("})",
       [] { EXPECT_EQ(GameVars::playerName, std::string(GameVars::maxPlayerNameLength, 'x')); }},
      {"a long name of wide letters", R"({"playerName": ")" + std::string(40, 'y') + "\xC3\xAB" + R"("})",
       [] { EXPECT_EQ(GameVars::playerName.size(), GameVars::maxPlayerNameLength); }},
      {"letters beyond ASCII kept whole",
       R"({"playerName": ")" + std::string(31, 'z') + "\xE2\x82\xAC\xE2\x82\xAC" + R"("})",
       [] { EXPECT_EQ(GameVars::playerName, std::string(31, 'z') + "\xE2\x82\xAC"); }},
      {"a name of nothing but controls", R"({"playerName": "\u0001\u0002"})",
       [] { EXPECT_EQ(GameVars::playerName, "PLAYER"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameVars::ResetEverything();
    // A value no case expects, so a missing or unusable best distance must actually be written as
    // 0 and not just left alone.
    GameVars::bestDistance = 999;
    TraceCapture quiet;
    Restore(c.json);
    c.check();
  }
  GameVars::cash = 42;
  GameVars::FromSharedObject(SaveRecord());
  EXPECT_EQ(GameVars::cash, 42) << "no record changes nothing";
}

TEST(GameVarsNames, BrokenTextIsDroppedFromAName) {
  // Only the bytes that do not form a letter are lost. In the d case, E2 announces a three-byte
  // letter but 28 is a plain bracket, so E2 is dropped, the bracket stays, and the stray A1 is
  // dropped, leaving d(e.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"a\xFF"
       "b",
       "ab"},
      {"c\xC3", "c"},  // cut short
      {"d\xE2\x28\xA1"
       "e",
       "d(e"},
      {"\x7F"
       "f",
       "f"},
      {"", "PLAYER"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameVars::CleanPlayerName(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(GameVarsTables, ColoursAndRacingTables) {
  EXPECT_EQ(GameVars::GetColorRGBArrayByIndex(0), (std::array<std::int32_t, 3>{255, 0, 0}));
  EXPECT_EQ(GameVars::GetColorRGBArrayByIndex(12), (std::array<std::int32_t, 3>{192, 64, 0}));
  EXPECT_EQ(GameVars::GetColorRGBArrayByIndex(15), (std::array<std::int32_t, 3>{16, 16, 16}));
  EXPECT_EQ(GameVars::GetColorRGBArrayByIndex(99), GameVars::GetColorRGBArrayByIndex(15));
  // Places count from 0, and the cases sit on the edges of the bands: 0 gives 3, 1 to 4 give 2, 5
  // to 14 give 1, and from 15 on there is none.
  struct Medal {
    std::int32_t place, medal;
  } medals[] = {{0, 3}, {1, 2}, {4, 2}, {5, 1}, {14, 1}, {15, 0}, {39, 0}};
  for (const auto& m : medals) EXPECT_EQ(GameVars::GetMedalFromPlace(m.place), m.medal) << m.place;
  // The time is not steadily rising: it climbs from 1 to 3 by 0.2, is back at 2.1 by 0.3, and
  // reaches 3 again at 1, where it stays for larger inputs.
  struct Gear {
    double v, t;
  } gears[] = {{0, 1}, {0.1, 2}, {0.2, 3}, {0.3, 2.1}, {1, 3}, {1.5, 3}};
  for (const auto& g : gears) EXPECT_NEAR(GameVars::GetGearTime(g.v), g.t, 1e-9) << g.v;
  EXPECT_EQ(GameVars::GetPlacePrize(0, 0), 1000);
  EXPECT_EQ(GameVars::GetPlacePrize(0, 39), 100);
  // A place past the end of the table earns the same as the last one, 39.
  EXPECT_EQ(GameVars::GetPlacePrize(0, 90), 100);
  GameVars::selectedSeason = 2;
  GameVars::upgradeLevels = {0, 7, 0};
  EXPECT_EQ(GameVars::GetCurrentUpgradeCost(), 0) << "the last of 8 levels";
  GameVars::upgradeLevels = {0, 3, 0};
  EXPECT_EQ(GameVars::GetCurrentUpgradeCost(), 4000);
  EXPECT_EQ(GameVars::GetSeasonEntranceFee(2), 6000);  // the eighth fee
  // Season 2 was selected above, so the defaults can only be checked after a reset.
  GameVars::ResetEverything();
  EXPECT_EQ(GameVars::selectedSeason, 1);
  EXPECT_TRUE(GameVars::IsSeasonAvailable(1));
  EXPECT_FALSE(GameVars::IsSeasonAvailable(2));
}

TEST(GameVarsTutorial, PagesAreRememberedOnce) {
  GameVars::ResetEverything();
  GameVars::AddVisitedTutorialPage(4);
  GameVars::AddVisitedTutorialPage(4);
  GameVars::AddVisitedTutorialPage(2);
  // The list keeps the order of first visits, so the repeated 4 adds nothing and the pages are not
  // sorted.
  EXPECT_EQ(GameVars::tutorialPagesVisited, (std::vector<std::int32_t>{4, 2}));
  EXPECT_TRUE(GameVars::HasTutorialPageBeenVisited(2));
  EXPECT_FALSE(GameVars::HasTutorialPageBeenVisited(3));
  GameVars::ResetEverything();
}

}  // namespace
