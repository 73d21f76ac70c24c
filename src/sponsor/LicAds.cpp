/*
 * Puts up the ad screen before the game and holds it until it may be left. ShowAd stores the
 * completion, picks a screen and calls its Show method, which builds the clip and, save for the
 * pregame kind, starts the frame watchers. The watchers feed one ready count: the finished load
 * and the finished ad time each add one, and at two the continue button appears or is pressed for
 * the player. Leaving clears the screen first and runs the completion afterwards. The state sits
 * at file scope, so there is one screen at a time.
 */
#include "sponsor/LicAds.h"

#include <cmath>

#include "core/Defs.h"
#include "core/Utils.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Trace.h"
#include "platform/UrlOpener.h"
#include "sponsor/AdHolder.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "ui/UI.h"

namespace S = LicSettings;

namespace {
std::shared_ptr<pf::MovieClip> g_screen;
// The last screen removed, kept until the next one: its continue button's
// click handler may be the one removing it.
std::shared_ptr<pf::MovieClip> g_retired;
std::shared_ptr<pf::DisplayObject> g_ad;
std::shared_ptr<LicAds::AdServerMovie> g_adServer;
// Raised for each ad-server request and by Reset, so an answer carrying an older number is
// recognised as late.
int g_adServerGeneration = 0;
// The ready count opens the screen at 2. A screen without a timed ad starts it at 1, one with a
// timed ad at 0.
int g_readyCount = 0, g_tickCount = 0;
bool g_watching = false, g_timing = false;
double g_nextTick = 0;
pf::ListenerId g_frameListener = 0;
// Not owned. It remembers where the listener was added, so removal goes to that same object even
// if the root has changed since.
pf::DisplayObjectContainer* g_frameSource = nullptr;

double Now() { return LicAds::clock ? LicAds::clock() : pf::Clock::Now(); }

pf::DisplayObject* Child(const char* name) { return g_screen ? g_screen->getChildByName(name) : nullptr; }

void StopFrames() {
  if (g_frameSource && g_frameListener) g_frameSource->removeEventListener(g_frameListener);
  g_frameSource = nullptr;
  g_frameListener = 0;
}

// Called once by the load watcher and once by the timer, in either order. On the no-ad screen the
// count starts at 1, so the load alone makes 1 + 1 = 2.
void ReadyUp() {
  g_readyCount++;
  if (g_readyCount < 2) return;
  if (pf::DisplayObject* bar = Child("loaderBar")) bar->visible = false;
  if (pf::DisplayObject* button = Child("buttonSkipAd")) button->visible = true;
  // This comes last because the press removes the screen that Child searches. It also runs the
  // completion from here, so a caller must look at g_screen again afterwards.
  const LicSku* sku = LicDef::GetCurrentSku();
  if (sku && sku->skipPreloaderContinueButton) LicAds::buttonSkipAdPressed();
}

// The load watcher and the one-second timer, both run at the root's frames.
void OnFrame() {
  if (g_watching) {
    auto [loaded, total] = LicAds::loadProgress ? LicAds::loadProgress() : std::pair<double, double>(1, 1);
    // A total of 0 (or a bad reading) counts as whole.
    bool whole = !(total > 0) || !(loaded < total);
    // Both tests above are negated comparisons, so a NaN reading also ends up whole and cannot
    // stall the screen. A reading of 50 out of 200 draws the bar at 0.25.
    LicAds::RenderLoaderBar(whole ? 1.0 : loaded / total);
    if (whole) {
      g_watching = false;
      ReadyUp();
      if (!g_screen) return;
    }
  }
  // A loop rather than a single test, so a slow frame catches up. If timing starts at 0 and the
  // next frame comes at 3500, the ticks due at 1000, 2000 and 3000 all run and the next is due at
  // 4000, unless the fixed time is reached sooner.
  while (g_timing && Now() >= g_nextTick) {
    g_nextTick += 1000;
    if (++g_tickCount >= S::PreAdFixedTime) {
      g_timing = false;
      ReadyUp();
      if (!g_screen) return;
    }
  }
  // With both waits over, the listener goes and the screen just waits for the button.
  if (!g_watching && !g_timing) StopFrames();
}

// The ready argument is the head start of the count, and timer tells whether the ad's fixed time
// must pass too. The state is set before the listener is added, and the old listener is dropped
// first so that frames are not counted twice.
void StartWatchers(int ready, bool timer) {
  g_tickCount = 0;
  g_readyCount = ready;
  g_watching = true;
  g_timing = timer;
  g_nextTick = Now() + 1000;
  StopFrames();
  g_frameSource = LicDef::GetStage();
  if (g_frameSource)
    g_frameListener =
        g_frameSource->addEventListener(pf::EventType::ENTER_FRAME, [](pf::Event&) { OnFrame(); });
}

// Takes down the watchers, the ad and the screen but leaves the stored completion alone: the
// callers that finish a screen run it after this, and ShowAd replaces it.
void ClearScreen() {
  StopFrames();
  g_watching = g_timing = false;
  if (g_ad && g_ad->parent()) g_ad->parent()->removeChild(g_ad.get());
  g_ad.reset();
  if (g_screen && g_screen->parent()) g_screen->parent()->removeChild(g_screen.get());
  g_retired = std::move(g_screen);
  g_screen.reset();
}
}  // namespace

LicAds::Screen LicAds::ScreenFor(int adtype, bool preAdLoaded, bool filtered) {
  // A loaded pre-ad outranks the edition's own kind and the domain filter, but an edition with no
  // ads stays without. A content-spot edition on a filtered domain therefore shows Zandrel with a
  // pre-ad loaded and NoAd without one.
  if (preAdLoaded && adtype != ADTYPE_NONE) return Screen::Zandrel;
  switch (adtype) {
    case ADTYPE_PREGAME: return Screen::Pregame;
    case ADTYPE_CONTENTSPOT: return filtered ? Screen::NoAd : Screen::ContentSpot;
    case ADTYPE_ADSERVER: return filtered ? Screen::NoAd : Screen::AdServer;
    default: return Screen::NoAd;  // none, the video pre-game ad, and any unknown kind
  }
}

void LicAds::ShowAd(std::function<void()> onDone) {
  oldFrameRate = 0;
  ClearScreen();
  cx = Defs::displayarea_w / 2;
  cy = Defs::displayarea_h / 2;
  // Must be stored before the switch: the pregame path can finish inside its Show call and would
  // otherwise find no completion to run.
  LicAds::showAdFinishedCallback = std::move(onDone);
  const LicSku* sku = LicDef::GetCurrentSku();
  switch (
      ScreenFor(sku ? sku->adtype : ADTYPE_NONE, AdHolder::IsLoadedPreAdAvailable(), FilterAdForSites())) {
    case Screen::NoAd: ShowNoAd(); break;
    case Screen::Zandrel: ShowZandrelAd(); break;
    case Screen::ContentSpot: ShowContentSpotAd(); break;
    case Screen::AdServer: ShowAdServerAd(); break;
    case Screen::Pregame: ShowPregameAd_Preload(); break;
  }
}

void LicAds::AddIntroScreenAndSetUpButtons() {
  g_screen = pf::Library::Create("PreAdLoaderScreen");
  if (!g_screen) {
    pf::Trace("LicAds: no PreAdLoaderScreen clip");
    return;
  }
  g_screen->setX(0);
  g_screen->setY(0);
  if (pf::DisplayObjectContainer* root = LicDef::GetStage()) root->addChild(g_screen);
  // A missing child gives null here, and the cast passes it on as null, which MainLogoButton
  // accepts.
  MainLogoButton(dynamic_cast<pf::DisplayObjectContainer*>(Child("mainLogo")));
  if (pf::DisplayObject* skip = Child("buttonSkipAd")) {
    UI::AddButton(skip, [](pf::MouseEvent&) { buttonSkipAdPressed(); });
    // Wired now but hidden until ReadyUp shows it.
    skip->visible = false;
  }
  AuthorButton(Child("authorBtn"));
  RenderLoaderBar(0);
}

void LicAds::ShowNoAd() {
  AddIntroScreenAndSetUpButtons();
  if (pf::DisplayObject* box = Child("adBox")) box->visible = false;
  StartWatchers(1, false);
}

void LicAds::ShowZandrelAd() {
  AddIntroScreenAndSetUpButtons();
  auto* box = dynamic_cast<pf::Sprite*>(Child("adBox"));
  if (AdHolder::GetPreAdItem() && box) {
    g_ad = AdHolder::GetPreAdCustomMC(box);
    box->addChild(g_ad);
    // An item without an address is still shown, but its box takes no clicks.
    if (!AdHolder::GetPreAdItem()->url.empty()) {
      box->buttonMode = true;
      box->useHandCursor = true;
      box->addEventListener(pf::EventType::CLICK, [](pf::Event&) { AdHolder::PreAdClicked(); });
    }
  }
  // Starts at 0, so the load and the fixed time must both finish.
  StartWatchers(0, true);
}

void LicAds::ShowContentSpotAd() {
  AddIntroScreenAndSetUpButtons();
  // The content-spot network's loader is an outside component this program
  // cannot reach: its place in the ad box stays an empty clip.
  g_ad = std::make_shared<pf::Sprite>();
  g_ad->name = AdHolder::PickSpotId(S::ContentSpotIDs, Utils::RandBetweenInt(0, 1000));
  if (auto* box = dynamic_cast<pf::DisplayObjectContainer*>(Child("adBox"))) box->addChild(g_ad);
  StartWatchers(0, true);
}

void LicAds::ShowAdServerAd() {
  AddIntroScreenAndSetUpButtons();
  auto holder = std::make_shared<pf::Sprite>();
  g_ad = holder;
  if (auto* box = dynamic_cast<pf::DisplayObjectContainer*>(Child("adBox"))) box->addChild(holder);
  // Without a loader the box stays empty; the screen waits as usual.
  if (adServerLoader) {
    int generation = ++g_adServerGeneration;
    // Held weakly so that a pending request does not keep a removed screen's ad clip alive.
    std::weak_ptr<pf::Sprite> into = holder;
    adServerLoader(std::string(S::adServerMovie), [generation, into](std::shared_ptr<AdServerMovie> movie) {
      std::shared_ptr<pf::Sprite> box = into.lock();
      if (!movie || !box || generation != g_adServerGeneration) return;  // a load error is ignored
      g_adServer = movie;
      if (std::shared_ptr<pf::DisplayObject> shown = movie->content()) {
        shown->setX(0);
        shown->setY(0);
        box->addChild(shown);
      }
      movie->adServerConnect(AdServerRecordToSend());
    });
  }
  StartWatchers(0, true);
}

// Fills in two fields only; the rest go out with the defaults in the struct, such as game id "1"
// and 24 fade frames.
LicAds::AdServerRecord LicAds::AdServerRecordToSend() {
  AdServerRecord r;
  r.publisherCode = std::string(S::adServerPublisherCode);
  r.refURL = LicDef::MovieUrl();
  return r;
}

void LicAds::unloadAdServerAd() {
  // Moved out first, so a second call finds nothing and returns.
  std::shared_ptr<AdServerMovie> movie = std::move(g_adServer);
  if (!movie) return;
  movie->unload();
  movie->stop();
}

// Starts no watchers: this screen ends when the pregame service reports that it has finished.
void LicAds::ShowPregameAd_Preload() {
  AddIntroScreenAndSetUpButtons();
  g_tickCount = 0;
  g_readyCount = 1;
  ShowPregameAd();
}

void LicAds::ShowPregameAd() {
  // An unavailable service finishes at once.
  if (!pregameService ||
      !pregameService(std::string(S::PregameAdID), std::string(S::PregameAdRes), [] { PregameAdFinished(); }))
    PregameAdFinished();
}

void LicAds::PregameAdFinished() {
  ClearScreen();
  // The completion is taken out and the slot cleared before it runs, so it runs once at most, and
  // a completion that shows another ad can store its own.
  std::function<void()> done = std::move(LicAds::showAdFinishedCallback);
  LicAds::showAdFinishedCallback = nullptr;
  if (done) done();
}

int LicAds::LoaderBarFrame(double fraction, int frames) {
  if (frames < 1) return 1;
  // Replaced before the cast below, because converting NaN to int is undefined. The result is then
  // truncated and limited to 1..frames.
  if (std::isnan(fraction)) fraction = 1;
  double f = Utils::ScaleTo(1, frames, 0, 1, fraction);
  return static_cast<int>(Utils::LimitNumber(1, frames, std::trunc(f)));
}

void LicAds::RenderLoaderBar(double fraction) {
  auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(Child("loaderBar"));
  auto* bar = holder ? dynamic_cast<pf::MovieClip*>(holder->getChildByName("loadBar")) : nullptr;
  if (bar) bar->gotoAndStop(LoaderBarFrame(fraction, bar->totalFrames()));
}

void LicAds::buttonSkipAdPressed() {
  // Reached from the button and from ReadyUp. With the screen already gone, a repeated press does
  // nothing.
  if (!g_screen) return;
  ClearScreen();
  std::function<void()> done = std::move(LicAds::showAdFinishedCallback);
  LicAds::showAdFinishedCallback = nullptr;
  if (done) done();
}

void LicAds::DoLink(const std::string& url) {
  if (!url.empty()) pf::OpenUrl(url, S::referralString);
}

void LicAds::MainLogoButton(pf::DisplayObjectContainer* logo) {
  if (!logo) return;
  // Hides each sprite so that just the edition's logo can be turned on below. A logo without a
  // link is shown but gets no click handler.
  for (int i = 0; i < logo->numChildren(); i++)
    if (auto* button = dynamic_cast<pf::Sprite*>(logo->getChildAt(i))) button->visible = false;
  const LicSku* sku = LicDef::GetCurrentSku();
  if (!sku || sku->mainLogoName.empty()) return;
  auto* mine = dynamic_cast<pf::Sprite*>(logo->getChildByName(sku->mainLogoName));
  if (!mine) return;
  mine->visible = true;
  if (sku->linkURL.empty()) {
    mine->buttonMode = false;
    return;
  }
  mine->buttonMode = true;
  UI::AddButton(mine, [](pf::MouseEvent&) { ClickedMainLogoURL(); });
}

void LicAds::AuthorButton(pf::DisplayObject* button) {
  if (!button) return;
  const LicSku* sku = LicDef::GetCurrentSku();
  if (!sku || !sku->allowAuthorLink) {
    button->visible = false;
    return;
  }
  button->visible = true;
  UI::AddButton(button, [](pf::MouseEvent&) { AuthorLinkPressed(); });
}

void LicAds::AuthorLinkPressed() {
  const int n = static_cast<int>(S::authorLinks.size());
  if (n == 0) return;
  // The limit keeps the index inside the list whatever the roll returns.
  int i = static_cast<int>(Utils::LimitNumber(0, n - 1, Utils::RandBetweenInt(0, n - 1)));
  DoLink(std::string(S::authorLinks[static_cast<std::size_t>(i)]));
}

void LicAds::ClickedLinkURL() {
  const LicSku* sku = LicDef::GetCurrentSku();
  if (sku) DoLink(sku->linkURL);
}

void LicAds::ClickedMainLogoURL() {
  const LicSku* sku = LicDef::GetCurrentSku();
  if (sku) DoLink(sku->mainLogoLinkURL.empty() ? sku->linkURL : sku->mainLogoLinkURL);
}

pf::MovieClip* LicAds::ScreenClip() { return g_screen.get(); }
pf::DisplayObject* LicAds::Ad() { return g_ad.get(); }
int LicAds::ReadyCount() { return g_readyCount; }
int LicAds::TickCount() { return g_tickCount; }

void LicAds::Reset() {
  ClearScreen();
  g_retired.reset();
  LicAds::showAdFinishedCallback = nullptr;
  g_readyCount = g_tickCount = 0;
  loadProgress = nullptr;
  clock = nullptr;
  pregameService = nullptr;
  adServerLoader = nullptr;
  g_adServer.reset();
  // Makes a loader answer that is still on its way count as late.
  g_adServerGeneration++;
  cx = cy = oldFrameRate = 0;
}
