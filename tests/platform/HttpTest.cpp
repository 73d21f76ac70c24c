#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/Http.h"
#include "support/LocalHttpServer.h"

namespace {
using testing_support::LocalHttpServer;
namespace http = pf::http;

// Polls until the completion ran or the requests are gone.
std::optional<http::Response> Await(http::Id id, std::optional<http::Response>& got, int maxMs = 8000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (id && !got && http::Pending() > 0 && std::chrono::steady_clock::now() < until) http::Poll(20);
  return got;
}

http::Response Fetch(const std::string& url, const http::Options& options = {}) {
  std::optional<http::Response> got;
  http::Id id = http::Get(
      url, [&](const http::Response& r) { got = r; }, options);
  EXPECT_NE(id, 0u) << url;
  Await(id, got);
  EXPECT_TRUE(got.has_value()) << url;
  return got.value_or(http::Response{});
}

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
    int n = std::stoi(req.target.substr(4));
    r.status = 302;
    r.location = n == 0 ? base + "/ok" : base + "/hop" + std::to_string(n - 1);
  } else if (req.target == "/tofile") {
    r.status = 302;
    r.location = "file:///etc/hostname";
  } else
    r.status = 404;
  return r;
}

struct HttpTest : ::testing::Test {
  std::string base;
  LocalHttpServer server{[this](const LocalHttpServer::Request& req) { return Route(req, base); }};
  HttpTest() { base = server.url(""); }
  ~HttpTest() override { http::CancelAll(); }
};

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

TEST_F(HttpTest, FormPostIsEncoded) {
  std::optional<http::Response> got;
  http::Id id =
      http::PostForm(base + "/ok", {{"score", "9"}, {"username", "a&b=c d"}}, [&](auto& r) { got = r; });
  Await(id, got);
  ASSERT_TRUE(got && got->ok);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].body, "score=9&username=a%26b%3Dc%20d");
  EXPECT_EQ(reqs[0].headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(reqs[0].headers.count("cookie"), 0u);
}

TEST_F(HttpTest, NoAnswerTimesOutAndClosedPortFails) {
  http::Options quick;
  quick.timeoutMs = 300;
  http::Response hung = Fetch(base + "/hang", quick);
  EXPECT_FALSE(hung.ok);
  EXPECT_EQ(http::Pending(), 0);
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
  http::Poll(50);
  EXPECT_FALSE(ran);
}

TEST(HttpAddresses, OnlyWebAddressesStart) {
  const std::string longUrl = "http://a.example/" + std::string(http::kMaxUrlLength, 'x');
  for (const std::string& url : std::vector<std::string>{"javascript:x", "file:///etc/passwd",
                                                         "ftp://a.example/", "", "http://", longUrl}) {
    std::uint64_t before = http::Started();
    EXPECT_EQ(http::Get(url, [](auto&) {}), 0u) << url;
    EXPECT_EQ(http::Started(), before) << url;
  }
}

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
  struct Within {
    std::string host, domain;
    bool in;
  } within[] = {{"portal.example", "portal.example", true},
                {"cdn.portal.example", "portal.example", true},
                {"evilportal.example", "portal.example", false},
                {"portal.example.evil", "portal.example", false},
                {"portal.example", "", false}};
  for (auto& w : within) EXPECT_EQ(http::HostWithin(w.host, w.domain), w.in) << w.host << " in " << w.domain;
  EXPECT_EQ(http::FormEncode({{"a b", "x&y=z"}, {"e", ""}}), "a%20b=x%26y%3Dz&e=");
}

}  // namespace
