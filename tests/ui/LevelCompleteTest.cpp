// The level-complete screen: the result texts of each game mode, the record
// cues, the slide-in of the result clips, Next to the shop; and the hint
// queue the screen polls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "ui/HintPopups.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"
#include "ui/screens/Screens.h"

namespace {

class LevelCompleteTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    HintPopups::InitOnce();
  }
  void TearDown() override {
    UI::InitOnce();
    HintPopups::InitOnce();
    ScreenFixture::TearDown();
  }
  static pf::MovieClip* Clip(std::string_view path) { return dynamic_cast<pf::MovieClip*>(Find(path)); }
  static std::string Text(const std::string& result) {
    auto* field = dynamic_cast<pf::TextField*>(Find(result + ".inner.txt"));
    return field ? field->text() : "(none)";
  }
};

TEST(LevelCompleteDistance, TakenUpToTheNextHundredthWithoutFloatError) {
  struct Case {
    double units;
    const char* text;
  } cases[] = {
      {123456, "1234.56m"}, {123456.2, "1234.57m"}, {123400, "1234.00m"}, {7, "0.07m"},
      {0, "0.00m"},         {0.01, "0.01m"},        {99.999, "1.00m"},    {100000000, "1000000.00m"},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelCompleteDistanceText(c.units), c.text) << c.units;
}

TEST_F(LevelCompleteTest, ResultTextsByGameMode) {
  GameVars::lastDistance = 123456;
  GameVars::levelCash = 37;
  Game::levelTimer = 2100;
  GameVars::bestLevelHeight = 12345;
  GameVars::timetrial_BestScore = 90;
  GameVars::creatureCrash_NumHit = 12;
  GameVars::creatureCrash_BestNumHit = 40;
  GameVars::caveGameNumCollected = 5;
  GameVars::caveGameBestNumCollected = 9;
  struct Case {
    int mode;
    const char *t1, *v1, *t2, *v2;
    bool pairs34;
  } cases[] = {
      {0, "DISTANCE", "1234.56m", "BISCUITS", "37", true},
      {4, "DISTANCE", "1234.56m", "BISCUITS", "37", true},
      {1, "BISCUITS", "37", "best", "90", false},
      {2, "creatures", "12", "best", "40", false},
      {3, "collected", "5", "best", "9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    GameVars::gameMode = c.mode;
    UI::StartTransition("levelcomplete");
    EXPECT_EQ(Text("txtTitleDistance"), c.t1);
    EXPECT_EQ(Text("txtStatDistance"), c.v1);
    EXPECT_EQ(Text("txtTitleBiscuits"), c.t2);
    EXPECT_EQ(Text("txtStatBiscuits"), c.v2);
    for (const char* name : {"txtTitleTime", "txtStatTime", "txtTitleHeight", "txtStatHeight"})
      EXPECT_EQ(Find(name)->visible, c.pairs34) << name;
    if (c.pairs34) {
      EXPECT_EQ(Text("txtStatTime"), "0:42");
      EXPECT_EQ(Text("txtStatHeight"), "123m");
    } else {
      EXPECT_FALSE(Find("txtBest")->visible);
      EXPECT_FALSE(Find("txtFail")->visible);
    }
  }
}

TEST_F(LevelCompleteTest, TheRecordCueOnlyOnANewBest) {
  GameVars::gameMode = 0;
  for (bool record : {true, false}) {
    SCOPED_TRACE(record ? "new best" : "no new best");
    GameVars::newRecord = record;
    UI::StartTransition("levelcomplete");
    EXPECT_EQ(Find("txtBest")->visible, record);
    EXPECT_EQ(Find("txtFail")->visible, !record);
    Frames(3);
    EXPECT_GT(Clip(record ? "txtBest" : "txtFail")->currentFrame(), 1);
  }
}

TEST_F(LevelCompleteTest, ResultsSlideInOneAfterAnotherAndNextGoesToTheShop) {
  GameVars::gameMode = 0;
  UI::StartTransition("levelcomplete");
  pf::MovieClip* first = Clip("txtTitleDistance");
  pf::MovieClip* last = Clip("txtStatHeight");
  const double firstEnd = 46, lastEnd = 126;  // where the art places them
  Frames(10);
  EXPECT_EQ(first->x(), 0);
  Frames(1);
  EXPECT_GT(first->x(), 0) << "the first moves on frame 11";
  Frames(139);
  EXPECT_EQ(last->x(), 0) << "the last waits 150 frames";
  Frames(1);
  EXPECT_GT(last->x(), 0);
  Frames(29);
  EXPECT_DOUBLE_EQ(first->x(), firstEnd);
  EXPECT_DOUBLE_EQ(last->x(), lastEnd);
  for (int i = 0; i < 30; i++) {
    Frames(1);
    EXPECT_LE(last->x(), lastEnd) << "the spring's overshoot is cut off";
  }
  pf::DisplayObject* next = Find("btn_NextLevel");
  pf::Rectangle r = next->getBounds(stage_.get());
  stage_->deliverMouseMove(r.x + r.width / 2, r.y + r.height / 2);
  stage_->deliverMouseButton(true, r.x + r.width / 2, r.y + r.height / 2);
  stage_->deliverMouseButton(false, r.x + r.width / 2, r.y + r.height / 2);
  EXPECT_EQ(UI::CurrentScreenName(), "shop");
}

// Whatever way the screen is reached (a click between frames, the run's end
// inside the frame's handlers, the end movie's last frame at the frame's
// exit), the rows show where their slide starts in the first frame drawn.
TEST_F(LevelCompleteTest, TheFirstFrameDrawnShowsTheRowsWhereTheirSlideStarts) {
  GameVars::gameMode = 0;
  enum class When { Between, EnterFrame, AfterActions, ExitFrame };
  struct Case {
    const char* what;
    When when;
  } cases[] = {{"between frames", When::Between},
               {"in an enter-frame handler", When::EnterFrame},
               {"after the frame's actions", When::AfterActions},
               {"in an exit-frame handler", When::ExitFrame}};
  auto armed = std::make_shared<bool>(false);
  stage_->addFrameHook(pf::FramePhase::AfterEnterFrame, [armed] {
    if (!*armed) return;
    *armed = false;
    UI::StartTransition("levelcomplete");
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI::StartTransition("title");
    auto trigger = std::make_shared<pf::Sprite>();
    auto once = [](pf::Event& e) {
      e.currentTarget->removeEventListeners(e.type);
      UI::StartTransition("levelcomplete");
    };
    switch (c.when) {
      case When::Between: UI::StartTransition("levelcomplete"); break;
      case When::EnterFrame: trigger->addEventListener(pf::EventType::ENTER_FRAME, once); break;
      case When::AfterActions: *armed = true; break;
      case When::ExitFrame: trigger->addEventListener(pf::EventType::EXIT_FRAME, once); break;
    }
    Frames(1);
    ASSERT_EQ(UI::CurrentScreenName(), "levelcomplete");
    for (const char* row : {"txtTitleDistance", "txtStatHeight"}) {
      SCOPED_TRACE(row);
      ASSERT_NE(Clip(row), nullptr);
      EXPECT_EQ(Clip(row)->x(), 0);
    }
  }
}

TEST_F(LevelCompleteTest, RetryAndTheMenuGoWhereTheySayAndThePointerShows) {
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage_);
  backend.showCursor(false);
  UI::StartTransition("levelcomplete");
  EXPECT_EQ(backend.cursorShown(), std::optional<bool>(true));
  struct Case {
    void (*handler)(pf::MouseEvent&);
    const char* screen;
  } cases[] = {{LevelCompleteButtons::buttonRetryPressed, "gamescreen"},
               {LevelCompleteButtons::buttonMenuPressed, "levelselect"},
               {LevelCompleteButtons::buttonNextPressed, "shop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    UI::StartTransition("levelcomplete");
    pf::MouseEvent click(pf::EventType::CLICK, true, 0, 0);
    c.handler(click);
    EXPECT_EQ(UI::CurrentScreenName(), c.screen);
  }
}

TEST_F(LevelCompleteTest, InPlayTheHintQueueStaysEmpty) {
  UI::StartTransition("levelcomplete");
  Frames(5);
  EXPECT_FALSE(HintPopups::UpdateDisplayQueue(root_.get()));
  EXPECT_TRUE(HintPopups::displayQueue.empty());
}

TEST_F(LevelCompleteTest, HintsQueueInListOrderOnceEach) {
  for (int i = 0; i < 6; i++) HintPopups::ShowNext();
  ASSERT_EQ(HintPopups::displayQueue.size(), 5u);
  for (std::size_t i = 0; i < 5; i++) {
    EXPECT_EQ(HintPopups::displayQueue[i].text, HintPopups::list[i].text);
    EXPECT_EQ(HintPopups::displayQueue[i].timer, 250);
  }
}

TEST_F(LevelCompleteTest, SavedShownFlagsChooseTheNextHints) {
  SaveValue saved = {{"active", true}, {"shown", {true, false, true, false, false}}};
  SaveRecord record("hintpopups", &saved);
  HintPopups::FromSharedObject(&record);
  HintPopups::ShowNext();
  HintPopups::ShowNext();
  ASSERT_EQ(HintPopups::displayQueue.size(), 2u);
  EXPECT_EQ(HintPopups::displayQueue[0].text.substr(0, 2), "2.");
  EXPECT_EQ(HintPopups::displayQueue[1].text.substr(0, 2), "4.");
  HintPopups::FromSharedObject(nullptr);
  SaveValue noShown = {{"active", false}};
  SaveRecord without("hintpopups", &noShown);
  HintPopups::FromSharedObject(&without);
  EXPECT_TRUE(HintPopups::active) << "a record without shown changes nothing";
}

TEST_F(LevelCompleteTest, AQueuedHintShowsUntilItsOKIsPressed) {
  HintPopups::ShowNext();
  EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  std::shared_ptr<pf::MovieClip> mc = HintPopups::displayQueue.front().mc;
  ASSERT_NE(mc, nullptr);
  EXPECT_EQ(mc->parent(), root_.get());
  auto* text = dynamic_cast<pf::TextField*>(mc->getChildByPath("inner.hint_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), HintPopups::list[0].text);
  for (int i = 0; i < 300; i++) EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  EXPECT_EQ(HintPopups::displayQueue.size(), 1u) << "the timer is never counted down";
  pf::MouseEvent click(pf::EventType::CLICK, false, 0, 0);
  HintPopups::buttonOKPressed(click);
  EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  EXPECT_TRUE(HintPopups::displayQueue.empty());
  EXPECT_EQ(mc->parent(), nullptr);
  EXPECT_FALSE(HintPopups::UpdateDisplayQueue(root_.get()));
}

}  // namespace
