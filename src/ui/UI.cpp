/*
 * Runs the switch from one named screen to the next. StartTransition picks either the immediate
 * switch, which stops the old visit, builds the new one and completes it within the call, or the
 * cross-fade, which draws both screens into bitmaps and hands over when the fade clip reaches its
 * last frame. What a switch takes off goes to the retired lists, which a stage hook empties before
 * the next frame. The fade and the overlay both keep their screen in nextScreen, so only one of
 * them can hold a screen at a time.
 */
#include "ui/UI.h"

#include <algorithm>
#include <memory>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/Defs.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Trace.h"
#include "ui/UIScreens.h"

namespace {

std::unique_ptr<UIScreenInstance> g_screen;
// Screens and clips left by switches: they live until the next frame starts,
// so a handler that switched returns through whole objects.
std::vector<std::unique_ptr<UIScreenInstance>> g_retiredScreens;
std::vector<std::shared_ptr<pf::DisplayObject>> g_retiredObjects;
// The stage whose frames release them (weak: a stage made later at the same
// address is a new stage, without the hook).
std::weak_ptr<pf::DisplayObject> g_hookedStage;
// Counts switches, so an entry that switched on at once is noticed.
unsigned g_transitions = 0;

// The cross-fade: its clip, the halves (old screen, new screen) and the
// name of the screen it brings in.
struct CrossFade {
  std::shared_ptr<pf::MovieClip> mc;
  std::shared_ptr<pf::BitmapData> a, b;
  std::shared_ptr<pf::Bitmap> aObj, bObj;
  pf::ListenerId frameId = 0;
  std::string name;
} g_fade;

// EndFullTransition reaches this from inside the fade clip's own frame listener, so the clip is
// retired rather than released here. Without a clip only the record is reset.
void ClearCrossFade() {
  if (g_fade.mc) {
    g_fade.mc->removeEventListener(g_fade.frameId);
    if (g_fade.mc->parent()) g_fade.mc->parent()->removeChild(g_fade.mc.get());
    UI::Retire(g_fade.mc);
  }
  g_fade = CrossFade{};
}

void SetMenuRate() {
  if (!AppRoot::theStage) return;
  AppRoot::theStage->frameRate = Defs::ui_fps;
  AppRoot::theStage->quality = "high";
}

// Takes the screen's clip off the display; the clip lives on until the next
// frame with the screen.
void TakeOffClip(UIScreenInstance& screen) {
  if (screen.clip && screen.clip->parent()) screen.clip->parent()->removeChild(screen.clip.get());
}

void HookStage() {
  pf::Stage* stage = AppRoot::theStage;
  // Each switch calls this, so a stage that already has the hook must be skipped or it would
  // gather one hook per switch. An expired pointer locks to null and never matches the stage.
  if (!stage || g_hookedStage.lock().get() == stage) return;
  g_hookedStage = stage->weak_from_this();
  stage->addFrameHook(pf::FramePhase::BeforeEnterFrame, [] { UI::ReleaseRetired(); });
}

}  // namespace

const std::vector<std::string>& UI::ScreenNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const UIScreen& e : ScreenTable()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

bool UI::IsScreenName(const std::string& name) {
  const auto& names = ScreenNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void UI::InitOnce() {
  current_.clear();
  returnScreenName.clear();
  trans_completeFunction = nullptr;
  ClearCrossFade();
  isInTransition = false;
  // Screens left from before are retired without their Stop, so no exit code runs during the
  // reset; ReleaseRetired below then destroys them.
  if (currentScreen) g_retiredScreens.push_back(std::move(currentScreen));
  if (nextScreen) g_retiredScreens.push_back(std::move(nextScreen));
  lastCreatedScreen = nullptr;
  screenTemplates.assign(ScreenTable().begin(), ScreenTable().end());
  RemoveGeneric();
  RemoveAreYouSureDialog();
  ReleaseRetired();
  // Opening a fresh list and removing its buttons leaves the list closed. Entries of an earlier
  // list are dropped without their remove functions being run.
  StartAddButtons();
  RemoveAllButtons();
}

void UI::ReleaseRetired() {
  // A screen's destruction may retire more; take them in turns.
  while (!g_retiredScreens.empty() || !g_retiredObjects.empty()) {
    // The lists are moved to locals before anything is destroyed, so a destructor that calls
    // Retire pushes onto the emptied global list, not the one being torn down. The loop then picks
    // that up.
    auto screens = std::move(g_retiredScreens);
    auto objects = std::move(g_retiredObjects);
    g_retiredScreens.clear();
    g_retiredObjects.clear();
  }
}

void UI::Retire(std::shared_ptr<pf::DisplayObject> obj) {
  if (obj) g_retiredObjects.push_back(std::move(obj));
}

void UI::StartTransition(const std::string& name, std::function<void()> onDone,
                         const std::string& returnName) {
  if (useFullTransition)
    FullTransition(name, std::move(onDone), returnName);
  else
    Transition(name, std::move(onDone), returnName);
}

void UI::StartTransitionImmediate(const std::string& name, std::function<void()> onDone,
                                  const std::string& returnName) {
  Transition(name, std::move(onDone), returnName);
}

// The answer points into screenTemplates, so it holds only until that vector is next filled, as
// InitOnce does.
const UIScreen* UI::GetUIScreenTemplateByName(const std::string& name) {
  if (screenTemplates.empty()) screenTemplates.assign(ScreenTable().begin(), ScreenTable().end());
  for (const UIScreen& t : screenTemplates)
    if (name == t.name) return &t;
  return nullptr;
}

std::unique_ptr<UIScreenInstance> UI::TransitionMakeInstance(const std::string& name) {
  const UIScreen* t = GetUIScreenTemplateByName(name);
  if (!t) return nullptr;
  std::unique_ptr<UIScreenInstance> screen = MakeScreen(name);
  if (!screen) return nullptr;
  // The flag, the template and the probe call all come before Start, so InitScreen already finds
  // them done.
  screen->active = true;
  screen->screenTemplate = t;
  if (transitionProbe) transitionProbe("Enter " + name);
  screen->Start();
  return screen;
}

void UI::RetireCurrentScreen(pf::BitmapData* picture) {
  if (!currentScreen) return;
  // The screen leaves currentScreen and its name is cleared before Stop, so exit code that asks
  // for the current screen gets none. The picture is drawn after the exit code but before the clip
  // is taken off.
  std::unique_ptr<UIScreenInstance> old = std::move(currentScreen);
  const std::string oldName = current_;
  current_.clear();
  if (transitionProbe) transitionProbe("Exit " + oldName);
  old->Stop();
  if (picture) old->RenderForTransition(*picture);
  TakeOffClip(*old);
  g_retiredScreens.push_back(std::move(old));
}

void UI::Transition(const std::string& name, std::function<void()> onDone, const std::string& returnName) {
  if (!name.empty() && !IsScreenName(name)) {
    pf::Trace("UI: no screen is named \"" + name + "\"; staying on \"" + current_ + "\"");
    return;
  }
  HookStage();
  g_transitions++;
  SetMenuRate();
  returnScreenName = returnName;
  // For a named screen onDone is only stored here; it is called directly just for the empty name,
  // once the old screen is off.
  trans_completeFunction = onDone;
  RetireCurrentScreen(nullptr);
  if (name.empty()) {
    if (onDone) onDone();
    return;
  }
  // Detects a switch made by the new screen's own entry. If the count is 5 here and InitScreen
  // starts another transition, it becomes 6, and the screen built here is retired instead of
  // replacing the one the inner call put up.
  const unsigned serial = g_transitions;
  std::unique_ptr<UIScreenInstance> screen = TransitionMakeInstance(name);
  if (serial != g_transitions) {
    // The entry switched on at once: this visit is over before it showed.
    g_retiredScreens.push_back(std::move(screen));
    return;
  }
  // OnComplete may switch again and move the screen out of currentScreen. The plain pointer stays
  // good because the screen is then held in the retired list.
  UIScreenInstance* shown = screen.get();
  currentScreen = std::move(screen);
  current_ = name;
  if (AppRoot::theRoot && shown->clip) AppRoot::theRoot->addChild(shown->clip);
  shown->OnComplete();
}

void UI::FullTransition(const std::string& name, std::function<void()> onDone,
                        const std::string& returnName) {
  if (!name.empty() && !IsScreenName(name)) {
    pf::Trace("UI: no screen is named \"" + name + "\"; staying on \"" + current_ + "\"");
    return;
  }
  HookStage();
  g_transitions++;
  // A fade still running (or an overlay) gives way to this one.
  ClearCrossFade();
  RemoveOverlay();
  SetMenuRate();
  returnScreenName = returnName;
  trans_completeFunction = onDone;
  Audio::OneShot("sfx_transition");
  isInTransition = true;
  // Both halves start as opaque black, so a fade to the empty name, or to a screen without a clip,
  // ends on black.
  g_fade.a = std::make_shared<pf::BitmapData>(640, 480, false, 0xFF000000);
  g_fade.b = std::make_shared<pf::BitmapData>(640, 480, false, 0xFF000000);
  g_fade.aObj = std::make_shared<pf::Bitmap>(g_fade.a);
  g_fade.bObj = std::make_shared<pf::Bitmap>(g_fade.b);
  // The old screen must stop and be drawn before the new one is made, since the new entry code may
  // change state that the old screen shows.
  RetireCurrentScreen(g_fade.a.get());
  if (!name.empty()) {
    nextScreen = TransitionMakeInstance(name);
    if (nextScreen) nextScreen->RenderForTransition(*g_fade.b);
    g_fade.name = name;
  }
  g_fade.mc = pf::Library::Create("Transition");
  if (!g_fade.mc) {
    // No cross-fade clip: the switch ends at once.
    pf::Event done(pf::EventType::ENTER_FRAME);
    EndFullTransition(done);
    return;
  }
  g_fade.mc->visible = true;
  if (AppRoot::theRoot) AppRoot::theRoot->addChild(g_fade.mc);
  // The clip's frame is tested on each ENTER_FRAME, and the hand-over happens once it has reached
  // totalFrames.
  g_fade.frameId = g_fade.mc->addEventListener(pf::EventType::ENTER_FRAME, [](pf::Event& e) {
    if (g_fade.mc && g_fade.mc->currentFrame() >= g_fade.mc->totalFrames()) EndFullTransition(e);
  });
  g_fade.mc->gotoAndPlay(1);
  if (auto* a = dynamic_cast<pf::DisplayObjectContainer*>(g_fade.mc->getChildByName("screenA")))
    a->addChild(g_fade.aObj);
  if (auto* b = dynamic_cast<pf::DisplayObjectContainer*>(g_fade.mc->getChildByName("screenB")))
    b->addChild(g_fade.bObj);
}

void UI::EndFullTransition(pf::Event& e) {
  e.stopImmediatePropagation();
  // Copied first because ClearCrossFade resets g_fade, name included.
  const std::string name = g_fade.name;
  if (g_fade.mc) g_fade.mc->stop();
  if (g_fade.mc) g_fade.mc->visible = false;
  ClearCrossFade();
  // With a new screen its own OnComplete is run below; the stored completion is called only when
  // the fade led to no screen.
  if (nextScreen) {
    currentScreen = std::move(nextScreen);
    current_ = name;
    if (AppRoot::theRoot && currentScreen->clip) AppRoot::theRoot->addChild(currentScreen->clip);
  } else if (trans_completeFunction) {
    // Called through a copy, because the callback may start a transition that assigns
    // trans_completeFunction while it is still running.
    auto done = trans_completeFunction;
    done();
  }
  if (currentScreen) currentScreen->OnComplete();
  isInTransition = false;
}

pf::MovieClip* UI::TransitionMC() { return g_fade.mc.get(); }

void UI::StartOverlay(const std::string& name) {
  if (!IsScreenName(name)) return;
  if (nextScreen) RemoveOverlay();
  nextScreen = TransitionMakeInstance(name);
  if (nextScreen && AppRoot::theRoot && nextScreen->clip) AppRoot::theRoot->addChild(nextScreen->clip);
}

void UI::RemoveOverlay() {
  if (!nextScreen) return;
  // Moved out before Stop, so exit code that calls RemoveOverlay again finds nextScreen empty and
  // returns.
  std::unique_ptr<UIScreenInstance> overlay = std::move(nextScreen);
  overlay->Stop();
  TakeOffClip(*overlay);
  g_retiredScreens.push_back(std::move(overlay));
}

pf::DisplayObject* UI::AddScreen(pf::DisplayObject* clip) {
  // A plain pointer that owns nothing: it does not keep the clip alive.
  lastCreatedScreen = clip;
  return clip;
}

pf::DisplayObject* UI::RemoveScreen(pf::DisplayObject* clip) {
  lastCreatedScreen = nullptr;
  return clip;
}

// ---------------------------------------------------------------- one visit

void UIScreenInstance::Start() {
  onTransitionCompleteFunction = nullptr;
  InitScreen();
}

void UIScreenInstance::Stop() { ExitScreen(); }

void UIScreenInstance::OnComplete() {
  if (!onTransitionCompleteFunction) return;
  // The copy keeps the function whole if the callback reassigns or clears the member while it
  // runs.
  auto complete = onTransitionCompleteFunction;
  complete();
}

void UIScreenInstance::RenderForTransition(pf::BitmapData& bitmap) {
  if (clip) bitmap.draw(*clip);
}

const std::string& UI::CurrentScreenName() { return current_; }

pf::DisplayObject* UI::CurrentScreenClip() { return currentScreen ? currentScreen->clip.get() : nullptr; }
