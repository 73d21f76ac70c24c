#include "ui/HudController.h"

#include "core/Audio.h"
#include "core/KeyReader.h"
#include "game/Game.h"

void HudController::Update() {
  if (KeyReader::Pressed(KeyReader::KEY_R)) Game::RestartLevel();
  if (KeyReader::Pressed(KeyReader::KEY_M)) Audio::ToggleMuteSFX();
}
