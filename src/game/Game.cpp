#include "game/Game.h"

#include "core/Audio.h"
#include "core/Main.h"
#include "core/SaveData.h"
#include "core/Vars.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/UpgradeItems.h"
#include "ui/HelpPopups.h"
#include "ui/Stats.h"
#include "ui/UI.h"

void Game::InitOnce(Main* root) {
  main = root;
  Vars::InitOnce();
  HelpPopups::InitOnce();
  UpgradeItems::InitOnce();
  GameVars::InitOnce();
  Stats::InitOnce();
  CarData::InitOnce();
  SaveData::Load();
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
