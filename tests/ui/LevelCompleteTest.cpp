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
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"
#include "ui/HintPopups.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"
#include "ui/screens/Screens.h"

namespace {

// Fixture for tests that open the level-complete screen through UI::StartTransition and then look
// up its clips by dotted path. The game values the screen shows are globals, so a test sets them
// before the transition.
class LevelCompleteTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The hint tests count queue entries from zero and expect the list to start at its first hint,
    // so the static hint state has to be set up before each test body.
    HintPopups::InitOnce();
  }
  void TearDown() override {
    // Screen and hint state is static and outlives the fixture object. It is initialised again
    // here, before the base class tears down, so that one test's screen or queued hints do not
    // reach the next.
    UI::InitOnce();
    HintPopups::InitOnce();
    ScreenFixture::TearDown();
  }
  // Gives null both when the path finds nothing and when the object found is not a MovieClip.
  static pf::MovieClip* Clip(std::string_view path) { return dynamic_cast<pf::MovieClip*>(Find(path)); }
  static std::string Text(const std::string& result) {
    auto* field = dynamic_cast<pf::TextField*>(Find("results." + result + ".inner.txt"));
    // A missing field comes back as "(none)", so a wrong path shows up as a failed text comparison
    // instead of a null dereference.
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
    // True for the modes that also show the time and height pairs; in the others those four clips
    // must be hidden.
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
    // The texts are read straight after this call with no frame run, so the screen has to fill
    // them in while it opens.
    UI::StartTransition("levelcomplete");
    EXPECT_EQ(Text("txtTitleDistance"), c.t1);
    EXPECT_EQ(Text("txtStatDistance"), c.v1);
    EXPECT_EQ(Text("txtTitleBiscuits"), c.t2);
    EXPECT_EQ(Text("txtStatBiscuits"), c.v2);
    for (const char* name : {"txtTitleTime", "txtStatTime", "txtTitleHeight", "txtStatHeight"})
      EXPECT_EQ(Find(std::string("results.") + name)->visible, c.pairs34) << name;
    if (c.pairs34) {
      // The timer value 2100 reads as 42 seconds, which is 50 ticks to the second. The height
      // 12345 reads as 123m: divided by 100 with the fraction dropped, unlike the distance, which
      // rounds up.
      EXPECT_EQ(Text("txtStatTime"), "0:42");
      EXPECT_EQ(Text("txtStatHeight"), "123m");
    } else {
      // Modes without the time and height pairs show neither cue, whether or not a record was set.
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
    // MovieClip frames count from 1, so a current frame above 1 after three frames proves that the
    // visible cue is playing and not stopped on its first frame.
    Frames(3);
    EXPECT_GT(Clip(record ? "txtBest" : "txtFail")->currentFrame(), 1);
  }
}

TEST_F(LevelCompleteTest, ResultsSlideInOneAfterAnotherAndNextGoesToTheShop) {
  GameVars::gameMode = 0;
  UI::StartTransition("levelcomplete");
  pf::MovieClip* first = Clip("results.txtTitleDistance");
  pf::MovieClip* last = Clip("results.txtStatHeight");
  const double firstEnd = 446, lastEnd = 526;  // where the art places them
  // The frame counts add up from the transition: 10, 11, 150, 151, then 180. The first clip
  // therefore waits 10 frames and the last 150, and by frame 180 both stand at their end position.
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
  // Thirty more frames after the last clip has arrived, checked one by one, because an overshoot
  // could last a single frame and be gone by the end.
  for (int i = 0; i < 30; i++) {
    Frames(1);
    EXPECT_LE(last->x(), lastEnd) << "the spring's overshoot is cut off";
  }
  pf::DisplayObject* next = Find("btn_NextLevel");
  // Bounds are taken in stage coordinates because the mouse events are delivered to the stage. The
  // move, press and release at the button's centre make up a full click, and the screen must
  // change without another frame being run.
  pf::Rectangle r = next->getBounds(stage_.get());
  stage_->deliverMouseMove(r.x + r.width / 2, r.y + r.height / 2);
  stage_->deliverMouseButton(true, r.x + r.width / 2, r.y + r.height / 2);
  stage_->deliverMouseButton(false, r.x + r.width / 2, r.y + r.height / 2);
  EXPECT_EQ(UI::CurrentScreenName(), "shop");
}

// The result rows wait off the screen and slide in across its left edge into
// the panel, which runs off that edge: no row ever rests on the panel's
// border or half on the screen. Pictures at +0, +1, +60 and +200 are kept in
// the test output; the rows' band of the panel holds only panel colour
// before they come and text once they are in; a mode without the time and
// height pairs leaves no empty bars.
TEST_F(LevelCompleteTest, TheResultRowsSlideInFromOffTheScreenIntoThePanel) {
  GameVars::lastDistance = 189609;
  GameVars::levelCash = 512;
  Game::levelTimer = 3250;
  GameVars::bestLevelHeight = 4321;
  constexpr std::uint32_t kPanel = 0xFFF4D6;
  // Pixel geometry of the panel in the rendered picture. The four bands start at y 131, 177, 223
  // and 269, and each is 38 pixels high, which leaves 8 pixels between them.
  constexpr int kPanelRight = 344, kBandTop = 131, kRowStep = 46, kRowHeight = 38;
  // A row here is one clip, and two neighbouring rows, a title and its value, share one band of
  // the panel. In the +60 shot rows 0 and 1 are in, row 2 is sliding and rows 3 to 7 still wait,
  // so band 0 shows text while row 2 belongs to band 1.
  struct Shot {
    int mode, frame;
    int inPlace;   // rows 0..inPlace-1 stand at their place (-1: at +0, in place or away)
    int offFrom;   // rows from offFrom on wait off the screen
    int textRows;  // row bands that show text; the others only panel colour
    int moving;    // the row on its way in, anywhere (-1: none)
  } shots[] = {
      {0, 0, -1, 8, -1, -1}, {0, 1, 0, 0, 0, -1}, {0, 60, 2, 3, 1, 2},
      {0, 200, 8, 8, 4, -1}, {3, 1, 0, 0, 0, -1}, {3, 200, 8, 8, 2, -1},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE("mode " + std::to_string(s.mode) + " +" + std::to_string(s.frame));
    GameVars::gameMode = s.mode;
    // Opening the screen again for each shot restarts the slide, so the frame number counts from
    // this call and not from the shot before.
    UI::StartTransition("levelcomplete");
    Frames(s.frame);
    pf::BitmapData picture(640, 480, false, 0);
    stage_->renderTo(picture);
    EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/results_mode" +
                                            std::to_string(s.mode) + "_" + std::to_string(s.frame) + ".png"));
    int row = 0;
    for (const char* name : {"txtTitleDistance", "txtStatDistance", "txtTitleBiscuits", "txtStatBiscuits",
                             "txtTitleTime", "txtStatTime", "txtTitleHeight", "txtStatHeight"}) {
      pf::DisplayObject* clip = Find(std::string("results.") + name);
      ASSERT_NE(clip, nullptr) << name;
      const pf::Rectangle r = clip->getBounds(stage_.get());
      // A row is away once its right edge is at or left of x 0, and inside when it lies wholly
      // between the screen's left edge and the panel's right edge. A row that is neither straddles
      // an edge, which is allowed only for the one on its way in.
      const bool away = r.x + r.width <= 0, inside = r.x >= 0 && r.x + r.width <= kPanelRight;
      if (row != s.moving) {
        EXPECT_TRUE(away || inside) << name << " rests across the screen's edge at x " << r.x;
      }
      if (s.inPlace >= 0 && row < s.inPlace) {
        EXPECT_TRUE(inside) << name;
      }
      if (row >= s.offFrom) {
        EXPECT_TRUE(away || (s.inPlace < 0 && inside)) << name;
      }
      row++;
    }
    for (int band = 0; band < 4; band++) {
      int ink = 0, other = 0;
      const int top = kBandTop + band * kRowStep;
      for (int y = top; y < top + kRowHeight; y++)
        for (int x = 4; x < kPanelRight - 16; x++) {
          const std::uint32_t c = picture.getPixel(x, y);
          // Ink is any pixel whose three channels add up to less than 420, an average below 140.
          // The panel colour adds up to 713, so it never counts. The other counter is stricter: it
          // takes every pixel that differs from the panel colour at all, so even a faint trace of
          // a row is noticed.
          const int lum = int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
          ink += lum < 3 * 140;
          other += c != kPanel;
        }
      if (s.textRows < 0 || band == s.moving / 2) continue;
      if (band < s.textRows) {
        EXPECT_GT(ink, 100) << "row " << band << " shows no text";
      } else {
        EXPECT_EQ(other, 0) << "row " << band << " is not bare panel";
      }
    }
  }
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
  // The flag is shared with the hook by value, because the hook is registered on the fixture's
  // stage and must not refer to a local of this test body.
  auto armed = std::make_shared<bool>(false);
  stage_->addFrameHook(pf::FramePhase::AfterEnterFrame, [armed] {
    if (!*armed) return;
    *armed = false;
    UI::StartTransition("levelcomplete");
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaving for the title screen first makes every case a fresh entry into the level-complete
    // screen.
    UI::StartTransition("title");
    // The sprite is never added to the stage, so these cases rely on frame events reaching objects
    // outside the display list. The pointer keeps it alive while the frame runs.
    auto trigger = std::make_shared<pf::Sprite>();
    auto once = [](pf::Event& e) {
      // The listener removes itself before it opens the screen, so a later frame cannot start the
      // transition again.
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
    // Also proves that the chosen trigger really fired during the single frame; otherwise the
    // title screen would still be current.
    ASSERT_EQ(UI::CurrentScreenName(), "levelcomplete");
    for (const char* row : {"txtTitleDistance", "txtStatHeight"}) {
      SCOPED_TRACE(row);
      pf::MovieClip* clip = Clip(std::string("results.") + row);
      ASSERT_NE(clip, nullptr);
      // The slide begins from x 0, so any other value in this first frame would mean that the rows
      // were drawn at their final place or already moving.
      EXPECT_EQ(clip->x(), 0);
    }
  }
}

TEST_F(LevelCompleteTest, RetryAndTheMenuGoWhereTheySayAndThePointerShows) {
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage_);
  // The cursor is hidden first, so the true read back below must come from opening the screen.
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
    // Each handler leaves the screen, so it is opened again before the next one is called.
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
  // Six calls for five hints: the last finds nothing left to show and must add no entry.
  for (int i = 0; i < 6; i++) HintPopups::ShowNext();
  ASSERT_EQ(HintPopups::displayQueue.size(), 5u);
  for (std::size_t i = 0; i < 5; i++) {
    EXPECT_EQ(HintPopups::displayQueue[i].text, HintPopups::list[i].text);
    EXPECT_EQ(HintPopups::displayQueue[i].timer, 250);
  }
}

TEST_F(LevelCompleteTest, SavedShownFlagsChooseTheNextHints) {
  // The flags follow the list order. The first and third hints are marked as shown, so the two
  // calls below skip them and queue the second and fourth.
  SaveValue saved = {{"active", true}, {"shown", {true, false, true, false, false}}};
  SaveRecord record("hintpopups", &saved);
  HintPopups::FromSharedObject(&record);
  HintPopups::ShowNext();
  HintPopups::ShowNext();
  ASSERT_EQ(HintPopups::displayQueue.size(), 2u);
  EXPECT_EQ(HintPopups::displayQueue[0].text.substr(0, 2), "2.");
  EXPECT_EQ(HintPopups::displayQueue[1].text.substr(0, 2), "4.");
  // A null record must be accepted, and so must one without the shown list. The second carries
  // active as false, yet active stays true, so a record of that kind is ignored as a whole.
  HintPopups::FromSharedObject(nullptr);
  SaveValue noShown = {{"active", false}};
  SaveRecord without("hintpopups", &noShown);
  HintPopups::FromSharedObject(&without);
  EXPECT_TRUE(HintPopups::active) << "a record without shown changes nothing";
}

TEST_F(LevelCompleteTest, AQueuedHintShowsUntilItsOKIsPressed) {
  HintPopups::ShowNext();
  EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  // This copy of the pointer keeps the clip alive after its queue entry is gone, so that its
  // parent can still be checked at the end.
  std::shared_ptr<pf::MovieClip> mc = HintPopups::displayQueue.front().mc;
  ASSERT_NE(mc, nullptr);
  EXPECT_EQ(mc->parent(), root_.get());
  auto* text = dynamic_cast<pf::TextField*>(mc->getChildByPath("inner.hint_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), HintPopups::list[0].text);
  // 300 updates are more than the 250 in the hint's timer, so a timer that counted down would have
  // removed the hint by now.
  for (int i = 0; i < 300; i++) EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  EXPECT_EQ(HintPopups::displayQueue.size(), 1u) << "the timer is never counted down";
  pf::MouseEvent click(pf::EventType::CLICK, false, 0, 0);
  HintPopups::buttonOKPressed(click);
  // The update that follows OK still returns true although it leaves the queue empty and the clip
  // detached. Only the one after it returns false.
  EXPECT_TRUE(HintPopups::UpdateDisplayQueue(root_.get()));
  EXPECT_TRUE(HintPopups::displayQueue.empty());
  EXPECT_EQ(mc->parent(), nullptr);
  EXPECT_FALSE(HintPopups::UpdateDisplayQueue(root_.get()));
}

}  // namespace
