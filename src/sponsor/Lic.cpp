#include "sponsor/Lic.h"

#include <memory>

#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Trace.h"
#include "sponsor/Tracking.h"

void Lic::InitFromMain() { InitHighscores(); }
void Lic::Playtomic_Log() {
  Tracking::InitOnce();
  Tracking::LogView();
}
namespace {
std::shared_ptr<pf::MovieClip> g_intro;
pf::ListenerId g_introFrame = 0, g_introClick = 0;
std::function<void()> g_showIntroCallback, g_showSecondaryIntroCallback;
double g_oldFrameRate = 0;

pf::Stage* StageOf(pf::DisplayObjectContainer* root) { return root ? root->stage() : nullptr; }

// Puts the intro clip on the root at the display area's centre, clickable,
// and calls finished at its last frame. False when it cannot be shown.
bool StartIntro(const std::string& name, const std::string& link, std::function<void()> finished) {
  pf::DisplayObjectContainer* root = LicDef::GetStage();
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create(name);
  if (!clip || !root) {
    pf::Trace(std::string("intro: ") + (clip ? "no root clip to show " : "no clip ") + name);
    return false;
  }
  g_intro = clip;
  clip->setX(320);
  clip->setY(240);
  clip->buttonMode = true;
  clip->mouseEnabled = true;
  clip->mouseChildren = false;
  if (!link.empty())
    g_introClick = clip->addEventListener(pf::EventType::CLICK, [link](pf::Event&) { Lic::DoLink(link); });
  g_introFrame = clip->addEventListener(pf::EventType::ENTER_FRAME, [finished](pf::Event&) {
    if (!g_intro || g_intro->currentFrame() != g_intro->totalFrames()) return;
    // Removing this handler drops its captures: keep what runs after it.
    std::function<void()> then = finished;
    std::shared_ptr<pf::MovieClip> ending = g_intro;
    if (g_introClick) ending->removeEventListener(g_introClick);
    ending->removeEventListener(g_introFrame);
    g_introClick = g_introFrame = 0;
    ending->stop();
    if (ending->parent()) ending->parent()->removeChild(ending.get());
    g_intro.reset();
    if (then) then();
  });
  root->addChild(clip);
  clip->gotoAndPlay(1);
  return true;
}

void RunIntroDone() {
  if (g_showIntroCallback) g_showIntroCallback();
}
}  // namespace

void Lic::ShowIntro(std::function<void()> done) {
  const LicSku* sku = LicDef::GetCurrentSku();
  g_showIntroCallback = std::move(done);
  if (sku && !sku->secondaryIntroName.empty()) {
    g_showSecondaryIntroCallback = g_showIntroCallback;
    g_showIntroCallback = ShowSecondaryIntro;
  }
  if (sku && !sku->introName.empty())
    AddIntro(sku->introName, sku->introFPS);
  else
    RunIntroDone();
}

void Lic::ShowSecondaryIntro() {
  const LicSku* sku = LicDef::GetCurrentSku();
  if (sku && !sku->secondaryIntroName.empty())
    AddSecondaryIntro(sku->secondaryIntroName);
  else
    RunIntroDone();
}

void Lic::AddIntro(const std::string& name, int frameRate) {
  pf::Stage* stage = StageOf(LicDef::GetStage());
  g_oldFrameRate = stage ? stage->frameRate : 0;
  if (stage && frameRate != 0) stage->frameRate = frameRate;
  const LicSku* sku = LicDef::GetCurrentSku();
  auto finished = [] {
    if (pf::Stage* s = StageOf(LicDef::GetStage())) s->frameRate = g_oldFrameRate;
    RunIntroDone();
  };
  if (!StartIntro(name, sku ? sku->linkURL : std::string(), finished)) {
    finished();
    return;
  }
  // A narrow display area would scale the intro to its width; this game's
  // is always 640 wide, so the scale never applies.
}

void Lic::AddSecondaryIntro(const std::string& name) {
  const LicSku* sku = LicDef::GetCurrentSku();
  auto finished = [] {
    if (g_showSecondaryIntroCallback) g_showSecondaryIntroCallback();
  };
  if (!StartIntro(name, sku ? sku->secondaryIntroLinkURL : std::string(), finished)) finished();
}

pf::MovieClip* Lic::Intro() { return g_intro.get(); }

void Lic::ResetIntro() {
  if (g_intro && g_intro->parent()) g_intro->parent()->removeChild(g_intro.get());
  g_intro.reset();
  g_introFrame = g_introClick = 0;
  g_showIntroCallback = g_showSecondaryIntroCallback = nullptr;
  g_oldFrameRate = 0;
}
