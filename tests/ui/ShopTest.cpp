// The shop: prices against levels and currency, the prize wheel from a
// seeded spin (also when the shop is left mid-spin), Next saving once, and
// the tutorial overlay over the first visits.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/SaveData.h"
#include "game/GameVars.h"
#include "game/UpgradeItems.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"
#include "platform/TextField.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"
#include "ui/screens/Screens.h"

namespace {

// Drives the shop the way a player does: a test sets levels and cash in the static game state,
// enters the screen with UI::StartTransition, sends mouse events or frames through the stage, then
// reads back both the game state and the clips. Items, cash, flags and save owners outlive a
// single test, so the fixture resets what the tests lean on, and looped cases set their own start
// values. This counter is raised by the save callback that the Next test installs.
int g_saves = 0;

class ShopTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    UpgradeItems::ResetEverything();
    // Both flags start set so the tutorial overlay does not open over the buttons the tests click.
    // The tutorial test clears them again for itself.
    GameVars::shopTutorialShown = GameVars::shopTutorial2Shown = true;
    g_saves = 0;
  }
  void TearDown() override {
    UI::InitOnce();
    // Dropping the owners and the directory keeps a later test from calling this test's save
    // callbacks or writing into its folder.
    SaveData::owners.clear();
    SaveData::directory.clear();
    ScreenFixture::TearDown();
  }
  // A missing path and a clip that is not a text field both give "(none)", so a comparison fails
  // with a readable value instead of dereferencing null.
  static std::string Text(std::string_view path) {
    auto* field = dynamic_cast<pf::TextField*>(Find(path));
    return field ? field->text() : "(none)";
  }
  // Clicks the centre of the clip's bounds in stage coordinates. The move comes first, so hover
  // handling runs before the press. A failed ASSERT_NE leaves only this helper; the calling test
  // carries on.
  void ClickOn(std::string_view path) {
    pf::DisplayObject* obj = Find(path);
    ASSERT_NE(obj, nullptr) << path;
    pf::Rectangle r = obj->getBounds(stage_.get());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  static int CreatureLevels() { return UpgradeItems::CountSpecialUpgrades(); }
};

TEST_F(ShopTest, APurchaseTakesThePriceOfTheCurrentLevelAndNeverGoesTooFar) {
  struct Case {
    const char* what;
    int level;
    int cashAbovePrice;  // currency = price + this
    int clicks;
    int levelAfter;
  } cases[] = {
      {"enough for one", 0, 0, 1, 1},
      {"one short", 0, -1, 1, 0},
      {"at the last level", 7, 1000000, 1, 7},
      {"clicked fast, enough for one", 2, 0, 5, 3},
      {"rich, clicked past the top", 5, 1000000, 6, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clips count from 1 and items from 0, so item 1 is the one behind "upgrade2".
    UpgradeItem& item = UpgradeItems::GetItemByIndex(1);
    item.level = c.level;
    // Read before any click, because the cost follows the level and will differ once a purchase
    // has gone through.
    const int price = item.GetUpgradeCost();
    GameVars::cash = price + c.cashAbovePrice;
    const int before = GameVars::cash;
    UI::StartTransition("shop");
    for (int i = 0; i < c.clicks; i++) ClickOn("upgrade2");
    EXPECT_EQ(item.level, c.levelAfter);
    EXPECT_GE(GameVars::cash, 0);
    if (c.levelAfter == c.level) {
      EXPECT_EQ(GameVars::cash, before) << "nothing bought, nothing taken";
    }
    // A case that rises by two levels meets neither this condition nor the one above; for it only
    // the check that cash stays at or above zero applies.
    if (c.levelAfter == c.level + 1) {
      EXPECT_EQ(GameVars::cash, before - price);
    }
    EXPECT_EQ(Text("textUpgradeCost"), std::to_string(item.GetUpgradeCost()));
    EXPECT_EQ(Find("upgrade2.buyme")->visible, item.level < 7 && GameVars::cash >= item.GetUpgradeCost());
  }
}

TEST_F(ShopTest, WithNoCurrencyEverythingIsGreyButHoverStillSelects) {
  GameVars::cash = 0;
  UI::StartTransition("shop");
  for (int i = 1; i <= 8; i++) EXPECT_FALSE(Find("upgrade" + std::to_string(i) + ".buyme")->visible) << i;
  EXPECT_FALSE(Find("buttonSpinWheel")->filters.empty());
  // The pointer move inside ClickOn is what selects the item; the click itself must leave the cash
  // at 0.
  ClickOn("upgrade4");
  EXPECT_EQ(Text("textUpgradeName"), UpgradeItems::GetItemByIndex(3).displayName);
  EXPECT_EQ(GameVars::cash, 0);
}

TEST_F(ShopTest, ASeededSpinStopsOnTheSameCreatureAndAwardsIt) {
  struct Case {
    const char* what;
    bool leaveMidSpin;
    bool othersFull;  // every creature but the last at level 7
  } cases[] = {{"watched to the end", false, false},
               {"left mid-spin", true, false},
               {"only one creature can rise", false, true},
               {"only one, left mid-spin", true, true}};
  int landed = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpgradeItems::ResetEverything();
    // Items 8 to 14 are filled, which leaves item 15 as the only creature that can still rise.
    if (c.othersFull) UpgradeItems::SetFull(8, 14);
    const int levelsBefore = CreatureLevels();
    GameVars::cash = UpgradeItems::GetSpecialCost() + 5;
    UI::StartTransition("shop");
    Frames(3);
    // Seeded after the opening frames and right before the click, so random draws made earlier
    // cannot shift the result of the spin.
    pf::Random::Seed(42);
    ClickOn("buttonSpinWheel");
    EXPECT_EQ(GameVars::cash, 5);
    EXPECT_FALSE(Find("btn_Next")->visible);
    ClickOn("buttonSpinWheel");
    EXPECT_EQ(GameVars::cash, 5) << "a second click while turning does nothing";
    // After 20 frames the wheel is still turning and no prize has been given; 400 are enough for
    // it to stop and for Next to come back.
    Frames(c.leaveMidSpin ? 20 : 400);
    if (c.leaveMidSpin) {
      EXPECT_EQ(CreatureLevels(), levelsBefore);
      UI::StartTransition("title");
    } else {
      EXPECT_TRUE(Find("btn_Next")->visible);
    }
    EXPECT_EQ(CreatureLevels(), levelsBefore + 1);
    int raised = -1;
    // After the reset the winner is the one creature at level 1: the others stand at 0, or at 7
    // where they were filled.
    for (int k = 8; k < 16; k++)
      if (UpgradeItems::GetItemByIndex(k).level == 1) raised = k;
    if (c.othersFull) {
      EXPECT_EQ(UpgradeItems::GetItemByIndex(15).level, 1) << "the wheel creeps on to the one that can rise";
    } else {
      ASSERT_NE(raised, -1);
      // The first case records where the seed lands and the second, left mid-spin, must match it.
      // The filled cases stay out of this, since there the wheel moves on to item 15.
      if (landed < 0) landed = raised;
      EXPECT_EQ(raised, landed) << "the same seed stops on the same creature";
    }
  }
}

TEST_F(ShopTest, NextSavesOnceAndStartsTheNextRun) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tw_shop_next";
  std::filesystem::create_directories(dir);
  SaveData::directory = dir.string();
  SaveData::owners = {{"upgrades",
                       [] {
                         g_saves++;
                         return UpgradeItems::ToSharedObject();
                       },
                       [](const SaveRecord& r) { UpgradeItems::FromSharedObject(r); }}};
  UI::StartTransition("shop");
  // The position is measured once and used for both clicks. ClickOn would look the button up again
  // in the current screen, which is no longer the shop after the first click.
  pf::Rectangle r = Find("btn_Next")->getBounds(stage_.get());
  const double x = r.x + r.width / 2, y = r.y + r.height / 2;
  stage_->deliverMouseMove(x, y);
  for (int i = 0; i < 2; i++) {
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  EXPECT_EQ(g_saves, 1) << "a double click saves once";
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
  std::filesystem::remove_all(dir);
}

TEST_F(ShopTest, TheTutorialOverFirstSecondAndLaterVisits) {
  GameVars::shopTutorialShown = GameVars::shopTutorial2Shown = false;
  struct Visit {
    bool shown;
    int frame;
    bool nextButton;
  } visits[] = {{true, 1, true}, {true, 3, false}, {false, 0, false}};
  for (const Visit& v : visits) {
    UI::StartTransition("shop");
    auto* overlay = dynamic_cast<pf::MovieClip*>(Find("tutorialOverlay"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->visible, v.shown);
    if (!v.shown) continue;
    EXPECT_EQ(overlay->currentFrame(), v.frame);
    pf::DisplayObject* next = Find("tutorialOverlay.buttonTutorialNext");
    EXPECT_EQ(next && next->visible, v.nextButton);
    if (v.nextButton) {
      ClickOn("tutorialOverlay.buttonTutorialNext");
      EXPECT_EQ(overlay->currentFrame(), 2);
    }
  }
}

// Which creature each rotation of the wheel puts under the pointer.
TEST(ShopWheel, EachRotationWinsTheCreatureUnderThePointer) {
  // Eight sectors of 45 degrees run backwards from item 15 to item 8, and a boundary belongs to
  // the sector it closes: 45 still gives 15, 45.1 gives 14, and 360 gives 8.
  struct Case {
    double rotation;
    std::int32_t item;
  } cases[] = {{0.1, 15},   {44.9, 15}, {45, 15},  {45.1, 14}, {90, 14}, {90.5, 13}, {135, 13},  {180, 12},
               {180.1, 11}, {225, 11},  {270, 10}, {270.1, 9}, {315, 9}, {315.1, 8}, {359.9, 8}, {360, 8}};
  for (const Case& c : cases) EXPECT_EQ(ShopWheelItemAt(c.rotation), c.item) << c.rotation;
}

// A spin left mid-turn still gives its prize, with one click for all the
// boundaries the pointer passes on the way.
TEST_F(ShopTest, LeavingMidSpinClicksOnceForTheRestOfTheTurn) {
  // A constant click of 60 ms: what is heard is 0.2 for each one at once.
  pf::SoundLibrary::Put("sfx_click", std::make_shared<pf::Sound>(std::vector<float>(2 * 2646, 1.0f)));
  pf::SoundOut::Close();
  pf::SoundOut::Open(false, 16);
  std::vector<float> heard;
  pf::SoundOut::CaptureTo(&heard);
  Audio::InitOnce();
  // Muting is only a toggle, so the earlier state is remembered to put it back at the end.
  const bool musicMuted = Audio::IsMuteMusic();
  if (!musicMuted) Audio::ToggleMuteMusic();  // only the clicks are heard
  // A channel started now is heard from the mixer's next update on.
  auto level = [&] {
    double last = 0;
    for (int i = 0; i < 2; i++) {
      heard.clear();
      pf::SoundOut::FrameDone(20);
      // Takes the first sample of the last pair, which is the volume at the end of the update.
      if (!heard.empty()) last = heard[heard.size() - 2];
    }
    return last;
  };
  // Six updates of 20 ms outlast a 60 ms click. The stage does not advance meanwhile, so the wheel
  // starts no new ones.
  auto drain = [&] {
    for (int i = 0; i < 6; i++) pf::SoundOut::FrameDone(20);
  };
  GameVars::cash = UpgradeItems::GetSpecialCost();
  UI::StartTransition("shop");
  Frames(2);
  pf::Random::Seed(7);
  ClickOn("buttonSpinWheel");
  Frames(3);
  drain();
  EXPECT_NEAR(level(), 0, 1e-6) << "the clicks so far are over";
  const int levels = CreatureLevels();
  UI::StartTransition("");  // the screen stops; no other sound starts
  EXPECT_EQ(CreatureLevels(), levels + 1);
  // Clicks started together add up, so two would already read 0.4.
  EXPECT_NEAR(level(), 0.2, 1e-6) << "one click, not one a boundary";
  if (!musicMuted) Audio::ToggleMuteMusic();
  // The capture points at a local vector, so it is detached before that vector goes away.
  pf::SoundOut::CaptureTo(nullptr);
  pf::SoundOut::Close();
  pf::SoundLibrary::Put("sfx_click", nullptr);
}

TEST_F(ShopTest, EnteringShowsTheMousePointer) {
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage_);
  // Hidden first, so a true afterwards can only come from entering the shop.
  backend.showCursor(false);
  UI::StartTransition("shop");
  EXPECT_EQ(backend.cursorShown(), std::optional<bool>(true));
}

// Shown only in debug builds; each applies to every item and refreshes.
TEST_F(ShopTest, TheDebugButtonsSetEveryLevelOrAddCash) {
  UI::StartTransition("shop");
  struct Case {
    const char* button;
    std::int32_t level;  // every item's afterwards, from level 3
    std::int32_t cash;
  } cases[] = {
      {"btn_DebugEmpty", 0, 0}, {"btn_DebugFill", 7, 0}, {"btn_DebugAdd", 4, 0}, {"btn_DebugCash", 3, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    pf::DisplayObject* button = Find(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->visible) << "hidden in this build";
    // Each case starts again from level 3 and no cash: Add then gives 4, while the cash button
    // leaves the levels at 3.
    for (int i = 0; i < 16; i++) UpgradeItems::GetItemByIndex(i).level = 3;
    GameVars::cash = 0;
    button->visible = true;
    ClickOn(c.button);
    for (int i = 0; i < 16; i++) EXPECT_EQ(UpgradeItems::GetItemByIndex(i).level, c.level) << i;
    EXPECT_EQ(GameVars::cash, c.cash);
    button->visible = false;
  }
  // Adding never goes past the top level; the bar follows at once.
  for (int i = 0; i < 16; i++) UpgradeItems::GetItemByIndex(i).level = 7;
  // The levels were just written directly, without telling the screen, so the bar can reach its
  // last frame only through the refresh this button triggers.
  Find("btn_DebugAdd")->visible = true;
  ClickOn("btn_DebugAdd");
  EXPECT_EQ(UpgradeItems::GetItemByIndex(0).level, 7);
  auto* bar = dynamic_cast<pf::MovieClip*>(Find("upgrade1.upgradeLevel"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->currentFrame(), bar->totalFrames());
}

}  // namespace
