/*
 * Builds the edition table and works out which edition and hosting domain the program runs under.
 * InitFromPreloader fills the state, and the getters, domain tests and button code read it
 * afterwards. Until then the table is empty and GetCurrentSku returns null. The domain tests of
 * LicAds live here too, as they share the same list lookup.
 */
#include "sponsor/LicDef.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "platform/Http.h"
#include "sponsor/LicSettings.h"

#ifndef TW_LICENSOR
#define TW_LICENSOR LICENSOR_PLENWOODGAMES
#endif

namespace {
namespace S = LicSettings;

// The ids InitSkus adds, kept apart so they can be checked at compile time and before the table is
// filled. Adding or removing a row means changing both places. Note that 10 has no row.
constexpr std::array<int, 15> kRows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

constexpr bool RowExists(int id) { return std::find(kRows.begin(), kRows.end(), id) != kRows.end(); }

static_assert(RowExists(TW_LICENSOR), "the licensor build option names an edition without a row");

template <std::size_t N>
bool DomainIn(const std::array<std::string_view, N>& list) {
  // Worked out from the movie's address on each call. An empty domain matches no list, and a match
  // must be exact on the two-label form DomainOf returns.
  std::string d = LicDef::GetDomain();
  return !d.empty() && std::find(list.begin(), list.end(), d) != list.end();
}
}  // namespace

const int LicDef::buildLicensor = TW_LICENSOR;
// The edition in force, which SkuModify and Reset can change while buildLicensor stays fixed.
int LicDef::licensor = TW_LICENSOR;
std::string LicDef::ravelton_hiscore_url = std::string(S::raveltonHiscorePage);

bool LicDef::HasRow(int id) { return RowExists(id); }

void LicDef::InitSkus() {
  // Keeps a second call from doubling the rows. It also ends the life of each pointer GetSku has
  // handed out.
  skus.clear();
  // The returned reference points into the vector, and the next add may move the rows. Finish
  // setting one row before adding another.
  auto add = [](int id, const char* name) -> LicSku& { return skus.emplace_back(id, name); };
  auto str = [](std::string_view v) { return std::string(v); };

  LicSku& dev = add(LICENSOR_DEVELOPMENT, "Development");
  dev.allowOtherGames = true;
  // Makes the ad screen press its own continue button as soon as it is ready.
  dev.skipPreloaderContinueButton = true;

  add(LICENSOR_NOBRANDING, "No branding");

  LicSku& qb = add(LICENSOR_QUILLBEAM, "Quillbeam");
  qb.mainLogoName = "quillbeam";
  qb.linkURL = str(S::makerHome);
  qb.adtype = ADTYPE_CONTENTSPOT;

  LicSku& qbn = add(LICENSOR_QUILLBEAM_NOADS, "QuillbeamNoAds");
  qbn.mainLogoName = "quillbeam";
  qbn.linkURL = str(S::makerHome);

  LicSku& ks = add(LICENSOR_KESTRUNE, "Kestrune");
  ks.introName = "Intro_Kestrune";
  ks.mainLogoName = "kestrune";
  ks.linkURL = str(S::codeveloperHome);
  ks.adtype = ADTYPE_CONTENTSPOT;
  ks.scaleIntroToStage = true;

  LicSku& zd = add(LICENSOR_ZANDREL, "Zandrel");
  zd.introName = "Intro_Zandrel";
  zd.mainLogoName = "zandrel";
  zd.linkURL = str(S::publisherHome);
  zd.prequelLinkURL = str(S::publisherPrequel);
  zd.walkthroughURL = str(S::publisherWalkthrough);

  LicSku& vd = add(LICENSOR_VANDOREL, "Vandorel");
  vd.introName = "Intro_Vandorel";
  vd.introFPS = 60;
  vd.mainLogoName = "vandorel";
  vd.linkURL = str(S::vandorelHome);
  vd.adtype = ADTYPE_CONTENTSPOT;
  vd.playWithScoresURL = str(S::vandorelPlayWithScores);
  vd.facebookLinkURL = str(S::vandorelFacebook);
  vd.downloadLinkURL = str(S::vandorelDownload);
  // The only row that turns this on, so IsRemoteAdLoadingAllowed depends on it.
  vd.allowRemoteAdLoading = true;
  vd.allowOtherGames = true;

  // The row SkuModify switches to. Unlike the plain Vandorel row it sets no linkURL, ad kind or
  // remote ad loading.
  LicSku& vo = add(LICENSOR_VANDOREL_ONSITE, "Vandorel OnSite");
  vo.introName = "Intro_Vandorel";
  vo.mainLogoName = "vandorel";
  vo.facebookLinkURL = str(S::vandorelFacebook);
  vo.downloadLinkURL = str(S::vandorelDownload);
  vo.allowOtherGames = true;

  LicSku& ts = add(LICENSOR_TESSIVAR, "Tessivar");
  ts.introName = "Intro_Tessivar";
  ts.mainLogoName = "tessivar";
  ts.linkURL = str(S::tessivarArcade);
  // A relative address, which Lic::ResolveLink completes from the movie's own address.
  ts.walkthroughURL = "walkthrough.html";
  ts.allowAuthorLink = false;

  LicSku& pw = add(LICENSOR_PLENWOODGAMES, "Plenwood Games");
  pw.introName = "Intro_PlenwoodGames";
  pw.mainLogoName = "plenwoodGames";
  pw.linkURL = str(S::plenwoodMoreGames);
  pw.facebookLinkURL = str(S::plenwoodFacebook);
  pw.skipPreloaderContinueButton = true;

  LicSku& rv = add(LICENSOR_RAVELTON, "Ravelton");
  rv.introName = "Intro_Ravelton";
  rv.mainLogoName = "ravelton";
  rv.showMoreGamesButton = false;
  rv.allowAuthorLink = false;

  LicSku& rs = add(LICENSOR_RASTOVELGAMES, "Rastovel Games");
  rs.introName = "Intro_RastovelGames";
  rs.mainLogoName = "rastovelGames";
  rs.linkURL = str(S::rastovelHome);

  LicSku& bx = add(LICENSOR_BRENNOX, "Brennox");
  bx.introName = "Intro_Brennox";
  bx.allowAuthorLink = false;

  LicSku& ov = add(LICENSOR_OLVU, "Olvu");
  ov.introName = "Intro_Olvu";
  ov.mainLogoName = "olvu";
  ov.allowAuthorLink = false;

  LicSku& gw = add(LICENSOR_GRISTWELL, "Gristwell");
  gw.mainLogoName = "gristwell";
  gw.linkURL = str(S::gristwellHome);
  gw.showMoreGamesButton = false;
  gw.allowAuthorLink = false;
}

void LicDef::InitFromPreloader(pf::DisplayObjectContainer* root, const std::string& url,
                               const std::map<std::string, std::string>& loaderParams) {
  InitSkus();
  stg = root;
  movieUrl = url;
  params = loaderParams;
  // The order matters: GetDomain reads the movieUrl just stored, and SkuModify below needs the
  // domain, the embed flag and the table's edition switch inputs in place.
  domain = GetDomain();
  auto flag = loaderParams.find("vandorel");
  // A missing parameter and an empty one both clear the flag, which is true before this call.
  vandorelEmbedFlag = flag != loaderParams.end() && !flag->second.empty();
  SkuModify();
}

bool LicDef::Reset(int id) {
  // Leaves the table empty, so GetCurrentSku gives null until InitFromPreloader runs again.
  skus.clear();
  stg = nullptr;
  movieUrl.clear();
  domain.clear();
  vandorelEmbedFlag = true;
  params.clear();
  ravelton_hiscore_url = std::string(S::raveltonHiscorePage);
  bool known = HasRow(id);
  licensor = known ? id : buildLicensor;
  return known;
}

pf::DisplayObjectContainer* LicDef::GetStage() { return stg; }

std::string LicDef::LoaderParam(const std::string& name) {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

std::string LicDef::DomainOf(const std::string& url) {
  std::string host = pf::http::HostOf(url);
  if (host.empty()) return "";
  std::size_t last = host.rfind('.');
  // A single label is returned whole. The test for 0 also keeps last - 1 below from wrapping
  // round.
  if (last == std::string::npos || last == 0) return host;
  std::size_t before = host.rfind('.', last - 1);
  // For the host a.b.c the last dot is at 3 and the one before at 1, so the result is b.c. A host
  // of just b.c has no earlier dot and comes back unchanged.
  return before == std::string::npos ? host : host.substr(before + 1);
}

std::string LicDef::GetDomain() { return DomainOf(movieUrl); }
const std::string& LicDef::MovieUrl() { return movieUrl; }

// The pointer is borrowed from the table and holds only until InitSkus or Reset clears it.
const LicSku* LicDef::GetSku(int id) {
  for (const LicSku& sku : skus)
    if (sku.id == id) return &sku;
  return nullptr;
}

const LicSku* LicDef::GetCurrentSku() { return GetSku(licensor); }
int LicDef::GetLicensor() { return licensor; }

bool LicDef::AreOtherGamesAdsAllowed() {
  const LicSku* sku = GetCurrentSku();
  return sku && sku->allowOtherGames;
}

bool LicDef::IsRemoteAdLoadingAllowed() {
  const LicSku* sku = GetCurrentSku();
  return sku && sku->allowRemoteAdLoading;
}

bool LicDef::IsAtVandorel() { return domain == S::vandorelDomain && vandorelEmbedFlag; }

void LicDef::SkuModify() {
  // Changes licensor alone. A second call does nothing, as the edition is no longer
  // LICENSOR_VANDOREL.
  if (licensor == LICENSOR_VANDOREL && IsAtVandorel()) licensor = LICENSOR_VANDOREL_ONSITE;
}

bool LicAds::FilterAdForSites() { return DomainIn(S::filterAdDomains); }
// Negated, so an address without a domain does try the ad XML, while FilterAdForSites leaves its
// ads unfiltered.
bool LicAds::ShouldTryLoadAdXML() { return !DomainIn(S::noAdXmlDomains); }
bool LicAds::IsAtTextPanelPortal() { return LicDef::GetDomain() == S::textPanelDomain; }
bool LicAds::IsAtExtraPortal() { return LicDef::GetDomain() == S::extraPortalDomain; }
