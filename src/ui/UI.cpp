#include "ui/UI.h"

#include <cmath>
#include <memory>

#include "core/Audio.h"
#include "core/Defs.h"
#include "core/Main.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

namespace {

// The clip of the screen showing now, on the root.
std::shared_ptr<pf::DisplayObject> g_screenClip;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int shift) {
    double x = double((a >> shift) & 0xFF) * (1 - t) + double((b >> shift) & 0xFF) * t;
    return std::uint32_t(std::lround(x)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Until the screens are drawn: a morning sky over green hills with an empty
// progress bar, so the window is never left black.
std::shared_ptr<pf::DisplayObject> PlaceholderClip() {
  const int w = Defs::displayarea_w, h = Defs::displayarea_h;
  auto bd = std::make_shared<pf::BitmapData>(w, h, false, 0xFF000000);
  for (int y = 0; y < h; y++)
    bd->fillRect({0, double(y), double(w), 1}, Mix(0x6FBFEA, 0xE4F6FF, double(y) / h));
  for (int x = 0; x < w; x++) {
    double far = 360 + 18 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0 + 1);
    double near = 405 + 22 * std::sin(x / 110.0 + 2);
    bd->fillRect({double(x), far, 1, h - far}, 0xFF8CCB5E);
    bd->fillRect({double(x), near, 1, h - near}, 0xFF5DA83E);
  }
  const pf::Rectangle bar{170, 300, 300, 22};
  bd->fillRect({bar.x - 3, bar.y - 3, bar.width + 6, bar.height + 6}, 0xFF2B1A12);
  bd->fillRect(bar, 0xFFFFF4D6);
  auto clip = std::make_shared<pf::Sprite>();
  clip->addChild(std::make_shared<pf::Bitmap>(bd));
  return clip;
}

}  // namespace

const std::vector<std::string>& UI::ScreenNames() {
  static const std::vector<std::string> names = {"title",           "achievements",    "levelselect",
                                                 "levelcomplete",   "gamecomplete",    "areyousure_cleardata",
                                                 "levelfailed",     "preparingscreen", "gamescreen",
                                                 "credits",         "endmovie",        "startmovie",
                                                 "seasonscreen",    "trackscreen",     "upgradescreen",
                                                 "racestatsscreen", "trackinfoscreen", "shop",
                                                 "bonusmodes"};
  return names;
}

void UI::InitOnce() {
  current_.clear();
  g_screenClip.reset();
}

void UI::StartTransition(const std::string& name) {
  if (Main::theStage) {
    Main::theStage->frameRate = Defs::ui_fps;
    Main::theStage->quality = "high";
  }
  if (g_screenClip && g_screenClip->parent()) g_screenClip->parent()->removeChild(g_screenClip.get());
  g_screenClip.reset();
  current_ = name;
  if (Main::theRoot) {
    g_screenClip = PlaceholderClip();
    Main::theRoot->addChild(g_screenClip);
  }
}

void UI::StartTransitionImmediate(const std::string& name) { StartTransition(name); }

const std::string& UI::CurrentScreenName() { return current_; }

pf::ListenerId UI::AddAnimatedMCButton(pf::MovieClip* clip, std::function<void(pf::MouseEvent&)> onClick) {
  if (!clip) return 0;
  clip->buttonMode = true;
  return clip->addEventListener(pf::EventType::CLICK, [onClick = std::move(onClick)](pf::Event& e) {
    Audio::OneShot("sfx_click", 0, 0.2);
    if (auto* m = dynamic_cast<pf::MouseEvent*>(&e); m && onClick) onClick(*m);
  });
}
