// The bonus modes screen: its locks from a prepared save, each mode started
// from its button, the best scores on hover, the dream mode's tick (doubled
// hit cash, never saved), Back saving and Home not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"
#include "ui/Achievements.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"

namespace {

// The order matters: the test of the locks matches each button with the flag at the same index in
// its table.
constexpr const char* kModeButtons[] = {"btn_TimeTrial", "btn_CreatureCrash", "btn_CaveGame",
                                        "btn_Unlimited"};

// Adds what the bonus modes need to the screen fixture: achievements, stats and a save wired to
// both. The tests work through the real screen, finding clips by path and sending mouse events to
// the stage.
class BonusModesTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    Achievements::InitOnce();
    Stats::ResetStats();
    GameVars::dreamMode = false;
    // Each owner is a section name with the function that writes it and the one that reads it
    // back. PrepareSave depends on "achievements" being here, as its flags would otherwise not
    // arrive.
    SaveData::owners = {{"gamevars", GameVars::ToSharedObject, GameVars::FromSharedObject},
                        {"achievements", Achievements::ToSharedObject, Achievements::FromSharedObject},
                        {"stats", Stats::ToSharedObject, Stats::FromSharedObject}};
  }
  void TearDown() override {
    UI::InitOnce();
    SaveData::owners.clear();
    Achievements::InitOnce();
    Stats::ResetStats();
    // Dream mode lasts across screens, so left on it would double the hit cash in later tests.
    GameVars::dreamMode = false;
    GameVars::gameMode = 0;
    ScreenFixture::TearDown();
  }
  // A save whose achievements are complete where the list says so.
  void PrepareSave(const std::vector<std::string>& complete) {
    std::string flags;
    for (const Achievement& a : Achievements::list) {
      bool done = std::find(complete.begin(), complete.end(), a.name) != complete.end();
      done = done || (complete.size() == 1 && complete[0] == "all");
      // A comma goes before each flag but the first, which is known by flags being still empty.
      flags += std::string(flags.empty() ? "" : ", ") + (done ? "true" : "false");
    }
    std::filesystem::create_directories(SaveData::directory);
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before Load reads it.
    std::ofstream(SaveFile()) << R"({"achievements": {"completes": [)" << flags << "]}}";
    // Starts from a fresh list, so the flags of an earlier case do not mix with those loaded next.
    Achievements::InitOnce();
    SaveData::Load();
  }
  static std::string Text(std::string_view path) {
    auto* field = dynamic_cast<pf::TextField*>(Find(path));
    return field ? field->text() : "(none)";
  }
  // At the clip's origin: its face's middle (its bounds hold the bubble
  // of an info button, shown or not).
  void PointAt(std::string_view path) {
    pf::DisplayObject* obj = Find(path);
    ASSERT_NE(obj, nullptr) << path;
    const pf::Point p = obj->localToGlobal({0, 0});
    // First to a spot near the corner, so that the second move enters the clip and sets off its
    // hover even if the pointer was already there.
    stage_->deliverMouseMove(5, 470);
    stage_->deliverMouseMove(p.x, p.y);
  }
  // The press and the release come at the same point, after a hover, as a real click would.
  void ClickOn(std::string_view path) {
    PointAt(path);
    const pf::Point p = Find(path)->localToGlobal({0, 0});
    stage_->deliverMouseButton(true, p.x, p.y);
    stage_->deliverMouseButton(false, p.x, p.y);
  }
  // Locked means that the clip takes no mouse and wears exactly one filter, the state in which a
  // disabled button is left. A path that finds nothing counts as not locked.
  static bool Locked(std::string_view path) {
    pf::DisplayObject* b = Find(path);
    return b && !b->mouseEnabled && b->filters.size() == 1;
  }
};

TEST_F(BonusModesTest, EachModeIsLockedUntilItsAchievementAndDreamModeUntilAll) {
  struct Case {
    const char* what;
    std::vector<std::string> complete;
    std::vector<bool> locked;  // the four modes, then dream mode
  } cases[] = {
      {"a new save", {}, {true, true, true, true, true}},
      {"zone 3 reached", {"Bonus1"}, {false, true, true, true, true}},
      {"the cave and unlimited", {"Bonus3", "Bonus4", "Distance1"}, {true, true, false, false, true}},
      {"all four modes", {"Bonus1", "Bonus2", "Bonus3", "Bonus4"}, {false, false, false, false, true}},
      {"every achievement", {"all"}, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The save has to be loaded before the screen opens, since the buttons are checked straight
    // after the transition.
    PrepareSave(c.complete);
    UI::StartTransition("bonusmodes");
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(Locked(kModeButtons[i]), c.locked[std::size_t(i)]) << kModeButtons[i];
    EXPECT_EQ(Locked("btn_DreamMode"), c.locked[4]);
    // A locked button reacts to nothing, while the info bubbles still show.
    if (c.locked[0]) {
      // Pointing at the locked button is part of the click, so this also covers the hover: the
      // score text stays empty.
      ClickOn("btn_TimeTrial");
      EXPECT_EQ(UI::CurrentScreenName(), "bonusmodes");
      EXPECT_EQ(Text("txtBonusScores"), "");
    }
    PointAt("info1");
    EXPECT_TRUE(Find("info1.popup")->visible);
    EXPECT_EQ(Text("info1.popup.infoText"), "Reach zone 3 to unlock this mode.");
    if (c.locked[4]) {
      ClickOn("btn_DreamMode");
      EXPECT_FALSE(GameVars::dreamMode);
    }
    // Leaves the screen, so the next case opens it anew with its own locks.
    UI::StartTransition("title");
  }
}

TEST_F(BonusModesTest, AModeButtonShowsItsBestAndStartsItsModeFromTheFirstLevel) {
  PrepareSave({"all"});
  // Four different numbers, so the text shows which stat a button reads. The unlimited mode has no
  // best of its own here and uses the furthest distance.
  Stats::Test("TimeTrial Best", 2500);
  Stats::Test("Creature Crash Best", 41);
  Stats::Test("Space Vellup Best", 7);
  Stats::Test("Furthest Distance", 1234);
  struct Case {
    const char* button;
    const char* best;
    int mode;
  } cases[] = {{"btn_TimeTrial", "Best: 2500", 1},
               {"btn_CreatureCrash", "Best: 41", 2},
               {"btn_CaveGame", "Best: 7", 3},
               {"btn_Unlimited", "Best: 1234", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    UI::StartTransition("bonusmodes");
    EXPECT_EQ(Text("txtBonusScores"), "");
    PointAt(c.button);
    EXPECT_EQ(Text("txtBonusScores"), c.best);
    PointAt("info2");
    EXPECT_EQ(Text("txtBonusScores"), c.best) << "the last hover's text stays";
    // These three are set to values the click must change, so the checks below cannot pass on
    // leftovers.
    GameVars::gameMode = 0;
    Game::autoPlay = true;
    Levels::currentIndex = 2;
    ClickOn(c.button);
    EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
    EXPECT_EQ(GameVars::gameMode, c.mode);
    EXPECT_FALSE(Game::autoPlay);
    EXPECT_EQ(Levels::currentIndex, 0);
  }
}

TEST_F(BonusModesTest, DreamModeDoublesHitCashStaysForTheProgramAndIsNeverSaved) {
  PrepareSave({"all"});
  UI::StartTransition("bonusmodes");
  ClickOn("btn_DreamMode");
  EXPECT_TRUE(GameVars::dreamMode);
  EXPECT_TRUE(Find("btn_DreamMode.tick")->visible);
  ClickOn("btn_Unlimited");
  ASSERT_EQ(UI::CurrentScreenName(), "gamescreen");
  ASSERT_EQ(GameVars::gameMode, 4);

  // The same creature's hit, dreaming and not.
  PhysObj def;
  // Both are the same 10, so the two payments can be compared whichever of the fields is used.
  def.player_cash_0 = def.player_cash_1 = 10;
  GameObj& payer = *GameObjects::AddObj(0, 0, 0);
  // The object points to the local def, so the pointer is taken back below before def goes out of
  // scope.
  payer.physobj = &def;
  GameObj& hero = *Game::goPlayer;
  // Returns what one hit pays as the difference in cash, and leaves dreamMode at the value it was
  // given.
  auto paid = [&](bool dream) {
    GameVars::dreamMode = dream;
    const int before = GameVars::cash;
    hero.PlayerAddHitterCash(&payer);
    return GameVars::cash - before;
  };
  // The dreaming call comes second, which leaves dream mode on; the tick checked on the next visit
  // depends on that.
  const int awake = paid(false), dreaming = paid(true);
  // Without this a payment of 0 would pass the next check, as 0 is twice 0.
  EXPECT_GT(awake, 0);
  EXPECT_EQ(dreaming, 2 * awake);
  payer.physobj = nullptr;

  // Still ticked on the next visit; Back saves, but not the dream.
  UI::StartTransition("bonusmodes");
  EXPECT_TRUE(Find("btn_DreamMode.tick")->visible);
  ClickOn("btn_DreamMode");
  EXPECT_FALSE(GameVars::dreamMode);
  // On again after being switched off, so that Back saves while the dream is running.
  ClickOn("btn_DreamMode");
  ClickOn("buttonOK");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  const std::string saved = testing_support::ReadFile(SaveFile());
  EXPECT_EQ(saved.find("dream"), std::string::npos) << saved;
  // The reset clears the progress in memory, so a dream coming back after Load could only have
  // come from the file.
  GameVars::ResetEverything();
  SaveData::Load();
  EXPECT_FALSE(GameVars::dreamMode);
}

TEST_F(BonusModesTest, BackSavesAndHomeDoesNot) {
  for (const char* button : {"generic.btn_Home", "buttonOK"}) {
    SCOPED_TRACE(button);
    // Removed for each button, so that a file found afterwards was written by this click.
    std::filesystem::remove(SaveFile());
    GameVars::cash = 777;
    UI::StartTransition("bonusmodes");
    ClickOn(button);
    EXPECT_EQ(UI::CurrentScreenName(), "title");
    // The string_view makes this compare the text; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(std::filesystem::exists(SaveFile()), std::string_view(button) == "buttonOK");
  }
}

}  // namespace
