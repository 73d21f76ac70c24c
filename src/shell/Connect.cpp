/*
 * Joins the layers at start-up, so that lower layers can call upward without including the upper
 * ones. Each ConnectToGame lets a layer attach itself, and the save sections are then registered
 * with the functions that write and read them.
 */
#include "shell/Connect.h"

#include "core/SaveData.h"
#include "editor/PhysEditor.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "game/UpgradeItems.h"
#include "physics/PhysicsBase.h"
#include "racing/Racing.h"
#include "sponsor/Lic.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"
#include "ui/UI.h"

namespace {

// Assigns the whole list at once, so a repeated call replaces the sections instead of doubling
// them. Each entry gives the writer before the reader.
void RegisterSaveSections() {
  SaveData::owners = {
      {"levels", Levels::ToSharedObject, Levels::FromSharedObject},
      {"gamevars", GameVars::ToSharedObject, GameVars::FromSharedObject},
      {"achievements", Achievements::ToSharedObject, Achievements::FromSharedObject},
      {"stats", Stats::ToSharedObject, Stats::FromSharedObject},
      {"cardata", CarData::ToSharedObject, CarData::FromSharedObject},
      {"helppopups", HelpPopups::ToSharedObject, HelpPopups::FromSharedObject},
      {"upgrades", UpgradeItems::ToSharedObject, UpgradeItems::FromSharedObject},
  };
}

}  // namespace

void Shell::ConnectLayers() {
  UI::ConnectToGame();
  Lic::ConnectToGame();
  PhysicsBase::ConnectToGame();
  PhysEditor::ConnectToGame();
  Game_Skelvane3D::ConnectToGame();
  RegisterSaveSections();
}
