#pragma once
// Sponsor editions and portal services: the start-up hooks the shell calls,
// and the edition's buttons on the screens.
#include <functional>
#include <string>

#include "sponsor/LicDef.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Stage;
}  // namespace pf

struct Lic {
  static void InitFromMain();
  // Fills in the calls the game makes of this layer (game/Upcalls.h) and
  // the sponsor buttons of the screens (ui/SponsorButtons.h).
  static void ConnectToGame();
  static void Playtomic_Log();
  // Plays the edition's intro clip to its last frame, then its second intro
  // clip if it names one, then calls done once. Without an intro (or
  // without a root clip to show it on) done runs before this returns.
  static void ShowIntro(std::function<void()> done);
  static void ShowSecondaryIntro();
  static void AddIntro(const std::string& name, int frameRate);
  static void AddSecondaryIntro(const std::string& name);
  // The intro that is playing, or null.
  static pf::MovieClip* Intro();
  // Drops a playing intro and the completions (tests).
  static void ResetIntro();
  static void Vandorel_SubmitStat(double value, const std::string& name);
  static std::string Vandorel_GetUserName(const std::string& fallback);

  static int GetLicensor() { return LicDef::GetLicensor(); }
  static const LicSku* GetCurrentSku() { return LicDef::GetCurrentSku(); }

  // Opens a link of the edition in the browser.
  static void DoLink(const std::string& url);
  // A click on the intro: the edition's main link.
  static void ClickedLinkURL();

  // The edition's buttons. Each does nothing without a clip; a hidden one
  // takes no clicks.
  // An animated button that opens the edition's link.
  static void AnimatedMCMoreGamesButton(pf::MovieClip* clip, const std::string& tag);
  // Hidden: this edition has no games-for-your-site page.
  static void AnimatedMCDownloadForYourSiteButton(pf::MovieClip* clip);
  // Shown only where the game is hosted on that portal, which a desktop
  // game never is.
  static void K4LogoButton(pf::DisplayObject* button);
  // Shows the edition's logo among the logo clip's children, linked.
  static void MainLogoButton(pf::DisplayObjectContainer* logo);
  // Hidden: this edition has no play-with-scores page.
  static void PlayWithScoresButton(pf::DisplayObject* button);
};
