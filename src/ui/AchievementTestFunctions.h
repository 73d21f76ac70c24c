#pragma once
// The tests and pass functions the achievements document names. A test reads
// its parameters from the shared parameter lists (Utils::GetParam...), which
// the achievement loop sets before each call. The counters and flags are the
// racing rules' per-level record; in this game play never changes them.
#include <cstdint>
#include <optional>
#include <string_view>

class AchievementTestFunctions {
 public:
  using Test = bool (AchievementTestFunctions::*)();
  using Pass = void (AchievementTestFunctions::*)();

  std::int32_t num_hits = 0;
  std::int32_t race_time = 999999;
  std::int32_t race_place = 99999;
  bool off_road_edge = false;
  bool at_full_boost = false;
  bool hit_another_car = false;
  bool used_brake = false;
  bool released_accelerator = false;
  bool caused_another_car_to_crash = false;
  bool raining_when_crossed_line = false;
  bool crashed = false;
  bool hit_cone = false;
  std::int32_t boost_times_used = 0;
  std::int32_t num_crashes = 0;
  std::int32_t top_speed_int = 0;
  std::int32_t numNitroOvertakes = 0;

  // The test or pass function of that name in the fixed table, or null.
  static Test FindTest(std::string_view name);
  static Pass FindPass(std::string_view name);

  void UpdateFromGameVars() {}
  // The counters and flags back to their values at a level's start.
  void ResetForLevel();

  // Tests that can hold in play.
  bool AchTest_Stat_GreaterOrEqual();
  bool AchTest_ReachedZone();
  bool AchTest_GetCash();
  bool AchTest_IntGreaterOrEqual();
  bool AchTest_IntLessOrEqual();
  bool AchTest_FlagSet();
  bool AchTest_FlagNotSet();
  bool AchTest_FinishAll();
  bool AchTest_PercentComplete();
  bool AchTest_FinishPlace();
  bool AchTest_NitroOvertake();
  // True once the last boss is beaten.
  bool AchTest_FinishedGame();
  bool AchTest_Always() { return true; }
  // Racing rules that never hold here.
  bool AchTest_FormulaA();
  bool AchTest_LevelTime();
  bool AchTest_Never() { return false; }

  void AchPass_Null() {}
  // Adds the parameter cash to the saved score.
  void AchPass_Cash();

 private:
  std::optional<std::int32_t> IntField(std::string_view name) const;
  std::optional<bool> FlagField(std::string_view name) const;
};
