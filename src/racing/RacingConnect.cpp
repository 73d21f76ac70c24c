/*
 * Fills the game's call slots, the screen table and the HUD hooks with this layer's functions,
 * which then run only when called through them.
 */
#include "game/Upcalls.h"
#include "racing/CarLog.h"
#include "racing/CarRaceCollision.h"
#include "racing/Ghosts.h"
#include "racing/Racing.h"
#include "racing/RacingScreens.h"
#include "racing/Rain.h"
#include "ui/HudController.h"

void Game_Skelvane3D::ConnectToGame() {
  Upcalls::racingInitGhosts = GhostRecordings::InitOnce;
  Upcalls::racingInitRacerProfiles = Game_Skelvane3D::InitRacerProfiles;
  Upcalls::racingInitLevelWeather = Game_Skelvane3D::InitLevelWeather;
  Upcalls::racingInitRain = Rain::InitOnce;
  Upcalls::racingInitTelemetry = CarLog::InitOnce;
  Upcalls::racingCalculateRacePositions = Game_Skelvane3D::CalculateRacePositions;
  Upcalls::racingResetOvertakeCollision = CarRaceCollision::ResetPlayerOvertakeCollision;
  Upcalls::racingRainLevel = Rain::GetRainLevel;
  RacingScreens::Provide();
  // The HUD's bend arrow and race position.
  showBendArrow = [](std::int32_t frame) {
    // The HUD is looked up at each cue, so connecting may come before one exists; a cue without a
    // HUD is dropped.
    if (HudController::instance) HudController::instance->SetBendArrow(frame);
  };
  // The list is read at each call, so the count follows later changes to racerList.
  HudController::numRacers = [] { return std::int32_t(racerList.size()); };
}
