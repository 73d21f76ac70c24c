#include "ui/PauseMenu.h"

#include "core/AppRoot.h"
#include "core/KeyReader.h"

void PauseMenu::InitOnce() { paused_ = false; }
bool PauseMenu::IsPaused() { return paused_; }
void PauseMenu::Unpause() {
  paused_ = false;
  KeyReader::InitOnce(AppRoot::theStage);
}
