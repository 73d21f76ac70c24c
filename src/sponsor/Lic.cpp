/*
 * Plays up to two intro clips in turn and then hands control back to the caller. ShowIntro chains
 * them through two stored callbacks: the first intro's completion either is the caller's function
 * or starts the second intro, whose completion then is. StartIntro and EndIntroAtLastFrame put up
 * and take down the one clip in g_intro for both, driven by its frame events. A clip that cannot
 * be shown runs its completion at once, so the caller is not left waiting.
 */
#include "sponsor/Lic.h"

#include <memory>

#include "core/Defs.h"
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

pf::Stage* StageOf(pf::DisplayObjectContainer* root) { return root ? root->stage() : nullptr; }

// Puts the intro clip on the root at the display area's centre, clickable,
// with onFrame as its frame handler. False when it cannot be shown.
bool StartIntro(const std::string& name, const std::string& link, void (*onClick)(), void (*onFrame)()) {
  pf::DisplayObjectContainer* root = LicDef::GetStage();
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create(name);
  // Nothing has been changed yet at this point, so after a false answer g_intro must not be used
  // as the new clip.
  if (!clip || !root) {
    pf::Trace(std::string("intro: ") + (clip ? "no root clip to show " : "no clip ") + name);
    return false;
  }
  g_intro = clip;
  clip->setX(Defs::displayarea_w / 2);
  clip->setY(Defs::displayarea_h / 2);
  clip->buttonMode = true;
  clip->mouseEnabled = true;
  clip->mouseChildren = false;
  g_introFrame = clip->addEventListener(pf::EventType::ENTER_FRAME, [onFrame](pf::Event&) { onFrame(); });
  // Without a link there is no click listener, and g_introClick keeps the 0 that tells
  // EndIntroAtLastFrame there is none to remove.
  if (!link.empty())
    g_introClick = clip->addEventListener(pf::EventType::CLICK, [onClick](pf::Event&) { onClick(); });
  root->addChild(clip);
  return true;
}

// At the intro's last frame: takes it off the stage and answers true.
bool EndIntroAtLastFrame() {
  // Called on each frame event, so it answers false until the last frame. A clip of one frame ends
  // at its first event.
  if (!g_intro || g_intro->currentFrame() != g_intro->totalFrames()) return false;
  // Removing the frame handler drops the lambda that is running: keep the clip.
  std::shared_ptr<pf::MovieClip> ending = g_intro;
  if (g_introClick) ending->removeEventListener(g_introClick);
  ending->removeEventListener(g_introFrame);
  g_introClick = g_introFrame = 0;
  ending->stop();
  if (ending->parent()) ending->parent()->removeChild(ending.get());
  g_intro.reset();
  return true;
}

void RunIntroDone() {
  // Runs a copy, because the callback may itself replace or clear showIntroCallback, for example
  // by calling ShowIntro again.
  if (std::function<void()> done = Lic::showIntroCallback) done();
}
}  // namespace

void Lic::ShowIntro(std::function<void()> done) {
  const LicSku* sku = LicDef::GetCurrentSku();
  showIntroCallback = std::move(done);
  if (sku && !sku->secondaryIntroName.empty()) {
    // The caller's function moves to the second slot before the first is overwritten; in the other
    // order it would be lost.
    showSecondaryIntroCallback = showIntroCallback;
    showIntroCallback = ShowSecondaryIntro;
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
  // Saved before the intro's own rate is set. Both ways out, the failure below and
  // AddIntro_EnterFrame, put it back; a frameRate of 0 leaves the stage's rate alone.
  oldFrameRate = stage ? int(stage->frameRate) : 0;
  if (stage && frameRate != 0) stage->frameRate = frameRate;
  const LicSku* sku = LicDef::GetCurrentSku();
  if (!StartIntro(name, sku ? sku->linkURL : std::string(), ClickedLinkURL, AddIntro_EnterFrame)) {
    if (stage) stage->frameRate = oldFrameRate;
    RunIntroDone();
    return;
  }
  // Intros are authored for 640 wide: a narrower display area fits them.
  if (sku && sku->scaleIntroToStage && displayAreaWidth < 640) {
    double w = g_intro->width();
    // Guards the division. One factor serves both axes, so the shape is kept: a clip 800 wide is
    // scaled by 0.8.
    if (w > 0) {
      g_intro->setScaleX(640 / w);
      g_intro->setScaleY(640 / w);
    }
  }
  g_intro->gotoAndPlay(1);
}

void Lic::AddIntro_EnterFrame() {
  if (!EndIntroAtLastFrame()) return;
  // The rate is restored before the completion runs, so the second intro or the game starts at the
  // stage's own rate.
  if (pf::Stage* s = StageOf(LicDef::GetStage())) s->frameRate = oldFrameRate;
  RunIntroDone();
}

void Lic::AddSecondaryIntro(const std::string& name) {
  const LicSku* sku = LicDef::GetCurrentSku();
  if (!StartIntro(name, sku ? sku->secondaryIntroLinkURL : std::string(), SecondaryIntro_Clicked,
                  AddSecondaryIntro_EnterFrame)) {
    // Completes through the second slot: the first still holds ShowSecondaryIntro when ShowIntro
    // chained the two, and running it would try this intro again.
    if (std::function<void()> done = showSecondaryIntroCallback) done();
    return;
  }
  g_intro->gotoAndPlay(1);
}

void Lic::AddSecondaryIntro_EnterFrame() {
  if (!EndIntroAtLastFrame()) return;
  if (std::function<void()> done = showSecondaryIntroCallback) done();
}

void Lic::SecondaryIntro_Clicked() {
  const LicSku* sku = LicDef::GetCurrentSku();
  if (sku && !sku->secondaryIntroLinkURL.empty()) DoLink(sku->secondaryIntroLinkURL);
}

pf::MovieClip* Lic::Intro() { return g_intro.get(); }

void Lic::ResetIntro() {
  if (g_intro && g_intro->parent()) g_intro->parent()->removeChild(g_intro.get());
  g_intro.reset();
  g_introFrame = g_introClick = 0;
  // Both completions are dropped without being run, so a caller waiting on ShowIntro is not told.
  showIntroCallback = showSecondaryIntroCallback = nullptr;
  oldFrameRate = 0;
  displayAreaWidth = Defs::displayarea_w;
}
