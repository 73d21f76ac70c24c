// The racing-era screens as a player meets them: buying a season and a
// level, the prize table, the car sliders, upgrade and colour, the level
// select's buttons and overlay, and the results board's pages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/TextField.h"
#include "racing/Racing.h"
#include "racing/RacingScreens.h"
#include "support/TestSupport.h"
#include "ui/ScreenFixture.h"
#include "ui/UIScreens.h"

namespace {

// Both the test that shows each screen and TearDown walk this list. A name missing here would keep
// its racing screen registered after the fixture is gone.
constexpr const char* kRacingScreens[] = {"seasonscreen",  "trackscreen", "trackinfoscreen",
                                          "upgradescreen", "levelselect", "racestatsscreen",
                                          "levelfailed",   "gamecomplete"};

// "$" and the amount, appended: "$" + std::to_string(...) raises GCC 12's
// false -Wrestrict at -O3.
std::string Dollars(int amount) {
  std::string text = "$";
  text += std::to_string(amount);
  return text;
}

// Gives the tests two ways to a screen. Most switch with UI::StartTransition and read the result
// through Text, Shown and FrameOf, while a few build a screen themselves with Visit to reach
// handlers that no control calls. Game variables are static, so they are reset before and after
// each test.
class RacingScreensTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    RacingScreens::Provide();
    GameVars::ResetEverything();
  }
  void TearDown() override {
    // Leaving comes first because it takes the visited clip off root_, which belongs to the base
    // fixture. The null registrations then withdraw the racing screens before the base is torn
    // down.
    Leave();
    UI::InitOnce();
    for (const char* name : kRacingScreens) ProvideScreen(name, nullptr);
    GameVars::ResetEverything();
    ScreenFixture::TearDown();
  }
  static std::string Text(std::string_view path) {
    auto* field = dynamic_cast<pf::TextField*>(Find(path));
    // A wrong path or an object that is not a text field reads as "(none)", so a comparison fails
    // with a readable message instead of a crash.
    return field ? field->text() : "(none)";
  }
  static bool Shown(std::string_view path) {
    pf::DisplayObject* o = Find(path);
    // This reads the object's own flag, not its parents': a child can count as shown inside a
    // hidden parent. A missing object counts as hidden, so a mistyped path can satisfy
    // EXPECT_FALSE.
    return o && o->visible;
  }
  static int FrameOf(std::string_view path) {
    auto* mc = dynamic_cast<pf::MovieClip*>(Find(path));
    return mc ? mc->currentFrame() : -1;
  }
  // atX is a stage coordinate, and a negative value means the middle of the object; y is the
  // middle in either case. The move goes before the button, so roll-over handlers run first, as
  // with a real mouse. The ASSERT ends this helper alone, and the calling test goes on.
  void Press(pf::DisplayObject* obj, double atX = -1) {
    ASSERT_NE(obj, nullptr);
    pf::Rectangle r = obj->getBounds(stage_.get());
    const double x = atX >= 0 ? atX : r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  void ClickOn(std::string_view path, double atX = -1) { Press(Find(path), atX); }
  void Answer(bool yes) {
    ASSERT_NE(UI::DialogMC(), nullptr) << "a question is asked";
    Press(UI::DialogMC()->getChildByName(yes ? "btn_yes" : "btn_no"));
  }
  // A screen made and entered by hand, as the switch does, for the entry
  // points no control reaches; its clip goes on the root.
  template <typename S>
  S* Visit(std::unique_ptr<S> screen) {
    // The fixture owns the screen, and the returned pointer is good until Leave or the next Visit.
    // A second Visit without Leave would destroy the old screen without ExitScreen and with its
    // clip still on root_.
    visited_ = std::move(screen);
    visited_->InitScreen();
    if (visited_->clip) root_->addChild(visited_->clip);
    return static_cast<S*>(visited_.get());
  }
  void Leave() {
    // Calling this with nothing visited does nothing, so a test may leave early and TearDown can
    // still call it.
    if (!visited_) return;
    visited_->ExitScreen();
    if (visited_->clip) root_->removeChild(visited_->clip.get());
    visited_.reset();
  }
  pf::DisplayObject* InVisited(std::string_view path) const {
    auto* c = dynamic_cast<pf::DisplayObjectContainer*>(visited_ ? visited_->clip.get() : nullptr);
    return c ? c->getChildByPath(path) : nullptr;
  }
  std::unique_ptr<UIScreenInstance> visited_;

  // Levels 0 to n - 1 (level 0 is the shipped one), level i locked but 0.
  static void MakeLevels(int n) {
    // Cutting the list to one drops levels that an earlier test added, while level 0 keeps its
    // data. Names count from one, so index 1 is "Track 2".
    Levels::list.resize(1);
    for (int i = 1; i < n; i++) {
      Level& l = Levels::list.emplace_back();
      l.name = "Track " + std::to_string(i + 1);
      l.locked = true;
    }
    Levels::list[0].locked = false;
  }
};

TEST_F(RacingScreensTest, EveryRacingNameShowsItsOwnScreen) {
  for (const char* name : kRacingScreens) {
    SCOPED_TRACE(name);
    UI::StartTransition(name);
    EXPECT_EQ(UI::CurrentScreenName(), name);
    ASSERT_NE(UI::CurrentScreenClip(), nullptr);
  }
  // The loop ends on "gamecomplete", so this looks for the button on that screen.
  EXPECT_NE(Find("buttonContinue"), nullptr) << "not the plain backdrop";
  EXPECT_FALSE(ProvideScreen("nosuchscreen", MakeLevelSelect));
}

TEST_F(RacingScreensTest, ASeasonIsBoughtWhenTheCashCoversItsFee) {
  struct Case {
    int cash;
    bool buyTag;
    int cashAfter;
    const char* screenAfterSecondClick;
  } cases[] = {{1999, false, 1999, "seasonscreen"}, {5000, true, 3000, "trackscreen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    // The reset takes back a season bought in the round before. Cash is set after it and before
    // the screen is entered, because the buy tag is checked right after entry.
    GameVars::ResetEverything();
    GameVars::cash = c.cash;
    UI::StartTransition("seasonscreen");
    EXPECT_EQ(GameVars::selectedSeason, 0);
    EXPECT_FALSE(Shown("track1.lockedIcon"));
    EXPECT_TRUE(Shown("track2.lockedIcon"));
    EXPECT_EQ(Text("track2.lockedIcon.textPrice"), "$2000");
    EXPECT_EQ(Text("track3.lockedIcon.textPrice"), "$6000");
    EXPECT_EQ(Shown("track2.lockedIcon.buttonBuy"), c.buyTag);
    ClickOn("track2");
    if (c.buyTag) {
      Answer(true);
      EXPECT_FALSE(Shown("track2.lockedIcon")) << "usable at once";
      EXPECT_TRUE(GameVars::IsSeasonAvailable(2));
    } else {
      EXPECT_EQ(UI::DialogMC(), nullptr);
    }
    EXPECT_EQ(GameVars::cash, c.cashAfter);
    // The second click tells the cases apart: a bought season now leads on to its tracks, while an
    // unaffordable one stays on this screen. The season counts as selected in both.
    ClickOn("track2");
    EXPECT_EQ(UI::CurrentScreenName(), c.screenAfterSecondClick);
    EXPECT_EQ(GameVars::selectedSeason, 2);
  }
}

TEST_F(RacingScreensTest, TheTrackScreenShowsTheSeasonsTracksTheListHolds) {
  // Five levels are indices 0 to 4. Season 2's first slot is level 3 and its second is level 4, so
  // its third slot would need level 5 and stays hidden. Slots of the other seasons are hidden even
  // where their level exists.
  MakeLevels(5);
  GameVars::selectedSeason = 2;
  UI::StartTransition("trackscreen");
  struct Case {
    const char* slot;
    bool shown;
  } cases[] = {{"track1_1", false}, {"track1_3", false}, {"track2_1", true},
               {"track2_2", true},  {"track2_3", false},  // level 5: not in the list
               {"track2_4", false}, {"track3_1", false}, {"track3_5", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.slot), c.shown) << c.slot;
    // Each slot has a twin clip with "i" added to its name, which must show and hide with it. The
    // click below goes to such a twin.
    EXPECT_EQ(Shown(std::string(c.slot) + "i"), c.shown) << c.slot;
  }
  EXPECT_EQ(FrameOf("track2_1.inner"), 4);
  EXPECT_EQ(Text("track2_1.lockedIcon.textPrice"), "$2000");
  ClickOn("track2_2i");
  EXPECT_EQ(UI::CurrentScreenName(), "trackinfoscreen");
  EXPECT_EQ(Levels::currentIndex, 4);
  // The current level is static and is not among the things this fixture puts back by name, so the
  // test returns it to 0 itself.
  Levels::currentIndex = 0;
}

TEST_F(RacingScreensTest, ThePrizeTableRunsDownThePlaces) {
  Levels::currentIndex = 0;
  UI::StartTransition("trackinfoscreen");
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    // A line is stored when its '\r' arrives, and text after the last '\r' is dropped. Sixteen
    // results therefore mean sixteen ended lines, with no empty extra one from the final '\r'.
    for (char ch : text)
      if (ch == '\r') {
        out.push_back(line);
        line.clear();
      } else {
        line += ch;
      }
    return out;
  };
  const auto places1 = lines(Text("trackPrizeMoney1")), prizes1 = lines(Text("trackPrizeMoney2"));
  const auto places2 = lines(Text("trackPrizeMoney3")), prizes2 = lines(Text("trackPrizeMoney4"));
  ASSERT_EQ(prizes1.size(), 16u);
  ASSERT_EQ(prizes2.size(), 16u);
  // The 32 places are split over two pairs of columns, 1 to 16 and 17 to 32. The prize falls by
  // about $23 a place on average: $347 over the first 15 steps and $716 over all 31.
  EXPECT_EQ(places1.front() + " " + prizes1.front(), "1st $1000");
  EXPECT_EQ(places1.back() + " " + prizes1.back(), "16th $653");
  EXPECT_EQ(places2.front() + " " + prizes2.front(), "17th $630");
  EXPECT_EQ(places2.back() + " " + prizes2.back(), "32nd $284");
  EXPECT_EQ(Text("bestTime"), "--------");
  EXPECT_EQ(Text("bestPlace"), "--------");
}

TEST_F(RacingScreensTest, SlidersShareTheAllowedTotal) {
  UI::StartTransition("upgradescreen");
  EXPECT_EQ(Text("levelEngine.percentText"), "20%");
  // The three sliders start at 20% each, 60% together. Pulling engine to the far right gives it
  // 40%, and the remaining 20% is split between the other two, so the sum is still 60%.
  ClickOn("levelEngine", 251);  // the far right of the track
  EXPECT_EQ(Text("levelEngine.percentText"), "40%");
  EXPECT_EQ(Text("levelHandling.percentText"), "10%");
  EXPECT_EQ(Text("levelBoost.percentText"), "10%");
  EXPECT_NEAR(GameVars::GetLevels()[0], 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(Find("marker0")->x(), 149);
  ClickOn("buttonReset");
  EXPECT_EQ(Text("levelHandling.percentText"), "20%");
}

TEST_F(RacingScreensTest, UpgradesCostTheirPriceUpToTheLast) {
  struct Case {
    int level, cash;
    bool enabled;
    int levelAfter, cashAfter;
    bool buttonAfter;
  } cases[] = {{0, 999, false, 0, 999, true}, {0, 1000, true, 1, 0, true}, {3, 5000, true, 4, 1000, false}};
  for (const Case& c : cases) {
    // Packs level and cash into one number for the failure message: level 3 with 5000 reads
    // 305000.
    SCOPED_TRACE(c.level * 100000 + c.cash);
    GameVars::upgradeLevels = {c.level, 0, 0};
    GameVars::cash = c.cash;
    UI::StartTransition("upgradescreen");
    EXPECT_EQ(Text("upgradeCost"), Dollars((c.level + 1) * 1000));
    // A button that can be used carries no filters, so an empty list stands for enabled here and
    // in the level select tests.
    EXPECT_EQ(Find("btn_upgrade")->filters.empty(), c.enabled);
    ClickOn("btn_upgrade");
    EXPECT_EQ(GameVars::GetUpgradeLevel(), c.levelAfter);
    EXPECT_EQ(GameVars::cash, c.cashAfter);
    EXPECT_EQ(Shown("btn_upgrade"), c.buttonAfter);
    EXPECT_EQ(Text("upgradeLevelText"), std::to_string(c.levelAfter + 1) + "/5");
  }
}

TEST_F(RacingScreensTest, ColoursTintTheSeasonsCar) {
  GameVars::selectedSeason = 2;
  UI::StartTransition("upgradescreen");
  EXPECT_FALSE(Shown("season1_car"));
  EXPECT_TRUE(Shown("season2_car"));
  // The three values are offsets from full brightness, the channel less 255: 0, -82 and -164 mean
  // 255, 173 and 91. The same green offset must arrive in the overlay's colour transform.
  EXPECT_EQ(GameVars::playerColorR, 0);
  EXPECT_EQ(GameVars::playerColorG, -82);
  EXPECT_EQ(GameVars::playerColorB, -164);
  EXPECT_EQ(GameVars::playerColorStyle, 1);
  EXPECT_TRUE(Shown("season2_car.colour_overlay2"));
  EXPECT_FALSE(Shown("season2_car.colour_overlay"));
  EXPECT_EQ(Find("season2_car.colour_overlay2")->colorTransform->greenOffset, -82);
  // Pickers count from one and the colour index from zero, so picker3 is index 2. Its red is 0x00,
  // hence the offset 0 - 255 = -255. This colour has style 0, which swaps colour_overlay2 for
  // colour_overlay.
  ClickOn("picker3");  // 0x0089CC
  EXPECT_EQ(GameVars::GetSelectedColorIndex(), 2);
  EXPECT_EQ(GameVars::playerColorStyle, 0);
  EXPECT_TRUE(Shown("season2_car.colour_overlay"));
  EXPECT_EQ(Find("season2_car.colour_overlay")->colorTransform->redOffset, -255);
  ClickOn("buttonTyreWet");
  EXPECT_EQ(Text("textTyreSelect"), "WET");
  EXPECT_TRUE(Shown("tyreHilight2"));
  EXPECT_FALSE(Shown("tyreHilight1"));
}

TEST_F(RacingScreensTest, ALockedLevelIsBoughtOnlyWhenAffordable) {
  MakeLevels(2);
  struct Case {
    int cash;
    bool available;
  } cases[] = {{199, false}, {200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    Levels::list[1].locked = true;
    GameVars::cash = c.cash;
    UI::StartTransition("levelselect");
    EXPECT_FALSE(Find("level2")->filters.empty()) << "grey";
    EXPECT_EQ(Shown("level2.available"), c.available);
    EXPECT_FALSE(Shown("level3")) << "a level the list lacks";
    ClickOn("level2");
    if (!c.available) {
      EXPECT_EQ(UI::DialogMC(), nullptr);
      // With too little cash no question is asked, and the rest of the round reads the dialog, so
      // it must be skipped.
      continue;
    }
    auto* question = dynamic_cast<pf::TextField*>(UI::DialogMC()->getChildByName("textQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Buy entrance to Track 2 for $200 ?");
    Answer(true);
    EXPECT_EQ(GameVars::cash, 0);
    EXPECT_FALSE(Levels::list[1].locked);
    EXPECT_TRUE(Find("level2")->filters.empty());
    // The click that buys does not also open the race overlay; that takes another click on the
    // level once it is unlocked.
    EXPECT_FALSE(Shown("overlay"));
    ClickOn("level2");
    EXPECT_TRUE(Shown("overlay")) << "an unlocked level opens the race overlay";
  }
}

TEST_F(RacingScreensTest, HoverShowsTheLevelsPrizeBestsAndMedal) {
  MakeLevels(2);
  Levels::list[1].available = false;
  UI::StartTransition("levelselect");
  // Press moves the mouse onto the level before it clicks, and that move brings up the details
  // read below.
  Press(Find("level2"));
  EXPECT_EQ(Text("txt_LevelDetails"), "TOP PRIZE: $2000\nUNLOCK FEE: $200");
  EXPECT_EQ(Text("txt_LevelName"), "Track 2");
  EXPECT_EQ(Text("txt_LevelTIme"), "Best time: --- / Best Place: ---");
  EXPECT_EQ(FrameOf("levelstar"), 1);

  struct Case {
    int place, frame;
  } medals[] = {{0, 4}, {4, 3}, {14, 2}, {15, 1}};
  for (const Case& c : medals) {
    Levels::list[0].bestPlace = c.place;
    UI::StartTransition("levelselect");
    EXPECT_EQ(FrameOf("level1.levelstar"), c.frame) << c.place;
  }
}

TEST_F(RacingScreensTest, TimeTrialsOpenWithTheLevelsBestTimes) {
  MakeLevels(1);
  Level& l = Levels::list[0];
  struct Case {
    bool complete;
    double t0, t1, t2;
    std::vector<bool> open;  // Easy, Hard, Insane
  } cases[] = {{false, 1, 1, 1, {false, false, false}},
               {true, 9999999, 9999999, 9999999, {true, false, false}},
               {true, 4500, 9999999, 1, {true, true, false}},
               {true, 4500, 4500, 4500, {true, true, true}}};
  for (const Case& c : cases) {
    l.complete = c.complete;
    // The target of 90 seconds corresponds to a best time of 4500, 50 units to the second. A time
    // equal to the target counts as met, and 9999999 is far too slow to count.
    l.timetrialtimeSeconds = 90;
    l.bestTimetrialTime0 = c.t0;
    l.bestTimetrialTime1 = c.t1;
    l.bestTimetrialTime2 = c.t2;
    UI::StartTransition("levelselect");
    ClickOn("level1");
    ASSERT_TRUE(Shown("overlay"));
    for (int k = 0; k < 3; k++) {
      const std::string b = "overlay.buttonTimeTrial" + std::to_string(k);
      EXPECT_EQ(Find(b)->filters.empty(), c.open[std::size_t(k)]) << b;
    }
    // The third star depends on completion and Insane's own time, not on whether Insane is open,
    // so it shows in the third row too.
    EXPECT_EQ(Shown("overlay.levelstar3"), c.complete && c.t2 <= 4500);
    // A closed button must do nothing, leaving the level select in place. An open one goes to the
    // shop with the difficulty recorded as 2.
    ClickOn("overlay.buttonTimeTrial2");
    EXPECT_EQ(UI::CurrentScreenName(), c.open[2] ? "shop" : "levelselect");
    if (c.open[2]) {
      EXPECT_EQ(GameVars::trial_difficulty, 2);
    }
  }
}

TEST_F(RacingScreensTest, TheResultsBoardTurnsItsPages) {
  // The profiles have to exist before the board is entered, since its rows are filled from them.
  Game_Skelvane3D::InitRacerProfiles();
  UI::StartTransition("racestatsscreen");
  EXPECT_EQ(Text("board1.txt_LbPos"), "1");
  EXPECT_EQ(Text("board1.txt_LbName"), "PLAYER");
  EXPECT_TRUE(Shown("board1.playerMarker"));
  EXPECT_FALSE(Shown("board2.playerMarker"));
  Frames(1);
  EXPECT_EQ(Text("txt_stats"), Stats::GetString(0)) << "the first statistic at once";
  // One frame has already run, so this brings the total to exactly three page lengths. With ten
  // rows a page, three turns show places 31 to 40, and row 10 is profile 39. One more page length
  // wraps to the start.
  Frames(RacingScreens::kBoardPageFrames * 3 - 1);
  EXPECT_EQ(Text("board1.txt_LbPos"), "31");
  EXPECT_EQ(Text("board10.txt_LbPos"), "40");
  EXPECT_EQ(Text("board10.txt_LbName"), Game_Skelvane3D::racerProfiles[39].name);
  EXPECT_EQ(Text("board10.txt_LbCash"), "$100");
  Frames(RacingScreens::kBoardPageFrames);
  EXPECT_EQ(Text("board1.txt_LbPos"), "1") << "back to the first page";
}

TEST_F(RacingScreensTest, TheLevelSelectFollowsThePointerWithTheHandlersNoControlHas) {
  MakeLevels(3);
  // The cash must be 0 before the screen is entered, or level 3 would already be marked as
  // available.
  GameVars::cash = 0;
  Levels::currentIndex = 0;
  auto* select = Visit(MakeRaceLevelSelectScreen());
  // The mark counts when both it and level 3 itself are visible, because visibility is a flag of
  // each object alone.
  auto available = [&] { return InVisited("level3")->visible && InVisited("level3.available")->visible; };
  EXPECT_EQ(select->ChosenLevel(), -1);
  EXPECT_FALSE(available()) << "level 3's fee is 1000";
  struct Step {
    const char* what;
    std::function<void()> act;
    int chosen, current;
    // The steps run in order on one screen, each starting from the state the last one left, so
    // they cannot be rearranged or run singly.
    bool available;
  } steps[] = {
      {"over level 2", [&] { select->LevelRollOver(1); }, 1, 1, false},
      {"cash, then over level 3: the buttons are brought up to date",
       [&] {
         // The cash changes without telling the screen. Level 3's mark appears because rolling
         // over a level refreshes the buttons, and 1000 exactly covers the fee.
         GameVars::cash = 1000;
         select->LevelRollOver(2);
       },
       2, 2, true},
      {"cash gone, then off: the choice goes, the current level stays",
       [&] {
         // Rolling off refreshes too, so the mark goes with the cash. ChosenLevel falls back to
         // -1, but Levels::currentIndex keeps 2, the level last pointed at.
         GameVars::cash = 0;
         select->LevelRollOut();
       },
       -1, 2, false},
      {"over a level the list lacks", [&] { select->LevelRollOver(7); }, -1, 2, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    EXPECT_EQ(select->ChosenLevel(), st.chosen);
    EXPECT_EQ(Levels::currentIndex, st.current);
    EXPECT_EQ(available(), st.available);
  }
}

TEST_F(RacingScreensTest, HandlersNoControlHasLeadOn) {
  struct Case {
    const char* what;
    std::function<void()> press;
    const char* leadsTo;
  } cases[] = {
      {"the level select's back",
       [] {
         // The screen is entered and left without its clip going on the stage, then its handler is
         // called directly. The name of the current screen is what shows where the handler leads.
         auto select = MakeRaceLevelSelectScreen();
         select->InitScreen();
         select->ExitScreen();
         select->BackToCar();
       },
       "upgradescreen"},
      {"the results board's main menu",
       [] {
         auto board = MakeRaceStatsScreen();
         board->InitScreen();
         board->ExitScreen();
         board->MainMenu();
       },
       "title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.press();
    EXPECT_EQ(UI::CurrentScreenName(), c.leadsTo);
  }
}

TEST_F(RacingScreensTest, ARemovedSliderNoLongerFollowsTheMouse) {
  auto* car = Visit(MakeRaceCarScreen());
  // Sliders are numbered 0 to 2, so 3 and -1 lie just outside both ends and must leave all three
  // working.
  car->RemoveSlider(3);  // no such slider: nothing
  car->RemoveSlider(-1);
  Press(InVisited("levelHandling"), 251);
  EXPECT_NEAR(GameVars::GetLevels()[1], 0.4, 1e-9) << "handling still follows";
  car->RemoveSlider(0);
  Press(InVisited("levelEngine"), 251);
  // Dragging handling to 40% left 10% for engine. The press on engine after its removal must not
  // move it, so 0.1 remains instead of the 0.4 that a live slider would give.
  EXPECT_NEAR(GameVars::GetLevels()[0], 0.1, 1e-9) << "engine kept what handling's drag left it";
  // Stage x 82 is the low end of the slider, which gives 0, as 251 is the high end.
  Press(InVisited("levelHandling"), 82);
  EXPECT_NEAR(GameVars::GetLevels()[1], 0, 1e-9) << "handling follows still";
  car->RemoveSlider(0);  // twice: nothing more
}

// The cross-fade's picture: the last game frame goes behind the clip once,
// and the picture is the screen as it shows.
TEST_F(RacingScreensTest, ResultScreensDrawThemselvesForTheCrossFade) {
  Game_Skelvane3D::InitRacerProfiles();
  struct Case {
    // The two makers return different screen types. The lambdas convert both to the shared base,
    // so one loop can drive them.
    const char* name;
    std::function<std::unique_ptr<RaceResultScreen>()> make;
  } cases[] = {
      {"racestatsscreen", [] { return std::unique_ptr<RaceResultScreen>(MakeRaceStatsScreen()); }},
      {"levelfailed", [] { return std::unique_ptr<RaceResultScreen>(MakeRaceFailedScreen()); }},
  };
  // The last game frame is static, so the old one is held here and put back at the end for later
  // tests.
  const std::shared_ptr<pf::BitmapData> kept = Game::copyScreenBD;
  // An opaque plain colour fills the frame, so any place where it shows through the screen changes
  // the compared pixels.
  Game::copyScreenBD = std::make_shared<pf::BitmapData>(640, 480, false, 0xFF2080C0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceResultScreen* screen = Visit(c.make());
    auto* clip = dynamic_cast<pf::DisplayObjectContainer*>(screen->clip.get());
    ASSERT_NE(clip, nullptr);
    // This drawing has to be made before RenderForTransition adds the frame to the clip, as it is
    // the reference for the screen by itself.
    pf::BitmapData alone(640, 480, true, 0);
    alone.draw(*clip);
    const int children = clip->numChildren();

    pf::BitmapData picture(640, 480, true, 0);
    screen->RenderForTransition(picture);
    auto* behind = dynamic_cast<pf::Bitmap*>(clip->getChildAt(0));
    ASSERT_NE(behind, nullptr) << "the last frame is the bottom child";
    EXPECT_EQ(behind->bitmapData, Game::copyScreenBD);
    EXPECT_EQ(clip->numChildren(), children + 1);
    pf::BitmapData again(640, 480, true, 0);
    // A second call must find the frame already in place. Adding it again would give the clip one
    // more child for each picture asked for.
    screen->RenderForTransition(again);
    EXPECT_EQ(clip->numChildren(), children + 1) << "put behind once";

    int differing = 0, seeThrough = 0;
    // Sampling every fourth pixel both ways gives 160 by 120, 19200 points. A sample with alpha
    // below 0xFF counts as see-through, which must not happen in a cross-fade picture.
    for (int y = 0; y < 480; y += 4)
      for (int x = 0; x < 640; x += 4) {
        seeThrough += (picture.getPixel32(x, y) >> 24) != 0xFF;
        differing += picture.getPixel32(x, y) != alone.getPixel32(x, y);
      }
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(differing, 0) << "the screen's backdrop covers the last frame";
    pf::png::Write(picture, testing_support::OutputDir() + "/crossfade_" + c.name + ".png");
    Leave();
  }
  // Without a last frame the picture is still drawn, and the clip must gain no child. Leave has
  // run in the loop, so this Visit starts with nothing on the root.
  Game::copyScreenBD = nullptr;
  RaceResultScreen* bare = Visit(MakeRaceStatsScreen());
  auto* clip = dynamic_cast<pf::DisplayObjectContainer*>(bare->clip.get());
  const int children = clip->numChildren();
  pf::BitmapData picture(640, 480, true, 0);
  bare->RenderForTransition(picture);
  EXPECT_EQ(clip->numChildren(), children) << "no last frame, nothing behind";
  Game::copyScreenBD = kept;
}

TEST_F(RacingScreensTest, TheRaceFailedScreenHoldsItsAwardsAndTasksUnshown) {
  auto* failed = Visit(MakeRaceFailedScreen());
  ASSERT_NE(failed->awardsOverlay, nullptr);
  // The overlay exists but has no parent, so it is in no display list and cannot be drawn.
  EXPECT_EQ(failed->awardsOverlay->parent(), nullptr) << "never shown";
  EXPECT_EQ(failed->awardCount, 0);
  ASSERT_EQ(failed->tasks.size(), 2u);
  EXPECT_EQ(failed->tasks[0].type, "time");
  EXPECT_EQ(failed->tasks[1].type, "place");
}

}  // namespace
