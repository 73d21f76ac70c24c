// One run: the level start's objects and order, the play button, the
// gameplay tick's gates and timers, the end of a run and its bookkeeping,
// the complete state's wait and a restart from inside the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Levels.h"
#include "game/QTEs.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "road/Road.h"
#include "support/RunFixture.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"
#include "ui/UI.h"

namespace {

using testing_support::ReadFile;

// Every help page already seen, so none freezes the runs here (the pages
// have their own tests in tests/ui).
class GameRunTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    for (std::int32_t page = 1; page <= 22; page++) HelpPopups::viewedList.push_back(page);
  }
};

// Walks the pool slot by slot with next as the cursor, so the order of creation counts and not
// just the presence of the objects. In mode 0 the hero has slot 0, the launcher 1, the moon 2, the
// ropes 3 to 12, the floor 13, the marker 14, the shuttle 15 and the background 16. In mode 3
// there is no launcher, and what follows moves down by one.
TEST_F(GameRunTest, TheLevelStartFillsThePoolInItsOrder) {
  struct Case {
    std::int32_t mode;
    bool launcher, boss;
  } cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {3, false, false}, {4, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameVars::gameMode = c.mode;
    Game::StartLevel();
    const auto& objs = GameObjects::objs;
    GameObj* hero = objs[0].get();
    EXPECT_EQ(Game::goPlayer, hero);
    EXPECT_EQ(hero->name, "player");
    EXPECT_EQ(hero->zpos, 220);
    EXPECT_EQ(hero->ypos, -330);
    EXPECT_EQ(Game::cameraGOA, hero);
    EXPECT_EQ(Game::cameraFunctionA, "PlayerDoNormalCamera");
    // Mode 3 has no launcher and starts in flight, without the wait for a first press.
    EXPECT_EQ(GameVars::isLaunching, c.mode != 3);
    std::size_t next = 1;
    if (c.launcher) {
      EXPECT_EQ(Game::goLauncher, objs[next].get());
      EXPECT_EQ(objs[next]->name, "launcher");
      EXPECT_EQ(Game::cameraGOB, objs[next].get());
      EXPECT_EQ(Game::cameraFunctionB, "LauncherUpdateCamera");
      next++;
    }
    EXPECT_EQ(GameVars::goMoon, objs[next++].get());
    for (int i = 0; i < 10; i++) EXPECT_EQ(objs[next++]->name, "ropeObject");
    EXPECT_EQ(Game::goFloor, objs[next].get());
    EXPECT_FALSE(objs[next++]->visible);
    EXPECT_EQ(objs[next++]->name, "best_distance_marker");
    // The boss is taken from the far end of the pool, so it leaves no gap in the slots counted
    // from the front. In the modes without one the last slot stays unused.
    EXPECT_EQ(objs.back()->active, c.boss) << "the boss takes the top slot";
    if (c.boss) {
      EXPECT_EQ(objs[next++]->physobj->name, "obj_ceiling_shuttle");
    }
    EXPECT_EQ(objs[next]->zpos, 15000) << "the background object comes last";
    // Also catches an object nobody expected: in mode 0 next ends at 16, which makes 17 slots from
    // the front and the boss, 18 in all.
    EXPECT_EQ(CountActive(), int(next) + 1 + (c.boss ? 1 : 0));
    EXPECT_EQ(Game::levelState, Game::levelState_Play);
    EXPECT_EQ(Game::gameState, Game::gameState_Play);
  }
}

// Every level start builds the road from that level: one without a road
// layout (or no level at all) gets an empty road and no weather zones,
// nothing of the level before.
TEST_F(GameRunTest, ALevelWithoutARoadLayoutKeepsNothingOfTheLastRoad) {
  struct Case {
    const char* what;
    void (*set)();
  } cases[] = {{"a level without a road layout",
                [] {
                  Levels::list.emplace_back();
                  Levels::list.back().fullyLoaded = true;
                  Levels::currentIndex = std::int32_t(Levels::list.size()) - 1;
                }},
               {"no level", [] { Levels::currentIndex = std::int32_t(Levels::list.size()) + 5; }}};
  // The cases move the current index, so it is put back before each round. The round then builds
  // the shipped road first, to have something that could be left over.
  const std::int32_t shipped = Levels::currentIndex;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Levels::currentIndex = shipped;
    Game::StartLevel();
    // Fatal, because the checks for an empty road below would prove nothing if there had been none
    // to clear.
    ASSERT_FALSE(Game::road->roadSegs.empty());
    ASSERT_FALSE(Game::road->infoZones.empty()) << "the shipped level has weather zones";
    c.set();
    Game::StartLevel();
    EXPECT_TRUE(Game::road->roadSegs.empty());
    EXPECT_TRUE(Game::road->infoZones.empty());
    EXPECT_EQ(Game::road->GetLapLength(), 0);
    // The tick has to get by without any road segments.
    Tick(3);
  }
}

// The level start shows the system pointer, wherever it was hidden before.
TEST_F(GameRunTest, TheLevelStartShowsTheMousePointer) {
  pf::HeadlessBackend backend;
  pf::Stage stage;
  pf::Runtime runtime(backend, stage);
  // Empty until something sets the pointer, so creating the runtime alone doesn't count as showing
  // it.
  EXPECT_FALSE(backend.cursorShown().has_value());
  // Hidden first, so that the true below can only come from the level start.
  backend.showCursor(false);
  Game::StartLevel();
  EXPECT_EQ(backend.cursorShown(), true);
}

// The gift is 1000, given with fewer than two launches and less than 1000 in hand: 999 becomes
// 1999, 1000 stays as it is, and after two launches even an empty purse gets nothing. The gift
// counts as cash of this run.
TEST_F(GameRunTest, StarterCashWhileFewLaunchesAndLittleCash) {
  struct Case {
    std::int32_t launches, cash, cashAfter, levelCash;
  } cases[] = {{0, 0, 1000, 1000}, {1, 999, 1999, 1000}, {1, 1000, 1000, 0}, {2, 0, 0, 0}};
  for (const auto& c : cases) {
    // Stats::Add adds to what is there, so the launches of the case before are cleared first.
    Stats::ResetStats();
    Stats::Add("Total Launches", c.launches);
    GameVars::cash = c.cash;
    Game::StartLevel();
    EXPECT_EQ(GameVars::cash, c.cashAfter) << c.launches << " " << c.cash;
    EXPECT_EQ(GameVars::levelCash, c.levelCash) << c.launches << " " << c.cash;
  }
}

// A press counts as "just pressed" only once a release has been seen in the run. The first Press
// after the level start therefore sets buttonPressed alone, and the second, after Release, sets
// both flags.
TEST_F(GameRunTest, ThePlayButtonFlags) {
  Game::buttonJustPressed = true;
  Game::StartLevel();
  EXPECT_FALSE(Game::buttonPressed);
  EXPECT_FALSE(Game::buttonReleased);
  EXPECT_TRUE(Game::buttonJustPressed) << "the level start leaves it to the launch";
  // Cleared by hand, since the level start left it set and the check after Press would otherwise
  // read the old value.
  Game::buttonJustPressed = false;
  Press();
  EXPECT_TRUE(Game::buttonPressed);
  EXPECT_FALSE(Game::buttonJustPressed) << "no release seen yet in this run";
  Release();
  EXPECT_FALSE(Game::buttonPressed);
  EXPECT_TRUE(Game::buttonReleased);
  Press();
  EXPECT_TRUE(Game::buttonJustPressed);
  EXPECT_FALSE(Game::buttonReleased);
}

TEST_F(GameRunTest, TheFirstPressFiresTheHeroAndTheGeneratorsStartThen) {
  Game::StartLevel();
  Tick(5);
  EXPECT_TRUE(GameVars::isLaunching);
  EXPECT_EQ(Game::GenAdders, std::vector<double>(Game::GenAdders.size(), 0)) << "nothing before the launch";
  // Taken before the press, so that the growth in the count can be put down to the launch tick.
  const int before = CountActive();
  Press();
  Tick();
  EXPECT_FALSE(GameVars::isLaunching);
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 1);
  EXPECT_FALSE(Game::buttonPressed) << "the launch consumes the press";
  EXPECT_GT(CountActive(), before) << "the first tick after the launch fills the world ahead";
  // The generators stand at 0 until the launch and then jump ahead in that one tick; the one at
  // index 4 starts much farther out than the others.
  for (std::size_t i = 0; i < Game::GenAdders.size(); i++)
    EXPECT_GE(Game::GenAdders[i], i == 4 ? 10000 : 1800) << i;
  // The view hands back from the launcher to the hero 20 ticks on.
  Tick(20);
  EXPECT_LT(Game::cameraTransitionVel, 0);
}

// SetUp has marked the pages as seen, so this counts the calls to ShowOnce and not pages on the
// screen.
TEST_F(GameRunTest, TheModesHelpPageComesOnTheSecondTick) {
  struct Case {
    std::int32_t mode, page;
  } cases[] = {{0, HelpPopups::page_LAUNCHER},
               {1, HelpPopups::page_GAMEMODE_TIMETRIAL},
               {2, HelpPopups::page_GAMEMODE_CREATURECRASH},
               {3, HelpPopups::page_GAMEMODE_SPACEVELLUP},
               {4, HelpPopups::page_GAMEMODE_UNLIMITED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameVars::gameMode = c.mode;
    const std::string shown = "HelpPopups.ShowOnce " + std::to_string(c.page);
    // Started from the game screen, whose entry runs the first tick.
    RecordSteps();
    // Entering the game screen already runs tick one, so the single Tick below is the second.
    UI::StartTransition("gamescreen");
    EXPECT_EQ(CountSteps(shown), 0);
    Tick();
    EXPECT_EQ(CountSteps(shown), 1);
    Tick(10);
    EXPECT_EQ(CountSteps(shown), 1) << "once";
    // Restarted: no extra tick, so the page comes on the second tick too.
    Game::RestartLevel();
    // Starts the record afresh; the call counted before the restart would otherwise still be in
    // it.
    RecordSteps();
    Tick();
    EXPECT_EQ(CountSteps(shown), 0);
    Tick();
    EXPECT_EQ(CountSteps(shown), 1);
  }
}

// The test needs a levelTimer above 50: after fifty ticks it stands at exactly 50 and nothing has
// been tested, and the next tick makes the first call.
TEST_F(GameRunTest, AchievementsAreNotTestedInTheFirstFiftyTicksOfPlay) {
  Game::StartLevel();
  RecordSteps();
  Tick(50);
  EXPECT_EQ(CountSteps("Achievements.TestAll"), 0);
  EXPECT_EQ(Game::levelTimer, 50);
  Tick();
  EXPECT_EQ(CountSteps("Achievements.TestAll"), 1);
}

// The timer starts at 3000 and loses one a tick, so it reads 1 after 2999 ticks and the next one
// ends the run as a success.
TEST_F(GameRunTest, TheModeTimersEndTheRunOnTheirThreeThousandthTick) {
  for (std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    GameVars::gameMode = mode;
    Game::StartLevel();
    Tick(2999);
    EXPECT_EQ(Game::levelState, Game::levelState_Play);
    EXPECT_EQ(mode == 1 ? GameVars::timetrial_timer : GameVars::creatureCrash_timer, 1);
    Tick();
    EXPECT_EQ(Game::levelState, Game::levelState_Complete);
    EXPECT_TRUE(Game::levelSuccessFlag);
    EXPECT_EQ(mode == 1 ? GameVars::timetrial_timer : GameVars::creatureCrash_timer, 0);
    EXPECT_EQ(Game::levelTimer, 3000);
    Tick(10);
    EXPECT_EQ(Game::levelTimer, 3000) << "the run's clock stops with the run";
  }
  // The same length of play and more in mode 0, to show that the end above comes from the mode's
  // timer and not from the number of ticks.
  GameVars::gameMode = 0;
  Game::StartLevel();
  Tick(3100);
  EXPECT_EQ(Game::levelState, Game::levelState_Play) << "no timer in the normal mode";
}

TEST_F(GameRunTest, TheCompleteStateWaitsOverFiftyTicksThenShowsTheEndScreen) {
  // Started through the screen and not with StartLevel, because the end of the wait has to leave a
  // real game screen for the next one.
  UI::StartTransition("gamescreen");
  GameVars::playerFinishedRace = true;
  Tick();  // the run ends in this tick, the first of the wait
  ASSERT_EQ(Game::levelState, Game::levelState_Complete);
  // With the tick above this makes fifty ticks of waiting, and the run must still be on its
  // screen; the fifty-first moves on.
  Tick(49);
  EXPECT_EQ(Game::levelState, Game::levelState_Complete);
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
  Tick();
  EXPECT_EQ(Game::levelState, Game::levelState_Null);
  EXPECT_EQ(UI::CurrentScreenName(), "levelcomplete");
  EXPECT_EQ(Game::gameState, Game::gameState_UI) << "the game screen's exit stopped the level";
  ASSERT_NE(Levels::GetCurrent(), nullptr);
  EXPECT_TRUE(Levels::GetCurrent()->complete);
  // Nothing moves between runs.
  std::int32_t timer = Game::levelStateTimer;
  // The level state is Null now, so further ticks must leave its timer alone.
  Tick(5);
  EXPECT_EQ(Game::levelStateTimer, timer);
}

TEST_F(GameRunTest, AFailedRunIsNotSavedAndEndsOnTheFailedScreen) {
  UI::StartTransition("gamescreen");
  // Some cash to lose: had the run been booked, the collected total would read 300 and not 0.
  GameVars::levelCash = 300;
  GameVars::playerFailedRace = true;
  Tick();
  EXPECT_EQ(Game::levelState, Game::levelState_Complete);
  EXPECT_FALSE(Game::levelSuccessFlag);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(Stats::GetValueByName("Total Cash Collected"), 0) << "no bookkeeping";
  // The same wait as after a success, fifty ticks beyond the one the run ended in, but it leads to
  // the other screen.
  Tick(50);
  EXPECT_EQ(UI::CurrentScreenName(), "levelfailed");
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// The time trial's timer runs out in the same tick in which the finish flag is set. Ending the run
// twice would book it twice, giving 2000 cash and 2468 distance instead of 1000 and 1234.
TEST_F(GameRunTest, TwoEndsInOneTickEndTheRunOnce) {
  GameVars::gameMode = 1;
  Game::StartLevel();  // 1000 starter cash in this run
  GameVars::timetrial_timer = 1;
  // The total counts hundreds of these units and drops the rest: 123456 gives 1234.
  GameVars::lastDistance = 123456;
  GameVars::playerFinishedRace = true;
  Tick();
  EXPECT_EQ(Game::levelState, Game::levelState_Complete);
  EXPECT_TRUE(Game::levelSuccessFlag);
  EXPECT_TRUE(Levels::GetCurrent()->complete);
  EXPECT_EQ(Stats::GetValueByName("Total Cash Collected"), 1000);
  EXPECT_EQ(Stats::GetValueByName("Total Distance"), 1234);
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  auto save = nlohmann::json::parse(ReadFile(SaveFile()));
  const auto& names = Stats::statList;
  // The save holds bare values in the order of statList, so the place of a value is found through
  // the name at the same index.
  for (std::size_t i = 0; i < names.size(); i++) {
    if (names[i].name == "Total Cash Collected") {
      EXPECT_EQ(save["stats"]["values"][i], 1000);
    }
    if (names[i].name == "Total Distance") {
      EXPECT_EQ(save["stats"]["values"][i], 1234);
    }
  }
}

TEST_F(GameRunTest, ARunPlaysFromTheLaunchToItsEndAndIsSaved) {
  GameVars::gameMode = 0;
  UI::StartTransition("gamescreen");
  Press();
  int ticks = 0;
  // The limit turns a run that never ends into a failed check instead of a test that never
  // returns.
  while (UI::CurrentScreenName() == "gamescreen" && ticks < 6000) {
    Tick();
    ticks++;
  }
  EXPECT_EQ(UI::CurrentScreenName(), "levelcomplete");
  // The hero slowed to a stop somewhere along the way: the first run's
  // distance is the best.
  EXPECT_GT(GameVars::lastDistance, 10000);
  EXPECT_EQ(GameVars::bestDistance, GameVars::lastDistance);
  EXPECT_TRUE(GameVars::newRecord);
  // Zones are looked up in the units of the distance total, a hundredth of the hero's position.
  EXPECT_EQ(GameVars::highestZoneReached, Zones::GetZoneIndexFromXpos(GameVars::lastDistance / 100));
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  auto save = nlohmann::json::parse(ReadFile(SaveFile()));
  EXPECT_EQ(save["gamevars"]["bestDistance"], GameVars::bestDistance);
}

TEST_F(GameRunTest, ARestartFromInsideTheTickLeavesTheRestOfItSafe) {
  // Fired at half power, whatever the gauge's random start.
  LaunchAt(0.5);
  Tick(200);
  // Fatal, because the position of 0 and the low count checked after the restart only mean
  // something if the old run had got far and filled the pool.
  ASSERT_GT(Game::goPlayer->xpos, 10000);
  ASSERT_GT(CountActive(), 40);
  KeyReader::OnKeyDown(KeyReader::KEY_R);
  // The key has to be taken up by the reader's frame update before the tick can see it as pressed.
  KeyReader::UpdateOncePerFrame();
  Tick();  // the HUD restarts the run part way through this tick
  EXPECT_EQ(Game::goPlayer, GameObjects::objs[0].get());
  EXPECT_TRUE(GameVars::isLaunching);
  EXPECT_EQ(Game::goPlayer->xpos, 0);
  EXPECT_EQ(Game::levelState, Game::levelState_Play);
  EXPECT_EQ(Game::levelTimer, 1) << "the rest of the tick counted for the new run";
  // A level start uses at most 18 slots, as the pool test above counts them, so fewer than 25
  // can't include the 40 and more of the old run.
  EXPECT_LT(CountActive(), 25) << "nothing of the old run left";
  Tick(60);
  EXPECT_EQ(Game::levelState, Game::levelState_Play);
}

// Every step of the tick in its place, for each way a tick can go.
TEST_F(GameRunTest, TheTickRunsItsStepsInOrder) {
  using Steps = std::vector<std::string>;
  // Puts the lists together in the order given, so that a case below names only the parts its tick
  // runs through.
  auto join = [](std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Steps start = {"EngineDebug.StartTimers"};
  const Steps play = {"levelStateTimer"};
  // Shared by play and the complete state: the world keeps moving after the run has ended. A step
  // added to the tick has to be added here at its place, since the whole list is compared.
  const Steps body = {"zone before",
                      "StartTimer update GOs",
                      "disableFloaterGeneration",
                      "GameObjects.ClearAddList",
                      "GameObjects.Update",
                      "GameObjects.KillObjects",
                      "GameObjects.DoAddList",
                      "Stats",
                      "UpdateShake",
                      "UpdateCameras",
                      "QTEs.Update",
                      "HelpPopups.Update",
                      "GenerateObjectsInFront",
                      "LaunchGauge.Update",
                      "hudController.Update",
                      "zone after"};
  const Steps endTests = {"levelTimer", "EndOfRunTests"};
  const Steps achievements = {"Achievements.TestAll", "Achievements.UpdateDisplayQueue"};
  const Steps collisions = {"GameVars.UpdateBossMusic", "CarCollision.PlayerCaveGameCollision",
                            "CarCollision.PlayerBounceCollision", "CarCollision.PlayerTrolleyCollision",
                            "collision slots"};
  // In the tick a run ends the state changes halfway through, so these steps follow those of play
  // and levelStateTimer is recorded twice, once for each state.
  const Steps wait = {"Achievements.TestAll", "Achievements.UpdateDisplayQueue", "levelStateTimer"};
  const Steps end = {"EndTimer update GOs", "UpdateScroll"};
  // The set function puts a freshly launched run into its state, and want is the full record of
  // the one tick after it.
  struct Case {
    const char* what;
    std::function<void()> set;
    Steps want;
  } cases[] = {
      {"play", [] {}, join({start, play, body, endTests, collisions, end})},
      {"play after fifty ticks", [] { Tick(50); },
       join({start, play, body, endTests, achievements, collisions, end})},
      {"the tick the run ends", [] { GameVars::playerFinishedRace = true; },
       join({start, play, body, endTests, collisions, wait, end})},
      {"the complete state", [] { Game::InitLevelState(Game::levelState_Complete); },
       join({start, body, collisions, wait, end})},
      {"the complete state's last tick",
       [] {
         Game::InitLevelState(Game::levelState_Complete);
         // Puts the wait at its full length, so that the one tick recorded carries the timer past
         // it.
         Game::levelStateTimer = Defs::fps;
         // No popup left to hold the end screen back.
         for (Achievement& a : Achievements::list) a.complete = true;
         Achievements::displayQueue.Reset();
       },
       join({start, body, collisions, wait, {"levelState_EndScreen"}, end})},
      {"the racing checkpoint timer", [] { GameVars::raceStartFlag = false; },
       [&] {
         Steps s = join({start, play, body, endTests, collisions, end});
         // The checkpoint timer runs just before the gauge; the rest of the tick is that of plain
         // play.
         s.insert(std::find(s.begin(), s.end(), "LaunchGauge.Update"), "checkpointTimer");
         return s;
       }()},
      {"a new zone", [] { Game::goPlayer->xpos = Zones::GetZoneByIndex(1).x0 * 100.0 - 1; },
       [&] {
         // The hero stands one unit short of zone 1, so his movement in this tick takes him across
         // the border between "zone before" and "zone after". The change is announced right after
         // the second reading.
         Steps s = join({start, play, body, endTests, collisions, end});
         s.insert(std::find(s.begin(), s.end(), "zone after") + 1, "hudController.StartZoneChange");
         return s;
       }()},
      {"a debug build", [] { Game::usedebug = true; },
       join({start, {"DebugKeys"}, play, body, endTests, collisions, end})},
      {"a quick-time event holds the game",
       [] {
         // An event that pauses the game cuts the tick short after its own update: no objects,
         // camera or collisions follow.
         QTEs::currentActive = std::make_shared<QTEBase>();
         QTEs::currentActive->pauseGameplay = true;
       },
       join({start, play, {"QTEs.Update"}})},
      {"the tutorial", [] { GameVars::doingTutorial = true; },
       join({start, play, {"UpdateShake", "UpdateCameras", "LaunchGauge.Update", "hudController.Update"}})},
      {"the editor", [] { Game::InitLevelState(Game::levelState_Editor); },
       join({start, {"PhysEditor.UpdateEditor"}})},
      {"menus", [] { Game::gameState = Game::gameState_UI; }, start},
      {"paused", [] { Game::pause = true; }, start},
      {"ended", [] { Game::levelState = Game::levelState_Null; }, start},
      {"the end screen", [] { Game::levelState = Game::levelState_EndScreen; }, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run for each case, which also brings back the game and level states that some of the
    // cases change.
    StartAndLaunch();
    Tick(5);  // past the mode's help page
    c.set();
    // Comes after the case is set up, because a setup may run ticks of its own, as the one with
    // fifty ticks does.
    RecordSteps();
    Tick();
    EXPECT_EQ(steps_, c.want);
    // These are static and are put back by hand; the debug switch left on would add DebugKeys to
    // the cases after it.
    Game::usedebug = false;
    GameVars::doingTutorial = false;
    QTEs::currentActive.reset();
    Game::pause = false;
  }
}

// Ticks five times in each state and expects five records of the opening step and nothing else,
// with the run's clock standing still.
TEST_F(GameRunTest, TicksDoNothingOutsideARunningUnpausedRun) {
  Game::StartLevel();
  Tick(3);
  struct Case {
    const char* what;
    void (*set)();
  } cases[] = {{"menus", [] { Game::gameState = Game::gameState_UI; }},
               {"paused", [] { Game::pause = true; }},
               {"ended", [] { Game::levelState = Game::levelState_Null; }},
               {"end screen", [] { Game::levelState = Game::levelState_EndScreen; }}};
  for (const auto& c : cases) {
    // Each case leaves the run stopped, so the next one starts a new level and plays it for a few
    // ticks first.
    Game::StartLevel();
    Tick(3);
    c.set();
    RecordSteps();
    std::int32_t timer = Game::levelTimer;
    Tick(5);
    EXPECT_EQ(Game::levelTimer, timer) << c.what;
    EXPECT_EQ(steps_, std::vector<std::string>(5, "EngineDebug.StartTimers")) << c.what;
  }
}

// The objects-data reload beside the program is a debug aid: a build
// without debugging never reads the file.
TEST_F(GameRunTest, TheObjectsDataReloadRunsOnlyInADebugBuild) {
  ExternalData::externalDir = dir_.path();
  testing_support::WriteFile(dir_.file(std::string(ExternalData::externalObjectsName)),
                             R"(<data><physobj name="fresh"><vellup cash="9,9" /></physobj></data>)");
  const double before = Game::objectDefs->list[0].player_cash_0;
  // Fatal if the shipped value were 9 as well, since the reload could then not be told from no
  // reload.
  ASSERT_NE(before, 9);
  // The run without debugging comes first: once the file has been read, the list holds its 9 and
  // the old value could no longer be expected.
  for (bool debug : {false, true}) {
    Game::usedebug = debug;
    Game::ReloadGameSpecificDataFromXml();
    EXPECT_EQ(Game::objectDefs->list[0].player_cash_0, debug ? 9 : before) << debug;
  }
  Game::usedebug = false;
  ExternalData::externalDir.clear();
  ExternalData::Load(nullptr);
}

}  // namespace
