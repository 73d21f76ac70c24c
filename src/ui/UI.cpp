#include "ui/UI.h"

#include <algorithm>
#include <memory>

#include "core/AppRoot.h"
#include "core/Defs.h"
#include "platform/Display.h"
#include "platform/Trace.h"
#include "ui/UIScreens.h"

namespace {

std::unique_ptr<UIScreen> g_screen;
// Screens and clips left by switches: they live until the next frame starts,
// so a handler that switched returns through whole objects.
std::vector<std::unique_ptr<UIScreen>> g_retiredScreens;
std::vector<std::shared_ptr<pf::DisplayObject>> g_retiredObjects;
// The stage whose frames release them (weak: a stage made later at the same
// address is a new stage, without the hook).
std::weak_ptr<pf::DisplayObject> g_hookedStage;
// Counts switches, so an entry that switched on at once is noticed.
unsigned g_transitions = 0;

void HookStage() {
  pf::Stage* stage = AppRoot::theStage;
  if (!stage || g_hookedStage.lock().get() == stage) return;
  g_hookedStage = stage->weak_from_this();
  stage->addFrameHook(pf::FramePhase::BeforeEnterFrame, [] { UI::ReleaseRetired(); });
}

}  // namespace

const std::vector<std::string>& UI::ScreenNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const UIScreenEntry& e : ScreenTable()) out.emplace_back(e.name);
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
  if (g_screen) g_retiredScreens.push_back(std::move(g_screen));
  RemoveGeneric();
  RemoveAreYouSureDialog();
  ReleaseRetired();
  StartAddButtons();
  RemoveAllButtons();
}

void UI::ReleaseRetired() {
  // A screen's destruction may retire more; take them in turns.
  while (!g_retiredScreens.empty() || !g_retiredObjects.empty()) {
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
  Transition(name, std::move(onDone), returnName);
}

void UI::StartTransitionImmediate(const std::string& name, std::function<void()> onDone,
                                  const std::string& returnName) {
  Transition(name, std::move(onDone), returnName);
}

void UI::Transition(const std::string& name, std::function<void()> onDone, const std::string& returnName) {
  if (!name.empty() && !IsScreenName(name)) {
    pf::Trace("UI: no screen is named \"" + name + "\"; staying on \"" + current_ + "\"");
    return;
  }
  HookStage();
  g_transitions++;
  if (AppRoot::theStage) {
    AppRoot::theStage->frameRate = Defs::ui_fps;
    AppRoot::theStage->quality = "high";
  }
  returnScreenName = returnName;
  if (g_screen) {
    std::unique_ptr<UIScreen> old = std::move(g_screen);
    const std::string oldName = current_;
    current_.clear();
    if (transitionProbe) transitionProbe("Exit " + oldName);
    old->Exit();
    if (old->clip && old->clip->parent()) old->clip->parent()->removeChild(old->clip.get());
    g_retiredScreens.push_back(std::move(old));
  }
  if (name.empty()) {
    if (onDone) onDone();
    return;
  }
  std::unique_ptr<UIScreen> screen = MakeScreen(name);
  screen->onTransitionComplete = nullptr;
  if (transitionProbe) transitionProbe("Enter " + name);
  const unsigned serial = g_transitions;
  screen->Enter();
  if (serial != g_transitions) {
    // The entry switched on at once: this visit is over before it showed.
    g_retiredScreens.push_back(std::move(screen));
    return;
  }
  UIScreen* shown = screen.get();
  g_screen = std::move(screen);
  current_ = name;
  if (AppRoot::theRoot && shown->clip) AppRoot::theRoot->addChild(shown->clip);
  if (shown->onTransitionComplete) {
    auto complete = shown->onTransitionComplete;
    complete();
  }
}

const std::string& UI::CurrentScreenName() { return current_; }

pf::DisplayObject* UI::CurrentScreenClip() { return g_screen ? g_screen->clip.get() : nullptr; }
