// A build dressed for portal V's edition (the `TW_LICENSOR` option set to
// LICENSOR_VANDOREL for this program): the preloader entry runs that edition
// without anything choosing it first.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sponsor/LicDef.h"

namespace {

TEST(BuildEdition, TheBuildOptionIsTheEditionThePreloaderEntryRuns) {
  EXPECT_EQ(LicDef::buildLicensor, LICENSOR_VANDOREL);
  EXPECT_EQ(LicDef::GetLicensor(), LICENSOR_VANDOREL);
  LicDef::InitFromPreloader(nullptr, "https://games.elsewhere.example/trundlewick.swf", {});
  ASSERT_NE(LicDef::GetCurrentSku(), nullptr);
  EXPECT_EQ(LicDef::GetCurrentSku()->name, "Vandorel");
  EXPECT_EQ(LicDef::GetCurrentSku()->introFPS, 60);
  EXPECT_TRUE(LicDef::IsRemoteAdLoadingAllowed());
  EXPECT_TRUE(LicDef::AreOtherGamesAdsAllowed());
}

TEST(BuildEdition, OnPortalVsOwnSiteWithTheEmbedFlagItSwitchesOnce) {
  struct Case {
    const char* url;
    std::map<std::string, std::string> params;
    int edition;
  } cases[] = {
      {"https://www.vandorel.example/g/t.swf", {{"vandorel", "0"}}, LICENSOR_VANDOREL_ONSITE},
      {"https://www.vandorel.example/g/t.swf", {}, LICENSOR_VANDOREL},
      {"https://www.other.example/g/t.swf", {{"vandorel", "1"}}, LICENSOR_VANDOREL},
  };
  for (const Case& c : cases) {
    LicDef::Reset();
    EXPECT_EQ(LicDef::GetLicensor(), LICENSOR_VANDOREL);
    LicDef::InitFromPreloader(nullptr, c.url, c.params);
    EXPECT_EQ(LicDef::GetLicensor(), c.edition) << c.url;
  }
  LicDef::Reset();
}

}  // namespace
