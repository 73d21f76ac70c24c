// The help pages seen are kept with the saved progress: a page shown once is
// not shown again after the program starts over with that save.
#include <gtest/gtest.h>

#include <vector>

#include "support/RunFixture.h"
#include "ui/HelpPopups.h"

namespace {

class HelpPagesSaveTest : public RunFixture {
 protected:
  // The second play tick of a fresh normal run.
  static bool LauncherPageShows() {
    GameVars::gameMode = 0;
    Game::StartLevel();
    Tick(2);
    return HelpPopups::IsActive();
  }
};

TEST_F(HelpPagesSaveTest, APageSeenStaysSeenAcrossARestartOfTheProgram) {
  ASSERT_TRUE(LauncherPageShows());
  HelpPopups::Hide();
  Tick(10);
  ASSERT_FALSE(HelpPopups::IsActive());
  EXPECT_FALSE(LauncherPageShows()) << "not again in the next run";
  SaveData::Save();

  // The program starts again with that save.
  Game::StopLevel();
  Game::InitOnce(nullptr);
  EXPECT_EQ(HelpPopups::viewedList, (std::vector<std::int32_t>{HelpPopups::page_LAUNCHER}));
  EXPECT_FALSE(LauncherPageShows());

  // Cleared data shows it again, also after a restart.
  Game::ResetEverything();
  SaveData::Save();
  Game::StopLevel();
  Game::InitOnce(nullptr);
  EXPECT_TRUE(LauncherPageShows());
}

}  // namespace
