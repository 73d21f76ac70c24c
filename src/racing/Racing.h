#pragma once
// Racing-game carry-overs: racer profiles and their times, race order, the
// rubber band, the touched-cars test and the bend-arrow cues. Only the
// start-up set-ups run in this game; the rest is reached by its callers
// alone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameObj;
class RoadBlockBase;

struct RacerProfile {
  RacerProfile(std::string n, double s) : name(std::move(n)), skill(s) {}
  std::string name;
  double skill = 1;             // 0.1 to 1
  std::int32_t finishTime = 0;  // ticks
  bool isPlayer = false;
};

struct RacerLevelTime {
  std::int32_t racerID = 0;
  std::int32_t levelID = 0;
  std::int32_t time = 0;  // ticks
};

struct BendArrowMark {
  std::int32_t frame = 0;     // arrow picture 1 to 6
  std::int32_t position = 0;  // road depth at which it fires
};

struct Game_Skelvane3D {
  static constexpr std::int32_t numAIRacers = 32;
  static constexpr std::int32_t numLevelsTimed = 20;
  static constexpr double bendArrowLead = 300;

  static inline std::vector<RacerProfile> racerProfiles;
  static inline std::vector<RacerLevelTime> racerLevelTimes;
  static inline std::vector<GameObj*> racerList;
  static inline double rubberBandAISpeedOffset = 0;
  static inline std::vector<GameObj*> currentPositions;
  static inline std::vector<GameObj*> finalPositions;
  static inline std::vector<BendArrowMark> bendArrowPositions;
  static inline std::int32_t bendArrowNext = 0;
  // Shows a bend arrow at a frame for its display time (the HUD's, once
  // connected; unset, a cue fires unseen).
  static inline std::function<void(std::int32_t)> showBendArrow;

  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();

  static void InitRacerProfiles();
  static void InitLevelWeather() {}
  static void SetRaceTimes();
  static void SortRaceTimes();
  static RacerProfile* GetPlayerProfile();
  static std::int32_t GetPlayerPosition();
  static RacerProfile* GetRacerProfile(std::int32_t index);
  // The first profile whose lower-cased name equals the text; 0 when none.
  static std::int32_t GetRacerIndexByName(std::string_view name);
  static void AddRacers() {}
  static void UpdatePlayerRacePositionStuff();
  static void ResetAllCarsTouched();
  static bool AreAllCarsTouched();
  static void CalculateRacePositions(bool final = false);

  // The cue's frame for a bend's curve; 0 (no cue) for a gentle one.
  static std::int32_t BendArrowFrame(double curve);
  // From the current level's road blocks, over ten laps of lapLength.
  static void InitBendArrows();
  static void InitBendArrows(const std::vector<std::unique_ptr<RoadBlockBase>>& blocks,
                             std::int32_t lapLength);
  static void UpdateBendArrows();
};
