#pragma once
// The game's saved progress, the state kept across runs, the state of the
// current run (power bar, boss-music fade, match-3 streak, cave mini-game)
// and the play-lane constants. Distances are x units (metres x 100),
// durations ticks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"

class GameObj;

struct GameVars {
  // ---- saved progress (the save section "gamevars")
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

  // The longest player name kept, in characters.
  static constexpr std::size_t maxPlayerNameLength = 32;

  // ---- kept across runs, not saved
  // 0 normal, 1 time trial, 2 creature crash, 3 cave game, 4 unlimited.
  static inline std::int32_t gameMode = 0;
  static inline bool dreamMode = false;
  // Read only by the racing leftovers; the title's hard-mode handler flips it.
  static inline bool hardMode = false;
  // A screen dump in progress (never set): every object counts as in view.
  static inline bool takingADump = false;
  static inline std::int32_t numFullBlastsInARow = 0;
  static inline std::int32_t numSameAnimalInARow = 0;
  static inline std::string prevHitAnimalName;
  static inline double timeOfDay = 0;
  static inline std::int32_t moonFrame = 0;
  static inline GameObj* goMoon = nullptr;
  static inline std::int32_t selectedCar = 0;

  // ---- the current run (InitForLevel)
  static inline std::int32_t levelCash = 0;
  static inline bool isLaunching = true;
  static inline std::int32_t postLaunchTimer = 0;
  static inline double powerBarMax = 1, powerBarLevel = 1;
  static inline std::int32_t timetrial_timer = 3000, creatureCrash_timer = 3000;
  static inline std::int32_t creatureCrash_NumHit = 0;
  static inline std::int32_t numLevelAnimalsHit = 0, numLevelSpecialsHit = 0, numLevelBiscuitsHit = 0,
                             numLevelRocketsUsed = 0;
  static inline double bestLevelHeight = 0;
  static inline double lastDistance = 0;
  static inline bool newRecord = false;
  static inline bool playerFinishedRace = false;
  static inline bool playerFinishedGame = false;
  static inline bool disableFloaterGeneration = true;
  static inline double gummy_speedoffset0 = 0, gummy_speedoffset1 = 0;
  static inline bool doingTutorial = false;
  static inline bool bossMusicPlaying = false;
  static inline double bossMusicLevel = 0;
  static inline std::int32_t numLaps = 1;
  static inline double lastPlayerYvel = 0;
  // The match-3 streak: three target creature ids, the ids matched so far.
  static inline std::array<std::int32_t, 3> match3List{0, 0, 0};
  static inline std::array<std::int32_t, 3> currentMatch3List{0, 0, 0};
  static inline std::int32_t currentMatch3Pos = 0;
  static inline bool tokenAwarded = false;

  // ---- the cave mini-game (InitCaveGame)
  static inline bool caveGameActive = false;
  static inline double caveGameCentreY = 0;
  static inline double caveGameTimer = 0, caveGameTimerPickup = 0, caveGameGenTimer1 = 0,
                       caveGameGenTimer2 = 0;
  static inline std::int32_t caveGameNumCollected = 0;
  static inline double caveGameWallDist = 0, caveGameWallDistMin = 0, caveGameWallDistVel = 0;
  static inline std::int32_t caveGameChangeTimer = 100;
  static inline double caveGameShapeMultiplier = 0.1, caveGameShapeToMultiplier = 0.1;
  static inline double caveGameShapeDist = 500, caveGameShapeToDist = 500;

  // ---- constants of the play lane
  static constexpr double actionZpos = 220;
  static constexpr double gravity_GO = 2;
  static constexpr double gravity = 400;
  static constexpr double playerBellyYoffset = 50;
  static constexpr std::int32_t minLaunchesBeforeBouncer = 5;
  // Volume of the in-game and boss music at full level.
  static constexpr double musicVolume = 0.3;
  static constexpr double bossMusicStep = 0.02;

  // ---- racing-era state, read only by the racing carry-overs
  static inline std::int32_t selectedSeason = 1;
  static inline std::array<bool, 3> SeasonsAvailable{true, false, false};
  static constexpr std::array<std::int32_t, 12> levelEntranceFees{0,    200,  1000, 2000, 3000, 4000,
                                                                  5000, 6000, 7000, 8000, 9000, 10000};
  static inline std::array<std::int32_t, 3> upgradeLevels{0, 0, 0};
  static constexpr std::array<std::int32_t, 3> upgradeLevelsMax{5, 8, 12};
  static inline std::array<double, 3> levels0{0.2, 0.2, 0.2}, levels1{0.2, 0.2, 0.2}, levels2{0.2, 0.2, 0.2};
  static inline std::array<std::int32_t, 3> selectedColors{7, 7, 7};
  static constexpr std::array<std::int32_t, 10> CarPickerColors{
      7304891, 7977809, 35276, 16733211, 10420224, 16777215, 9408399, 16756059, 6697881, 3394560};
  static constexpr std::array<std::int32_t, 13> upgradeCosts{100,  200,  300,   500, 1000, 2000, 3000,
                                                             5000, 7000, 10000, 0,   0,    0};
  static constexpr std::array<std::int32_t, 4> carPrices{0, 3000, 3000, 3000};
  static constexpr std::array<double, 4> gearTimes{0.2, 0.4, 0.7, 1};
  static constexpr std::array<double, 4> gearTimesMinLevel{1, 1.2, 1.4, 1.6};
  static constexpr double player_roadpush = 46, rainSlideScale = 0.3, scale_car1 = 1;
  static constexpr std::int32_t maxDriftChainForTurbo = 10, player_turboMaxRechargeTime = 500,
                                start_swoop_time = 75, start_countdown_time = 50;
  static constexpr double player_yChangeFrameMul = 88, player_yChangeFrameLimit = 1;
  static inline std::int32_t player_yChangeFrame = 0;
  static inline std::int32_t raceTimer = 0, raceTimerMode = 0;
  static inline bool playerFailedRace = false, raceStartFlag = true;
  static inline std::int32_t checkpointTimer = 500, levelScore = 0;
  static inline double playerFinalZ = 0, StartCheckpointZ = 0, FinalCheckpointZ = 0;
  static inline std::int32_t selectedTyres = 0, trial_difficulty = 0;
  static inline double playerColorR = 0, playerColorG = 0, playerColorB = 0;
  static inline std::int32_t playerColorStyle = 0;
  static inline double playerRot = 0, playeryRot = 0;
  // Autoplay: each run's distance (metres) and cash.
  static inline std::vector<double> autoPlayResults, autoPlayCashResults;

  // ---- operations
  static void InitOnce();
  static void ResetEverything();
  static void InitForLevel();
  static void InitCaveGame();

  // The rocket power bar: refilled by the "jetpack" upgrade, capped at 1.
  static void InitPowerBar();
  static void UpdatePowerBar();
  static bool CanUsePowerBar() { return powerBarLevel > 0.1; }

  // Fades the boss loop toward bossMusicPlaying and the in-game music away.
  static void UpdateBossMusic();
  static void ResetBossMusic();

  // 0, 1 or 2 by the "launch_power" level.
  static std::int32_t GetLauncherType();

  static void InitMatch3();
  static void AddMatch3Item(std::int32_t id);

  // Every gain goes to both the saved cash and the run's cash; a sum beyond
  // the 32-bit range stays at its end.
  static void AddCash(double gain);

  static void AddVisitedTutorialPage(std::int32_t page);
  static bool HasTutorialPageBeenVisited(std::int32_t page);

  // Red, green, blue of colour index 0..15.
  static std::array<std::int32_t, 3> GetColorRGBArrayByIndex(std::int32_t index);

  // A name fit to keep: control characters removed, at most
  // maxPlayerNameLength characters, "PLAYER" when nothing is left.
  static std::string CleanPlayerName(std::string_view name);

  // ---- racing-era operations
  static bool IsSeasonAvailable(std::int32_t season);  // 1..3
  static void MakeSeasonAvailable(std::int32_t season);
  static std::int32_t GetLevelEntranceFee(std::int32_t levelIndex);
  static std::int32_t GetSeasonEntranceFee(std::int32_t season);
  static std::int32_t GetUpgradeLevel();
  static void SetUpgradeLevel(std::int32_t level);
  static std::int32_t GetUpgradeLevelMax();
  static std::int32_t GetCurrentUpgradeCost();
  static double GetUpgradeMaxPC();
  static double GetAverageModifier() { return -0.2; }
  static double GetTotalValueAllowed();
  static std::array<double, 3>& GetLevels();
  static double GetLimitedLevel(std::int32_t i);
  static double GetTotalLevels();
  static std::int32_t GetSelectedColorIndex();
  static void SetSelectedColorIndex(std::int32_t index);
  static std::array<std::int32_t, 2> GetPrizeAmounts(std::int32_t levelIndex);
  static std::int32_t GetPlacePrize(std::int32_t levelIndex, std::int32_t place);
  static std::int32_t GetMedalFromPlace(std::int32_t place);
  static std::int32_t GetSelectedRaceInSeason();
  static double GetGearTime(double normalisedSpeed);
  static double GetGearTimeMax() { return 3; }
  static void autoplayToCSV();

  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
