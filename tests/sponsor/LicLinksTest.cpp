// Outbound links and the edition's buttons across the editions, and what
// web analytics records of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "sponsor/Tracking.h"
#include "support/TestSupport.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

// Checks where the sponsor buttons and links lead, by setting them up on a real title screen,
// clicking them and comparing the addresses the headless backend opened with the events a
// recording sink received. Start puts in a new sink, then the edition, then a new title, and notes
// how many links were open already, so Opened and sink_ speak of the current edition alone.
// LicDef, Tracking and UI are static, so TearDown resets them for the next test.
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
    // The sink goes in before the edition starts, so that what the start-up sends is recorded too.
    Tracking::SetSink(sink_);
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(nullptr, url, {});
    Lic::Playtomic_Log();
    // Tests call Start in loops. A title left on the stage would lie under the new one, and its
    // buttons could take clicks meant to find nothing.
    if (title_) stage_->removeChild(title_.get());
    title_ = pf::Library::Create("Screen_Start");
    ASSERT_NE(title_, nullptr);
    stage_->addChild(title_);
    // The backend lives as long as the fixture and its list only grows here, so this count marks
    // where the new edition's links begin.
    base_ = backend_.openedUrls().size();
  }
  pf::DisplayObject* Child(const char* path) const { return title_->getChildByPath(path); }
  // The cast is unchecked: the path must name a movie clip. A path that finds nothing comes
  // through as null.
  pf::MovieClip* Clip(const char* path) const { return static_cast<pf::MovieClip*>(Child(path)); }
  // Clicks the middle of the object's bounds on the stage, so bounds from 100 with a width of 80
  // are clicked at 140. The object must be on the stage for this to mean anything. A hidden object
  // is clicked in the same way, which lets a test show that it takes no click.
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
    // Edition numbers have gaps, and Start would fail on one without a row.
    if (!LicDef::HasRow(edition)) continue;
    Start(edition);
    SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
    // The expected editions are spelled out by number instead of being read from the table under
    // test, so a change to an edition's main link or button has to be made here as well.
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
  // Label 4 reads "Sport Games", and its space becomes an underscore in the address. Analytics
  // gets the two halves apart: the page without its query as the action, and the from part as the
  // label.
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
  // The choice of label isn't fixed here, so the test reads back which of the labels 0 to 5 the
  // button got and builds the expected address from that one.
  int index = Lic::MoreGamesOverrideIndex(Child("btn_MoreGame"));
  ASSERT_GE(index, 0);
  ASSERT_LE(index, 5);
  ClickOn(Child("btn_MoreGame"));
  ASSERT_EQ(Opened().size(), 2u);
  std::string from = Lic::moreGamesText[index];
  // Replaces the first space alone, and needs a label that has one: find would otherwise return
  // npos, which is no valid index.
  from[from.find(' ')] = '_';
  EXPECT_EQ(Opened()[1],
            Lic::moreGamesTextLinks[index] + "?haref=trundlewick&src=spon&cm=trundlewick&from=" + from);
  EXPECT_EQ(sink_->events.size(), 2u);

  // Out of range: the edition's own link, with the referral.
  Lic::MoreGamesButtonMCPressed(6);
  // 6 is one past the last label, so there is no from part to add and the address ends after the
  // referral.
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
  // Without a link the logo must not show a hand either, as that would promise a click that does
  // nothing.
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
    // The address has no query of its own, so the referral is joined with a question mark.
    Lic::DoLink("https://a.example/page");
    bool active = edition == LICENSOR_VANDOREL || edition == LICENSOR_VANDOREL_ONSITE;
    EXPECT_EQ(sink_->views, active ? std::vector<std::string>{"/view"} : std::vector<std::string>{})
        << edition;
    // An ASSERT, because events[0] is read next and must exist.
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
  // The button, the logo and the direct call all lead to the same address, so the list is that
  // address three times.
  EXPECT_EQ(Opened(), std::vector<std::string>(3, "https://plenwoodgames.example/MoreGames"));
  // Start did set a sink. What keeps it empty is that this edition makes no tracker to feed it.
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
  // The K4 logo shows when the page is on a K4 host, and not for a local file. Play-with-scores
  // shows on portal V's edition on an unrelated host, but not on Ravelton's or Olvu's, nor on the
  // on-site edition whatever the host here.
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
    // The lookup matches the clip's own name letter by letter, so this spelling has to stay the
    // same as the clip's.
    pf::DisplayObject* scores = preparing->getChildByName("buttonPlayWithHighcores");
    ASSERT_NE(scores, nullptr);
    SponsorButtons::PlayWithScores(scores);
    SponsorButtons::K4Logo(Child("btn_k4"));
    EXPECT_EQ(scores->visible, c.scores) << c.url;
    EXPECT_EQ(Child("btn_k4")->visible, c.k4) << c.url;
  }
}

TEST_F(LicLinksTest, TheK4LogoOpensThePortalDirectly) {
  Start(LICENSOR_VANDOREL, "https://games.k4.example/trundlewick");
  SponsorButtons::MoreGames(Clip("btn_MoreGame"), "title");
  SponsorButtons::K4Logo(Child("btn_k4"));
  // The sponsor's logo is set up as well, since the two logos' bounds are compared below.
  SponsorButtons::MainLogo(static_cast<pf::DisplayObjectContainer*>(Child("mainLogo")));
  auto* logo = dynamic_cast<pf::Sprite*>(Child("btn_k4"));
  ASSERT_NE(logo, nullptr);
  ASSERT_TRUE(logo->visible);
  EXPECT_TRUE(logo->buttonMode) << "a hand over it";
  // Readable at the title's scale, and clear of the sponsor's logo beside it.
  EXPECT_GE(logo->width(), 80);
  EXPECT_FALSE(logo->getBounds(title_.get()).intersects(Child("mainLogo")->getBounds(title_.get())));
  ClickOn(logo);
  // The edition adds a referral to its other links, so the bare address shows that this one goes
  // round that step.
  EXPECT_EQ(Opened(), std::vector<std::string>{std::string(LicSettings::k4Home)}) << "no referral";
  EXPECT_TRUE(sink_->events.empty()) << "no analytics";
  // The last frame shows the title with its opening animation over. The picture is there to be
  // looked at: the test checks just that it could be written.
  title_->gotoAndStop(title_->totalFrames());
  pf::BitmapData picture(640, 480, false, 0);
  stage_->renderTo(picture);
  EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/title_k4.png"));
}

// The set-ups no screen calls yet, each on a fresh button of its kind.
TEST_F(LicLinksTest, PrequelSocialWalkthroughAndAuthorButtons) {
  // The kind chooses the clip a case is tried on. Animated and bare-bones share the large More
  // Games button, while the simple ones use the K4 logo, a plain clip without the parts the others
  // need.
  enum Kind { kAnimated, kBarebones, kSimple };
  struct Case {
    const char* what;
    Kind kind;
    // A plain function pointer, so that a case can be compared with a named set-up further down.
    // The lambdas in the table capture nothing, which is what lets them convert to it, and they
    // wrap set-ups that don't match this type directly.
    void (*setUp)(pf::MovieClip*);
    int edition;
    const char* hostedAt;
    bool shown;
    // Empty with shown set to true means a visible button whose click leads nowhere.
    std::vector<std::string> opens;
    // An entry of "" is one event with an empty label, whereas an empty list means that no event
    // was sent.
    std::vector<std::string> labels;  // the analytics labels sent
  };
  const std::string walk = std::string(LicSettings::publisherWalkthrough);
  // The walkthrough beside the game's page swaps the last part of the hosting address and drops
  // its query and fragment: /games/tw/index.html?v=2#top becomes /games/tw/walkthrough.html. A
  // local file has no such page, so that button shows but opens nothing. The social page goes out
  // without a referral even on portal V's edition, while the author link gets one there.
  const Case cases[] = {
      {"prequel",
       kAnimated,
       Lic::AnimatedMCPrequelButton,
       LICENSOR_ZANDREL,
       "file:///g",
       true,
       {std::string(LicSettings::publisherPrequel)},
       {}},
      {"prequel, bare-bones",
       kBarebones,
       Lic::BarebonesMCPrequelButton,
       LICENSOR_ZANDREL,
       "file:///g",
       true,
       {std::string(LicSettings::publisherPrequel)},
       {}},
      {"prequel without its link",
       kAnimated,
       Lic::AnimatedMCPrequelButton,
       LICENSOR_PLENWOODGAMES,
       "file:///g",
       false,
       {},
       {}},
      {"social page, as it is",
       kAnimated,
       Lic::AnimatedMCFacebookButton,
       LICENSOR_VANDOREL,
       "https://www.elsewhere.example/g",
       true,
       {std::string(LicSettings::vandorelFacebook)},
       {"facebook"}},
      {"social page, this build",
       kAnimated,
       Lic::AnimatedMCFacebookButton,
       LICENSOR_PLENWOODGAMES,
       "file:///g",
       true,
       {std::string(LicSettings::plenwoodFacebook)},
       {}},
      {"social page without its link",
       kAnimated,
       Lic::AnimatedMCFacebookButton,
       LICENSOR_DEVELOPMENT,
       "file:///g",
       false,
       {},
       {}},
      {"walkthrough",
       kAnimated,
       Lic::AnimatedMCWalkthroughButton,
       LICENSOR_ZANDREL,
       "file:///g",
       true,
       {walk},
       {}},
      {"walkthrough beside the game's page",
       kSimple,
       [](pf::MovieClip* c) { Lic::WalkthroughButton(c); },
       LICENSOR_TESSIVAR,
       "https://www.tessivar.example/games/tw/index.html?v=2#top",
       true,
       {"https://www.tessivar.example/games/tw/walkthrough.html"},
       {}},
      {"walkthrough beside a local file opens nothing",
       kSimple,
       [](pf::MovieClip* c) { Lic::WalkthroughButton(c); },
       LICENSOR_TESSIVAR,
       "file:///g/index.html",
       true,
       {},
       {}},
      {"walkthrough without its link",
       kSimple,
       [](pf::MovieClip* c) { Lic::WalkthroughButton(c); },
       LICENSOR_PLENWOODGAMES,
       "file:///g",
       false,
       {},
       {}},
      {"author",
       kSimple,
       [](pf::MovieClip* c) { Lic::AuthorButton(c); },
       LICENSOR_PLENWOODGAMES,
       "file:///g",
       true,
       {std::string(LicSettings::makerHome)},
       {}},
      {"author, with the referral",
       kSimple,
       [](pf::MovieClip* c) { Lic::AuthorButton(c); },
       LICENSOR_VANDOREL,
       "https://www.elsewhere.example/g",
       true,
       {std::string(LicSettings::makerHome) + "?haref=trundlewick&src=spon&cm=trundlewick"},
       {""}},
      {"author not allowed",
       kSimple,
       [](pf::MovieClip* c) { Lic::AuthorButton(c); },
       LICENSOR_TESSIVAR,
       "file:///g",
       false,
       {},
       {}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as the checks below look the same for every row.
    SCOPED_TRACE(c.what);
    Start(c.edition, c.hostedAt);
    std::shared_ptr<pf::MovieClip> button =
        pf::Library::Create(c.kind == kSimple ? "Logo_K4" : "Button_MoreGames");
    ASSERT_NE(button, nullptr);
    button->setX(320);
    button->setY(240);
    // Added after the title, so it lies on top of it and gets the click at the middle of the
    // stage.
    stage_->addChild(button);
    c.setUp(button.get());
    EXPECT_EQ(button->visible, c.shown);
    // The clip is a More Games button by default, so the new text shows that the set-up relabelled
    // it.
    if (c.setUp == Lic::AnimatedMCWalkthroughButton) {
      auto* label = dynamic_cast<pf::TextField*>(button->getChildByName("buttonName"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), "walkthrough");
    }
    // A button expected to be hidden is left alone, and its opens list is empty, so the check
    // below still holds.
    if (c.shown) ClickOn(button.get());
    EXPECT_EQ(Opened(), c.opens);
    std::vector<std::string> labels;
    for (const auto& e : sink_->events) labels.push_back(e.label);
    EXPECT_EQ(labels, c.labels);
    // The cases share one spot, so a button left here would sit under the next one.
    stage_->removeChild(button.get());
  }
  // A screen may lack any of these buttons, so each set-up has to accept null. Getting past these
  // calls is the whole check.
  for (auto setUp : {Lic::AnimatedMCPrequelButton, Lic::BarebonesMCPrequelButton,
                     Lic::AnimatedMCFacebookButton, Lic::AnimatedMCWalkthroughButton})
    setUp(nullptr);
  Lic::WalkthroughButton(nullptr);
  Lic::AuthorButton(nullptr);
}

TEST_F(LicLinksTest, TheThreeFrameAndSimpleMoreGamesButtons) {
  const std::string referral = "?haref=trundlewick&src=spon&cm=trundlewick";
  // Three-frame: a label of portal V's unless it keeps its own.
  for (bool keepLabel : {false, true}) {
    Start(LICENSOR_VANDOREL, "https://www.elsewhere.example/g");
    pf::MovieClip* button = Clip("btn_MoreGame");
    Lic::MCMoreGamesButton(button, "gamecomplete", keepLabel);
    ASSERT_TRUE(button->visible);
    int index = Lic::MoreGamesOverrideIndex(button);
    ClickOn(button);
    ASSERT_EQ(Opened().size(), 1u) << keepLabel;
    if (keepLabel) {
      // -1 stands for no label of portal V's, so the click takes the edition's home link with the
      // referral and no from part.
      EXPECT_EQ(index, -1);
      EXPECT_EQ(Opened()[0], std::string(LicSettings::vandorelHome) + referral);
    } else {
      ASSERT_GE(index, 0);
      auto* label = dynamic_cast<pf::TextField*>(button->getChildByName("buttonName"));
      EXPECT_EQ(label->text(), Lic::moreGamesText[index]);
      // A text field lying over the button would otherwise be the target of the click itself.
      EXPECT_FALSE(label->mouseEnabled);
      // rfind with position 0 finds its text at the very start or not at all, so this is a prefix
      // check. What follows from= is left open.
      EXPECT_EQ(Opened()[0].rfind(Lic::moreGamesTextLinks[index] + referral + "&from=", 0), 0u)
          << Opened()[0];
    }
  }

  // Simple: a container in the button's place takes the click; on the
  // Tessivar edition it holds that edition's own button.
  for (int edition : {LICENSOR_PLENWOODGAMES, LICENSOR_TESSIVAR, LICENSOR_RAVELTON}) {
    SCOPED_TRACE(edition);
    Start(edition);
    pf::DisplayObject* button = Child("btn_MoreGame");
    // Place and matrix are noted before the call, because the container takes both over from the
    // button.
    const int at = title_->getChildIndex(button);
    const pf::Matrix placed = button->matrix();
    pf::DisplayObjectContainer* box = Lic::MoreGamesButton(button, "title");
    // Ravelton's edition has no main link, so there is nothing to wrap: the button is hidden and
    // no container comes back.
    if (edition == LICENSOR_RAVELTON) {
      EXPECT_EQ(box, nullptr);
      EXPECT_FALSE(button->visible);
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(title_->getChildIndex(box), at);
    EXPECT_EQ(box->matrix().tx, placed.tx);
    EXPECT_EQ(box->matrix().ty, placed.ty);
    EXPECT_EQ(Lic::MoreGamesFrom(box), "title");
    EXPECT_EQ(Lic::MoreGamesOverrideIndex(box), -1);
    ASSERT_EQ(box->numChildren(), 1);
    auto* inside = dynamic_cast<pf::MovieClip*>(box->getChildAt(0));
    ASSERT_NE(inside, nullptr);
    // The container now carries the position, so the clip inside must sit at its origin. A button
    // kept at 100 within a container at 100 would appear at 200.
    EXPECT_EQ(inside->x(), 0);
    EXPECT_EQ(inside->y(), 0);
    EXPECT_EQ(inside->className(),
              edition == LICENSOR_TESSIVAR ? "buttonMoreGamesTessivar" : "Button_MoreGames");
    if (edition == LICENSOR_TESSIVAR) {
      title_->gotoAndStop(title_->totalFrames());
      pf::BitmapData picture(640, 480, false, 0);
      stage_->renderTo(picture);
      EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/title_tessivar_moregames.png"));
    }
    ClickOn(box);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], edition == LICENSOR_TESSIVAR ? std::string(LicSettings::tessivarArcade)
                                                        : std::string(LicSettings::plenwoodMoreGames));
  }
  // A missing button gives null or does nothing, so callers needn't check first.
  EXPECT_EQ(Lic::MoreGamesButton(nullptr, "title"), nullptr);
  Lic::MCMoreGamesButton(nullptr, "title");
  Lic::ResetAnimatedMCMoreGamesButton(nullptr);
}

TEST_F(LicLinksTest, AResetLabelIsTheOneAClickFollows) {
  Start(LICENSOR_VANDOREL, "https://www.elsewhere.example/g");
  pf::MovieClip* button = Clip("btn_MoreGame");
  SponsorButtons::MoreGames(button, "title");
  const int first = Lic::MoreGamesOverrideIndex(button);
  int index = first;
  // A reset may pick the same label again, so it is repeated until the label differs, with a limit
  // of 100 tries.
  for (int i = 0; i < 100 && index == first; i++) {
    Lic::ResetAnimatedMCMoreGamesButton(button);
    index = Lic::MoreGamesOverrideIndex(button);
  }
  // With the same label before and after, the click below couldn't tell whether it follows the new
  // label or the first.
  ASSERT_NE(index, first);
  // The animated button holds its label two clips down, unlike the three-frame one, which has
  // buttonName as a direct child.
  auto* shown = dynamic_cast<pf::TextField*>(button->getChildByPath("buttonAnimation.buttonText.buttonName"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), Lic::moreGamesText[index]);
  ClickOn(button);
  ASSERT_EQ(Opened().size(), 1u);
  std::string from = Lic::moreGamesText[index];
  from[from.find(' ')] = '_';
  EXPECT_EQ(Opened()[0],
            Lic::moreGamesTextLinks[index] + "?haref=trundlewick&src=spon&cm=trundlewick&from=" + from);

  // Elsewhere only the label changes: the click still opens the main link.
  Start(LicDef::buildLicensor);
  button = Clip("btn_MoreGame");
  SponsorButtons::MoreGames(button, "title");
  Lic::ResetAnimatedMCMoreGamesButton(button);
  // The button does get a label index here, so the index alone doesn't decide the link: the
  // edition must also be one whose labels have pages.
  EXPECT_GE(Lic::MoreGamesOverrideIndex(button), 0);
  ClickOn(button);
  EXPECT_EQ(Opened(), std::vector<std::string>{std::string(LicSettings::plenwoodMoreGames)});
}

}  // namespace
