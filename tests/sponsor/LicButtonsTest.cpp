// This build's edition on the screens: which sponsor buttons show, and where
// their clicks lead.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "sponsor/Lic.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

// Hands the title screen's buttons to the sponsor code one by one, then checks which stay visible
// and what a click on them opens. SetUp settles this build's edition as loaded from a local file
// and puts the title art on a stage, so that mouse events reach the buttons. The headless backend
// records the addresses in place of a browser.
class LicButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LicDef::Reset();
    // No root is passed: these tests wire the buttons directly and don't start a screen through
    // the UI.
    LicDef::InitFromPreloader(nullptr, "file:///trundlewick", {});
    Lic::ConnectToGame();
    UI::InitOnce();
    stage_->addChild(title_);
  }
  void TearDown() override { UI::InitOnce(); }

  pf::DisplayObject* Child(const char* path) const { return title_->getChildByPath(path); }
  void ClickOn(const pf::DisplayObject* obj) {
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::MovieClip> title_ = pf::Library::Create("Screen_Start");
  pf::HeadlessBackend backend_;
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(LicButtonsTest, TheTitleShowsTheEditionsLogoAndMoreGamesAndHidesTheRest) {
  ASSERT_NE(title_, nullptr);
  // The casts are unchecked, so each named child must really be of that type in the library art.
  SponsorButtons::MoreGames(static_cast<pf::MovieClip*>(Child("btn_MoreGame")), "title");
  SponsorButtons::K4Logo(Child("btn_k4"));
  SponsorButtons::MainLogo(static_cast<pf::DisplayObjectContainer*>(Child("mainLogo")));
  SponsorButtons::DownloadForYourSite(static_cast<pf::MovieClip*>(Child("btn_AddSite")));
  EXPECT_TRUE(Child("btn_MoreGame")->visible);
  EXPECT_FALSE(Child("btn_k4")->visible) << "not hosted on that portal";
  EXPECT_FALSE(Child("btn_AddSite")->visible) << "no games-for-your-site page";
  // The logo holder carries several editions' logos as children; the edition's own is shown and
  // the other one checked here is hidden.
  EXPECT_TRUE(Child("mainLogo.plenwoodGames")->visible);
  EXPECT_FALSE(Child("mainLogo.quillbeam")->visible) << "another edition's logo";

  ClickOn(Child("btn_MoreGame"));
  ClickOn(Child("mainLogo.plenwoodGames"));
  // The addresses are kept in click order, so the first belongs to the button and the second to
  // the logo.
  ASSERT_EQ(backend_.openedUrls().size(), 2u);
  EXPECT_EQ(backend_.openedUrls()[0], "https://plenwoodgames.example/MoreGames")
      << "no referral query on this edition";
  EXPECT_EQ(backend_.openedUrls()[1], "https://plenwoodgames.example/MoreGames");
}

TEST_F(LicButtonsTest, ThePlayWithScoresButtonIsHiddenAndMissingButtonsAreSkipped) {
  // This clip is never put on the stage; only its visible flag is read, so no mouse events are
  // needed.
  std::shared_ptr<pf::MovieClip> preparing = pf::Library::Create("Screen_Preparing");
  pf::DisplayObject* scores = preparing->getChildByName("buttonPlayWithHighcores");
  ASSERT_NE(scores, nullptr);
  SponsorButtons::PlayWithScores(scores);
  EXPECT_FALSE(scores->visible);
  // The calls with null have no checks after them: getting through all five without a crash is the
  // test, as a screen may lack any of these buttons.
  SponsorButtons::MoreGames(nullptr, "title");
  SponsorButtons::MainLogo(nullptr);
  SponsorButtons::K4Logo(nullptr);
  SponsorButtons::DownloadForYourSite(nullptr);
  SponsorButtons::PlayWithScores(nullptr);
}

}  // namespace
