#pragma once
// The sponsor layer's compiled-in settings: links, portal domains, ids and
// keys. Every address is a placeholder on a reserved example domain. Keys
// are never logged.
#include <array>
#include <string_view>

namespace LicSettings {
// The maker, the co-developer and the publisher.
inline constexpr std::string_view makerHome = "https://quillbeam.example/";
inline constexpr std::string_view codeveloperHome = "https://kestrune.example/";
inline constexpr std::string_view publisherHome = "https://zandrel.example/";
inline constexpr std::string_view publisherLogin = "https://zandrel.example/login.php";
inline constexpr std::string_view publisherPrequel = "https://zandrel.example/games.php?game=tumbleroot";
inline constexpr std::string_view publisherWalkthrough =
    "https://zandrel.example/walkthrough.php?game=tumblerootlevelpack";

// Portal V.
inline constexpr std::string_view vandorelDomain = "vandorel.example";
inline constexpr std::string_view vandorelHome = "https://www.vandorel.example/";
inline constexpr std::string_view vandorelPlayWithScores =
    "https://www.vandorel.example/games/Quillbeam/glimmerhop";
inline constexpr std::string_view vandorelFacebook =
    "https://www.vandorel.example/pages/fb-redirect?haref=trundlewick&src=spon&cm=trundlewick&subs=FBPage";
inline constexpr std::string_view vandorelDownload = "https://www.vandorel.example/games_for_your_site";
inline constexpr std::string_view vandorelSports = "https://www.vandorel.example/sports-games";
inline constexpr std::string_view vandorelAction = "https://www.vandorel.example/action-games";

// The other sponsors.
inline constexpr std::string_view tessivarArcade = "https://www.tessivar.example/arcade/";
inline constexpr std::string_view plenwoodDomain = "plenwoodgames.example";
inline constexpr std::string_view plenwoodMoreGames = "https://plenwoodgames.example/MoreGames";
inline constexpr std::string_view plenwoodFacebook = "https://social.example/plenwoodgames";
inline constexpr std::string_view rastovelHome = "https://www.rastovelgames.example/";
inline constexpr std::string_view gristwellHome = "https://www.gristwell.example/";

// The K4 portal, the text-panel portal, and the two portals that never show
// the play-with-scores button.
inline constexpr std::string_view k4Domain = "k4.example";
inline constexpr std::string_view k4Home = "https://www.k4.example/";
inline constexpr std::string_view textPanelDomain = "textpanel.example";
inline constexpr std::array<std::string_view, 2> playWithScoresExcluded = {"ravelton.example",
                                                                           "olvu.example"};

// Domains where the pre-game ad is dropped (11), and where the remote ad
// list is not asked for (8).
inline constexpr std::array<std::string_view, 11> filterAdDomains = {
    vandorelDomain,     plenwoodDomain,     textPanelDomain,    "portal-a.example",
    "portal-b.example", "portal-c.example", "portal-d.example", "portal-e.example",
    "portal-f.example", "portal-g.example", "portal-h.example"};
inline constexpr std::array<std::string_view, 8> noAdXmlDomains = {
    vandorelDomain,     textPanelDomain,    "portal-a.example", "portal-b.example",
    "portal-c.example", "portal-i.example", "portal-j.example", "portal-k.example"};
inline constexpr std::string_view extraPortalDomain = "olvu.example";

// The game's referral.
inline constexpr std::string_view referralName = "trundlewick";
inline constexpr std::string_view referralString = "?haref=trundlewick&src=spon&cm=trundlewick";
inline constexpr std::array<std::string_view, 1> authorLinks = {makerHome};

// Ad-service ids and score-board keys (forms as the services give them).
inline constexpr std::string_view PregameAdID = "0123456789abcdef";
inline constexpr std::string_view PregameAdRes = "700x525";
inline constexpr std::array<std::string_view, 2> ContentSpotIDs = {"0A1B2C3D4E5F6", "6F5E4D3C2B1A0"};
inline constexpr std::string_view raveltonHiscorePage =
    "https://www.ravelton.example/games/glimmerhop/highscores_glimmerhop.php";

// The publisher's ad server: the remote ad list, and the built-in ads' links.
inline constexpr std::string_view adUrl = "https://zandrel.example/Ads_Trundlewick.php";
// The domains the remote ad list and its images may be fetched from, each
// redirect included.
inline constexpr std::array<std::string_view, 1> adHostDomains = {"zandrel.example"};
inline constexpr std::string_view corbelinLink = "https://zandrel.example/corbelin.php";
inline constexpr std::string_view prequelLink =
    "https://www.vandorel.example/games/Quillbeam/bramblewing?haref=trundlewick&src=spon&cm=trundlewick";
inline constexpr std::string_view prequelListLink = "https://www.vandorel.example/games/Quillbeam/mossglint";
// Interstitial content-spot ids (none in this build), the pre-game ad's
// fixed time in seconds, and the ad-server movie's settings.
inline constexpr std::array<std::string_view, 0> IntersitialsSpotIDs = {};
inline constexpr int PreAdFixedTime = 10;
inline constexpr std::string_view adServerPublisherCode = "abc123def4";
inline constexpr std::string_view adServerMovie = "https://ads.zandrel.example/adserver.png";

// Portal V's API module: its default address and the domains an `api_path`
// may name.
inline constexpr std::string_view vandorelApiDefault = "https://api.vandorel.example/portal-api";
inline constexpr std::array<std::string_view, 1> vandorelApiDomains = {vandorelDomain};
// The web-analytics collector; empty: nothing is sent.
inline constexpr std::string_view analyticsCollector = "";
// The sponsor's score-board module, and its keys.
inline constexpr std::string_view plenwoodScoreBoardModule =
    "https://plenwoodgames.example/scoreboard/module";
inline constexpr std::string_view plenwoodHighScore_devKey = "00112233445566778899aabbccddeeff";
inline constexpr std::string_view plenwoodHighScore_gameKey = "trundle-wick-game-keys";
}  // namespace LicSettings
