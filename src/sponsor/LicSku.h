#pragma once
// One sponsor edition: its intro, logo, links, ad kind and switches.
#include <functional>
#include <string>

// The edition constants. 10 has no row and cannot be built.
enum : int {
  LICENSOR_DEVELOPMENT = 0,
  LICENSOR_NOBRANDING = 1,
  LICENSOR_QUILLBEAM = 2,
  LICENSOR_QUILLBEAM_NOADS = 3,
  LICENSOR_KESTRUNE = 4,
  LICENSOR_ZANDREL = 5,
  LICENSOR_VANDOREL = 6,
  LICENSOR_VANDOREL_ONSITE = 7,
  LICENSOR_TESSIVAR = 8,
  LICENSOR_PLENWOODGAMES = 9,
  LICENSOR_PLENWOODGAMES_VIRAL = 10,
  LICENSOR_RAVELTON = 11,
  LICENSOR_RASTOVELGAMES = 12,
  LICENSOR_BRENNOX = 13,
  LICENSOR_OLVU = 14,
  LICENSOR_GRISTWELL = 15,
};

// The pre-game ad kinds.
enum : int {
  ADTYPE_NONE = 0,
  ADTYPE_PREGAME = 1,
  ADTYPE_PREGAME_VC = 2,
  ADTYPE_CONTENTSPOT = 3,
  ADTYPE_ADSERVER = 4,
};

struct LicSku {
  LicSku(int id, std::string name) : id(id), name(std::move(name)) {}

  std::function<void()> secondaryIntroFunction, introFunction;
  int id;
  std::string name;
  int adtype = ADTYPE_NONE;
  std::string mainLogoName;     // child of a logo clip; empty = no logo
  std::string mainLogoLinkURL;  // empty = the logo opens linkURL
  std::string facebookLinkURL;
  std::string prequelLinkURL;
  bool scaleIntroToStage = false;
  bool allowAuthorLink = true;
  bool showMoreGamesButton = true;
  std::function<void()> initFunction;
  bool allowIntersitialAd = false;
  std::string introName;  // library clip; empty = no intro
  int introFPS = 50;
  std::string secondaryIntroName;
  std::string secondaryIntroLinkURL;
  std::string linkURL;
  std::string walkthroughURL;
  std::string playWithScoresURL;
  bool allowRemoteAdLoading = false;
  bool allowOtherGames = false;
  bool skipPreloaderContinueButton = false;
  std::string downloadLinkURL;
};
