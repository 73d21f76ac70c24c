#include "ui/UIScreens.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Audio.h"
#include "core/Defs.h"
#include "core/Main.h"
#include "core/Num.h"
#include "core/TextRenderer.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/TextField.h"
#include "road/RoadData.h"
#include "road/TexturePages.h"

namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int shift) {
    double x = double((a >> shift) & 0xFF) * (1 - t) + double((b >> shift) & 0xFF) * t;
    return std::uint32_t(std::lround(x)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Until the screens are drawn: a morning sky over green hills, with an empty
// progress bar when asked, so the window is never left black.
std::shared_ptr<pf::DisplayObject> PlaceholderClip(bool withBar = true) {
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
  if (withBar) {
    const pf::Rectangle bar{170, 300, 300, 22};
    bd->fillRect({bar.x - 3, bar.y - 3, bar.width + 6, bar.height + 6}, 0xFF2B1A12);
    bd->fillRect(bar, 0xFFFFF4D6);
  }
  auto clip = std::make_shared<pf::Sprite>();
  clip->addChild(std::make_shared<pf::Bitmap>(bd));
  return clip;
}

class PlaceholderScreen : public UIScreen {
 public:
  void Enter() override { clip = PlaceholderClip(); }
};

// Lines of words in the game face, white over a dark shadow, centred across
// the screen from y0 down; a line's scale multiplies the 20-pixel face.
void AddWords(pf::Sprite& root, const std::vector<std::pair<std::string, double>>& lines, double y0) {
  double y = y0;
  for (auto& [words, scale] : lines) {
    for (std::uint32_t colour : {0x2B1A12u, 0xFFFFFFu}) {
      auto field = std::make_shared<pf::TextField>();
      pf::TextFormat format;
      format.size = 20 * scale;
      format.bold = true;
      format.color = colour;
      format.align = pf::TextFormatAlign::Center;
      field->setTextFormat(format);
      field->selectable = false;
      field->setWidth(Defs::displayarea_w);
      field->setHeight(40 * scale);
      field->setText(words);
      const double shadow = colour == 0xFFFFFFu ? 0 : 2;
      field->setX(shadow);
      field->setY(y + shadow);
      root.addChild(field);
    }
    y += 32 * scale;
  }
}

// A click anywhere on the clip runs then.
void GoOnClick(pf::DisplayObject& clip, std::function<void()> then) {
  clip.addEventListener(pf::EventType::CLICK, [then](pf::Event&) { then(); });
}

// Until the title screen is drawn: the game's name over the hills, and a
// click starts a normal run as the title's Play button does.
class TitlePlaceholder : public UIScreen {
 public:
  void Enter() override {
    Audio::PlayMusic("music_menus");
    auto root = std::make_shared<pf::Sprite>();
    root->addChild(PlaceholderClip(false));
    AddWords(*root, {{"Trundlewick", 2.2}, {"Click to play", 1.2}}, 150);
    GoOnClick(*root, [] {
      GameVars::gameMode = 0;
      Game::autoPlay = false;
      Levels::currentIndex = 0;
      UI::StartTransition("gamescreen");
    });
    clip = root;
  }
};

// The screen bitmap the run draws into (none without the shell).
pf::BitmapData* ScreenBitmap() {
  return Game::main && Game::main->screenBD ? Game::main->screenBD.get() : nullptr;
}

}  // namespace

std::unique_ptr<UIScreen> MakeScreen(const std::string& name) {
  if (name == "gamescreen") return std::make_unique<UI_GameScreen>();
  if (name == "levelcomplete") return std::make_unique<UI_LevelCompletePlaceholder>();
  if (name == "preparingscreen") return std::make_unique<UI_PreparingScreen>();
  if (name == "title") return std::make_unique<TitlePlaceholder>();
  return std::make_unique<PlaceholderScreen>();
}

// ------------------------------------------------------------ game screen

void UI_GameScreen::Enter() {
  pf::BitmapData* screen = ScreenBitmap();
  if (screen) screen->fillRect(screen->rect(), 0);
  container_ = std::make_shared<pf::Sprite>();
  if (Game::main && Game::main->screenB) {
    Game::main->screenB->setX(0);
    Game::main->screenB->setY(0);
    container_->addChild(Game::main->screenB);
  }
  clip = container_;
  Game::currentMC = container_.get();
  Game::StartLevel();
  Game::UpdateGameplay();
  if (screen) Game::Render(*screen);
  if (Main::theStage) Main::theStage->frameRate = Defs::fps;
}

void UI_GameScreen::Exit() {
  Game::StopLevel();
  if (Game::main && Game::main->screenB && Game::main->screenB->parent() == container_.get())
    container_->removeChild(Game::main->screenB.get());
  if (Game::currentMC == container_.get()) Game::currentMC = nullptr;
}

// ------------------------------------------------------------ level complete

void UI_LevelCompletePlaceholder::Enter() {
  const int w = Defs::displayarea_w, h = Defs::displayarea_h;
  pf::BitmapData* screen = ScreenBitmap();
  auto backdrop = screen ? screen->clone() : std::make_shared<pf::BitmapData>(w, h, false, 0xFF6FBFEA);
  auto root = std::make_shared<pf::Sprite>();
  root->addChild(std::make_shared<pf::Bitmap>(backdrop));

  auto panel = std::make_shared<pf::Sprite>();
  pf::Graphics& g = panel->graphics();
  g.beginFill(0x000000, 0.35);
  g.drawRect(0, 0, w, h);
  g.endFill();
  g.lineStyle(4, 0x2B1A12);
  g.beginFill(0x3F78B0);
  g.drawRoundRect(150, 130, 340, 200, 36);
  g.endFill();
  root->addChild(panel);

  const double distance = std::trunc(GameVars::lastDistance / 100);
  AddWords(*root,
           {{"Run complete!", 1.6},
            {"Distance: " + Num::ToText(distance) + " m", 1.25},
            {"Cash: " + std::to_string(GameVars::levelCash), 1.25},
            {"Click to go on", 0.9}},
           148);
  GoOnClick(*root, [] { UI::StartTransition("title"); });
  clip = root;
}

// ------------------------------------------------------------ preparing

void UI_PreparingScreen::Enter() {
  clip = PlaceholderClip();
  auto done = std::make_shared<bool>(false);
  clip->addEventListener(pf::EventType::ENTER_FRAME, [done](pf::Event&) {
    if (*done) return;
    *done = true;
    TexturePages::Create();
    RoadData::InitOnce();
    if (UI::whenPrepared)
      UI::whenPrepared();
    else
      UI::StartTransition("title");
  });
}
