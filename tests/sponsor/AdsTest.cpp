// The ad lists, the remote ad list and its creatives, and the pre-game ad
// screen's continue rule, against a local web server.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Runtime.h"
#include "sponsor/AdHolder.h"
#include "sponsor/Lic.h"
#include "sponsor/LicAds.h"
#include "sponsor/LicSettings.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "ui/UI.h"

namespace {
using testing_support::LocalHttpServer;

// Makes an image with the game's own PNG writer and returns the bytes of the file, for the test
// server to hand out. The temporary file goes when the function returns.
std::string PngBytes(int w, int h) {
  testing_support::TempDir dir;
  pf::BitmapData bmp(w, h, true, 0xFF3A6FB0);
  EXPECT_TRUE(pf::png::Write(bmp, dir.file("a.png")));
  return testing_support::ReadFile(dir.file("a.png"));
}

// Runs the ad code against a web server on this machine, with a stage and a backend that only
// records the addresses it is asked to open. Replies arrive while pf::http::Poll is called, so a
// test has to poll before it looks at the ad list.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lic::ConnectToGame();
    UI::InitOnce();
    stage_->addChild(root_);
    // The server is addressed as 127.0.0.1. The name localhost reaches the same server but is not
    // on this list, which the tests about foreign hosts make use of.
    AdHolder::adHosts = {"127.0.0.1"};
  }
  void TearDown() override {
    AdHolder::Reset();
    AdHolder::adUrl.clear();
    AdHolder::adHosts.clear();
    LicAds::Reset();
    LicDef::Reset();
    // Drops requests that are still under way, so that no reply is delivered after the test that
    // asked for it has ended.
    pf::http::CancelAll();
  }
  void Start(int edition, const std::string& url, std::map<std::string, std::string> params = {}) {
    // The edition is chosen before the address and parameters are given. A failed ASSERT here
    // leaves this helper only; the calling test goes on.
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(root_.get(), url, params);
  }
  // InitOnce, then the web replies until it completes; the completions seen.
  int InitAndWait() {
    // Counted rather than flagged, so that a completion reported twice shows up as 2 where the
    // tests expect 1.
    int done = 0;
    AdHolder::InitOnce([&] { done++; });
    // A limit on the wait, so a lost reply fails the test instead of hanging it. The loop also
    // ends early when nothing is pending.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (done == 0 && pf::http::Pending() > 0 && std::chrono::steady_clock::now() < until)
      pf::http::Poll(20);
    for (int i = 0; i < 5; i++) pf::http::Poll(5);  // nothing more arrives
    return done;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // Joins name and type, as in "x1:custom", so one comparison covers both, along with the order
    // and number of the items.
    for (auto& item : AdHolder::Items()) out.push_back(item.name + ":" + item.type);
    return out;
  }

  // Served at /ads. The handler reads it when a request comes in, so a test sets it before
  // InitAndWait.
  std::string listXml_;
  int listStatus_ = 200;
  // 30 x 25 has the proportions of the 300 x 250 ad, so a fitted image shows no distortion.
  // Declared before server_, because members are built in order and the handler needs the image.
  std::string png_ = PngBytes(30, 25);
  LocalHttpServer server_{[this](const LocalHttpServer::Request& req) {
    LocalHttpServer::Reply r;
    if (req.target == "/ads") {
      r.status = listStatus_;
      r.body = listXml_;
    } else if (req.target == "/a.png") {
      r.body = png_;
    } else if (req.target == "/away.png") {
      // Redirects to this same server under the name localhost, which is a different host to the
      // ad code.
      r.status = 302;
      r.location = "http://localhost:" + std::to_string(server_.port()) + "/a.png";
    } else {
      r.status = 404;
    }
    return r;
  }};
  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
  pf::HeadlessBackend backend_;
  // Holds references to the backend and the stage, so it is declared after both and destroyed
  // before them.
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(AdsTest, FixedListsByDomainMakeNoRequest) {
  struct Case {
    int edition;
    std::string url;
    std::map<std::string, std::string> params;
    std::vector<std::string> items;
  } cases[] = {
      {LICENSOR_PLENWOODGAMES,
       "http://www.elsewhere.example/g",
       {},
       {"OtherGames:othergames", "OtherGames:othergames", "Prequel:prequel"}},
      {LICENSOR_VANDOREL,
       "http://www.vandorel.example/g",
       {{"vandorel", "1"}},
       {"OtherGames:othergames", "OtherGames:othergames", "OtherGames:othergames"}},
      {LICENSOR_VANDOREL, "http://www.textpanel.example/g", {}, {"OtherGamesText:othergamestext"}},
  };
  // An address for the list is set, so the absence of requests below is due to the edition and the
  // domain, not to a missing address.
  AdHolder::adUrl = server_.url("/ads");
  for (auto& c : cases) {
    Start(c.edition, c.url, c.params);
    // The counter covers requests from earlier tests as well, so the change in it is compared and
    // not its value.
    auto before = pf::http::Started();
    EXPECT_EQ(InitAndWait(), 1) << c.url;
    EXPECT_EQ(Names(), c.items) << c.url;
    EXPECT_EQ(pf::http::Started(), before) << c.url;
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(AdsTest, RemoteListBringsCreativesAndTheFittedPreAd) {
  std::string png = server_.url("/a.png");
  // Mixes a known id, two ads that share an image, an entry with neither a known id nor an image,
  // an entry whose address is not a web address, and a pre-game ad. The first three make it into
  // the list.
  listXml_ = "<ads><ad id='Corbelin'/><ad id='x1' swfurl='" + png +
             "' clickurl='https://buy.example/x'/><ad id='x2' swfurl='" + png + "'/><ad id='skip'/>" +
             "<ad id='bad' swfurl='javascript:x'/><pread id='p' swfurl='" + png +
             "' fullscreen='true' clickurl='https://buy.example/p'/></ads>";
  AdHolder::adUrl = server_.url("/ads");
  Start(LICENSOR_VANDOREL, "http://www.elsewhere.example/g");
  EXPECT_EQ(InitAndWait(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Corbelin:corbelin", "x1:custom", "x2:custom"}));
  int fetches = 0;
  for (auto& req : server_.requests()) fetches += req.target == "/a.png";
  // Two ads and the pre-game ad name the same address, yet it is fetched once and shared.
  EXPECT_EQ(fetches, 1);

  // Successive calls walk the list in order: this one gives Corbelin, the next gives x1.
  auto corbelin = AdHolder::GetAd();
  ASSERT_NE(corbelin, nullptr);
  EXPECT_EQ(corbelin->width(), 0);
  EXPECT_TRUE(static_cast<pf::Sprite*>(corbelin.get())->buttonMode);
  auto image = AdHolder::GetAd();
  // The 30 x 25 image is enlarged ten times to fill the 300 x 250 slot.
  EXPECT_NEAR(image->width(), 300, 0.5);
  EXPECT_NEAR(image->height(), 250, 0.5);
  EXPECT_TRUE(static_cast<pf::Sprite*>(image.get())->buttonMode);
  // Takes no argument: the click belongs to the ad GetAd gave last, here x1.
  AdHolder::AdClicked();
  ASSERT_FALSE(backend_.openedUrls().empty());
  EXPECT_EQ(backend_.openedUrls().back(), "https://buy.example/x");

  ASSERT_TRUE(AdHolder::IsLoadedPreAdAvailable());
  auto box = std::make_shared<pf::Sprite>();
  // The box is off the origin on purpose. The image has to make up for this position to end up
  // centred on the stage.
  box->setX(170);
  box->setY(142);
  root_->addChild(box);
  box->addChild(AdHolder::GetPreAdCustomMC(box.get()));
  pf::Rectangle r = box->getChildAt(0)->getBounds(stage_.get());
  // The scale is 15.6: 30 x 15.6 is 468 and 25 x 15.6 is 390. The centre is at 86 + 234 = 320 and
  // 45 + 195 = 240, the middle of a 640 x 480 stage, which within the box means a position of -84,
  // -97.
  EXPECT_NEAR(r.x, 86, 0.5);
  EXPECT_NEAR(r.y, 45, 0.5);
  EXPECT_NEAR(r.width, 468, 0.5);
  EXPECT_NEAR(r.height, 390, 0.5);
  // The level-end slot shows the same image unfitted, however the pre-game
  // screen placed its own.
  for (int visit = 0; visit < 3; visit++) {
    auto shown = AdHolder::GetAd();
    // Three visits after x1 give x2, Corbelin and x1 again; Corbelin has no image to measure, so
    // it is passed over.
    if (AdHolder::Items()[std::size_t(AdHolder::AdIndex())].type != "custom") continue;
    // A display object has a single parent, so handing out the pre-game object here would pull it
    // out of its box, with its position and scale.
    EXPECT_NE(shown.get(), box->getChildAt(0));
    EXPECT_EQ(shown->x(), 0);
    EXPECT_EQ(shown->y(), 0);
    EXPECT_NEAR(shown->width(), 300, 0.5);
    EXPECT_NEAR(shown->height(), 250, 0.5);
  }
}

TEST_F(AdsTest, FailuresKeepTheFixedOrUnloadedItems) {
  // Two kinds of failure: if the list itself fails, the fixed list stays; if one image fails, its
  // entry turns into an othergames item in the same place.
  struct Case {
    std::string what, xml;
    int status;
    // Points the address at a port nobody listens on, so the connection itself fails and no status
    // comes back.
    bool closedPort;
    std::vector<std::string> items;
  } cases[] = {
      {"not XML",
       "<<nope",
       200,
       false,
       {"OtherGames:othergames", "OtherGames:othergames", "Prequel:prequel"}},
      {"server error", "", 500, false, {"OtherGames:othergames", "OtherGames:othergames", "Prequel:prequel"}},
      {"no answer", "", 200, true, {"OtherGames:othergames", "OtherGames:othergames", "Prequel:prequel"}},
      {"a 404 creative",
       "<ads><ad id='x1' swfurl='URL/a.png'/><ad id='x2' swfurl='URL/gone.png'/><ad id='x3' "
       "swfurl='URL/b.png'/></ads>",
       200,
       false,
       {"x1:custom", "x2:othergames", "x3:othergames"}},
      {"not a PNG", "<ads><ad id='x1' swfurl='URL/ads'/></ads>", 200, false, {"x1:othergames"}},
  };
  for (auto& c : cases) {
    std::string xml = c.xml;
    // Puts in the server's address, whose port is not known until it runs. The loop ends because
    // that address does not contain the replaced word.
    for (std::size_t at; (at = xml.find("URL")) != std::string::npos;) xml.replace(at, 3, server_.url(""));
    listXml_ = xml;
    listStatus_ = c.status;
    AdHolder::adUrl = c.closedPort
                          ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/ads"
                          : server_.url("/ads");
    Start(LICENSOR_VANDOREL, "http://www.elsewhere.example/g");
    EXPECT_EQ(InitAndWait(), 1) << c.what;
    EXPECT_EQ(Names(), c.items) << c.what;
  }
}

// The list and its images come from the edition's ad hosts only, every
// redirect included; here the test server's address is the one ad host.
TEST_F(AdsTest, NothingComesFromAHostTheEditionDoesNotAllow) {
  // The same server and port under another name, so a request that wrongly went out would arrive
  // and be counted.
  const std::string elsewhere = "http://localhost:" + std::to_string(server_.port());
  struct Case {
    std::string what, xml;
    std::vector<std::string> items;
    int imageFetches;
  } cases[] = {
      {"an image on an ad host", "<ads><ad id='x1' swfurl='URL/a.png'/></ads>", {"x1:custom"}, 1},
      {"an image on another host", "<ads><ad id='x1' swfurl='ELSEWHERE/a.png'/></ads>", {}, 0},
      {"a pre-game ad on another host", "<ads><pread id='p' swfurl='ELSEWHERE/a.png'/></ads>", {}, 0},
      {"an image sent on to another host",
       "<ads><ad id='x1' swfurl='URL/away.png'/></ads>",
       {"x1:othergames"},
       0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string xml = c.xml;
    for (std::size_t at; (at = xml.find("ELSEWHERE")) != std::string::npos;) xml.replace(at, 9, elsewhere);
    for (std::size_t at; (at = xml.find("URL")) != std::string::npos;) xml.replace(at, 3, server_.url(""));
    listXml_ = xml;
    AdHolder::adUrl = server_.url("/ads");
    // The server's record grows over the cases, so the count below starts at this case's first
    // request.
    std::size_t before = server_.requests().size();
    Start(LICENSOR_VANDOREL, "http://www.elsewhere.example/g");
    EXPECT_EQ(InitAndWait(), 1);
    // An address on a foreign host drops the entry altogether, while a redirect to one is
    // discovered during the fetch and leaves the entry as othergames.
    EXPECT_EQ(Names(), c.items);
    EXPECT_FALSE(AdHolder::IsLoadedPreAdAvailable());
    int fetches = 0;
    auto reqs = server_.requests();
    for (std::size_t i = before; i < reqs.size(); i++) fetches += reqs[i].target == "/a.png";
    EXPECT_EQ(fetches, c.imageFetches);
  }

  // With the edition's own hosts, the test server is none of them: the list
  // is not asked for.
  AdHolder::adHosts.clear();
  AdHolder::adUrl = server_.url("/ads");
  std::size_t before = server_.requests().size();
  Start(LICENSOR_VANDOREL, "http://www.elsewhere.example/g");
  EXPECT_EQ(InitAndWait(), 1);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"OtherGames:othergames", "OtherGames:othergames", "Prequel:prequel"}));
  // Not even the list was requested: the host is checked before a request is made.
  EXPECT_EQ(server_.requests().size(), before);
}

TEST_F(AdsTest, IntersitialOnlyOffTheFilterList) {
  // The same list is used for two sites; on the first, the Intersitial entry becomes othergames in
  // its place, and on the second it stays.
  listXml_ = "<ads><ad id='Intersitial'/><ad id='Prequel'/></ads>";
  AdHolder::adUrl = server_.url("/ads");
  Start(LICENSOR_VANDOREL, "http://www.portal-d.example/g");
  EXPECT_EQ(InitAndWait(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"OtherGames:othergames", "Prequel:prequel"}));
  EXPECT_EQ(AdHolder::Items()[1].url, LicSettings::prequelListLink);
  Start(LICENSOR_VANDOREL, "http://www.elsewhere.example/g");
  EXPECT_EQ(InitAndWait(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Intersitial:intersitial", "Prequel:prequel"}));
}

TEST_F(AdsTest, SlotShowsAndRemovesOneAdPerVisit) {
  Start(LICENSOR_DEVELOPMENT, "http://www.elsewhere.example/g");
  EXPECT_EQ(InitAndWait(), 1);
  auto slot = std::make_shared<pf::Sprite>();
  for (int visit = 0; visit < 4; visit++) {
    AdHolder::AddAd(slot.get());
    // The list of this edition has three items, so the visits give 0, 1, 2 and then 0 again.
    EXPECT_EQ(AdHolder::AdIndex(), visit % 3);
    EXPECT_EQ(slot->numChildren(), 1) << visit;
    // Taking the ad out before the next visit keeps the slot at one child; the loop would
    // otherwise count up.
    AdHolder::RemoveAd(slot.get());
    EXPECT_EQ(slot->numChildren(), 0) << visit;
  }
}

TEST(LicAdsRules, ScreensBarFramesAndSpots) {
  using Sc = LicAds::Screen;
  // A loaded pre-game ad does not override ADTYPE_NONE, but it does take the place of a content
  // spot, even on a filtered site; without it, the filter leaves no ad.
  struct Case {
    int adtype;
    bool preAd, filtered;
    Sc screen;
  } cases[] = {{ADTYPE_NONE, true, false, Sc::NoAd},
               {ADTYPE_PREGAME_VC, false, false, Sc::NoAd},
               {ADTYPE_CONTENTSPOT, false, false, Sc::ContentSpot},
               {ADTYPE_CONTENTSPOT, false, true, Sc::NoAd},
               {ADTYPE_CONTENTSPOT, true, true, Sc::Zandrel},
               {ADTYPE_ADSERVER, false, true, Sc::NoAd},
               {ADTYPE_PREGAME, false, false, Sc::Pregame},
               {9, false, false, Sc::NoAd}};
  for (auto& c : cases) EXPECT_EQ(LicAds::ScreenFor(c.adtype, c.preAd, c.filtered), c.screen) << c.adtype;

  // Frames count from 1, so an empty bar is frame 1 and not 0. A fraction that is not a number, as
  // 0 of 0 gives, shows a full bar, and values outside 0 to 1 are held to the ends.
  struct Bar {
    double fraction;
    int frame;
  } bars[] = {{0, 1}, {0.5, 50}, {1, 100}, {std::nan(""), 100}, {-1, 1}, {2, 100}};
  for (auto& b : bars) EXPECT_EQ(LicAds::LoaderBarFrame(b.fraction, 100), b.frame) << b.fraction;

  // Goes through 1001 evenly spaced draws, 0 and 1000 included; the first id must get 500 of them,
  // so the choice is close to even.
  int first = 0;
  for (int draw = 0; draw <= 1000; draw++)
    first += AdHolder::PickSpotId(LicSettings::ContentSpotIDs, draw) == LicSettings::ContentSpotIDs[0];
  EXPECT_EQ(first, 500);
}

TEST_F(AdsTest, ContinueRule) {
  // Continue needs the movie to be whole and, for some editions and sites, ten seconds to have
  // passed; the later of the two decides. Loaded at 3 it shows at 10, loaded at 14 it shows at 14,
  // and on the edition's own site there is no wait.
  struct Case {
    int edition;
    std::string url;
    int loadedAtFrame;  // the frame the movie is whole
    int shownAtFrame;   // the frame continue shows (-1 never within 20)
    bool continuesItself;
  } cases[] = {
      {LICENSOR_PLENWOODGAMES, "http://www.elsewhere.example/g", 3, 3, true},
      {LICENSOR_VANDOREL, "http://www.elsewhere.example/g", 3, 10, false},
      {LICENSOR_VANDOREL, "http://www.elsewhere.example/g", 14, 14, false},
      {LICENSOR_VANDOREL, "http://www.vandorel.example/g", 3, 3, false},
      {LICENSOR_DEVELOPMENT, "http://www.elsewhere.example/g", 0, 1, true},
  };
  for (auto& c : cases) {
    Start(c.edition, c.url);
    AdHolder::Reset();
    int frame = 0, done = 0;
    // Reads the loop variable by reference, so time advances with the frames and the test needs no
    // real waiting.
    LicAds::clock = [&] { return frame * 1000.0; };  // a second a frame
    LicAds::loadProgress = [&] {
      // Stays at 40 of 100 until the chosen frame, then reports the movie as whole.
      return std::pair<double, double>(frame >= c.loadedAtFrame ? 100 : 40, 100);
    };
    LicAds::ShowAd([&] { done++; });
    int shown = -1;
    for (frame = 1; frame <= 20; frame++) {
      stage_->advanceFrame();
      pf::MovieClip* screen = LicAds::ScreenClip();
      // A screen that is gone counts as shown, because the editions that continue by themselves
      // close it instead of waiting for a press.
      if (shown < 0 && (!screen || screen->getChildByName("buttonSkipAd")->visible)) shown = frame;
    }
    EXPECT_EQ(shown, c.shownAtFrame) << c.edition << " " << c.url;
    EXPECT_EQ(done, c.continuesItself ? 1 : 0) << c.edition << " " << c.url;
    if (!c.continuesItself) {
      // Where the game waits, done must still be 0 before this press and 1 after it, with the
      // screen removed.
      LicAds::buttonSkipAdPressed();
      EXPECT_EQ(done, 1);
      EXPECT_EQ(LicAds::ScreenClip(), nullptr);
    }
    LicAds::Reset();
  }
}

// Stands in for the ad server's movie and notes the calls in order as text, so a test can compare
// both the sequence and the arguments.
struct FakeAdServer : LicAds::AdServerMovie {
  std::shared_ptr<pf::DisplayObject> content() override { return shown; }
  void adServerConnect(const LicAds::AdServerRecord& r) override {
    // The three flags are written as digits without spaces: "001 24" stands for bgSolid off,
    // bgColor 0, fadeIN on and 24 fadeFrames.
    calls.push_back("connect " + r.publisherCode + " " + r.gameId + " " + r.refURL + " " +
                    std::to_string(r.bgSolid) + std::to_string(r.bgColor) + std::to_string(r.fadeIN) + " " +
                    std::to_string(r.fadeFrames));
  }
  void stop() override { calls.push_back("stop"); }
  void unload() override { calls.push_back("unload"); }
  std::shared_ptr<pf::Sprite> shown = std::make_shared<pf::Sprite>();
  std::vector<std::string> calls;
};

TEST_F(AdsTest, TheAdServerMovieGoesInTheBoxAndUnloadsOnce) {
  Start(LICENSOR_DEVELOPMENT, "http://www.elsewhere.example/g/t.swf");
  // Without a loader the box holds an empty clip.
  LicAds::ShowAdServerAd();
  // The box has something in it even when no movie can be loaded, so the code that places or
  // removes the ad needs no special case.
  ASSERT_NE(LicAds::Ad(), nullptr);
  LicAds::unloadAdServerAd();
  LicAds::Reset();

  auto movie = std::make_shared<FakeAdServer>();
  // Moved off the origin, so the check for x at 0 proves that the movie is put back in place when
  // it goes into the box.
  movie->shown->setX(33);
  std::string asked;
  // Delivers the movie within the call itself, so everything can be checked right after
  // ShowAdServerAd without polling.
  LicAds::adServerLoader = [&](const std::string& address, LicAds::AdServerLoaded loaded) {
    asked = address;
    loaded(movie);
  };
  LicAds::ShowAdServerAd();
  EXPECT_EQ(asked, LicSettings::adServerMovie);
  ASSERT_NE(LicAds::Ad(), nullptr);
  EXPECT_EQ(movie->shown->parent(), LicAds::Ad());
  EXPECT_EQ(movie->shown->x(), 0);
  EXPECT_EQ(movie->calls,
            (std::vector<std::string>{"connect " + std::string(LicSettings::adServerPublisherCode) +
                                      " 1 http://www.elsewhere.example/g/t.swf 001 24"}));
  LicAds::unloadAdServerAd();
  // A second unload must add nothing: connect, unload and stop make three calls in all.
  LicAds::unloadAdServerAd();
  EXPECT_EQ(movie->calls.size(), 3u);
  EXPECT_EQ(movie->calls[1], "unload");
  EXPECT_EQ(movie->calls[2], "stop");
}

TEST_F(AdsTest, ThePregameServiceIsAskedWithTheGameIdAndSize) {
  Start(LICENSOR_DEVELOPMENT, "http://www.elsewhere.example/g");
  std::string asked;
  std::function<void()> finish;
  // Keeps the finish callback instead of calling it, so the time while the ad is running can be
  // looked at; true tells the caller that the service has taken the request.
  LicAds::pregameService = [&](const std::string& id, const std::string& size, std::function<void()> f) {
    asked = id + " " + size;
    finish = f;
    return true;
  };
  int done = 0;
  LicAds::showAdFinishedCallback = [&] { done++; };
  LicAds::ShowPregameAd_Preload();
  EXPECT_EQ(asked, std::string(LicSettings::PregameAdID) + " 700x525");
  // Taking the request is not the end of the ad: the game must wait until the service calls back.
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(finish);
  // Ends the ad as the service would; the game's callback runs once and the screen is taken down.
  finish();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(LicAds::ScreenClip(), nullptr);
}

TEST(AdHolderTools, VisibleBoundsFindTheDrawnPixelsInsideTheBounds) {
  struct Case {
    double fillAlpha;  // of the inner rectangle at (40, 50), 20 x 10
    pf::Rectangle want;
  } cases[] = {{1, {40, 50, 20, 10}}, {0, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    pf::Sprite clip;
    // An invisible frame from (-10, -20) gives the bounds; the inner
    // rectangle is the only colour.
    clip.graphics().beginFill(0x000000, 0);
    clip.graphics().drawRect(-10, -20, 100, 100);
    clip.graphics().endFill();
    clip.graphics().beginFill(0xFF8000, c.fillAlpha);
    clip.graphics().drawRect(30, 30, 20, 10);
    clip.graphics().endFill();
    // The result is measured from the top left corner of the bounds, not from the clip's origin:
    // 30 - (-10) is 40 and 30 - (-20) is 50. With an alpha of 0 no pixel shows and the rectangle
    // is all zero.
    pf::Rectangle r = AdHolder::getVisibleBounds(clip);
    EXPECT_EQ(r.x, c.want.x) << c.fillAlpha;
    EXPECT_EQ(r.y, c.want.y) << c.fillAlpha;
    EXPECT_EQ(r.width, c.want.width) << c.fillAlpha;
    EXPECT_EQ(r.height, c.want.height) << c.fillAlpha;
  }
  // A clip with nothing drawn has no bounds to search, and must give an empty result rather than
  // fail.
  pf::Sprite empty;
  EXPECT_EQ(AdHolder::getVisibleBounds(empty).width, 0);
}

TEST(AdHolderTools, TheListsReadersTakeNoNamedConstants) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<a s="hi" n="2.5" c="%speed" i="-7.9" b="TRUE" f="yes"/>)"));
  pugi::xml_node a = doc.first_child();
  EXPECT_EQ(AdHolder::XML_GetAttrString(a.attribute("s")), "hi");
  EXPECT_EQ(AdHolder::XML_GetAttrString(a.attribute("none"), "d"), "d");
  EXPECT_EQ(AdHolder::XML_GetAttrNumber(a.attribute("n")), 2.5);
  // A text starting with a percent sign is not looked up as a constant here; it is simply no
  // number and gives NaN.
  EXPECT_TRUE(std::isnan(AdHolder::XML_GetAttrNumber(a.attribute("c"))));
  EXPECT_EQ(AdHolder::XML_GetAttrNumber(a.attribute("none"), 4), 4);
  // The fraction is cut off towards zero: -7.9 gives -7, where rounding down would give -8.
  EXPECT_EQ(AdHolder::XML_GetAttrInt(a.attribute("i")), -7);
  EXPECT_TRUE(AdHolder::XML_GetAttrBoolean(a.attribute("b")));
  // The fallback is for an absent attribute. One that is present but does not read as true gives
  // false, even with true as the fallback.
  EXPECT_FALSE(AdHolder::XML_GetAttrBoolean(a.attribute("f"), true));
  EXPECT_TRUE(AdHolder::XML_GetAttrBoolean(a.attribute("none"), true));
  for (int i = 0; i < 200; i++) {
    // Both ends belong to the range. The draws are random, so the loop checks the limits and not
    // that each value turns up.
    int n = AdHolder::RandBetweenInt(3, 5);
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 5);
  }
}

TEST_F(AdsTest, HalfLoadedScreenPicture) {
  Start(LICENSOR_PLENWOODGAMES, "file:///trundlewick");
  // Held at 50 of 100, so the movie does not become whole and the screen stays up to be drawn.
  LicAds::loadProgress = [] { return std::pair<double, double>(50, 100); };
  bool done = false;
  LicAds::ShowAd([&] { done = true; });
  stage_->advanceFrame();
  ASSERT_NE(LicAds::ScreenClip(), nullptr);
  auto* bar = static_cast<pf::MovieClip*>(LicAds::ScreenClip()->getChildByPath("loaderBar.loadBar"));
  ASSERT_NE(bar, nullptr);
  // Half loaded puts the bar at frame 50, by the rule tested for LoaderBarFrame with 100 frames.
  EXPECT_EQ(bar->currentFrame(), 50);
  EXPECT_FALSE(LicAds::ScreenClip()->getChildByName("adBox")->visible);
  EXPECT_FALSE(done);
  pf::BitmapData picture(640, 480, false, 0);
  stage_->renderTo(picture);
  // The picture is written for a person to look at; the test checks that it can be written and
  // compares it with nothing.
  EXPECT_TRUE(pf::png::Write(picture, testing_support::OutputDir() + "/preloader_half.png"));
}

}  // namespace
