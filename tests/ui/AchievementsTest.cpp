// The achievements: the shipped document, the tests and pass functions it
// names, the rewards, the popup queue and the save section.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "core/AppRoot.h"
#include "core/SaveRecord.h"
#include "core/TextStrings.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"
#include "ui/Achievements.h"

namespace {

// Text string keys are held in small letters.
std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower has undefined behaviour for a negative
  // char, which a non-ASCII byte is where char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Achievements, Stats, GameVars and Levels keep their state in statics, so whatever one test
// changes would be seen by the next. SetUp therefore puts all of them at a known start. The popups
// go under root_, which stands in as the application's root so that a test can count and read its
// children.
class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lives only until SetUp returns, so a test that wants to read the trace opens a capture of
    // its own.
    testing_support::TraceCapture quiet;
    Vars::InitOnce();
    FreshProgress();
    Levels::currentIndex = 0;
    Achievements::InitOnce();
    root_ = std::make_shared<pf::Sprite>();
    // A plain pointer to a sprite that root_ owns; TearDown has to clear it before the fixture,
    // and the sprite with it, goes away.
    AppRoot::theRoot = root_.get();
  }
  void TearDown() override {
    // The queue is emptied while the root is still set, because a popup left showing has its clip
    // among the root's children.
    Achievements::displayQueue.Reset();
    AppRoot::theRoot = nullptr;
    // Some tests replace the list through Load; this brings the shipped document back for whoever
    // uses it next.
    Achievements::InitOnce();
  }

  // Progress as a new player has it; the run's cash and the finished game
  // are a run's, not the saved progress.
  static void FreshProgress() {
    Stats::ResetStats();
    GameVars::ResetEverything();
    GameVars::levelCash = 0;
    // Left true from one entry, this would make a later entry that tests for the finished game
    // complete at the start.
    GameVars::playerFinishedGame = false;
  }
  // Wraps the entries in one root element, so a test can pass several side by side. The loaded
  // entries replace the list instead of adding to it.
  static void Load(const std::string& entries) { Achievements::LoadXml("<data>" + entries + "</data>"); }
  static std::string Text(pf::DisplayObject* popup, std::string_view field) {
    auto* inner = dynamic_cast<pf::DisplayObjectContainer*>(
        dynamic_cast<pf::DisplayObjectContainer*>(popup)->getChildByName("inner"));
    auto* text = inner ? dynamic_cast<pf::TextField*>(inner->getChildByName(field)) : nullptr;
    return text ? std::string(text->text()) : "<none>";
  }
  static bool Complete(std::string_view name) { return Achievements::HasAchievement(name); }

  std::shared_ptr<pf::Sprite> root_;
};

TEST_F(AchievementsTest, TheDocumentHoldsSixtyFourEntriesWithKnownTestsAndTexts) {
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(Achievements::loadErrors.empty()) << Achievements::loadErrors.front();
  // An ASSERT, since the checks below index the list as far as 16.
  ASSERT_EQ(Achievements::list.size(), 64u);
  // SetUp does not load the text strings, so a test that looks them up does it first.
  TextStrings::InitOnce();
  std::set<std::string> names;
  for (const Achievement& a : Achievements::list) {
    SCOPED_TRACE(a.name);
    // insert gives false in second when the name is already in the set. Names must be unique
    // because entries are looked up by name.
    EXPECT_TRUE(names.insert(a.name).second) << "twice";
    // -1 means the entry is tied to no level and can be earned in any of them.
    EXPECT_EQ(a.specificLevel, -1);
    // Unknown test functions are caught by the loadErrors check above; pass functions are not
    // reported there, so each is looked up here.
    EXPECT_NE(AchievementTestFunctions::FindPass(a.completeFunction), nullptr);
    EXPECT_NE(TextStrings::GetTextString(Lower(a.name)), nullptr);
    EXPECT_NE(TextStrings::GetTextString(Lower(a.description)), nullptr);
  }
  // The bonus modes screen unlocks its four modes by these names, so renaming an entry would leave
  // a mode locked.
  for (const char* bonus : {"Bonus1", "Bonus2", "Bonus3", "Bonus4"}) EXPECT_TRUE(names.count(bonus)) << bonus;

  const struct {
    const char* name;
    const char* desc;
    const char* params;
  } first[] = {
      {"Distance1", "Reach 1000m", "stat=Furthest Distance,value=1000"},
      {"Distance6", "Reach 30000m", "stat=Furthest Distance,value=30000"},
      {"Height1", "Reach 10m high", "stat=Highest Height,value=10"},
      {"Height5", "Reach 120m high", "stat=Highest Height,value=120"},
      {"CashDolvet1", "Reach 10000 cash dolvets in total", "stat=Total Cash Collected,value=10000"},
      {"CashDolvet5", "Reach 500000 cash dolvets in total", "stat=Total Cash Collected,value=500000"},
  };
  // Positions in the list for the rows of first, one for one, so both arrays need the same length.
  // They are the two ends of each group: distances 0 to 5, heights 6 to 10, cash 11 to 15, which
  // puts SquishTotal1 at 16.
  const int at[] = {0, 5, 6, 10, 11, 15};
  for (std::size_t i = 0; i < std::size(first); i++) {
    const Achievement& a = Achievements::list[std::size_t(at[i])];
    EXPECT_EQ(a.name, first[i].name);
    EXPECT_EQ(a.description, first[i].desc);
    ASSERT_EQ(a.testList.size(), 1u);
    EXPECT_EQ(a.testList[0].functionName, "AchTest_Stat_GreaterOrEqual");
    EXPECT_EQ(a.testList[0].functionParams, first[i].params);
    EXPECT_EQ(a.completeFunction, "AchPass_Null");
  }
  EXPECT_EQ(Achievements::list[16].name, "SquishTotal1");
  EXPECT_EQ(Achievements::list[16].description, "Squish 30 animals");
}

// Each entry, from a fresh start, is not yet complete and completes once
// every one of its tests is made to hold as play would make it.
TEST_F(AchievementsTest, EveryEntryOfTheDocumentCanBeEarned) {
  // A copy, so the loop does not walk the list that ClearAll and TestAll work on.
  const std::vector<Achievement> shipped = Achievements::list;
  for (const Achievement& entry : shipped) {
    SCOPED_TRACE(entry.name);
    FreshProgress();
    Achievements::ClearAll();
    // A first pass with nothing achieved: an entry that completes here has a condition that a new
    // player already meets.
    Achievements::TestAll();
    EXPECT_FALSE(Complete(entry.name)) << "complete at the start";
    for (const AchievementTest& t : entry.testList) {
      // GetParams parses the string into shared state that the GetParam calls below read, so it
      // has to run again for each test before any value is fetched.
      Utils::GetParams(t.functionParams);
      const std::string& f = t.functionName;
      if (f == "AchTest_Stat_GreaterOrEqual") {
        const std::string stat = Utils::GetParamString("stat");
        // The two time stats are filled at fifty to one: a value of 60 in the document would add
        // 3000 to the stat.
        const bool time = stat == "Total Time" || stat == "Longest Time";
        Stats::Add(stat, Utils::GetParamInt("value") * (time ? 50 : 1));
      } else if (f == "AchTest_ReachedZone") {
        GameVars::highestZoneReached = Utils::GetParamInt("zone");
      } else if (f == "AchTest_GetCash") {
        GameVars::cash = Utils::GetParamInt("cash");
      } else if (f == "AchTest_FinishedGame") {
        GameVars::playerFinishedGame = true;
      } else {
        // A test function new to the document ends here until it gets a branch of its own that
        // sets up its condition.
        ADD_FAILURE() << "no way in play to make " << f << " hold";
      }
    }
    // Run once after the whole loop, because an entry completes only when all its tests hold
    // together.
    Achievements::TestAll();
    EXPECT_TRUE(Complete(entry.name));
  }
}

TEST_F(AchievementsTest, TwoInOnePassPayInListOrderAndShowBackToBack) {
  Stats::Test("Furthest Distance", 1000);  // thresholds hold at equality
  Stats::Test("Highest Height", 10);
  GameVars::cash = 5;
  // Opened after the setup calls, so it holds only what TestAll writes.
  testing_support::TraceCapture trace;
  Achievements::TestAll();
  // The trace tells each one earned, in list order.
  std::vector<std::string> earned;
  for (const std::string& line : trace.lines())
    if (line.starts_with("achievement earned: ")) earned.push_back(line);
  EXPECT_EQ(earned, (std::vector<std::string>{"achievement earned: Distance1 (Reach 1000m)",
                                              "achievement earned: Height1 (Reach 10m high)"}));
  EXPECT_TRUE(Complete("Distance1"));
  EXPECT_TRUE(Complete("Height1"));
  EXPECT_FALSE(Complete("Distance2"));
  // The reward follows the order of earning, not the place in the list: Height1 stands at index 6,
  // yet it gets the second amount, 113, right after the first, 100.
  EXPECT_EQ(Achievements::GetAchievementByName("Distance1")->cash, 100);
  EXPECT_EQ(Achievements::GetAchievementByName("Height1")->cash, 113);
  // Both totals grow by 100 + 113 = 213. The cash had 5 to begin with and ends at 218, while
  // levelCash started at 0 and so shows the rewards alone.
  EXPECT_EQ(GameVars::cash, 5 + 213);
  EXPECT_EQ(GameVars::levelCash, 213);
  ASSERT_EQ(Achievements::displayQueue.displayQueue.size(), 2u);

  // The first popup: one call to show it, 150 to "off", 11 more to go.
  ASSERT_TRUE(Achievements::UpdateDisplayQueue());
  ASSERT_EQ(root_->numChildren(), 1);
  pf::DisplayObject* popup = root_->getChildAt(0);
  EXPECT_EQ(Text(popup, "achievementName"), "Distance1");
  EXPECT_EQ(Text(popup, "achievement_text"), "Reach 1000m");
  EXPECT_EQ(Text(popup, "achievementCash"), "100");
  // 161 is the 150 and the 11 from above. The last of these calls takes the clip off the root and
  // drops the entry from the queue, so the next popup needs a further call before it appears.
  for (int i = 0; i < 161; i++) EXPECT_TRUE(Achievements::UpdateDisplayQueue());
  EXPECT_EQ(root_->numChildren(), 0);
  ASSERT_EQ(Achievements::displayQueue.displayQueue.size(), 1u);

  ASSERT_TRUE(Achievements::UpdateDisplayQueue());
  ASSERT_EQ(root_->numChildren(), 1);
  // Fetched anew, because the first popup's clip has left the root and the old pointer must not be
  // used.
  popup = root_->getChildAt(0);
  EXPECT_EQ(Text(popup, "achievementName"), "Height1");
  // The second popup's 161 calls are split into 100 and 61 so that its cash can be read while it
  // is still up.
  for (int i = 0; i < 100; i++) Achievements::UpdateDisplayQueue();
  EXPECT_EQ(Text(popup, "achievementCash"), "113");
  for (int i = 0; i < 61; i++) Achievements::UpdateDisplayQueue();
  EXPECT_EQ(root_->numChildren(), 0);
  // With nothing left to show the call returns false, where it returned true throughout both
  // popups.
  EXPECT_FALSE(Achievements::UpdateDisplayQueue());
}

TEST_F(AchievementsTest, ARestartWhileAPopupShowsTakesItsClipOff) {
  // An entry without tests completes in the first TestAll, which is the shortest way to get a
  // popup queued.
  Load(R"(<achievement name="Free"><pass func="AchPass_Null"/></achievement>)");
  Achievements::TestAll();
  Achievements::UpdateDisplayQueue();
  ASSERT_EQ(root_->numChildren(), 1);
  Achievements::ResetForLevel();
  EXPECT_EQ(root_->numChildren(), 0);
  // Shows that the reset emptied the queue as well; otherwise this call would go on with the popup
  // or start it over.
  EXPECT_FALSE(Achievements::UpdateDisplayQueue());
}

TEST_F(AchievementsTest, LoadingReadsDefaultsLevelsAndUnknownNames) {
  testing_support::TraceCapture trace;
  Load(R"(<achievement/>
          <achievement specificlevel="2" name="Second"><pass/></achievement>
          <achievement specificlevel="2abc" name="Bad"><pass func="AchPass_Nothing"/></achievement>
          <achievement name="Unknown"><test func="AchTest_NoSuch"/><pass func="AchPass_Null"/></achievement>)");
  ASSERT_EQ(Achievements::list.size(), 4u);
  const Achievement& plain = Achievements::list[0];
  EXPECT_EQ(plain.name, "undefined");
  EXPECT_EQ(plain.description, "undefined");
  EXPECT_EQ(plain.toUnlockText, "undefined");
  // The level name has a default of its own even though specificLevel stays at -1, so the name
  // alone does not tie an entry to a level.
  EXPECT_EQ(plain.specificLevelName, "1-01");
  EXPECT_EQ(plain.specificLevel, -1);
  // The document counts levels from 1 and the code from 0, so "2" becomes 1 and can be compared
  // with Levels::currentIndex.
  EXPECT_EQ(Achievements::list[1].specificLevel, 1);
  EXPECT_EQ(Achievements::list[2].specificLevel, -1);  // "2abc" is no number
  // Only the unknown test counts as a load error. The unknown pass function is told in the trace
  // instead, as checked below.
  ASSERT_EQ(Achievements::loadErrors.size(), 1u);
  EXPECT_NE(Achievements::loadErrors[0].find("AchTest_NoSuch"), std::string::npos);

  // No tests: complete at once; an unknown pass function does nothing; an
  // unknown test fails; level 2 waits for its level.
  Achievements::TestAll();
  EXPECT_TRUE(Achievements::list[0].complete);
  EXPECT_TRUE(Achievements::list[2].complete);
  EXPECT_TRUE(trace.contains("AchPass_Nothing"));
  EXPECT_FALSE(Achievements::list[3].complete);
  // SetUp left currentIndex at 0 and this entry wants 1, so it stays open although it has no tests
  // to fail.
  EXPECT_FALSE(Achievements::list[1].complete);
  Levels::currentIndex = 1;
  Achievements::TestAll();
  EXPECT_TRUE(Achievements::list[1].complete);
}

TEST_F(AchievementsTest, CashInHandCanFailAgainAfterSpending) {
  Load(R"(<achievement name="Rich"><test func="AchTest_GetCash" params="cash=500"/><pass/></achievement>
          <achievement name="Richer"><test func="AchTest_GetCash" params="cash=500"/><pass/></achievement>)");
  GameVars::cash = 499;
  Achievements::TestAll();
  EXPECT_FALSE(Complete("Rich"));
  GameVars::cash = 500;
  // At 500 both entries would complete in the same pass; marking the second beforehand keeps it
  // out of this one, so it can be tried again below.
  Achievements::list[1].complete = true;  // earned apart from this one
  Achievements::TestAll();
  EXPECT_TRUE(Complete("Rich"));
  Achievements::list[1].complete = false;
  // Overwrites the cash, including the reward that Rich has just paid in, so that the sum is under
  // 500 again.
  GameVars::cash = 20;  // spent in the shop
  Achievements::TestAll();
  EXPECT_FALSE(Complete("Richer"));
}

// The amount in the pass parameters goes to currentScore, 7 + 50 = 57, and not to the cash, which
// gets only the usual reward.
TEST_F(AchievementsTest, ThePassCashRaisesOnlyTheSavedScore) {
  Load(R"(<achievement name="Score"><pass func="AchPass_Cash" params="cash=50"/></achievement>)");
  GameVars::currentScore = 7;
  GameVars::cash = 10;
  Achievements::TestAll();
  EXPECT_EQ(GameVars::currentScore, 57);
  EXPECT_EQ(GameVars::cash, 10 + 100);  // the reward alone
}

// The section is a bare list of flags without names. The order of the entries in the document is
// therefore part of the save format: moving one or putting one in between would shift the flags of
// existing saves.
TEST_F(AchievementsTest, TheSaveSectionRestoresByPositionAndType) {
  Load(R"(<achievement name="A"/><achievement name="B"/><achievement name="C"/>)");
  Achievements::list[1].complete = true;
  const SaveValue saved = Achievements::ToSharedObject();
  EXPECT_EQ(saved.dump(), R"({"completes":[false,true,false]})");
  // Each row is a saved section and the flags expected for A, B and C. Flags that are missing or
  // not booleans leave an entry incomplete, those beyond the list are ignored, and a bad one does
  // not stop the reading: 1 and "yes" are passed over and the third is still taken.
  const struct {
    const char* what;
    const char* json;
    bool a, b, c;
  } cases[] = {
      {"round trip", R"({"completes":[false,true,false]})", false, true, false},
      {"short", R"({"completes":[true]})", true, false, false},
      {"long", R"({"completes":[true,true,true,true,false]})", true, true, true},
      {"wrongly typed", R"({"completes":[1,"yes",true]})", false, false, true},
      {"not a list", R"({"completes":true})", false, false, false},
      {"missing", R"({})", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TraceCapture quiet;
    // Without this a flag from the row before could linger: "wrongly typed" leaves C complete, and
    // "not a list" expects it not to be.
    Achievements::ClearAll();
    // A named local, because SaveRecord is given its address and the value has to outlive the
    // call.
    const SaveValue value = SaveValue::parse(c.json);
    Achievements::FromSharedObject(SaveRecord("achievements", &value));
    EXPECT_EQ(Achievements::list[0].complete, c.a);
    EXPECT_EQ(Achievements::list[1].complete, c.b);
    EXPECT_EQ(Achievements::list[2].complete, c.c);
  }
}

TEST_F(AchievementsTest, TheLevelResetPutsTheCountersBack) {
  AchievementTestFunctions& f = Achievements::testFunctions;
  // The starting values differ from those a level reset gives, so the test checks each pair
  // separately.
  EXPECT_EQ(f.race_time, 999999);
  EXPECT_EQ(f.race_place, 99999);
  f.crashed = true;
  f.num_crashes = 4;
  Achievements::ResetForLevel();
  EXPECT_FALSE(f.crashed);
  EXPECT_EQ(f.num_crashes, 0);
  EXPECT_EQ(f.race_time, 9999999);
  EXPECT_EQ(f.race_place, 9999999);
}

}  // namespace

// The popup's face holds every shipped name on one line, every description
// in its lines and the largest reward, so none is cut off in play.
TEST_F(AchievementsTest, EveryNameDescriptionAndRewardFitsThePopup) {
  TextStrings::InitOnce();
  // The fields below are plain pointers into this clip, so face has to stay alive for the whole
  // test.
  auto face = pf::Library::Create("AchievementPopupInner");
  ASSERT_NE(face, nullptr);
  auto field = [&](std::string_view name) {
    return dynamic_cast<pf::TextField*>(face->getChildByName(name));
  };
  pf::TextField* name = field("achievementName");
  pf::TextField* desc = field("achievement_text");
  pf::TextField* cash = field("achievementCash");
  ASSERT_TRUE(name && desc && cash);
  // Puts the text into the real field and measures it there, so font, size and wrapping are those
  // of the popup. A name that wraps could still fit by height, which is why oneLine asks for the
  // line count too.
  auto fits = [](pf::TextField* f, const std::string& text, bool oneLine) {
    f->setText(text);
    // The gutter lies on both sides of the text, so twice its width is taken off the field's width
    // and height.
    const double g = 2 * pf::TextField::kGutter;
    if (f->textWidth() > f->width() - g || f->textHeight() > f->height() - g) return false;
    return !oneLine || f->numLines() == 1;
  };
  for (const Achievement& a : Achievements::list) {
    EXPECT_TRUE(fits(name, TextStrings::GetLocalisedText(a.name), true)) << a.name;
    EXPECT_TRUE(fits(desc, TextStrings::GetLocalisedText(a.description), false)) << a.description;
  }
  // The reward grows by one step for each achievement earned, so the largest comes with the last
  // one. With the 100 and 113 seen above, a step of 13, that is 100 + 63 * 13 = 919.
  const double last =
      Vars::GetVarAsInt("achievement_initial_cash") +
      double(Vars::GetVarAsInt("achievement_cash_adder")) * double(Achievements::list.size() - 1);
  EXPECT_TRUE(fits(cash, std::to_string(std::int64_t(last)), true)) << last;
}
