#pragma once
// The game controller: build flags, the start-up chain, the gameplay tick and
// the frame render.
#include <cstdint>

#include "game/ObjectParameters.h"

class Main;
namespace pf {
class BitmapData;
}

struct Game {
  static constexpr std::int32_t gameState_UI = 0;
  static constexpr std::int32_t gameState_Play = 1;

  // Build flags (fixed in a build; tests may flip them).
  static inline bool usedebug = false;
  static inline bool onlyFinalLevels = true;
  static inline bool autoPlay = false;
  static inline bool use_localisation = false;
  static inline bool use_texturepages = false;
  static inline bool skipUI = false;
  static inline bool doRaceIntro = false;
  static inline bool unlockEverything = false;
  static inline bool lotsOfCash = false;
  static inline bool doLevelEndTests = true;
  static inline bool debugPrint = false;
  static inline bool debugPrintError = true;
  static constexpr double version = 0.91;

  static inline Main* main = nullptr;
  static inline std::int32_t gameState = gameState_UI;
  static inline bool pause = false;
  // Every object-parameter definition of the run.
  static inline ObjectParameters objectParameters;

  static void InitOnce(Main* root);
  static void UpdateGameplay();
  static void Render(pf::BitmapData& bmp);
  static void StartTitleScreen();
};
