#pragma once
// The pre-game ad screen of the preloader step, and the hosting-domain tests
// the ad screens use. The screen shows the edition's logo, an author link,
// the load bar, an ad box and a continue button; continue is offered once
// the movie has loaded and an ad (when one is shown) has been up for its
// fixed time, and pressing it removes the screen and runs the completion.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "sponsor/LicDef.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace pf

struct LicAds {
  static bool FilterAdForSites();
  static bool ShouldTryLoadAdXML();
  static bool IsAtTextPanelPortal();
  static bool IsAtExtraPortal();
  static int GetLicensor() { return LicDef::GetLicensor(); }
  static const LicSku* GetSku(int id) { return LicDef::GetSku(id); }
  static const LicSku* GetCurrentSku() { return LicDef::GetCurrentSku(); }

  enum class Screen { NoAd, Zandrel, ContentSpot, AdServer, Pregame };
  // The screen for an ad kind; a kind outside the five gets the no-ad one.
  static Screen ScreenFor(int adtype, bool preAdLoaded, bool filtered);

  // What the preloader step waits on. Unset, the movie is whole (the desktop
  // program is loaded before it starts) and time is the runtime's clock (ms).
  static inline std::function<std::pair<double, double>()> loadProgress;
  static inline std::function<double()> clock;
  // The outside pre-game ad service: asked to show its ad for the game id
  // and ad size, it calls finished when done; false when it is not available
  // (none is, in this program).
  static inline std::function<bool(const std::string& gameId, const std::string& adSize,
                                   std::function<void()> finished)>
      pregameService;

  // The ad server's movie is the publisher's own code: a loader would hand
  // it over through this interface (none is set in this program, so it never
  // loads and its host is granted nothing).
  struct AdServerRecord {
    std::string publisherCode;
    std::string gameId = "1";
    std::string refURL;
    int bgSolid = 0;
    int bgColor = 0;
    int fadeIN = 1;
    int fadeFrames = 24;
  };
  struct AdServerMovie {
    virtual ~AdServerMovie() = default;
    virtual std::shared_ptr<pf::DisplayObject> content() = 0;
    virtual void adServerConnect(const AdServerRecord& record) = 0;
    virtual void stop() = 0;
    virtual void unload() = 0;
  };
  using AdServerLoaded = std::function<void(std::shared_ptr<AdServerMovie>)>;
  static inline std::function<void(const std::string& address, AdServerLoaded loaded)> adServerLoader;
  // The record the ad-server screen sends.
  static AdServerRecord AdServerRecordToSend();
  static void unloadAdServerAd();

  // The completion of the screen; the display centre and a frame rate kept
  // by the ad entry, which nothing reads.
  static inline std::function<void()> showAdFinishedCallback;
  static inline int cx = 0, cy = 0, oldFrameRate = 0;

  static void ShowAd(std::function<void()> onDone);
  static void ShowNoAd();
  static void ShowZandrelAd();
  static void ShowContentSpotAd();
  static void ShowAdServerAd();
  static void ShowPregameAd_Preload();
  static void ShowPregameAd();
  static void PregameAdFinished();
  static void AddIntroScreenAndSetUpButtons();
  // The load bar's frame for a fraction 0..1 (NaN counts as loaded).
  static int LoaderBarFrame(double fraction, int frames);
  static void RenderLoaderBar(double fraction);
  static void buttonSkipAdPressed();

  static void DoLink(const std::string& url);
  static void MainLogoButton(pf::DisplayObjectContainer* logo);
  static void AuthorButton(pf::DisplayObject* button);
  static void AuthorLinkPressed();
  static void ClickedLinkURL();
  static void ClickedMainLogoURL();

  static pf::MovieClip* ScreenClip();
  static pf::DisplayObject* Ad();
  static int ReadyCount();
  static int TickCount();
  // Drops the screen, its watchers and the completion (tests).
  static void Reset();
};
