/*
 * Joins the game's hooks to the sponsor layer by assigning Lic functions and small ad-slot
 * wrappers to them. The hooks are plain assignments, so calling it again just sets the same
 * targets.
 */
#include "game/Upcalls.h"
#include "sponsor/AdHolder.h"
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
  // The slot shows on editions with other-games ads only.
  SponsorButtons::addAd = [](pf::DisplayObjectContainer* slot) {
    if (!slot) return;
    slot->visible = LicDef::AreOtherGamesAdsAllowed();
    if (slot->visible) AdHolder::AddAd(slot);
  };
  SponsorButtons::removeAd = [](pf::DisplayObjectContainer* slot) {
    // Tests the same edition flag as addAd, so a slot that was refused an ad is not asked to
    // remove one.
    if (slot && LicDef::AreOtherGamesAdsAllowed()) AdHolder::RemoveAd(slot);
  };
  SponsorButtons::submitScore = [](pf::MovieClip* button, pf::TextField* field) {
    Lic::SubmitScoreButton(button, field);
  };
}
