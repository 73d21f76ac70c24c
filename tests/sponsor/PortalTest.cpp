// Score submission to the Ravelton page and portal V's module, against a
// local web server and a fake module.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/GameVars.h"
#include "platform/Http.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "sponsor/Tracking.h"
#include "support/LocalHttpServer.h"
#include "ui/UI.h"

namespace {
using testing_support::LocalHttpServer;

struct FakeModule : Lic::PortalModule {
  void connect() override { connected = true; }
  std::string getUsername() override { return "portal_pat"; }
  void submitStat(const std::string& name, double value) override {
    // The cast drops the fraction, so 340.0 is recorded as "Furthest Distance=340".
    stats.push_back(name + "=" + std::to_string(int(value)));
  }
  bool isGuest() override { return false; }
  bool connected = false;
  std::vector<std::string> stats;
};

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override { UI::InitOnce(); }
  void TearDown() override {
    Lic::ResetPortal();
    LicDef::Reset();
    // Ends requests still under way, so that Pending starts from zero in the next test.
    pf::http::CancelAll();
    GameVars::bestDistance = 0;
  }
  void Start(int edition, const std::string& url, std::map<std::string, std::string> params = {}) {
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(nullptr, url, params);
  }
  // A level-complete visit: the button and field set up, then a click.
  int Visit(const std::string& typed, std::string* shown = nullptr) {
    auto button = std::make_shared<pf::MovieClip>();
    auto field = std::make_shared<pf::TextField>();
    int done = 0;
    Lic::SubmitScoreButton(button.get(), field.get(), [&] { done++; });
    EXPECT_TRUE(button->visible);
    // Read before the typing below, so this is the name the set-up filled in.
    if (shown) *shown = field->text();
    field->setText(typed);
    Lic::SubmitScore_Clicked_Callback();
    EXPECT_FALSE(button->visible);
    // The wait ends when the callback has run, when no request is left or after five seconds. A
    // failed request leaves none pending, so it returns 0 at once instead of using up the time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && pf::http::Pending() > 0 && std::chrono::steady_clock::now() < until) pf::http::Poll(20);
    return done;
  }
  int status_ = 200;
  // The reply reads status_ for each request, so a test can change the answer while the server is
  // running. status_ is declared first, so it has its value before the server starts.
  LocalHttpServer server_{[this](const LocalHttpServer::Request&) {
    LocalHttpServer::Reply r;
    r.status = status_;
    r.body = "ok=1";
    return r;
  }};
};

TEST_F(PortalTest, RaveltonScoreRequests) {
  // The score is the best distance divided by 100 without its fraction: 987 gives 9 and 250000
  // gives 2500. The name is cut to 32 bytes before it is encoded, and a letter that doesn't fit
  // whole is left out: 30 z's and a three-byte sign make 33 bytes, so just the z's go.
  struct Case {
    double bestDistance;
    std::string typed, body;
  } cases[] = {
      {987, "Pat", "score=9&username=Pat"},
      {0, "", "score=0&username="},
      {250000, "a&b=c d", "score=2500&username=a%26b%3Dc%20d"},
      {100, std::string(40, 'z'), "score=1&username=" + std::string(32, 'z')},
      // A two-byte letter across the 32nd byte goes whole; one that ends on it stays.
      {100, std::string(31, 'z') + "\xC3\xA9", "score=1&username=" + std::string(31, 'z')},
      {100, std::string(30, 'z') + "\xC3\xA9!", "score=1&username=" + std::string(30, 'z') + "%C3%A9"},
      {100, std::string(30, 'z') + "\xE2\x82\xAC", "score=1&username=" + std::string(30, 'z')}};
  Start(LICENSOR_RAVELTON, "http://www.ravelton.example/g");
  // Set once the edition has started, so that this address is the one in use and the requests stay
  // on this machine.
  LicDef::ravelton_hiscore_url = server_.url("/hs.php");
  // The first visit shows the default text, and later ones the name typed last, as it was typed:
  // after 40 z's the field shows all 40, though 32 were sent. An empty name is kept too and
  // doesn't bring the default back.
  std::string lastShown, previousTyped = "Your Name";
  for (auto& c : cases) {
    GameVars::bestDistance = c.bestDistance;
    EXPECT_EQ(Visit(c.typed, &lastShown), 1) << c.typed;
    EXPECT_EQ(lastShown, previousTyped);
    previousTyped = c.typed;
  }
  auto reqs = server_.requests();
  ASSERT_EQ(reqs.size(), std::size(cases));
  std::vector<std::string> queries;
  for (std::size_t i = 0; i < reqs.size(); i++) {
    EXPECT_EQ(reqs[i].method, "POST");
    EXPECT_EQ(reqs[i].body, cases[i].body);
    const std::string& t = reqs[i].target;
    ASSERT_EQ(t.rfind("/hs.php?", 0), 0u) << t;
    // "/hs.php?" is 8 characters long. What follows is a bare number of at most 99999, a different
    // one in each request here.
    std::string n = t.substr(8);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.find_first_not_of("0123456789"), std::string::npos) << t;
    EXPECT_LE(std::stoi(n), 99999);
    queries.push_back(n);
  }
  // unique compares neighbours, so equal numbers have to be brought together first.
  std::sort(queries.begin(), queries.end());
  EXPECT_EQ(std::unique(queries.begin(), queries.end()), queries.end());
}

TEST_F(PortalTest, TheScoreSourceIsTheBestDistanceInMetres) {
  Start(LICENSOR_RAVELTON, "http://www.ravelton.example/g");
  // Nothing is installed until the first SubmitScoreButton, which is why the same check is made
  // again after it.
  EXPECT_FALSE(Lic::getHighScoreFunction);
  auto button = std::make_shared<pf::MovieClip>();
  auto field = std::make_shared<pf::TextField>();
  Lic::SubmitScoreButton(button.get(), field.get());
  ASSERT_TRUE(Lic::getHighScoreFunction);
  // Changed after the function was installed, so the 987 below shows that it reads the distance
  // when called.
  GameVars::bestDistance = 98765;
  EXPECT_EQ(Lic::getHighScoreFunction(3), 987);
}

TEST_F(PortalTest, FailedScoreRequestNeverCompletes) {
  Start(LICENSOR_RAVELTON, "http://www.ravelton.example/g");
  status_ = 500;
  LicDef::ravelton_hiscore_url = server_.url("/hs.php");
  EXPECT_EQ(Visit("Pat"), 0);
  // Nothing listens on this port, so the connection itself fails, where the first visit got an
  // answer with an error status.
  LicDef::ravelton_hiscore_url =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/hs.php";
  EXPECT_EQ(Visit("Pat"), 0);
  // Both visits ended because their request was over, not because the five seconds had run out.
  EXPECT_EQ(pf::http::Pending(), 0);
}

TEST_F(PortalTest, OtherEditionsAndMissingPartsShowNothing) {
  // The page is on Ravelton's host, yet nothing shows: the edition decides, not the address.
  Start(LICENSOR_PLENWOODGAMES, "http://www.ravelton.example/g");
  auto button = std::make_shared<pf::MovieClip>();
  auto field = std::make_shared<pf::TextField>();
  Lic::SubmitScoreButton(button.get(), field.get());
  EXPECT_FALSE(button->visible);
  EXPECT_FALSE(field->visible);
  Start(LICENSOR_RAVELTON, "http://www.ravelton.example/g");
  // The first part of the test hid the button, so it is shown again to make the next result the
  // second call's own.
  button->visible = true;
  Lic::SubmitScoreButton(button.get(), nullptr);
  EXPECT_FALSE(button->visible);
  Lic::SubmitScoreButton(nullptr, nullptr);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(PortalTest, PortalModuleNameAndStats) {
  std::vector<std::string> asked;
  Lic::ModuleLoaded pending;
  auto module = std::make_shared<FakeModule>();
  auto loader = [&](const std::string& address, Lic::ModuleLoaded loaded) {
    asked.push_back(address);
    // Keeps the callback instead of calling it, so the test decides when the module arrives.
    pending = loaded;
  };
  // This build's edition on portal V with the flag: no module, the fallback.
  Start(LICENSOR_PLENWOODGAMES, "http://www.vandorel.example/g", {{"vandorel", "1"}});
  Lic::portalModuleLoader = loader;
  Lic::InitFromMain();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Lic::Vandorel_GetUserName("PLAYER"), "PLAYER");

  // The on-site edition, the module loading late.
  Start(LICENSOR_VANDOREL, "http://www.vandorel.example/g", {{"vandorel", "1"}});
  // Started as portal V's general edition: its own host together with the flag turns it into the
  // on-site one.
  ASSERT_EQ(Lic::GetLicensor(), LICENSOR_VANDOREL_ONSITE);
  Lic::InitFromMain();
  ASSERT_EQ(asked.size(), 1u);
  // Sent before the module is there, this stat is dropped and not kept for later: the list below
  // holds 340 alone.
  Lic::Vandorel_SubmitStat(120, "Furthest Distance");
  EXPECT_EQ(Lic::Vandorel_GetUserName("PLAYER"), "PLAYER");
  pending(module);
  EXPECT_TRUE(module->connected);
  Lic::Vandorel_SubmitStat(340, "Furthest Distance");
  EXPECT_EQ(module->stats, std::vector<std::string>{"Furthest Distance=340"});
  EXPECT_EQ(Lic::Vandorel_GetUserName("PLAYER"), "portal_pat");
}

// Stands in for the score board. It keeps the close callback so that a test can close the board
// when it likes, and logs the calls in order.
struct FakeScoreBoard : Lic::ScoreBoardModule {
  std::shared_ptr<pf::DisplayObject> content() override { return shown; }
  void init(const std::string& dev, const std::string& game) override { keys = dev + "/" + game; }
  void showUI(std::function<void()> closed) override { close = closed; }
  void showScoreboardSubmit(int score) override { calls.push_back("submit " + std::to_string(score)); }
  void showScoreboardList() override { calls.push_back("list"); }
  std::shared_ptr<pf::Sprite> shown = std::make_shared<pf::Sprite>();
  std::string keys;
  std::function<void()> close;
  std::vector<std::string> calls;
};

TEST_F(PortalTest, TheScoreBoardOpensOverTheRootAndClosesBackToTheCaller) {
  auto root = std::make_shared<pf::Sprite>();
  ASSERT_TRUE(LicDef::Reset(LICENSOR_PLENWOODGAMES));
  LicDef::InitFromPreloader(root.get(), "http://plenwoodgames.example/g", {});
  int closed = 0;
  // Unloaded, the board is unavailable and nothing opens.
  Lic::InitHighScores_PlenwoodGames();
  // With no board loaded the callback doesn't run either, or the total at the end would be 12.
  Lic::SubmitScore_PlenwoodGames(5, [&] { closed++; });
  EXPECT_EQ(root->numChildren(), 0);

  auto board = std::make_shared<FakeScoreBoard>();
  std::string asked;
  // Answers within the call itself, so the board is ready when InitHighScores returns.
  Lic::scoreBoardLoader = [&](const std::string& address, Lic::ScoreBoardLoaded loaded) {
    asked = address;
    loaded(board);
  };
  Lic::InitHighScores_PlenwoodGames();
  EXPECT_EQ(asked, LicSettings::plenwoodScoreBoardModule);
  EXPECT_EQ(board->keys, std::string(LicSettings::plenwoodHighScore_devKey) + "/" +
                             std::string(LicSettings::plenwoodHighScore_gameKey));
  for (bool submit : {true, false}) {
    if (submit)
      Lic::SubmitScore_PlenwoodGames(42, [&] { closed++; });
    else
      Lic::ViewScore_PlenwoodGames([&] { closed += 10; });
    EXPECT_EQ(board->shown->parent(), root.get());
    ASSERT_TRUE(board->close);
    // Plays the player closing the board: it must leave the root before it can be opened again,
    // and the caller must hear of it.
    board->close();
    EXPECT_EQ(board->shown->parent(), nullptr);
  }
  EXPECT_EQ(board->calls, (std::vector<std::string>{"submit 42", "list"}));
  // Submitting adds 1 and viewing adds 10, so 11 means that each callback ran once. A stale submit
  // callback run by the second close would give 2.
  EXPECT_EQ(closed, 11);
}

TEST_F(PortalTest, ApiAddressMustLieOnThePortal) {
  // The host must be the portal's domain or end in a dot and that domain. The third address has
  // the text in its query alone, and the fourth lacks the dot, so neither counts.
  struct Case {
    std::string apiPath;
    bool used;
  } cases[] = {{"https://api.vandorel.example/mod", true},
               {"https://vandorel.example/mod", true},
               {"http://evil.example/?.vandorel.example", false},
               {"https://evilvandorel.example/mod", false},
               {"javascript:x", false},
               {"", false}};
  for (auto& c : cases) {
    Start(LICENSOR_VANDOREL, "http://www.vandorel.example/g", {{"vandorel", "1"}, {"api_path", c.apiPath}});
    // A refused or empty address isn't an error: the default takes its place.
    EXPECT_EQ(Lic::VandorelApiAddress(), c.used ? c.apiPath : std::string(LicSettings::vandorelApiDefault))
        << c.apiPath;
    EXPECT_EQ(Lic::VandorelApiAllows(c.apiPath), c.used) << c.apiPath;
  }
}

}  // namespace

namespace {
TEST(NetworkTracking, PostsToTheCollectorOnly) {
  testing_support::LocalHttpServer server(
      [](const auto&) { return testing_support::LocalHttpServer::Reply{}; });
  // Started is compared with its earlier value, since other requests in the same run may have
  // raised it.
  auto before = pf::http::Started();
  // An empty collector address turns the sink off, so not even a request is begun.
  NetworkTrackingSink none("");
  none.PageView("/view");
  EXPECT_EQ(pf::http::Started(), before);
  NetworkTrackingSink sink(server.url("/collect"));
  sink.PageView("/view");
  // NaN means that there is no value, so the body has no field for it. The empty label is still
  // sent, as a bare el=.
  sink.Event("link", "https://a.example/x?y=1", "", std::nan(""));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (pf::http::Pending() > 0 && std::chrono::steady_clock::now() < until) pf::http::Poll(20);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].body, "tid=" + Tracking::account + "&t=pageview&dp=%2Fview");
  EXPECT_EQ(reqs[1].body,
            "tid=" + Tracking::account + "&t=event&ec=link&ea=https%3A%2F%2Fa.example%2Fx%3Fy%3D1&el=");
}
}  // namespace
