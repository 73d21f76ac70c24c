#pragma once
// The edition layer: the edition table, the build's edition, the hosting
// domain and the root clip the sponsor layer reaches the stage through.
#include <map>
#include <string>
#include <vector>

#include "sponsor/LicSku.h"

namespace pf {
class DisplayObjectContainer;
}  // namespace pf

struct LicDef {
  // The edition this build was made for (the `licensor` build option).
  static const int buildLicensor;

  // The preloader entry, before any other sponsor call: builds the table,
  // keeps the root clip and the movie's address, reads the `vandorel` loader
  // parameter and applies the edition switch.
  static void InitFromPreloader(pf::DisplayObjectContainer* root, const std::string& movieUrl,
                                const std::map<std::string, std::string>& loaderParams);
  // Back to before the preloader entry, with `licensor` the given edition.
  // Refuses (false, the build's edition kept) an id without a row.
  static bool Reset(int licensor = buildLicensor);

  static pf::DisplayObjectContainer* GetStage();
  // The last two labels of the movie address's host, lower-cased; "" for an
  // address without a host or one that does not parse.
  static std::string GetDomain();
  // The movie's own address, as the preloader entry was given it.
  static const std::string& MovieUrl();
  static std::string DomainOf(const std::string& url);
  static const LicSku* GetSku(int id);
  static const LicSku* GetCurrentSku();
  static int GetLicensor();
  static bool AreOtherGamesAdsAllowed();
  static bool IsRemoteAdLoadingAllowed();
  static bool IsAtVandorel();
  // The one edition switch: portal V's edition on portal V's own site.
  static void SkuModify();

  // The Ravelton score page the score post goes to (a setting; tests point
  // it at a local server, and Reset puts the setting back).
  static std::string ravelton_hiscore_url;

  static bool HasRow(int id);
  // A loader parameter of the movie ("" when absent).
  static std::string LoaderParam(const std::string& name);

 private:
  static void InitSkus();
  static inline std::vector<LicSku> skus;
  static int licensor;  // starts as the build's edition
  static inline pf::DisplayObjectContainer* stg = nullptr;
  static inline std::string movieUrl;
  static inline std::string domain;
  static inline bool vandorelEmbedFlag = true;
  static inline std::map<std::string, std::string> params;
};

#include "sponsor/LicAds.h"
