// The other-games panel: which games it shows, where, and what they open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "sponsor/LicDef.h"
#include "sponsor/OtherGames.h"
#include "ui/UI.h"

namespace {

// Builds the panel of other games in its three variants and checks which entries show, where they
// stand and what a click opens. Variants 0 and 1 are picture panels with as many buttons as asked
// for, and variant 2 is a text panel of four titles. The games are shuffled, so the tests compare
// sets of places or look a title up in the table instead of expecting a given game. SetUp picks
// portal V's edition, which has such ads.
class OtherGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UI::InitOnce();
    ASSERT_TRUE(LicDef::Reset(LICENSOR_VANDOREL));
    LicDef::InitFromPreloader(nullptr, "file:///trundlewick", {});
  }
  void TearDown() override {
    LicDef::Reset();
    UI::InitOnce();
  }
  // The names of the panel's visible game buttons.
  static std::vector<std::string> Visible(pf::MovieClip& panel) {
    std::vector<std::string> names;
    for (int i = 1; i <= OtherGames::kRows; i++) {
      pf::DisplayObject* b = panel.getChildByName("game" + std::to_string(i));
      // A button the panel doesn't have counts as not shown, so this works on a panel with fewer
      // than kRows of them.
      if (b && b->visible) names.push_back(b->name);
    }
    return names;
  }
  pf::HeadlessBackend backend_;
  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(OtherGamesTest, NoPanelWithoutOtherGamesAds) {
  for (int edition : {LICENSOR_PLENWOODGAMES, LICENSOR_NOBRANDING, LICENSOR_RAVELTON}) {
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(nullptr, "file:///trundlewick", {});
    for (int variant = 0; variant <= 2; variant++)
      EXPECT_EQ(OtherGames::GetOtherGamesMC(4, variant), nullptr);
  }
}

// Every shuffle keeps the games and moves them, and over many every game
// reaches every spot (the panels show the first ones).
TEST_F(OtherGamesTest, AShuffleIsAPermutation) {
  // The fixed seed makes the counts below the same on every run.
  pf::Random::Seed(11);
  std::vector<int> order(29);
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::set<int>> seenAt(order.size());
  int moved = 0;
  // In an even shuffle of 29, a given game misses a given spot in all 1000 rounds with a chance of
  // (28/29)^1000, about 6e-16, so a gap in seenAt points to a biased shuffle and not to bad luck.
  for (int round = 0; round < 1000; round++) {
    std::vector<int> list = order;
    OtherGames::ShuffleIntList(list);
    moved += list != order ? 1 : 0;
    for (std::size_t i = 0; i < list.size(); i++) seenAt[i].insert(list[i]);
    // Sorted back, the list must again be 0 to 28, which rules out both a lost and a doubled game.
    std::sort(list.begin(), list.end());
    ASSERT_EQ(list, order) << round;
  }
  EXPECT_EQ(moved, 1000);
  for (std::size_t i = 0; i < seenAt.size(); i++) EXPECT_EQ(seenAt[i].size(), order.size()) << "spot " << i;
}

TEST_F(OtherGamesTest, APicturePanelShowsTheAskedNumberAtTheFirstSpots) {
  // Each variant's own authored spots.
  std::shared_ptr<pf::MovieClip> freshOf[] = {pf::Library::Create("otherGamesMC"),
                                              pf::Library::Create("otherGamesMC_TitleScreen")};
  ASSERT_NE(freshOf[0], nullptr);
  ASSERT_NE(freshOf[1], nullptr);
  struct Case {
    int asked, shown;
  };
  // The asked number is held between 0 and the 29 games there are: 40 shows 29 and -3 shows none.
  // The panel itself is made even when it shows nothing.
  for (const Case& c : {Case{4, 4}, Case{1, 1}, Case{29, 29}, Case{40, 29}, Case{-3, 0}, Case{0, 0}}) {
    for (int variant : {0, 1}) {
      std::shared_ptr<pf::MovieClip> panel = OtherGames::GetOtherGamesMC(c.asked, variant);
      ASSERT_NE(panel, nullptr);
      std::vector<std::string> names = Visible(*panel);
      ASSERT_EQ(static_cast<int>(names.size()), c.shown) << c.asked;
      // Sets ignore which game stands where. Two buttons on one spot would merge into one entry
      // and leave the set smaller than the expected one.
      std::set<std::pair<double, double>> at, spots;
      for (const std::string& n : names) {
        pf::DisplayObject* b = panel->getChildByName(n);
        at.insert({b->x(), b->y()});
      }
      for (int i = 1; i <= c.shown; i++) {
        pf::DisplayObject* spot = freshOf[variant]->getChildByName("game" + std::to_string(i));
        spots.insert({spot->x(), spot->y()});
      }
      EXPECT_EQ(at, spots) << c.asked;
    }
  }
}

TEST_F(OtherGamesTest, ATextPanelShowsFourTitlesAndOpensTheirPages) {
  // The 7 doesn't count here: this variant has four lines.
  std::shared_ptr<pf::MovieClip> panel = OtherGames::GetOtherGamesMC(7, 2);
  ASSERT_NE(panel, nullptr);
  stage_->addChild(panel);
  std::set<std::string> titles;
  for (int i = 1; i <= 4; i++) {
    auto* entry =
        dynamic_cast<pf::DisplayObjectContainer*>(panel->getChildByName("game" + std::to_string(i)));
    ASSERT_NE(entry, nullptr);
    auto* text = dynamic_cast<pf::TextField*>(entry->getChildByName("nameText"));
    ASSERT_NE(text, nullptr);
    titles.insert(text->text());
  }
  EXPECT_EQ(titles.size(), 4u) << "no repeat";
  // A click on a line opens that game's page.
  pf::Rectangle r = panel->getChildByName("game2")->getBounds(stage_.get());
  double x = r.x + r.width / 2, y = r.y + r.height / 2;
  stage_->deliverMouseMove(x, y);
  stage_->deliverMouseButton(true, x, y);
  stage_->deliverMouseButton(false, x, y);
  auto* text = dynamic_cast<pf::TextField*>(
      static_cast<pf::DisplayObjectContainer*>(panel->getChildByName("game2"))->getChildByName("nameText"));
  std::string link;
  // The line shows a display title, while links go by row name, so the title is looked up in the
  // table of the panel just built. With no match, link stays empty and the check below fails.
  for (const OtherGames::Row& row : OtherGames::LastTable())
    if (row.display == text->text()) link = OtherGames::LinkFor(row.name);
  ASSERT_EQ(backend_.openedUrls().size(), 1u);
  EXPECT_EQ(backend_.openedUrls()[0], link);
}

TEST_F(OtherGamesTest, EveryRowHasALinkWithTheReferral) {
  for (const OtherGames::Row& row : OtherGames::BuildTable()) {
    std::string link = OtherGames::LinkFor(row.name);
    EXPECT_NE(link.find("?haref=trundlewick&src=spon&cm=trundlewick"), std::string::npos) << row.name;
  }
  EXPECT_EQ(OtherGames::LinkFor("no-such-game"), "");
  // An unknown name has an empty link and must open nothing, so the single address below belongs
  // to the second call.
  OtherGames::OpenGame("no-such-game");
  OtherGames::OpenGame("glimmerhop");
  ASSERT_EQ(backend_.openedUrls().size(), 1u);
  EXPECT_EQ(
      backend_.openedUrls()[0],
      "https://games.portal.example/games/quillbeam/glimmerhop?haref=trundlewick&src=spon&cm=trundlewick");
}

}  // namespace
