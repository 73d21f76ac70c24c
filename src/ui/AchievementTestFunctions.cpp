/*
 * Resolves the test and pass names an achievement carries to member functions, and evaluates those
 * tests against game state and this object's own counters and flags. The lookups return member
 * pointers, which the caller invokes on its own instance. Parameters are not passed as arguments:
 * tests read them from the shared lists in Utils, so the lists have to hold the right entry's
 * parameters before each call. Tests that name a counter or flag as text go through IntField or
 * FlagField.
 */
#include "ui/AchievementTestFunctions.h"

#include <array>
#include <utility>

#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "objects/GameObj.h"

namespace {

using F = AchievementTestFunctions;

// A name bound to AchTest_Always puts no condition on its achievement, while one bound to
// AchTest_Never blocks it, because RunTests needs every test to hold. Keeping such names here lets
// them resolve instead of being reported as load errors. The array size has to grow with a new
// row; a size larger than the rows would leave entries with an empty name and a null function.
constexpr std::array<std::pair<std::string_view, F::Test>, 33> kTests = {{
    {"AchTest_Stat_GreaterOrEqual", &F::AchTest_Stat_GreaterOrEqual},
    {"AchTest_ReachedZone", &F::AchTest_ReachedZone},
    {"AchTest_GetCash", &F::AchTest_GetCash},
    {"AchTest_IntGreaterOrEqual", &F::AchTest_IntGreaterOrEqual},
    {"AchTest_IntLessOrEqual", &F::AchTest_IntLessOrEqual},
    {"AchTest_FlagSet", &F::AchTest_FlagSet},
    {"AchTest_FlagNotSet", &F::AchTest_FlagNotSet},
    {"AchTest_FinishAll", &F::AchTest_FinishAll},
    {"AchTest_PercentComplete", &F::AchTest_PercentComplete},
    {"AchTest_FinishPlace", &F::AchTest_FinishPlace},
    {"AchTest_NitroOvertake", &F::AchTest_NitroOvertake},
    {"AchTest_FinishedGame", &F::AchTest_FinishedGame},
    {"AchTest_NotUsingSpecialCar", &F::AchTest_Always},
    {"AchTest_LevelUnlocked", &F::AchTest_Always},
    {"AchTest_DontHitSides", &F::AchTest_Always},
    {"AchTest_FormulaA", &F::AchTest_FormulaA},
    {"AchTest_LevelTime", &F::AchTest_LevelTime},
    {"AchTest_Speed", &F::AchTest_Never},
    {"AchTest_Place", &F::AchTest_Never},
    {"AchTest_UsingSpecialCar", &F::AchTest_Never},
    {"AchTest_FullyUpgrade", &F::AchTest_Never},
    {"AchTest_PurchaseAllCars", &F::AchTest_Never},
    {"AchTest_WetWeather", &F::AchTest_Never},
    {"AchTest_DryWeather", &F::AchTest_Never},
    {"AchTest_WinAllLevels", &F::AchTest_Never},
    {"AchTest_CompleteAllLevels", &F::AchTest_Never},
    {"AchTest_AllGreenLights", &F::AchTest_Never},
    {"AchTest_LevelComplete", &F::AchTest_Never},
    {"AchTest_Cones", &F::AchTest_Never},
    {"AchTest_Nitros", &F::AchTest_Never},
    {"AchTest_CashPickup", &F::AchTest_Never},
    {"AchTest_FinishTime", &F::AchTest_Never},
    {"AchTest_Falls", &F::AchTest_Never},
}};

// The two unlock names resolve to the empty pass function, so they have no effect of their own but
// are still found; a null result would be traced as a missing function.
constexpr std::array<std::pair<std::string_view, F::Pass>, 4> kPasses = {{
    {"AchPass_Null", &F::AchPass_Null},
    {"AchPass_Cash", &F::AchPass_Cash},
    {"AchPass_UnlockLevel", &F::AchPass_Null},
    {"AchPass_UnlockCar", &F::AchPass_Null},
}};

}  // namespace

F::Test AchievementTestFunctions::FindTest(std::string_view name) {
  for (const auto& [n, f] : kTests)
    if (n == name) return f;
  return nullptr;
}

F::Pass AchievementTestFunctions::FindPass(std::string_view name) {
  for (const auto& [n, f] : kPasses)
    if (n == name) return f;
  return nullptr;
}

// Assigning a fresh object restores every counter and flag at once, so a field added to the class
// is covered without a change here.
void AchievementTestFunctions::ResetForLevel() {
  *this = AchievementTestFunctions{};
  // Set after the assignment, which would overwrite them. The high values keep "less or equal"
  // tests from passing before a result exists: with value 60, 9999999 <= 60 is false.
  race_time = 9999999;
  race_place = 9999999;
}

// Flags can be read as numbers too, 1 for true and 0 for false, so the integer tests accept their
// names. Nullopt means that the name is neither a counter nor a flag.
std::optional<std::int32_t> AchievementTestFunctions::IntField(std::string_view name) const {
  if (name == "num_hits") return num_hits;
  if (name == "race_time") return race_time;
  if (name == "race_place") return race_place;
  if (name == "boost_times_used") return boost_times_used;
  if (name == "num_crashes") return num_crashes;
  if (name == "top_speed_int") return top_speed_int;
  if (name == "numNitroOvertakes") return numNitroOvertakes;
  if (auto flag = FlagField(name)) return *flag ? 1 : 0;
  return std::nullopt;
}

// The array copies the current values on each call, so it is never stale. The result has three
// states: true, false, or nullopt for an unknown name.
std::optional<bool> AchievementTestFunctions::FlagField(std::string_view name) const {
  const std::array<std::pair<std::string_view, bool>, 9> flags = {{
      {"off_road_edge", off_road_edge},
      {"at_full_boost", at_full_boost},
      {"hit_another_car", hit_another_car},
      {"used_brake", used_brake},
      {"released_accelerator", released_accelerator},
      {"caused_another_car_to_crash", caused_another_car_to_crash},
      {"raining_when_crossed_line", raining_when_crossed_line},
      {"crashed", crashed},
      {"hit_cone", hit_cone},
  }};
  for (const auto& [n, v] : flags)
    if (n == name) return v;
  return std::nullopt;
}

bool AchievementTestFunctions::AchTest_Stat_GreaterOrEqual() {
  return Stats::GetValueByName(Utils::GetParamString("stat")) >= Utils::GetParamInt("value");
}

bool AchievementTestFunctions::AchTest_ReachedZone() {
  return GameVars::highestZoneReached >= Utils::GetParamInt("zone");
}

bool AchievementTestFunctions::AchTest_GetCash() { return GameVars::cash >= Utils::GetParamInt("cash"); }

// A name that is no field reads as 0.
bool AchievementTestFunctions::AchTest_IntGreaterOrEqual() {
  // With that 0, an unknown name passes for a value of 0 or below and fails from 1 up.
  return IntField(Utils::GetParamString("variable")).value_or(0) >= Utils::GetParamInt("value");
}

// An unknown name again reads as 0, so here it passes for any value of 0 or more.
bool AchievementTestFunctions::AchTest_IntLessOrEqual() {
  return IntField(Utils::GetParamString("variable")).value_or(0) <= Utils::GetParamInt("value");
}

// An unknown flag gives nullopt, which equals neither true nor false, so it fails both this test
// and AchTest_FlagNotSet.
bool AchievementTestFunctions::AchTest_FlagSet() {
  return FlagField(Utils::GetParamString("flag")) == std::optional<bool>(true);
}

bool AchievementTestFunctions::AchTest_FlagNotSet() {
  return FlagField(Utils::GetParamString("flag")) == std::optional<bool>(false);
}

bool AchievementTestFunctions::AchTest_FinishAll() {
  Utils::GetParamInt("place");
  // One incomplete level is enough to fail; an empty level list passes.
  for (const Level& l : Levels::list)
    if (!l.complete) return false;
  return true;
}

bool AchievementTestFunctions::AchTest_PercentComplete() {
  return Game::CalculatePercentComplete() >= Utils::GetParamInt("value");
}

bool AchievementTestFunctions::AchTest_FinishPlace() {
  if (Game::levelState != Game::levelState_Complete) return false;
  // The stored position counts from 0 and the parameter from 1, so place 3 accepts positions 0, 1
  // and 2. Without a player the position is taken as 0.
  std::int32_t position = Game::goPlayer ? Game::goPlayer->finalRacePosition : 0;
  return position <= Utils::GetParamInt("place") - 1;
}

bool AchievementTestFunctions::AchTest_NitroOvertake() {
  return numNitroOvertakes >= Utils::GetParamInt("number");
}

bool AchievementTestFunctions::AchTest_FinishedGame() { return GameVars::playerFinishedGame; }

bool AchievementTestFunctions::AchTest_FormulaA() { return GameVars::selectedSeason == 3; }

bool AchievementTestFunctions::AchTest_LevelTime() { return GameVars::raceTimer >= 500; }

// This raises the score, not the money: the cash reward of an achievement is paid separately by
// Achievements::AddCash.
void AchievementTestFunctions::AchPass_Cash() {
  GameVars::currentScore = AddSaturated(GameVars::currentScore, Utils::GetParamInt("cash"));
}
