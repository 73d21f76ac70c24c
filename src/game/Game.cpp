#include "game/Game.h"

#include "core/Audio.h"
#include "core/Main.h"
#include "ui/UI.h"

void Game::InitOnce(Main* root) {
  main = root;
  gameState = gameState_Play;
  pause = true;
  Audio::PlayMusic("music_menus");
  StartTitleScreen();
}

void Game::StartTitleScreen() {
  gameState = gameState_UI;
  if (main) main->ClearStage();
  UI::StartTransition(skipUI ? "gamescreen" : "preparingscreen");
}

void Game::UpdateGameplay() {
  if (gameState == gameState_UI || pause) return;
}

void Game::Render(pf::BitmapData&) {
  if (gameState == gameState_UI || pause) return;
}
