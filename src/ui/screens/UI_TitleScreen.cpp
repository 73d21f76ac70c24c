#include "core/Audio.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Display.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// Until the title screen is drawn: the game's name over the hills, and a
// click starts a normal run as the title's Play button does.
class UI_TitleScreen : public UIScreen {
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

}  // namespace

std::unique_ptr<UIScreen> MakeTitleScreen() { return std::make_unique<UI_TitleScreen>(); }
