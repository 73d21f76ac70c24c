#include "core/AppRoot.h"
#include "core/Defs.h"
#include "game/Game.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// The game screen: the screen bitmap in a container that the run draws
// into, the level started, one tick and one frame at once, 50 frames a
// second.
class UI_GameScreen : public UIScreenInstance {
 public:
  // A screen dropped without its exit (a reset) leaves no container behind.
  ~UI_GameScreen() override {
    if (container_ && Game::currentMC == container_.get()) Game::currentMC = nullptr;
  }
  void InitScreen() override;
  void ExitScreen() override;

 private:
  std::shared_ptr<pf::Sprite> container_;
};

void UI_GameScreen::InitScreen() {
  pf::BitmapData* screen = ScreenBitmap();
  if (screen) screen->fillRect(screen->rect(), 0);
  container_ = std::make_shared<pf::Sprite>();
  if (AppRoot::screenB) {
    AppRoot::screenB->setX(0);
    AppRoot::screenB->setY(0);
    container_->addChild(AppRoot::screenB);
  }
  clip = container_;
  Game::currentMC = container_.get();
  Game::StartLevel();
  Game::UpdateGameplay();
  if (screen) Game::Render(*screen);
  if (AppRoot::theStage) AppRoot::theStage->frameRate = Defs::fps;
}

void UI_GameScreen::ExitScreen() {
  Game::StopLevel();
  if (AppRoot::screenB && AppRoot::screenB->parent() == container_.get())
    container_->removeChild(AppRoot::screenB.get());
  if (Game::currentMC == container_.get()) Game::currentMC = nullptr;
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeGameScreen() { return std::make_unique<UI_GameScreen>(); }
