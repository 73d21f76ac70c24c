// The racing-era tables of the game state: seasons, fees, car upgrades,
// prizes, medals and gear times. Only the racing carry-overs read them.
#include <algorithm>
#include <numeric>
#include <string>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/GameVars.h"
#include "game/Levels.h"

namespace {
// Zero-based index of the selected season for the three-entry tables. Clamping keeps a value
// outside 1..3 from indexing past them: season 0 acts as 1, season 9 as 3.
std::size_t Season() { return std::size_t(std::clamp(GameVars::selectedSeason, 1, 3) - 1); }
}  // namespace

bool GameVars::IsSeasonAvailable(std::int32_t season) {
  return season >= 1 && season <= 3 && SeasonsAvailable[std::size_t(season - 1)];
}

void GameVars::MakeSeasonAvailable(std::int32_t season) {
  if (season >= 1 && season <= 3) SeasonsAvailable[std::size_t(season - 1)] = true;
}

std::int32_t GameVars::GetLevelEntranceFee(std::int32_t levelIndex) {
  if (levelIndex < 0 || std::size_t(levelIndex) >= levelEntranceFees.size()) return 0;
  return levelEntranceFees[std::size_t(levelIndex)];
}

std::int32_t GameVars::GetSeasonEntranceFee(std::int32_t season) {
  // Entries 3 and 7 (2000 and 6000) sit at the indexes where GetSelectedRaceInSeason starts the
  // second and third seasons; other arguments give 0.
  if (season == 1) return levelEntranceFees[3];
  if (season == 2) return levelEntranceFees[7];
  return 0;
}

std::int32_t GameVars::GetUpgradeLevel() { return upgradeLevels[Season()]; }
void GameVars::SetUpgradeLevel(std::int32_t level) { upgradeLevels[Season()] = level; }
std::int32_t GameVars::GetUpgradeLevelMax() { return upgradeLevelsMax[Season()]; }

std::int32_t GameVars::GetCurrentUpgradeCost() {
  std::int32_t level = GetUpgradeLevel();
  // Levels count from 0, so the top one is the maximum minus 1 and has no further cost. With a
  // maximum of 5, level 3 costs 4000 and level 4 costs 0.
  return level >= GetUpgradeLevelMax() - 1 ? 0 : (level + 1) * 1000;
}

double GameVars::GetUpgradeMaxPC() {
  return Utils::ScaleTo(0.4, 1, 0, GetUpgradeLevelMax() - 1, GetUpgradeLevel());
}

double GameVars::GetTotalValueAllowed() { return (GetUpgradeMaxPC() + GetAverageModifier()) * 3; }

// Hands out the stored array itself, so writing through the reference changes that season's
// values. It stays tied to the season selected at the time of the call.
std::array<double, 3>& GameVars::GetLevels() {
  std::array<double, 3>* levelss[] = {&levels0, &levels1, &levels2};
  return *levelss[Season()];
}

double GameVars::GetLimitedLevel(std::int32_t i) {
  // Both the index and the returned value are limited; the stored value is left as it is, and
  // GetTotalLevels sums the unlimited ones.
  return std::clamp(GetLevels()[std::size_t(std::clamp(i, 0, 2))], 0.0, 1.0);
}

double GameVars::GetTotalLevels() {
  const auto& l = GetLevels();
  return std::accumulate(l.begin(), l.end(), 0.0);
}

std::int32_t GameVars::GetSelectedColorIndex() { return selectedColors[Season()]; }
void GameVars::SetSelectedColorIndex(std::int32_t index) { selectedColors[Season()] = index; }

std::array<std::int32_t, 2> GameVars::GetPrizeAmounts(std::int32_t levelIndex) {
  return {1000 * (levelIndex + 1), 100 * (levelIndex + 1)};
}

std::int32_t GameVars::GetPlacePrize(std::int32_t levelIndex, std::int32_t place) {
  auto prizes = GetPrizeAmounts(levelIndex);
  return ToInt32(Utils::ScaleToPreLimit(prizes[0], prizes[1], 0, 39, place));
}

// Places count from 0: place 0 gives 3, places 1 to 4 give 2, 5 to 14 give 1, and from 15 on 0.
std::int32_t GameVars::GetMedalFromPlace(std::int32_t place) {
  if (place == 0) return 3;
  if (place < 5) return 2;
  if (place < 15) return 1;
  return 0;
}

std::int32_t GameVars::GetSelectedRaceInSeason() {
  static constexpr std::int32_t kFirst[] = {0, 3, 7};
  // Level index 5 in season 2 is race 5 - 3 = 2, counted from 0.
  return Levels::currentIndex - kFirst[Season()];
}

double GameVars::GetGearTime(double v) {
  double lower = 0;
  for (std::size_t i = 0; i < gearTimes.size(); i++) {
    // A speed equal to a limit still belongs to the lower gear. For 0.3 the second gear is chosen,
    // with bounds 0.2 and 0.4 and a start value of 1.2.
    if (v <= gearTimes[i]) return Utils::ScaleTo(gearTimesMinLevel[i], 3, lower, gearTimes[i], v);
    lower = gearTimes[i];
  }
  return 3;
}

void GameVars::autoplayToCSV() {
  std::string text = "run,distance,cash\n";
  for (std::size_t i = 0; i < autoPlayResults.size(); i++) {
    // A run without a cash entry still gets its row, with 0 as cash.
    double cashOfRun = i < autoPlayCashResults.size() ? autoPlayCashResults[i] : 0;
    text += std::to_string(i) + "," + Num::ToText(autoPlayResults[i]) + "," + Num::ToText(cashOfRun) + "\n";
  }
  ExternalData::OutputString(text);
}
