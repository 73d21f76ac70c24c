// The screen framework: the names of the one table, the switch from one
// screen to the next, and what the screens built so far do.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppRoot.h"
#include "game/Levels.h"
#include "platform/Display.h"
#include "support/RunFixture.h"
#include "ui/UI.h"

namespace {

// The run brought up as in tests/game, with a stage and a root for the
// screens' clips and no screen yet.
class ScreensTest : public RunFixture {
 protected:
  void SetUp() override {
    UI::ConnectToGame();
    RunFixture::SetUp();
    UI::InitOnce();
    AppRoot::theStage = stage_.get();
    AppRoot::theRoot = root_.get();
  }
  void TearDown() override {
    UI::transitionProbe = nullptr;
    UI::whenPrepared = nullptr;
    UI::InitOnce();
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
    RunFixture::TearDown();
  }

  // A click on the current screen's clip.
  static void Click() {
    pf::DisplayObject* clip = UI::CurrentScreenClip();
    ASSERT_NE(clip, nullptr);
    pf::MouseEvent e(pf::EventType::CLICK, true, 320, 240);
    clip->dispatchEvent(e);
  }
  // One frame as the current screen's clip sees it.
  static void EnterFrame() {
    pf::DisplayObject* clip = UI::CurrentScreenClip();
    ASSERT_NE(clip, nullptr);
    pf::Event e(pf::EventType::ENTER_FRAME);
    clip->dispatchEvent(e);
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
};

TEST_F(ScreensTest, EveryNameOfTheTableMakesAScreenOnTopOfTheRoot) {
  // The names the game, its menus and the command line go by.
  const std::set<std::string> expected = {"title",           "achievements",    "levelselect",
                                          "levelcomplete",   "gamecomplete",    "areyousure_cleardata",
                                          "levelfailed",     "preparingscreen", "gamescreen",
                                          "credits",         "endmovie",        "startmovie",
                                          "seasonscreen",    "trackscreen",     "upgradescreen",
                                          "racestatsscreen", "trackinfoscreen", "shop",
                                          "bonusmodes"};
  const std::vector<std::string>& names = UI::ScreenNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size()) << "no name twice";

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(UI::IsScreenName(name));
    UI::StartTransition(name);
    EXPECT_EQ(UI::CurrentScreenName(), name);
    pf::DisplayObject* clip = UI::CurrentScreenClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), root_.get());
    EXPECT_EQ(root_->numChildren(), 1) << "the screen before is off the root";
  }
}

TEST_F(ScreensTest, NamesOutsideTheTableAreNotScreenNames) {
  for (const char* name : {"", "Title", "gamescreen ", "game screen", "nosuchscreen"}) {
    EXPECT_FALSE(UI::IsScreenName(name)) << '"' << name << '"';
  }
  // Asked for anyway, such a name shows the plain backdrop.
  UI::StartTransition("nosuchscreen");
  ASSERT_NE(UI::CurrentScreenClip(), nullptr);
  EXPECT_EQ(UI::CurrentScreenClip()->parent(), root_.get());
}

// Each step with the number of clips on the root as it runs: the old clip
// is still on while its exit runs, and the new one goes on after its entry.
TEST_F(ScreensTest, TheOldScreenExitsBeforeTheNewOneEnters) {
  std::vector<std::string> steps;
  UI::transitionProbe = [&](std::string_view step) {
    steps.push_back(std::string(step) + " " + std::to_string(root_->numChildren()));
  };
  UI::StartTransition("title");  // the first: nothing to exit
  UI::StartTransition("gamescreen");
  UI::StartTransition("gamescreen");
  EXPECT_EQ(Game::gameState, Game::gameState_Play) << "the new visit's level outlives the old one's stop";
  EXPECT_EQ(Game::levelState, Game::levelState_Play);
  EXPECT_EQ(Game::currentMC, UI::CurrentScreenClip());
  UI::StartTransition("shop");
  EXPECT_EQ(Game::gameState, Game::gameState_UI);
  EXPECT_EQ(Game::currentMC, nullptr);
  const std::vector<std::string> expected = {"Enter title 0",     "Exit title 1",       "Enter gamescreen 0",
                                             "Exit gamescreen 1", "Enter gamescreen 0", "Exit gamescreen 1",
                                             "Enter shop 0"};
  EXPECT_EQ(steps, expected);
}

TEST_F(ScreensTest, MenusRunAtThirtyFramesAndTheGameScreenAtFifty) {
  struct Case {
    const char* name;
    double frameRate;
  } cases[] = {{"title", 30}, {"gamescreen", 50}, {"levelcomplete", 30}, {"gamescreen", 50}, {"shop", 30}};
  for (const auto& c : cases) {
    stage_->frameRate = 12;
    stage_->quality = "low";
    UI::StartTransition(c.name);
    EXPECT_EQ(stage_->frameRate, c.frameRate) << c.name;
    EXPECT_EQ(stage_->quality, "high") << c.name;
  }
}

// Until the menus are drawn, a click on the title starts a normal run and a
// click on the level-complete panel goes back to the title.
TEST_F(ScreensTest, ThePlaceholderScreensGoRoundByClicks) {
  GameVars::gameMode = 1;
  Game::autoPlay = true;
  Levels::currentIndex = 3;
  UI::StartTransition("title");
  Click();
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
  EXPECT_EQ(GameVars::gameMode, 0);
  EXPECT_FALSE(Game::autoPlay);
  EXPECT_EQ(Levels::currentIndex, 0);
  GameVars::playerFinishedRace = true;
  Tick(60);
  ASSERT_EQ(UI::CurrentScreenName(), "levelcomplete");
  Click();
  EXPECT_EQ(UI::CurrentScreenName(), "title");
}

TEST_F(ScreensTest, ThePreparingScreenGoesOnAfterItsFirstFrame) {
  UI::StartTransition("preparingscreen");
  EXPECT_EQ(UI::CurrentScreenName(), "preparingscreen") << "nothing before a frame";
  EnterFrame();
  EXPECT_EQ(UI::CurrentScreenName(), "title");

  // Tools start elsewhere, once.
  int prepared = 0;
  UI::whenPrepared = [&] { prepared++; };
  UI::StartTransition("preparingscreen");
  EnterFrame();
  EnterFrame();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(UI::CurrentScreenName(), "preparingscreen");
}

}  // namespace
