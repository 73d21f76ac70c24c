#pragma once
// The build flags: fixed in a build, flipped by tests. The game controller
// re-exports them under the same names (Game::usedebug and so on).

struct BuildFlags {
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
};
