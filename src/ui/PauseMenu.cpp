/*
 * Opens and closes the pause menu and runs its buttons. Pause makes a new clip, places it on the
 * host and wires the buttons; active_ is what the rest of the game asks about through IsPaused.
 * Continue, replay and quit all close the menu through Unpause before anything else, while help
 * leaves it open.
 */
#include "ui/PauseMenu.h"

#include "core/AppRoot.h"
#include "core/KeyReader.h"
#include "game/Game.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/UI.h"

namespace {

// Where the menu goes: the stage, above the screens and the help page.
pf::DisplayObjectContainer* Host() {
  // The first container that is set wins, so the order is the preference.
  if (AppRoot::theStage) return AppRoot::theStage;
  if (Game::main) return Game::main;
  return AppRoot::theRoot;
}

}  // namespace

void PauseMenu::InitOnce() {
  active_ = false;
  pauseMC.reset();
}

void PauseMenu::Pause() {
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create("Screen_Pause");
  if (clip) {
    clip->setX(0);
    clip->setY(0);
    if (pf::DisplayObjectContainer* host = Host()) host->addChild(clip);
    auto button = [&](const char* name, ButtonHandler handler) {
      UI::AddAnimatedMCButton(dynamic_cast<pf::MovieClip*>(clip->getChildByName(name)), std::move(handler));
    };
    button("btn_Continue", pressed_buttonContinue);
    button("btn_Replay", pressed_buttonRestartLevel);
    button("btn_MainMenu", pressed_buttonQuit);
    button("btn_Help", pressed_buttonHelp);
  }
  pauseMC = clip;
  active_ = true;
}

bool PauseMenu::IsPaused() { return active_; }

void PauseMenu::Unpause() {
  active_ = false;
  if (pauseMC) {
    // Taken off its parent first, as the parent would otherwise go on showing the clip after this
    // pointer is given up.
    if (pauseMC->parent()) pauseMC->parent()->removeChild(pauseMC.get());
    // The clip's own button may be what closed it.
    UI::Retire(std::move(pauseMC));
  }
  pauseMC.reset();
  KeyReader::InitOnce(AppRoot::theStage);
}

void PauseMenu::pressed_buttonContinue(pf::MouseEvent&) { Unpause(); }

void PauseMenu::pressed_buttonRestartLevel(pf::MouseEvent&) {
  // Closed first, so the new run does not start with the game still marked as paused.
  Unpause();
  Game::RestartLevel();
}

void PauseMenu::pressed_buttonQuit(pf::MouseEvent&) {
  Unpause();
  UI::StartTransition("title");
}

void PauseMenu::pressed_buttonHelp(pf::MouseEvent&) {
  if (pauseMC) UI::InitHelp(pauseMC.get());
}

pf::MovieClip* PauseMenu::Clip() { return pauseMC.get(); }
