#pragma once
// Sponsor editions and portal services: the start-up hooks the shell calls,
// and the edition's buttons on the screens.
#include <functional>
#include <string>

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
  // Plays the edition's intro clips, then calls done once.
  static void ShowIntro(std::function<void()> done);
  static void Vandorel_SubmitStat(double value, const std::string& name);
  static std::string Vandorel_GetUserName(const std::string& fallback);

  // This build's edition: its main link, and the child of a logo clip that
  // shows its logo.
  static const std::string linkURL;
  static const std::string mainLogoName;

  // Opens a link of the edition in the browser.
  static void DoLink(const std::string& url);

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

struct LicDef {
  // The preloader step: the root clip, handed over before it joins the stage.
  static void SetRoot(pf::DisplayObjectContainer* root);
  static pf::DisplayObjectContainer* GetRoot();
  static pf::Stage* GetStage();
};
