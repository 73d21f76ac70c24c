#include "ui/UI.h"

#include <algorithm>
#include <memory>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/Defs.h"
#include "platform/MovieClip.h"
#include "ui/UIScreens.h"

namespace {

// The screen showing now, and the one before it: kept until the next switch,
// so a switch made from inside a screen's own handler leaves it whole.
std::unique_ptr<UIScreen> g_screen, g_retired;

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
  g_screen.reset();
  g_retired.reset();
}

void UI::StartTransition(const std::string& name) {
  if (AppRoot::theStage) {
    AppRoot::theStage->frameRate = Defs::ui_fps;
    AppRoot::theStage->quality = "high";
  }
  if (g_screen) {
    std::unique_ptr<UIScreen> old = std::move(g_screen);
    if (transitionProbe) transitionProbe("Exit " + current_);
    old->Exit();
    if (old->clip && old->clip->parent()) old->clip->parent()->removeChild(old->clip.get());
    g_retired = std::move(old);
  }
  current_ = name;
  g_screen = MakeScreen(name);
  UIScreen* screen = g_screen.get();
  if (transitionProbe) transitionProbe("Enter " + name);
  screen->Enter();
  // The entry may have switched on at once.
  if (g_screen.get() == screen && AppRoot::theRoot && screen->clip) AppRoot::theRoot->addChild(screen->clip);
}

void UI::StartTransitionImmediate(const std::string& name) { StartTransition(name); }

const std::string& UI::CurrentScreenName() { return current_; }

pf::DisplayObject* UI::CurrentScreenClip() { return g_screen ? g_screen->clip.get() : nullptr; }

pf::ListenerId UI::AddAnimatedMCButton(pf::MovieClip* clip, std::function<void(pf::MouseEvent&)> onClick) {
  if (!clip) return 0;
  clip->buttonMode = true;
  return clip->addEventListener(pf::EventType::CLICK, [onClick = std::move(onClick)](pf::Event& e) {
    Audio::OneShot("sfx_click", 0, 0.2);
    if (auto* m = dynamic_cast<pf::MouseEvent*>(&e); m && onClick) onClick(*m);
  });
}
