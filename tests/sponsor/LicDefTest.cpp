// The edition table, the choice of edition and the hosting domain.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sponsor/LicDef.h"

namespace {

// Feeds editions and loading addresses into the preloader entry and reads back the edition, its
// table row, the hosting domain and the ad permissions. Start stands for a fresh launch: Reset
// names the built edition, then InitFromPreloader makes the table and works out the domain, after
// which the edition may switch. The state is static, so a test may call Start many times, each
// replacing the last, and TearDown clears it.
class LicDefTest : public ::testing::Test {
 protected:
  void TearDown() override { LicDef::Reset(); }
  // The preloader entry for an edition built as `licensor`, loaded from url.
  static void Start(int licensor, const std::string& url,
                    const std::map<std::string, std::string>& params = {}) {
    // Reset refuses an id without a table row. The assertion then leaves Start only, and the
    // calling test goes on with its checks.
    ASSERT_TRUE(LicDef::Reset(licensor));
    LicDef::InitFromPreloader(nullptr, url, params);
  }
};

TEST_F(LicDefTest, TheHostingDomainIsTheHostsLastTwoLabels) {
  struct Case {
    const char* url;
    const char* domain;
  };
  // Case, port and user details don't affect the result. The host ends at the first ? or #, so a
  // portal's name placed after either isn't taken for the host, and a backslash in the address
  // gives no domain at all. A single label such as localhost is returned whole.
  const Case cases[] = {
      {"http://www.a.example/x", "a.example"},
      {"http://a.example/x", "a.example"},
      {"https://one.two.a.example/x/y", "a.example"},
      {"http://WWW.A.Example/", "a.example"},
      {"http://localhost/", "localhost"},
      {"file:///x", ""},
      {"http://a.example:8080/x", "a.example"},
      {"http://user:pw@www.a.example/", "a.example"},
      {"http://evil.example?.vandorel.example", "evil.example"},
      {"http://evil.example#.vandorel.example", "evil.example"},
      {"http://evil.example\\.vandorel.example/", ""},
      {"not a url", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    Start(LICENSOR_PLENWOODGAMES, c.url);
    EXPECT_EQ(LicDef::GetDomain(), c.domain) << c.url;
  }
}

TEST_F(LicDefTest, OnlyPortalVsEditionOnItsOwnSiteWithTheEmbedFlagSwitches) {
  struct Case {
    int built;
    const char* url;
    std::map<std::string, std::string> params;
    int edition;
  };
  // The switch needs all three: the edition built for the portal, the portal's own domain and a
  // flag that isn't empty. The flag's value isn't read, so "0" switches just as "1" does, while an
  // empty string counts as no flag.
  const Case cases[] = {
      {LICENSOR_PLENWOODGAMES, "http://www.vandorel.example/g", {{"vandorel", "1"}}, LICENSOR_PLENWOODGAMES},
      {LICENSOR_PLENWOODGAMES, "file:///x", {}, LICENSOR_PLENWOODGAMES},
      {LICENSOR_PLENWOODGAMES, "http://plenwoodgames.example/", {}, LICENSOR_PLENWOODGAMES},
      {LICENSOR_VANDOREL, "http://www.vandorel.example/g", {{"vandorel", "0"}}, LICENSOR_VANDOREL_ONSITE},
      {LICENSOR_VANDOREL, "http://games.vandorel.example/g", {{"vandorel", "x"}}, LICENSOR_VANDOREL_ONSITE},
      {LICENSOR_VANDOREL, "http://www.vandorel.example/g", {}, LICENSOR_VANDOREL},
      {LICENSOR_VANDOREL, "http://www.vandorel.example/g", {{"vandorel", ""}}, LICENSOR_VANDOREL},
      {LICENSOR_VANDOREL, "http://www.other.example/g", {{"vandorel", "1"}}, LICENSOR_VANDOREL},
      {LICENSOR_VANDOREL, "http://evil.example?.vandorel.example", {{"vandorel", "1"}}, LICENSOR_VANDOREL},
      {LICENSOR_VANDOREL, "file:///x", {{"vandorel", "1"}}, LICENSOR_VANDOREL},
  };
  for (const Case& c : cases) {
    Start(c.built, c.url, c.params);
    EXPECT_EQ(LicDef::GetLicensor(), c.edition) << c.built << " at " << c.url;
    ASSERT_NE(LicDef::GetCurrentSku(), nullptr);
    EXPECT_EQ(LicDef::GetCurrentSku()->id, c.edition);
  }
}

TEST_F(LicDefTest, TheTableHasFifteenRowsAndRefusesTheEditionWithout) {
  Start(LICENSOR_PLENWOODGAMES, "file:///x");
  // Ids 0 to 15 are sixteen numbers and one has no row, which leaves fifteen; 16 and -1 test just
  // past either end.
  for (int id = 0; id <= 15; id++)
    EXPECT_EQ(LicDef::GetSku(id) != nullptr, id != LICENSOR_PLENWOODGAMES_VIRAL) << id;
  EXPECT_EQ(LicDef::GetSku(16), nullptr);
  EXPECT_EQ(LicDef::GetSku(-1), nullptr);

  // A refused Reset returns false and leaves this build's own edition selected, whether the id is
  // a known one without a row or out of range altogether.
  EXPECT_FALSE(LicDef::Reset(LICENSOR_PLENWOODGAMES_VIRAL));
  EXPECT_EQ(LicDef::GetLicensor(), LicDef::buildLicensor);
  EXPECT_FALSE(LicDef::Reset(99));
  EXPECT_EQ(LicDef::GetLicensor(), LicDef::buildLicensor);
}

TEST_F(LicDefTest, BeforeThePreloaderEntryThereIsNoTableNorStage) {
  // Reset alone doesn't make the table; InitFromPreloader does. Until then the row and stage read
  // as null, and the ad question answers no instead of failing.
  LicDef::Reset();
  EXPECT_EQ(LicDef::GetCurrentSku(), nullptr);
  EXPECT_EQ(LicDef::GetStage(), nullptr);
  EXPECT_FALSE(LicDef::AreOtherGamesAdsAllowed());
}

TEST_F(LicDefTest, ThisBuildIsPlenwoodsEditionWithoutAdsOrOtherGames) {
  // Pins the edition this build ships as, so changing buildLicensor means changing the
  // expectations here too.
  EXPECT_EQ(LicDef::buildLicensor, LICENSOR_PLENWOODGAMES);
  Start(LicDef::buildLicensor, "file:///x");
  const LicSku* sku = LicDef::GetCurrentSku();
  ASSERT_NE(sku, nullptr);
  EXPECT_EQ(sku->introName, "Intro_PlenwoodGames");
  EXPECT_EQ(sku->introFPS, 50);
  EXPECT_EQ(sku->mainLogoName, "plenwoodGames");
  EXPECT_EQ(sku->adtype, ADTYPE_NONE);
  EXPECT_TRUE(sku->skipPreloaderContinueButton);
  EXPECT_FALSE(LicDef::AreOtherGamesAdsAllowed());
  EXPECT_FALSE(LicDef::IsRemoteAdLoadingAllowed());
}

TEST_F(LicDefTest, OtherGamesAdsFollowTheEdition) {
  for (int id = 0; id <= 15; id++) {
    // Start would fail on the id without a row, so it is passed over.
    if (!LicDef::HasRow(id)) continue;
    Start(id, "file:///x");
    // Three editions may show the other-games ads, but only one of them may also load ads from the
    // web; the portal's on-site edition may not.
    bool allowed = id == LICENSOR_DEVELOPMENT || id == LICENSOR_VANDOREL || id == LICENSOR_VANDOREL_ONSITE;
    EXPECT_EQ(LicDef::AreOtherGamesAdsAllowed(), allowed) << id;
    EXPECT_EQ(LicDef::IsRemoteAdLoadingAllowed(), id == LICENSOR_VANDOREL) << id;
  }
}

TEST_F(LicDefTest, TheAdScreensDomainTestsReadTheHostingDomain) {
  struct Case {
    const char* url;
    bool filter, loadXml, textPanel;
  };
  // The columns are separate answers, not opposites: plenwoodgames.example has both filter and
  // loadXml true, portal-i.example has both false. A local file has an empty domain and still
  // gives true for loadXml.
  const Case cases[] = {
      {"http://www.vandorel.example/g", true, false, false},
      {"http://plenwoodgames.example/g", true, true, false},
      {"http://a.textpanel.example/g", true, false, true},
      {"http://portal-i.example/g", false, false, false},
      {"http://www.elsewhere.example/g", false, true, false},
      {"http://evil.example?.vandorel.example", false, true, false},
      {"file:///x", false, true, false},
  };
  for (const Case& c : cases) {
    // The edition stays the same throughout, so the differences come from the domain alone. A true
    // loadXml is not the edition's permission, which IsRemoteAdLoadingAllowed refuses for this
    // one.
    Start(LICENSOR_PLENWOODGAMES, c.url);
    EXPECT_EQ(LicAds::FilterAdForSites(), c.filter) << c.url;
    EXPECT_EQ(LicAds::ShouldTryLoadAdXML(), c.loadXml) << c.url;
    EXPECT_EQ(LicAds::IsAtTextPanelPortal(), c.textPanel) << c.url;
  }
}

}  // namespace
