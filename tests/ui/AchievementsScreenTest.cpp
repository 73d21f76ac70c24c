// The achievements screen: the grid's fixed shuffled order, the details of
// the hovered cell, the statistics pages, the panel's tab, the award, and
// Back to where it was opened from.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Utils.h"
#include "game/Stats.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"
#include "ui/Achievements.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"

namespace {

// Reads the screen through display paths and drives it with mouse events delivered to the stage,
// so the tests go through the same objects a player would touch. Achievements and statistics are
// static state, and the tests mark, resize and add to them, so both are reset before and after
// each test.
class AchievementsScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    Achievements::InitOnce();
    Stats::ResetStats();
  }
  void TearDown() override {
    UI::InitOnce();
    Achievements::InitOnce();
    Stats::ResetStats();
    ScreenFixture::TearDown();
  }
  // The third argument names the screen that Back returns to.
  void Open() { UI::StartTransition("achievements", nullptr, "title"); }
  // A path that is missing or is not a text field yields "(none)", so the comparison fails with a
  // readable value instead of a null access.
  static std::string Text(std::string_view path) {
    auto* field = dynamic_cast<pf::TextField*>(Find(path));
    return field ? field->text() : "(none)";
  }
  // Cells are the children of the holder in grid order, so k counts along the rows; an index past
  // the last child gives null.
  static pf::MovieClip* Cell(int k) {
    auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(Find("holder"));
    return holder && k < holder->numChildren() ? dynamic_cast<pf::MovieClip*>(holder->getChildAt(k))
                                               : nullptr;
  }
  static std::string CellName(int k) {
    auto* field = dynamic_cast<pf::TextField*>(Cell(k) ? Cell(k)->getChildByName("buttonName") : nullptr);
    return field ? field->text() : "(none)";
  }
  // The list position of the achievement a cell names.
  static int PositionShown(int k) {
    // A blank cell's name matches no achievement and gives -1, which the tests use to tell blank
    // cells from filled ones.
    const Achievement* a = Achievements::GetAchievementByName(CellName(k));
    return a ? Achievements::GetAchievementIndex(a) : -1;
  }
  void PointAt(const pf::DisplayObject* obj) {
    // Bounds are taken in stage coordinates, the ones the mouse events use, so the centre is right
    // however deeply the object is nested.
    pf::Rectangle r = obj->getBounds(stage_.get());
    stage_->deliverMouseMove(r.x + r.width / 2, r.y + r.height / 2);
  }
  void ClickOn(std::string_view path) {
    pf::DisplayObject* obj = Find(path);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(obj, nullptr) << path;
    PointAt(obj);
    // Read again after the pointer has moved, so the press and release land on the object as
    // hovering left it.
    pf::Rectangle r = obj->getBounds(stage_.get());
    stage_->deliverMouseButton(true, r.x + r.width / 2, r.y + r.height / 2);
    stage_->deliverMouseButton(false, r.x + r.width / 2, r.y + r.height / 2);
  }
};

TEST_F(AchievementsScreenTest, TheGridHoldsEveryAchievementOnceInTheSameShuffledOrderOnEveryVisit) {
  Open();
  // List positions expected in cells 0 to 7: cell 0 shows achievement 32, cell 1 achievement 1,
  // and so on.
  const std::vector<int> firstRow = {32, 1, 8, 21, 17, 35, 60, 27};
  std::vector<int> shown, row;
  std::set<int> seen;
  for (int k = 0; k < 64; k++) shown.push_back(PositionShown(k));
  row.assign(shown.begin(), shown.begin() + 8);
  EXPECT_EQ(row, firstRow);
  seen.insert(shown.begin(), shown.end());
  // 64 different values from 64 cells, none of them -1, mean no achievement is repeated and no
  // cell is blank.
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_FALSE(seen.contains(-1));
  // Cells stand row by row, each the size of its cell of the grid.
  EXPECT_NEAR(Cell(9)->x(), 100 + 61.25 + 30, 1e-9);
  // With eight cells to a row, cell 9 is the second cell of the second row, so each sum holds one
  // cell width or height: x is 191.25 and y 163.75.
  EXPECT_NEAR(Cell(9)->y(), 100 + 33.75 + 30, 1e-9);
  EXPECT_NEAR(Cell(9)->width(), 61.25, 1e-6);
  EXPECT_NEAR(Cell(9)->height(), 33.75, 1e-6);

  // Other draws of the seeded source in between change nothing.
  Utils::RandSetSeed(12345);
  Utils::RandBetweenInt_Seeded(0, 100);
  // Leaving for the title makes the next Open a second visit.
  UI::StartTransition("title");
  Open();
  for (int k = 0; k < 64; k++) EXPECT_EQ(PositionShown(k), shown[std::size_t(k)]) << "cell " << k;
}

TEST_F(AchievementsScreenTest, HoveringACellShowsItsNumberNameDescriptionAndTickUntilAnotherIsHovered) {
  Achievements::list[1].complete = true;  // shown in cell 1
  Open();
  EXPECT_EQ(Text("achievement.txt_AchNum"), "");
  EXPECT_FALSE(Find("achievement.tick")->visible);
  // A complete achievement's cell is drawn at alpha 0.2, an open one's at full strength.
  EXPECT_DOUBLE_EQ(Cell(1)->alpha, 0.2);
  EXPECT_DOUBLE_EQ(Cell(0)->alpha, 1);
  struct Case {
    int cell;
    int position;
    bool tick;
  } cases[] = {{0, 32, false}, {1, 1, true}, {10, PositionShown(10), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    PointAt(Cell(c.cell));
    const Achievement& a = Achievements::list[std::size_t(c.position)];
    // The number follows the cell, not the list: cell 0 shows "1" although it holds achievement
    // 32.
    EXPECT_EQ(Text("achievement.txt_AchNum"), std::to_string(c.cell + 1));
    EXPECT_EQ(Text("achievement.txt_AchName"), a.name);
    EXPECT_EQ(Text("achievement.txt_AchDesc"), a.description);
    EXPECT_EQ(Find("achievement.tick")->visible, c.tick);
    // Off the grid, the details stay.
    stage_->deliverMouseMove(5, 470);
    EXPECT_EQ(Text("achievement.txt_AchName"), a.name);
  }
}

// A complete cell, drawn faint, lets the gold slot with its tick under it
// show through; an open cell is an opaque slate tile. The picture is kept in
// the test output.
TEST_F(AchievementsScreenTest, CompleteCellsShowGoldAndOpenOnesSlate) {
  for (int i : {1, 8, 21}) Achievements::list[std::size_t(i)].complete = true;  // cells 1, 2 and 3
  Open();
  pf::BitmapData picture(640, 480, false, 0);
  stage_->renderTo(picture);
  EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/achievements_done_and_open.png"));
  // Gold (much red, little blue) or slate (more blue than red), a few pixels
  // off a cell's centre, clear of its name and tick.
  auto at = [&](int k) {
    const pf::Rectangle r = Cell(k)->getBounds(stage_.get());
    return picture.getPixel(int(r.x + r.width * 0.14), int(r.y + r.height * 0.62));
  };
  // Red minus blue: a gold such as D0A030 gives 208 - 48 = 160, a slate such as 405070 gives 64 -
  // 112 = -48.
  auto warmth = [&](int k) { return int((at(k) >> 16) & 255) - int(at(k) & 255); };
  for (int k : {1, 2, 3}) {
    EXPECT_GT(warmth(k), 90) << "complete cell " << k << ": " << std::hex << at(k);
    // Warmth alone would let a pale yellow through: FFF09A scores 101, but its blue of 154 fails
    // here.
    EXPECT_LT(int(at(k) & 255), 120) << "complete cell " << k << " is washed out";
  }
  for (int k : {0, 4, 9}) EXPECT_LT(warmth(k), -20) << "open cell " << k;
}

TEST_F(AchievementsScreenTest, TheStatisticsPagesShowNineAtATimeAndTheThirdPressReturnsToTheFirst) {
  Stats::Test("Furthest Distance", 4321);
  // The expected text fits fifty ticks to the second: 3049 / 50 is 60.98 seconds, shown as
  // 1:00:98.
  Stats::Add("Longest Time", 3049);  // ticks: 1:00:98
  Stats::Add("Space Vellup Best", 17);
  Open();
  // Builds the text expected for the statistics from up to but not including to, one per line, as
  // the two text fields hold it.
  auto page = [](int from, int to) {
    std::string names, values;
    for (int i = from; i < to; i++) {
      names += Stats::statList[std::size_t(i)].name + "\n";
      values += Stats::GetValueString(i) + "\n";
    }
    return std::pair{names, values};
  };
  // 26 statistics make pages of nine, nine and eight. The fourth entry repeats the first, since
  // each pass compares before it presses and so the last one sees the result of the third press.
  const std::pair<std::string, std::string> pages[] = {page(0, 9), page(9, 18), page(18, 26), page(0, 9)};
  EXPECT_TRUE(Text("stats.inner.txt_Value").starts_with("4321\n0\n1:00:98\n"));
  for (int press = 0; press < 4; press++) {
    SCOPED_TRACE(press);
    EXPECT_EQ(Text("stats.inner.txt_Name"), pages[press].first);
    EXPECT_EQ(Text("stats.inner.txt_Value"), pages[press].second);
    ClickOn("stats.inner.buttonNextPage");
  }
  // The pages above are built from the same list the screen shows, so these fixed names and the
  // value 17 pin down what the last page really holds.
  EXPECT_TRUE(page(18, 26).first.starts_with("Total Full Blasts\n"));
  EXPECT_TRUE(page(18, 26).first.ends_with("Space Vellup Best\n"));
  EXPECT_TRUE(page(18, 26).second.ends_with("17\n"));
}

TEST_F(AchievementsScreenTest, TheTabSlidesThePanelInAndOutAgain) {
  Open();
  auto* stats = dynamic_cast<pf::MovieClip*>(Find("stats"));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->currentFrame(), 1);
  // The resting position at frame 1, against which both the slide and the return are measured.
  const double outX = Find("stats.inner")->getBounds(stage_.get()).x;
  ClickOn("stats.inner.btn_Stats");
  Frames(30);
  EXPECT_GT(stats->currentFrame(), 1);
  // Having stopped after 30 frames shows that the clip halts at the far end instead of running on
  // round to frame 1.
  EXPECT_FALSE(stats->isPlaying());
  EXPECT_GT(Find("stats.inner")->getBounds(stage_.get()).x, outX + 200);
  ClickOn("stats.inner.btn_Stats");
  Frames(30);
  EXPECT_EQ(stats->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(Find("stats.inner")->getBounds(stage_.get()).x, outX);
}

TEST_F(AchievementsScreenTest, FewerAchievementsLeaveCellsBlankAndAllCompleteShowsTheAward) {
  struct Case {
    const char* what;
    int count;
    bool complete;
    bool award;
  } cases[] = {{"three, none done", 3, false, false},
               {"three, all done", 3, true, false},
               {"all 64, none done", 64, false, false},
               {"all 64 done", 64, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the full list first. After a case cut to three, resize alone would grow it back
    // with default-constructed entries instead of the real achievements.
    Achievements::InitOnce();
    Achievements::list.resize(std::size_t(c.count));
    for (Achievement& a : Achievements::list) a.complete = c.complete;
    Open();
    int named = 0, visible = 0;
    for (int k = 0; k < 64; k++) {
      // A blank cell's name may be a single space or empty; neither counts as named.
      named += CellName(k) != " " && !CellName(k).empty();
      visible += Cell(k)->visible;
    }
    const int shownHere = c.count == 64 ? 64 : [&] {
      int n = 0;
      for (int k = 0; k < 64; k++) n += PositionShown(k) >= 0;
      return n;
    }();
    EXPECT_EQ(shownHere, c.count);
    EXPECT_EQ(named, c.count);
    // The award takes the place of the grid, so all 64 cells are hidden with it. Otherwise even
    // blank cells remain visible.
    EXPECT_EQ(visible, c.award ? 0 : 64);
    auto* award = dynamic_cast<pf::MovieClip*>(Find("awardimg"));
    Frames(12);
    // The award clip rests on frame 1 and leaves it only when all 64 are complete; three out of
    // three is not enough.
    EXPECT_EQ(award->currentFrame() > 1, c.award);
    // A blank cell reacts to nothing.
    for (int k = 0; k < 64 && !c.award; k++)
      if (PositionShown(k) < 0) {
        // Only the first blank cell is tried. The screen was just opened and nothing hovered yet,
        // so the name must still be empty.
        PointAt(Cell(k));
        EXPECT_EQ(Text("achievement.txt_AchName"), "");
        break;
      }
  }
}

TEST_F(AchievementsScreenTest, BackReturnsToTheScreenItWasOpenedFrom) {
  Open();
  ClickOn("btn_MainMenu");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  // Opened on its own, with nothing to go back to: the title.
  struct Case {
    const char* returnName;
    const char* back;
  } cases[] = {{"", "title"}, {"credits", "credits"}};
  // The second case shows that the name passed in is really followed, as a Back that went to the
  // title regardless would pass the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returnName);
    UI::StartTransition("achievements", nullptr, c.returnName);
    ClickOn("btn_MainMenu");
    EXPECT_EQ(UI::CurrentScreenName(), c.back);
  }
}

}  // namespace
