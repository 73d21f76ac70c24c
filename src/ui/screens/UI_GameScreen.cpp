#include "core/Defs.h"
#include "core/Main.h"
#include "game/Game.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// The game screen: the screen bitmap in a container that the run draws
// into, the level started, one tick and one frame at once, 50 frames a
// second.
class UI_GameScreen : public UIScreen {
 public:
  void Enter() override;
  void Exit() override;

 private:
  std::shared_ptr<pf::Sprite> container_;
};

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

}  // namespace

std::unique_ptr<UIScreen> MakeGameScreen() { return std::make_unique<UI_GameScreen>(); }
