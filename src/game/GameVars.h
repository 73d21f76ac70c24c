#pragma once
// The game's saved progress and the state of the current run.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SaveRecord.h"

struct GameVars {
  // Saved progress (the save section "gamevars").
  static inline std::vector<std::int32_t> tutorialPagesVisited;
  static inline std::int32_t cash = 0;
  static inline std::int32_t currentScore = 0;
  static inline double bestDistance = 0;
  static inline std::int32_t highestZoneReached = 0;
  static inline bool startMoviePlayed = false;
  static inline bool shopTutorialShown = false;
  static inline bool shopTutorial2Shown = false;
  static inline std::int32_t caveGameBestNumCollected = 0;
  static inline std::int32_t timetrial_BestScore = 0;
  static inline std::int32_t creatureCrash_BestNumHit = 0;
  static inline std::string playerName = "PLAYER";

  static void InitOnce();
  static void ResetEverything();

  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
