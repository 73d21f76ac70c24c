// The level-complete screen's sponsor parts: the ad slot on the editions
// with ads (its list from a local web server), the Ravelton score
// submission, and nothing of either on this build's edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/GameVars.h"
#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Http.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "sponsor/AdHolder.h"
#include "sponsor/Lic.h"
#include "sponsor/OtherGames.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "ui/HintPopups.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"

namespace {
using testing_support::LocalHttpServer;

// Drives the level-complete screen against a small web server inside the test and checks what the
// player sees, what a click opens and what is sent. Start settles the edition and waits for the ad
// list, Visit enters the screen and lets it settle, and MouseAt then hovers or clicks. The results
// are read from the slot's last child, the backend's opened addresses and the server's recorded
// requests. Start has to come before the first Visit. The ad turn and the typed name carry over
// between visits, so the order of visits within a test matters.
std::string PngBytes(int w, int h) {
  testing_support::TempDir dir;
  pf::BitmapData bmp(w, h, true, 0xFF3A6FB0);
  EXPECT_TRUE(pf::png::Write(bmp, dir.file("a.png")));
  return testing_support::ReadFile(dir.file("a.png"));
}

class LevelEndTest : public ScreenFixture {
 protected:
  void SetUp() override {
    Lic::ConnectToGame();
    ScreenFixture::SetUp();
    HintPopups::InitOnce();
    GameVars::gameMode = 0;
  }
  // The edition, ad list, portal state and best distance are statics, so each is put back here or
  // the next test would begin with this one's values. Requests still under way are cancelled
  // before the server member goes.
  void TearDown() override {
    UI::InitOnce();
    HintPopups::InitOnce();
    AdHolder::Reset();
    AdHolder::adUrl.clear();
    AdHolder::adHosts.clear();
    Lic::ResetPortal();
    LicDef::Reset();
    pf::http::CancelAll();
    GameVars::bestDistance = 0;
    ScreenFixture::TearDown();
  }
  // The preloader's part: the edition, then the ad list, waiting for the web.
  void Start(int edition, const std::string& url) {
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(root_.get(), url, {});
    AdHolder::adUrl = server_.url("/ads");
    AdHolder::adHosts = {"127.0.0.1"};
    LicDef::ravelton_hiscore_url = server_.url("/hs.php");
    // The callback may run inside InitOnce or later while Wait polls. An edition that asks for no
    // list leaves nothing pending, so there it must already have run when Wait is reached.
    bool done = false;
    AdHolder::InitOnce([&] { done = true; });
    Wait([&] { return done; });
    ASSERT_TRUE(done);
  }
  // Polls until the condition holds, no request is pending or five seconds have passed. It doesn't
  // report which of these ended it, so the caller must check the condition afterwards.
  void Wait(const std::function<bool()>& until) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!until() && pf::http::Pending() > 0 && std::chrono::steady_clock::now() < end) pf::http::Poll(20);
  }
  void Visit() {
    UI::StartTransition("levelcomplete");
    Frames(200);  // the results have slid in
  }
  // Moves to the centre of the object, and presses and releases there only if click is set. Moving
  // to another object is also how a test rolls out of the previous one. A null object fails the
  // test but returns only from this helper.
  void MouseAt(const pf::DisplayObject* obj, bool click) {
    ASSERT_NE(obj, nullptr);
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    if (!click) return;
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  // Saves the stage for a person to look at. Only the writing is checked; no pixels are compared
  // with a stored picture.
  void Picture(const std::string& name) {
    pf::BitmapData picture(640, 480, false, 0);
    stage_->renderTo(picture);
    EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/" + name));
  }
  static pf::DisplayObjectContainer* Slot() {
    return dynamic_cast<pf::DisplayObjectContainer*>(Find("adloader"));
  }
  // The ad in the slot (its last child: the slot's frame art comes first).
  static pf::DisplayObject* SlotAd() {
    // Gives null for a missing or childless slot. With no ad placed the last child would be the
    // frame art, so callers also check the type, size or painted area of what they get.
    pf::DisplayObjectContainer* slot = Slot();
    return slot && slot->numChildren() > 0 ? slot->getChildAt(slot->numChildren() - 1) : nullptr;
  }
  std::vector<std::string> Opened() const { return backend_.openedUrls(); }

  // Declared before the server because the handler sends these bytes; members are destroyed in
  // reverse, so the server goes first.
  std::string png_ = PngBytes(300, 250);
  LocalHttpServer server_{[this](const LocalHttpServer::Request& req) {
    LocalHttpServer::Reply r;
    if (req.target == "/ads") {
      r.contentType = "text/xml";
      // The order of the two entries is what the tests rely on: the first visit shows the
      // OtherGames panel, the second the picture.
      r.body = "<ads><ad id='OtherGames'/><ad id='x1' swfurl='" + server_.url("/a.png") +
               "' clickurl='https://buy.example/x'/></ads>";
    } else if (req.target == "/a.png") {
      r.contentType = "image/png";
      r.body = png_;
    } else {
      // Any other target gets this reply, the score submission among them.
      r.body = "ok=1";
    }
    return r;
  }};
  pf::HeadlessBackend backend_;
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(LevelEndTest, TheScreenHasTheSlotAndTheSubmission) {
  // Checks the library art by itself: the names and types that the other tests look up on the live
  // screen must exist in it.
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create("Screen_LevelComplete");
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(dynamic_cast<pf::DisplayObjectContainer*>(clip->getChildByName("adloader")), nullptr);
  EXPECT_NE(dynamic_cast<pf::MovieClip*>(clip->getChildByPath("submitScore.buttonSubmitScore")), nullptr);
  auto* field = dynamic_cast<pf::TextField*>(clip->getChildByPath("submitScore.buttonSubmitScoreName"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->type(), pf::TextFieldType::Input);
}

TEST_F(LevelEndTest, OnPortalVsEditionTheSlotShowsTheRemoteListInTurn) {
  // The host is neither the portal's own site nor the text-panel one, so the downloaded list
  // decides what the slot shows.
  Start(LICENSOR_VANDOREL, "https://www.elsewhere.example/g");
  // The other-games panel: four games, each opening its page.
  Visit();
  ASSERT_TRUE(Slot()->visible);
  auto* panel = dynamic_cast<pf::MovieClip*>(SlotAd());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->className(), "otherGamesMC");
  std::vector<pf::MovieClip*> shown;
  // A button may exist and yet be hidden, so only the visible ones are counted.
  for (int i = 1; i <= OtherGames::kRows; i++)
    if (auto* b = dynamic_cast<pf::MovieClip*>(panel->getChildByName("game" + std::to_string(i)));
        b && b->visible)
      shown.push_back(b);
  ASSERT_EQ(shown.size(), 4u);
  // A roll-over shows the game's caption, a roll-out hides it again.
  pf::DisplayObject* caption = shown[0]->getChildByName("nameHolder");
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->visible);
  MouseAt(shown[0], false);
  EXPECT_TRUE(caption->visible);
  EXPECT_EQ(shown[0]->currentFrame(), 2);
  Picture("levelcomplete_ads_caption.png");
  // Hovering without a click rolls out of the game button and leaves the screen where it is.
  MouseAt(Find("btn_NextLevel"), false);
  EXPECT_FALSE(caption->visible);
  Picture("levelcomplete_ads.png");
  MouseAt(shown[1], true);
  std::string link;
  // The expected address is found through the table the panel was filled from, so the test doesn't
  // depend on which game landed on the second button. If no row matched, link would stay empty and
  // the comparison below would fail.
  for (const OtherGames::Row& row : OtherGames::LastTable())
    if (row.button == shown[1]->name) link = OtherGames::LinkFor(row.name);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], link);

  // The next visit: the remote creative, opening its own link; the panel has
  // gone with the last visit.
  std::weak_ptr<pf::DisplayObject> lastPanel = panel->weak_from_this();
  UI::StartTransition("title");
  UI::ReleaseRetired();
  EXPECT_TRUE(lastPanel.expired() || !lastPanel.lock()->parent());
  Visit();
  pf::DisplayObject* creative = SlotAd();
  ASSERT_NE(creative, nullptr);
  EXPECT_EQ(dynamic_cast<pf::MovieClip*>(creative), nullptr) << "an image, not the panel";
  EXPECT_NEAR(creative->width(), 300, 1);
  Picture("levelcomplete_ads_creative.png");
  MouseAt(creative, true);
  // The list runs over the whole test: one address from the panel's game and one from this
  // picture.
  ASSERT_EQ(Opened().size(), 2u);
  EXPECT_EQ(Opened()[1], "https://buy.example/x");
  EXPECT_FALSE(Find("submitScore.buttonSubmitScore")->visible) << "no score page on this edition";
}

TEST_F(LevelEndTest, OnRaveltonsEditionTheScoreButtonPostsTheBestDistance) {
  Start(LICENSOR_RAVELTON, "https://www.ravelton.example/g");
  GameVars::bestDistance = 123456;
  Visit();
  EXPECT_FALSE(Slot()->visible) << "no ads on this edition";
  pf::DisplayObject* button = Find("submitScore.buttonSubmitScore");
  auto* field = dynamic_cast<pf::TextField*>(Find("submitScore.buttonSubmitScoreName"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(button->visible);
  ASSERT_TRUE(field->visible);
  EXPECT_EQ(field->text(), "Your Name");
  field->setText("Pat");
  Picture("levelcomplete_submit.png");
  MouseAt(button, true);
  // Both are hidden by the click itself, before any polling, so they don't wait for the server's
  // answer.
  EXPECT_FALSE(button->visible);
  EXPECT_FALSE(field->visible);
  Wait([&] { return !server_.requests().empty(); });
  auto reqs = server_.requests();
  // Exactly one request also shows that Start fetched no ad list on this edition, as that would
  // have been recorded first.
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  // Searching backwards from position 0 makes this a test of the beginning only; what follows the
  // question mark is left open.
  EXPECT_EQ(reqs[0].target.rfind("/hs.php?", 0), 0u);
  // The distance is sent in hundreds with the rest dropped: 123456 / 100 = 1234.56, sent as 1234.
  EXPECT_EQ(reqs[0].body, "score=1234&username=Pat");

  // The next visit offers the name sent.
  UI::StartTransition("title");
  Visit();
  // The screen has been entered anew, so the field is looked up again rather than reusing the old
  // pointer.
  field = dynamic_cast<pf::TextField*>(Find("submitScore.buttonSubmitScoreName"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "Pat");
}

TEST_F(LevelEndTest, ThisBuildsEditionShowsNeitherAndAsksTheWebNothing) {
  // Started is a running count that earlier tests may have raised, so it is compared with its
  // value from before Start rather than with zero.
  const auto started = pf::http::Started();
  Start(LicDef::buildLicensor, "file:///trundlewick");
  Visit();
  EXPECT_FALSE(Slot()->visible);
  EXPECT_FALSE(Find("submitScore.buttonSubmitScore")->visible);
  EXPECT_FALSE(Find("submitScore.buttonSubmitScoreName")->visible);
  EXPECT_EQ(pf::http::Started(), started);
  EXPECT_TRUE(server_.requests().empty());
  Picture("levelcomplete_plain.png");
}

// Every kind of ad the slot shows lies within its 300 x 250 from the top left.
TEST_F(LevelEndTest, EveryBuiltInAdFitsTheSlot) {
  struct Case {
    int edition;
    const char* hostedAt;
    // How many times the screen is entered before the slot is measured; 3 reaches the third ad in
    // the turn.
    int visit;
    const char* picture;
  } cases[] = {{LICENSOR_DEVELOPMENT, "file:///trundlewick", 1, "levelcomplete_slot_panel.png"},
               {LICENSOR_DEVELOPMENT, "file:///trundlewick", 3, "levelcomplete_slot_prequel.png"},
               {LICENSOR_VANDOREL, "https://www.textpanel.example/g", 1, "levelcomplete_slot_text.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Start(c.edition, c.hostedAt);
    for (int i = 0; i < c.visit; i++) {
      UI::StartTransition("title");
      Visit();
    }
    ASSERT_TRUE(Slot()->visible);
    pf::DisplayObject* ad = SlotAd();
    ASSERT_NE(ad, nullptr);
    // What it paints, drawn with a margin of 50 round the slot's area.
    pf::BitmapData painted(400, 350, true, 0);
    // Works on a copy of the ad's matrix, so the ad on the stage stays put while the slot's origin
    // lands at (50, 50) in the bitmap.
    pf::Matrix at = ad->matrix();
    at.translate(50, 50);
    painted.draw(*ad, &at);
    // The limits start inside out so that the first painted pixel sets all four. Any pixel with
    // non-zero alpha counts, however faint.
    int left = 400, top = 350, right = -1, bottom = -1;
    for (int y = 0; y < 350; y++)
      for (int x = 0; x < 400; x++)
        if (painted.getPixel32(x, y) >> 24) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // The slot covers 50 to 350 across and 50 to 300 down; two pixels of slack are allowed for
    // soft edges.
    EXPECT_GE(left, 50 - 2);
    EXPECT_GE(top, 50 - 2);
    EXPECT_LE(right, 350 + 2);
    EXPECT_LE(bottom, 300 + 2);
    // Also catches an ad that paints nothing: right - left would be -1 - 400 = -401, while the
    // four limits above would still pass.
    EXPECT_GT(right - left, 250) << "filling the slot";
    Picture(c.picture);
    UI::StartTransition("title");
    // Puts the ad turn back so that the next case counts its visits from the start, after the
    // screen using the ad has been left.
    AdHolder::Reset();
  }
  EXPECT_TRUE(server_.requests().empty()) << "no list asked for on these";
}

}  // namespace
