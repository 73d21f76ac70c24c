/*
 * Runs the HTTP client against a small server inside the test, and checks its address rules
 * without any network. Requests only move on while http::Poll is called, so Fetch starts one and
 * Await polls until its completion has run. Route decides the server's answers from the path
 * alone, which lets each case choose a reply, a failure or a chain of redirects by its address.
 * The tests then compare what the client reported with what the server was asked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Http.h"
#include "support/LocalHttpServer.h"

namespace {
using testing_support::LocalHttpServer;
namespace http = pf::http;

// Polls until the completion ran or the requests are gone.
std::optional<http::Response> Await(http::Id id, std::optional<http::Response>& got, int maxMs = 8000) {
  // The deadline keeps a request that does not finish from hanging the test. An id of 0, a request
  // that did not start, returns at once.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (id && !got && http::Pending() > 0 && std::chrono::steady_clock::now() < until) http::Poll(20);
  return got;
}

// Without a completion, the caller gets a default Response after the failed expectation, so its
// own checks can still run.
http::Response Fetch(const std::string& url, const http::Options& options = {}) {
  std::optional<http::Response> got;
  http::Id id = http::Get(
      url, [&](const http::Response& r) { got = r; }, options);
  EXPECT_NE(id, 0u) << url;
  Await(id, got);
  EXPECT_TRUE(got.has_value()) << url;
  return got.value_or(http::Response{});
}

// An unknown path gives 404. A path that sets no status keeps the default of Reply, which the
// cases below see as 200.
LocalHttpServer::Reply Route(const LocalHttpServer::Request& req, const std::string& base) {
  LocalHttpServer::Reply r;
  if (req.target == "/ok")
    r.body = "hello";
  else if (req.target == "/big")
    r.body = std::string(300 * 1024, 'x');
  else if (req.target == "/fail")
    r.status = 500;
  else if (req.target == "/hang")
    r.hang = true;
  else if (req.target.rfind("/hop", 0) == 0) {
    // The number counts down the redirects still to come: /hop2 leads to /hop1, /hop0 and then
    // /ok, which is three redirects in all.
    int n = std::stoi(req.target.substr(4));
    r.status = 302;
    r.location = n == 0 ? base + "/ok" : base + "/hop" + std::to_string(n - 1);
  } else if (req.target.rfind("/to/", 0) == 0) {
    // Both codes redirect, but 303 asks for the next address to be fetched with GET, even after a
    // POST.
    r.status = req.target == "/to/see-other" ? 303 : 302;
    std::string to = req.target.substr(4);
    // The same server under another name: only the port is taken from the base, the part after its
    // last colon. The client sees a different host, while the server still records the request.
    if (to == "localhost")
      r.location = "http://localhost:" + base.substr(base.rfind(':') + 1) + "/ok";
    else if (to == "back")
      r.location = base + "/to/localhost";
    else
      r.location = base + "/ok";
  } else if (req.target == "/tofile") {
    r.status = 302;
    r.location = "file:///etc/hostname";
  } else
    r.status = 404;
  return r;
}

struct HttpTest : ::testing::Test {
  std::string base;
  // The port is known only once the server runs, so the constructor fills in the base afterwards.
  // The handler reads it through the fixture at each request. Declared before the server, the base
  // also outlives it.
  LocalHttpServer server{[this](const LocalHttpServer::Request& req) { return Route(req, base); }};
  HttpTest() { base = server.url(""); }
  // Runs before the members are destroyed, so no request is left pending on a server that is gone,
  // or carried over into the next test.
  ~HttpTest() override { http::CancelAll(); }
};

// Three redirects are followed and a fourth is not: /hop2 ends in "hello", while /hop3 stops with
// the 302 of its last hop. /big fails in spite of its status 200; its 300 KiB body is all that
// sets it apart from /ok.
TEST_F(HttpTest, RepliesAndFailures) {
  struct Case {
    std::string path;
    bool ok;
    long status;
    std::string body;
  } cases[] = {
      {"/ok", true, 200, "hello"}, {"/fail", false, 500, ""},     {"/nothing", false, 404, ""},
      {"/big", false, 200, ""},    {"/hop2", true, 200, "hello"}, {"/hop3", false, 302, ""},
      {"/tofile", false, 302, ""},
  };
  for (auto& c : cases) {
    http::Response r = Fetch(base + c.path);
    EXPECT_EQ(r.ok, c.ok) << c.path << " " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body, c.body) << c.path;
    }
    EXPECT_EQ(http::Pending(), 0) << c.path;
  }
}

// Each hop is held to the rule the request was made with: here, the test
// server's address only, so a redirect to another name of it is not followed.
TEST_F(HttpTest, EveryRedirectIsHeldToTheRequestsRule) {
  http::Options onlyThisHost;
  onlyThisHost.allowed = [](const http::Url& u) { return u.host == "127.0.0.1"; };
  // With the second name allowed, the same chain goes through: /to/back, /to/localhost, then /ok,
  // three requests. Under the stricter rule it stops after two, before the other host is asked.
  http::Options both;
  both.allowed = [](const http::Url& u) { return u.host == "127.0.0.1" || u.host == "localhost"; };
  struct Case {
    const char* what;
    std::string path;
    const http::Options* options;
    bool ok;
    std::size_t asked;  // requests the server saw
  } cases[] = {
      {"a hop on the same host", "/to/same", &onlyThisHost, true, 2},
      {"a hop to another host", "/to/localhost", &onlyThisHost, false, 1},
      {"the second hop to another host", "/to/back", &onlyThisHost, false, 2},
      {"another host the rule allows", "/to/back", &both, true, 3},
      {"no rule", "/to/localhost", nullptr, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The server keeps its requests from case to case, so only the growth since this point belongs
    // to the current one.
    std::size_t before = server.requests().size();
    http::Response r = Fetch(base + c.path, c.options ? *c.options : http::Options{});
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body, "hello");
    } else {
      // The status is that of the redirect that was not followed, and the error names the host
      // that the rule turned down.
      EXPECT_EQ(r.status, 302);
      EXPECT_NE(r.error.find("localhost is not allowed"), std::string::npos) << r.error;
    }
    EXPECT_EQ(server.requests().size() - before, c.asked);
  }
  // The first address is held to it too.
  http::Options none;
  none.allowed = [](const http::Url&) { return false; };
  // A refused address must not count as started. Get returns 0 and the counter stays where it was,
  // so nothing was sent.
  std::uint64_t started = http::Started();
  EXPECT_EQ(http::Get(
                base + "/ok", [](auto&) {}, none),
            0u);
  EXPECT_EQ(http::Started(), started);
}

TEST_F(HttpTest, AFormSentOnBySeeOtherIsFetched) {
  std::optional<http::Response> got;
  http::Id id = http::PostForm(base + "/to/see-other", {{"a", "1"}}, [&](auto& r) { got = r; });
  Await(id, got);
  ASSERT_TRUE(got && got->ok) << (got ? got->error : "no reply");
  auto reqs = server.requests();
  // Two requests show that the redirect was followed; the change of method shows that the form was
  // not posted a second time.
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[1].method, "GET");
}

TEST_F(HttpTest, FormPostIsEncoded) {
  std::optional<http::Response> got;
  http::Id id =
      http::PostForm(base + "/ok", {{"score", "9"}, {"username", "a&b=c d"}}, [&](auto& r) { got = r; });
  Await(id, got);
  ASSERT_TRUE(got && got->ok);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  // The "&" and "=" inside the value become %26 and %3D; left as they are, they would split it
  // into further fields. A space becomes %20, not "+".
  EXPECT_EQ(reqs[0].body, "score=9&username=a%26b%3Dc%20d");
  EXPECT_EQ(reqs[0].headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(reqs[0].headers.count("cookie"), 0u);
}

TEST_F(HttpTest, NoAnswerTimesOutAndClosedPortFails) {
  http::Options quick;
  // Far below the 8 seconds that Await allows, so it is the request's own limit that ends it,
  // which the empty pending count confirms.
  quick.timeoutMs = 300;
  http::Response hung = Fetch(base + "/hang", quick);
  EXPECT_FALSE(hung.ok);
  EXPECT_EQ(http::Pending(), 0);
  // Nothing listens there, so no HTTP reply arrives and the status stays 0, unlike a refused
  // redirect, which keeps its 302.
  http::Response closed = Fetch("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  EXPECT_FALSE(closed.ok);
  EXPECT_EQ(closed.status, 0);
}

TEST_F(HttpTest, CancelledRequestsNeverComplete) {
  bool ran = false;
  http::Get(base + "/hang", [&](auto&) { ran = true; });
  http::Get(base + "/hang", [&](auto&) { ran = true; });
  EXPECT_EQ(http::Pending(), 2);
  http::CancelAll();
  EXPECT_EQ(http::Pending(), 0);
  // Gives a late completion the chance to run, so the flag would show a request that was only
  // hidden and not really dropped.
  http::Poll(50);
  EXPECT_FALSE(ran);
}

TEST(HttpAddresses, OnlyWebAddressesStart) {
  // The filler alone is as long as the limit, and the 17 characters before it push the address
  // over.
  const std::string longUrl = "http://a.example/" + std::string(http::kMaxUrlLength, 'x');
  for (const std::string& url : std::vector<std::string>{"javascript:x", "file:///etc/passwd",
                                                         "ftp://a.example/", "", "http://", longUrl}) {
    std::uint64_t before = http::Started();
    EXPECT_EQ(http::Get(url, [](auto&) {}), 0u) << url;
    EXPECT_EQ(http::Started(), before) << url;
  }
}

// Two checks apply to a redirect. The first holds with or without a rule: the target must be a web
// address and may not go from https down to http. The second is the rule, if one is given. Going
// up from http to https is allowed.
TEST(HttpAddresses, ARedirectNeverLeavesHttpsNorTheRule) {
  const std::function<bool(const http::Url&)> onPortal = [](const http::Url& u) {
    return http::HostWithin(u.host, "portal.example");
  };
  struct Case {
    std::string from, to;
    bool withRule;
    std::string why;  // "" when it may be followed
  } cases[] = {
      {"https://portal.example/a", "https://cdn.portal.example/b", true, ""},
      {"https://portal.example/a", "http://portal.example/b", true, "from https to http"},
      {"https://portal.example/a", "http://portal.example/b", false, "from https to http"},
      {"http://portal.example/a", "https://portal.example/b", true, ""},
      {"http://portal.example/a", "http://portal.example/b", true, ""},
      {"https://portal.example/a", "https://evil.example/?.portal.example", true,
       "evil.example is not allowed"},
      {"https://portal.example/a", "https://evil.example/", false, ""},
      {"https://portal.example/a", "file:///etc/passwd", false, "not a web address"},
      {"https://portal.example/a", "javascript:alert(1)", true, "not a web address"},
  };
  for (const auto& c : cases) {
    std::string why;
    // An empty function stands for no rule; the host is then not checked, but the other refusals
    // remain.
    bool may = http::MayFollow(http::ParseWebUrl(c.from), c.to,
                               c.withRule ? onPortal : std::function<bool(const http::Url&)>(), &why);
    EXPECT_EQ(may, c.why.empty()) << c.from << " -> " << c.to;
    // The reason is compared only when the redirect was refused; otherwise the empty text is what
    // the case expects.
    EXPECT_EQ(may ? "" : why, c.why) << c.from << " -> " << c.to;
  }
}

// The host comes out in lower case and without its port, and it ends at the first slash. What
// follows in the query cannot pass for part of it, so "/?.portal.example" leaves the host
// "evil.example".
TEST(HttpAddresses, ParseHostsAndDomains) {
  struct Case {
    std::string url;
    bool ok;
    std::string host;
  } cases[] = {{"HTTP://Www.A.Example/x", true, "www.a.example"},
               {"https://a.example:8080/x?y#z", true, "a.example"},
               {"http://evil.example/?.portal.example", true, "evil.example"},
               {"javascript:x", false, ""},
               {"file:///x", false, ""}};
  for (auto& c : cases) {
    http::Url u = http::ParseWebUrl(c.url);
    EXPECT_EQ(u.ok, c.ok) << c.url;
    if (c.ok) {
      EXPECT_EQ(u.host, c.host) << c.url;
    }
  }
  // A host is within a domain if it is equal to it or ends in a dot and the domain.
  // "evilportal.example" has the right ending but no dot before it. An empty domain holds no host.
  struct Within {
    std::string host, domain;
    bool in;
  } within[] = {{"portal.example", "portal.example", true},
                {"cdn.portal.example", "portal.example", true},
                {"evilportal.example", "portal.example", false},
                {"portal.example.evil", "portal.example", false},
                {"portal.example", "", false}};
  for (auto& w : within) EXPECT_EQ(http::HostWithin(w.host, w.domain), w.in) << w.host << " in " << w.domain;
  // Names are encoded as well as values, and an empty value keeps its equals sign.
  EXPECT_EQ(http::FormEncode({{"a b", "x&y=z"}, {"e", ""}}), "a%20b=x%26y%3Dz&e=");
}

}  // namespace
