#include "game/Upcalls.h"
#include "sponsor/Lic.h"
#include "ui/SponsorButtons.h"

void Lic::ConnectToGame() {
  Upcalls::submitStat = Lic::Vandorel_SubmitStat;
  Upcalls::portalUserName = Lic::Vandorel_GetUserName;

  SponsorButtons::moreGames = Lic::AnimatedMCMoreGamesButton;
  SponsorButtons::downloadForYourSite = Lic::AnimatedMCDownloadForYourSiteButton;
  SponsorButtons::k4Logo = Lic::K4LogoButton;
  SponsorButtons::mainLogo = Lic::MainLogoButton;
  SponsorButtons::playWithScores = Lic::PlayWithScoresButton;
}
