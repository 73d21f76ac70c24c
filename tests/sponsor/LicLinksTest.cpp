// Outbound links and the edition's buttons across the editions, and what
// web analytics records of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "sponsor/Lic.h"
#include "sponsor/Tracking.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

struct RecordingSink : TrackingSink {
  void PageView(const std::string& path) override { views.push_back(path); }
  void Event(const std::string& category, const std::string& action, const std::optional<std::string>& label,
             double) override {
    events.push_back({category, action, label.value_or("<none>")});
  }
  struct Recorded {
    std::string category, action, label;
  };
  std::vector<std::string> views;
  std::vector<Recorded> events;
};

class LicLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lic::ConnectToGame();
    UI::InitOnce();
  }
  void TearDown() override {
    Tracking::Reset();
    LicDef::Reset();
    UI::InitOnce();
  }
  // Starts the edition at url, with a fresh title screen and sink.
  void Start(int edition, const std::string& url = "file:///trundlewick") {
    Tracking::Reset();
    sink_ = std::make_shared<RecordingSink>();
    Tracking::SetSink(sink_);
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(nullptr, url, {});
    Lic::Playtomic_Log();
    if (title_) stage_->removeChild(title_.get());
    title_ = pf::Library::Create("Screen_Start");
    ASSERT_NE(title_, nullptr);
    stage_->addChild(title_);
    base_ = backend_.openedUrls().size();
  }
  pf::DisplayObject* Child(const char* path) const { return title_->getChildByPath(path); }
  pf::MovieClip* Clip(const char* path) const { return static_cast<pf::MovieClip*>(Child(path)); }
  void ClickOn(const pf::DisplayObject* obj) {
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  // The links opened since the last Start.
  std::vector<std::string> Opened() const {
    const auto& all = backend_.openedUrls();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(base_), all.end());
  }
  std::size_t base_ = 0;

  std::shared_ptr<RecordingSink> sink_;
  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::MovieClip> title_;
  pf::HeadlessBackend backend_;
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(LicLinksTest, MoreGamesShowsOnEditionsWithAMainLinkAndTheButton) {
  for (int edition = 0; edition <= 15; edition++) {
    if (!LicDef::HasRow(edition)) continue;
    Start(edition);
    SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
    bool shown = edition == 2 || edition == 3 || edition == 4 || edition == 5 || edition == 6 ||
                 edition == 8 || edition == 9 || edition == 12;
    EXPECT_EQ(Child("btn_MoreGame")->visible, shown) << edition;
    if (!shown) {
      ClickOn(Child("btn_MoreGame"));
      EXPECT_TRUE(Opened().empty()) << edition << ": a hidden button takes no clicks";
    }
  }
}

TEST_F(LicLinksTest, PortalVsLabelsOpenTheirPageWithTheReferralAndTheFromText) {
  Start(LICENSOR_VANDOREL);
  Lic::MoreGamesButtonMCPressed(4);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(
      Opened()[0],
      "https://www.vandorel.example/sports-games?haref=trundlewick&src=spon&cm=trundlewick&from=Sport_Games");
  ASSERT_EQ(sink_->events.size(), 1u);
  EXPECT_EQ(sink_->events[0].category, "link");
  EXPECT_EQ(sink_->events[0].action, "https://www.vandorel.example/sports-games");
  EXPECT_EQ(sink_->events[0].label, "&from=Sport_Games");

  // A set-up button opens its own label's link.
  SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
  int index = Lic::MoreGamesOverrideIndex(Child("btn_MoreGame"));
  ASSERT_GE(index, 0);
  ASSERT_LE(index, 5);
  ClickOn(Child("btn_MoreGame"));
  ASSERT_EQ(Opened().size(), 2u);
  std::string from = Lic::moreGamesText[index];
  from[from.find(' ')] = '_';
  EXPECT_EQ(Opened()[1],
            Lic::moreGamesTextLinks[index] + "?haref=trundlewick&src=spon&cm=trundlewick&from=" + from);
  EXPECT_EQ(sink_->events.size(), 2u);

  // Out of range: the edition's own link, with the referral.
  Lic::MoreGamesButtonMCPressed(6);
  ASSERT_EQ(Opened().size(), 3u);
  EXPECT_EQ(Opened()[2], "https://www.vandorel.example/?haref=trundlewick&src=spon&cm=trundlewick");
}

TEST_F(LicLinksTest, PortalVOnItsOwnSiteHasADownloadButtonAndAnUnlinkedLogo) {
  Start(LICENSOR_VANDOREL_ONSITE);
  SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
  SponsorButtons::MainLogo(static_cast<pf::DisplayObjectContainer*>(Child("mainLogo")));
  SponsorButtons::DownloadForYourSite(Clip("btn_AddSite"));
  EXPECT_FALSE(Child("btn_MoreGame")->visible);
  pf::DisplayObject* logo = Child("mainLogo.vandorel");
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->visible);
  EXPECT_FALSE(static_cast<pf::Sprite*>(logo)->buttonMode);
  ClickOn(logo);
  EXPECT_TRUE(Opened().empty()) << "the logo has no link";

  ASSERT_TRUE(Child("btn_AddSite")->visible);
  ClickOn(Child("btn_AddSite"));
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0],
            "https://www.vandorel.example/games_for_your_site?haref=trundlewick&src=spon&cm=trundlewick");
  ASSERT_EQ(sink_->events.size(), 1u);
  EXPECT_EQ(sink_->events[0].label, "download");
}

TEST_F(LicLinksTest, OnlyPortalVsEditionsRecordAViewAndTheirLinks) {
  for (int edition = 0; edition <= 15; edition++) {
    if (!LicDef::HasRow(edition)) continue;
    Start(edition);
    Lic::DoLink("https://a.example/page");
    bool active = edition == LICENSOR_VANDOREL || edition == LICENSOR_VANDOREL_ONSITE;
    EXPECT_EQ(sink_->views, active ? std::vector<std::string>{"/view"} : std::vector<std::string>{})
        << edition;
    ASSERT_EQ(sink_->events.size(), active ? 1u : 0u) << edition;
    if (active) {
      EXPECT_EQ(sink_->events[0].label, "") << "a plain link's label";
    }
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], active ? "https://a.example/page?haref=trundlewick&src=spon&cm=trundlewick"
                                  : "https://a.example/page");
  }
}

TEST_F(LicLinksTest, ThisBuildsLinksCarryNoReferralAndSendNothing) {
  Start(LicDef::buildLicensor);
  SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
  SponsorButtons::MainLogo(static_cast<pf::DisplayObjectContainer*>(Child("mainLogo")));
  ClickOn(Child("btn_MoreGame"));
  ClickOn(Child("mainLogo.plenwoodGames"));
  Lic::ClickedLinkURL();
  EXPECT_EQ(Opened(), std::vector<std::string>(3, "https://plenwoodgames.example/MoreGames"));
  EXPECT_FALSE(Tracking::HasTracker());
  EXPECT_TRUE(sink_->views.empty());
  EXPECT_TRUE(sink_->events.empty());
}

TEST_F(LicLinksTest, TheK4LogoAndPlayWithScoresFollowTheHostingDomain) {
  struct Case {
    int edition;
    const char* url;
    bool k4, scores;
  };
  const Case cases[] = {
      {LICENSOR_PLENWOODGAMES, "https://www.k4.example/g", true, false},
      {LICENSOR_PLENWOODGAMES, "file:///x", false, false},
      {LICENSOR_VANDOREL, "https://www.elsewhere.example/g", false, true},
      {LICENSOR_VANDOREL, "https://www.ravelton.example/g", false, false},
      {LICENSOR_VANDOREL, "https://www.olvu.example/g", false, false},
      {LICENSOR_VANDOREL_ONSITE, "https://www.elsewhere.example/g", false, false},
  };
  for (const Case& c : cases) {
    Start(c.edition, c.url);
    std::shared_ptr<pf::MovieClip> preparing = pf::Library::Create("Screen_Preparing");
    pf::DisplayObject* scores = preparing->getChildByName("buttonPlayWithHighcores");
    ASSERT_NE(scores, nullptr);
    SponsorButtons::PlayWithScores(scores);
    SponsorButtons::K4Logo(Child("btn_k4"));
    EXPECT_EQ(scores->visible, c.scores) << c.url;
    EXPECT_EQ(Child("btn_k4")->visible, c.k4) << c.url;
  }
}

}  // namespace
