#pragma once
// Sponsor editions and portal services: the start-up hooks the shell calls,
// and the edition's buttons on the screens.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sponsor/LicDef.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Stage;
class TextField;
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
  static void AddIntro_EnterFrame();
  static void AddSecondaryIntro(const std::string& name);
  static void AddSecondaryIntro_EnterFrame();
  static void SecondaryIntro_Clicked();
  // Run when the first intro ends, and when the second does.
  static inline std::function<void()> showIntroCallback, showSecondaryIntroCallback;
  // The stage frame rate before the first intro.
  static inline int oldFrameRate = 0;
  // The display area's width the intro is fitted to (tests narrow it).
  static inline int displayAreaWidth = 640;
  // The intro that is playing, or null.
  static pf::MovieClip* Intro();
  // Drops a playing intro and the completions (tests).
  static void ResetIntro();
  // ---- portal services (LicPortal.cpp)
  // Portal V's API module is the portal's own code: this program reaches it
  // only through this interface, from a loader that hands one over (none is
  // set in this program, so it never loads).
  struct PortalModule {
    virtual ~PortalModule() = default;
    virtual void connect() = 0;
    virtual std::string getUsername() = 0;
    virtual void submitStat(const std::string& name, double value) = 0;
    virtual bool isGuest() = 0;
  };
  using ModuleLoaded = std::function<void(std::shared_ptr<PortalModule>)>;
  // A loader fetches the address with every redirect held to
  // VandorelApiAllows (pf::http's Options::allowed).
  static inline std::function<void(const std::string& address, ModuleLoaded loaded)> portalModuleLoader;

  static inline std::string submitScoreName = "Your Name";
  // The most bytes of a name sent; a longer one is cut before the character
  // that would cross it.
  static constexpr std::size_t kMaxUserNameLength = 32;
  static std::string CutUserName(const std::string& name);

  // The level-complete screen's submit button and name field, the function
  // run when a submission has finished, and the score's source.
  static inline pf::MovieClip* highScore_Button = nullptr;
  static inline pf::TextField* highScore_Textfield = nullptr;
  static inline std::function<void()> submitScoreCallback;
  static inline std::function<int(int)> getHighScoreFunction;

  // Keeps the level-complete screen's submit button and name field, hidden
  // but on the Ravelton edition; either missing skips them both.
  static void SubmitScoreButton(pf::MovieClip* button, pf::TextField* nameField,
                                std::function<void()> onDone = nullptr);
  static void SubmitScore_Clicked_Callback();
  static void SubmitScore_Complete_Callback();
  // Posts the score and name; onDone runs only when the reply came.
  static void SubmitScore_Ravelton(int score, const std::string& name, std::function<void()> onDone);
  static void SubmitScore_Ravelton_Complete();
  static void ScoreSubmitted();
  static int RetrieveHighScore(int ignored = 0);
  static void InitHighscores();
  static void InitHighScores_Vandorel();
  static void vando_loadComplete(std::shared_ptr<PortalModule> module);
  // The module's address: an allowed `api_path` loader parameter, else the
  // default.
  static std::string VandorelApiAddress();
  static inline bool vando_isLoaded = false;
  // Whether a web address lies on the portal's API domains: the rule for the
  // module's address and for every redirect from it.
  static bool VandorelApiAllows(std::string_view url);
  static bool VandoIsLoaded();
  static void Vandorel_SubmitStat(double value, const std::string& name);
  static std::string Vandorel_GetUserName(const std::string& fallback = "UserName");
  static bool Vandorel_IsGuest();

  // The sponsor's score board is the sponsor's own code too, reached by no
  // edition: a loader would hand it over through this interface (none is set
  // in this program, so it never loads).
  struct ScoreBoardModule {
    virtual ~ScoreBoardModule() = default;
    // What it shows, put on the root clip while it is open.
    virtual std::shared_ptr<pf::DisplayObject> content() = 0;
    virtual void init(const std::string& devKey, const std::string& gameKey) = 0;
    // Opens its panel; closed runs when the player closes it.
    virtual void showUI(std::function<void()> closed) = 0;
    virtual void showScoreboardSubmit(int score) = 0;
    virtual void showScoreboardList() = 0;
  };
  using ScoreBoardLoaded = std::function<void(std::shared_ptr<ScoreBoardModule>)>;
  static inline std::function<void(const std::string& address, ScoreBoardLoaded loaded)> scoreBoardLoader;
  static inline std::function<void()> highscore_callback;
  static void InitHighScores_PlenwoodGames();
  static void InitHighScores_PlenwoodGames_LoadComplete(std::shared_ptr<ScoreBoardModule> module);
  static void SubmitScore_PlenwoodGames(int score, std::function<void()> onClose);
  static void ViewScore_PlenwoodGames(std::function<void()> onClose);
  static void SubmitHighscore_PlenwoodGames_CloseHandler();
  static void ResetPortal();

  static int GetLicensor() { return LicDef::GetLicensor(); }
  static const LicSku* GetCurrentSku() { return LicDef::GetCurrentSku(); }

  // ---- links (LicLinks.cpp)
  // Opens a link of the edition, with the referral query on portal V's
  // editions, and reports it.
  static void DoLink(const std::string& url, const std::string& label = "");
  // Opens the link as it is, and reports it.
  static void Playtomic_Link(const std::string& url, const std::string& label, const std::string& extra = "");
  // Reports the link as given, then opens it with the referral query (portal
  // V's editions) and the extra query text.
  static void DoLinkVandoExtra(const std::string& url, const std::string& extra = "");
  static void ClickedLinkURL();
  static void ClickedMainLogoURL();
  // Not called: the publisher's pages.
  static void Link_Zandrel();
  static void Link_ZandrelRegister();
  static void Link_Walkthrough();
  static void AuthorLinkPressed();

  // ---- the edition's buttons (LicLinks.cpp). Each does nothing without a
  // clip; a hidden one takes no clicks.
  static bool HasMoreGamesButton();
  static bool IsPortalV();
  // The more-games labels portal V's editions draw from, and their links.
  static const std::string moreGamesText[6];
  static const std::string moreGamesTextLinks[6];
  // The label index a more-games button was given (-1: the edition's own
  // link), or -1 for a clip no set-up saw.
  static int MoreGamesOverrideIndex(const pf::DisplayObject* clip);
  // The tag a simple more-games button's container keeps ("" for others).
  static std::string MoreGamesFrom(const pf::DisplayObject* clip);
  static void MoreGamesButtonMCPressed(int index);
  // The plain more-games click: the edition's own link, when it has one.
  static void MoreGamesButtonMCPressedSimple();
  static bool HasPrequelButton();
  static bool HasFacebookButton();
  static bool HasDownloadForYourSiteButton();
  // An edition's link as it opens: one without a scheme ("walkthrough.html")
  // lies beside the game's own page, so it is taken against the movie's
  // address (a non-web address leaves it as it is, and it opens nothing).
  static std::string ResolveLink(const std::string& url);

  static void AnimatedMCMoreGamesButton(pf::MovieClip* clip, const std::string& tag);
  // The three-frame kind; keepLabel keeps the authored label and the
  // edition's own link on portal V's editions too.
  static void MCMoreGamesButton(pf::MovieClip* clip, const std::string& tag, bool keepLabel = false);
  // The simple kind: the button goes into a new container in its place
  // (holding the edition's own art where it has one), which takes the click.
  // Answers the container, or null when the button is hidden or missing.
  static pf::DisplayObjectContainer* MoreGamesButton(pf::DisplayObject* button, const std::string& tag);
  // Draws a new label for a set-up animated more-games button; its click
  // then follows that label.
  static void ResetAnimatedMCMoreGamesButton(pf::MovieClip* clip);
  static void AnimatedMCDownloadForYourSiteButton(pf::MovieClip* clip);
  static void AnimatedMCPrequelButton(pf::MovieClip* clip);
  static void BarebonesMCPrequelButton(pf::MovieClip* clip);
  static void AnimatedMCFacebookButton(pf::MovieClip* clip);
  static void AnimatedMCWalkthroughButton(pf::MovieClip* clip);
  static void WalkthroughButton(pf::DisplayObject* button);
  // A random one of the author links, where the edition allows them.
  static void AuthorButton(pf::DisplayObject* button);
  // Shown only where the game is hosted on the K4 portal.
  static void K4LogoButton(pf::DisplayObject* button);
  // Shows the edition's logo among the logo clip's children, linked when the
  // edition has a main link.
  static void MainLogoButton(pf::DisplayObjectContainer* logo);
  static void RemoveMainLogoButton(pf::DisplayObjectContainer* logo);
  static void PlayWithScoresButton(pf::DisplayObject* button);
};
