// Links: the referral query added where it belongs, only web links opened,
// and the headless backend recording what would have opened.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/UrlOpener.h"

namespace {

// A leading "?" or "&" on the query is dropped, and the address decides the joiner: "?" if it has
// none, "&" if it already has parameters, nothing if it ends in either. The fragment is set aside
// first, so the "?" inside "#top?no" does not count. A query with nothing in it leaves the address
// as it was.
TEST(UrlOpener, TheQueryGoesAfterAQuestionMarkOrAnAmpersandBeforeTheFragment) {
  struct Case {
    const char* url;
    const char* query;
    const char* expected;
  } cases[] = {
      {"https://a.example/", "?ref=x", "https://a.example/?ref=x"},
      {"https://a.example/", "ref=x", "https://a.example/?ref=x"},
      {"https://a.example/p?id=1", "?ref=x", "https://a.example/p?id=1&ref=x"},
      {"https://a.example/p?id=1", "&ref=x", "https://a.example/p?id=1&ref=x"},
      {"https://a.example/p?", "ref=x", "https://a.example/p?ref=x"},
      {"https://a.example/p?id=1&", "ref=x", "https://a.example/p?id=1&ref=x"},
      {"https://a.example/p#top", "?ref=x", "https://a.example/p?ref=x#top"},
      {"https://a.example/p?id=1#top?no", "ref=x", "https://a.example/p?id=1&ref=x#top?no"},
      {"https://a.example/p", "", "https://a.example/p"},
      {"https://a.example/p", "?", "https://a.example/p"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pf::WithQuery(c.url, c.query), c.expected) << c.url << " + " << c.query;
}

// The scheme matches in either case, a host must follow the slashes, and a space or newline rules
// the link out, even at the very start.
TEST(UrlOpener, OnlyWebLinksWithAHostOpen) {
  for (const char* good : {"http://a.example", "https://a.example/p?q=1#f", "HTTPS://A.example/"})
    EXPECT_TRUE(pf::IsWebLink(good)) << good;
  for (const char* bad : {"", "a.example", "file:///etc/passwd", "javascript:alert(1)", "ftp://a.example/",
                          "https://", "https:///path", "https://a.example/a b", "https://a.example/\n",
                          "mailto:a@b.example", " https://a.example/"})
    EXPECT_FALSE(pf::IsWebLink(bad)) << bad;
}

TEST(UrlOpener, TheHeadlessBackendRecordsWhatWouldOpen) {
  // Must run before the runtime below is made, since constructing that is what gives OpenUrl a
  // backend.
  EXPECT_FALSE(pf::OpenUrl("https://a.example/")) << "no runtime, nothing to open with";
  auto stage = std::make_shared<pf::Stage>();
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage);
  EXPECT_TRUE(pf::OpenUrl("https://a.example/credits", "?gamereferral=x"));
  EXPECT_FALSE(pf::OpenUrl("file:///home", "?gamereferral=x"));
  EXPECT_FALSE(pf::OpenUrl("https://a.example/a b"));
  // The two refused links leave no record, so the list holds just the accepted one with its query
  // joined on.
  ASSERT_EQ(backend.openedUrls().size(), 1u);
  EXPECT_EQ(backend.openedUrls()[0], "https://a.example/credits?gamereferral=x");
}

}  // namespace
