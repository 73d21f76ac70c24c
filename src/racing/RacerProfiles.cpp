/*
 * Keeps the table of racers with their skills and finish times, ranks the cars on the road by
 * depth, and cues arrows ahead of bends. The table and the road are separate: the time methods
 * work on racerProfiles, while race order, the rubber band and the touched test read racerList.
 * InitRacerProfiles has to run first, as the time methods only change or search what it filled in.
 * SortRaceTimes reorders the table in place, so an index taken before it can name another racer
 * afterwards. The bend arrows form a queue that InitBendArrows builds and UpdateBendArrows works
 * through from the front.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "objects/GameObj.h"
#include "racing/Racing.h"
#include "road/Road.h"
#include "road/RoadBlockBase.h"

namespace {

// The AI racers, strongest first.
constexpr const char* kRacerNames[] = {
    "Oswin Tarrow",    "Bettany Crull",   "Fenwick Oddle",    "Marla Quenby",     "Ivo Brackwater",
    "Tamsin Hollick",  "Desmond Pell",    "Runa Fairweather", "Alder Kimble",     "Sorrel Vance",
    "Jory Cattermole", "Petra Longstaff", "Hollis Wren",      "Edda Mirefield",   "Cato Fennimore",
    "Liesel Drummock", "Barnaby Sloe",    "Wynne Ashcombe",   "Torvald Pike",     "Greta Nethersole",
    "Quill Abernathy", "Mabyn Rook",      "Sefton Glower",    "Ottilie Marsh",    "Hamish Thorne",
    "Clementine Voss", "Rafe Dunmore",    "Agnes Tolliver",   "Linus Harrowgate", "Isolde Crane",
    "Percival Stook",  "Nell Ambery",     "Garrick Fell",     "Winifred Lusk",    "Emrys Calloway",
    "Hester Bramble",  "Dorian Quayle",   "Maudie Penrose",   "Silas Wetherby",
};
static_assert(std::size(kRacerNames) == 39);

// The road depth the hero is at; 0 without a hero.
double HeroDepth() { return Game::goPlayer ? Game::goPlayer->zpos : 0; }

}  // namespace

// The times come from the seeded generator, which play never draws from, so
// the run's own random numbers are the same with or without them.
void Game_Skelvane3D::InitRacerProfiles() {
  racerProfiles.clear();
  racerProfiles.emplace_back("PLAYER", 1);
  racerProfiles.back().isPlayer = true;
  for (const char* name : kRacerNames) racerProfiles.emplace_back(name, 1);
  const double last = double(racerProfiles.size() - 1);
  // Skill falls evenly from 1 at index 0, the player, to 0.1 at the end. With 40 profiles last is
  // 39, so index 13 gets 1 - 0.9 * 13 / 39 = 0.7.
  for (std::size_t i = 0; i < racerProfiles.size(); i++) racerProfiles[i].skill = 1 - 0.9 * double(i) / last;

  // Rows run level by level, so with 40 profiles racer r of level v sits at v * 40 + r, 800 rows
  // in all. racerID is the index before any sort and stops matching racerProfiles once
  // SortRaceTimes has moved entries.
  racerLevelTimes.clear();
  for (std::int32_t level = 0; level < numLevelsTimed; level++)
    for (std::size_t racer = 0; racer < racerProfiles.size(); racer++)
      racerLevelTimes.push_back({std::int32_t(racer), level, Utils::RandBetweenInt_Seeded(10000, 20000)});
}

void Game_Skelvane3D::SetRaceTimes() {
  const Level* level = Levels::GetLevelLight(Levels::currentIndex);
  // A missing level or a missing prize entry counts as 0, which leaves only the random shift in
  // the finish times.
  auto prizeTime = [&](std::size_t i) {
    return level && i < level->prizeTimes.size() ? Num::Parse(level->prizeTimes[i]) : 0.0;
  };
  const double t0 = prizeTime(0) * 50, t1 = prizeTime(1) * 50;
  // Counting at least two profiles keeps last above 0, so the scale below never gets an empty
  // input range.
  const double last = double(std::max<std::size_t>(racerProfiles.size(), 2) - 1);
  // Times spread evenly from t0 at index 0 to t1 at the last, then shift by up to 50 ticks either
  // way. With t0 = 3000, t1 = 3780 and 40 profiles, index 13 gets 3260 before its shift.
  for (std::size_t i = 0; i < racerProfiles.size(); i++)
    racerProfiles[i].finishTime =
        ToInt32(Utils::ScaleTo(t0, t1, 0, last, double(i))) + Utils::RandBetweenInt(-50, 50);
}

void Game_Skelvane3D::SortRaceTimes() {
  // Stable, so equal times keep their table order. Pointers handed out earlier stay valid but may
  // now point at a different racer's profile.
  std::stable_sort(racerProfiles.begin(), racerProfiles.end(),
                   [](const RacerProfile& a, const RacerProfile& b) { return a.finishTime < b.finishTime; });
}

RacerProfile* Game_Skelvane3D::GetPlayerProfile() {
  for (RacerProfile& p : racerProfiles)
    if (p.isPlayer) return &p;
  return nullptr;
}

// Counts from 0 and means a finishing place only after SortRaceTimes; before that it is just the
// table order. Without a player profile the answer is also 0.
std::int32_t Game_Skelvane3D::GetPlayerPosition() {
  for (std::size_t i = 0; i < racerProfiles.size(); i++)
    if (racerProfiles[i].isPlayer) return std::int32_t(i);
  return 0;
}

RacerProfile* Game_Skelvane3D::GetRacerProfile(std::int32_t index) {
  if (index < 0 || std::size_t(index) >= racerProfiles.size()) return nullptr;
  return &racerProfiles[std::size_t(index)];
}

std::int32_t Game_Skelvane3D::GetRacerIndexByName(std::string_view name) {
  for (std::size_t i = 0; i < racerProfiles.size(); i++) {
    std::string lower = racerProfiles[i].name;
    // Only the stored name is lowered, so the text passed in must already be lower case. The
    // unsigned char parameter matters because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == name) return std::int32_t(i);
  }
  return 0;
}

void Game_Skelvane3D::UpdatePlayerRacePositionStuff() {
  // The limits start crossed over, so with no cars lo stays above hi and the test below catches
  // it.
  double lo = 999999999, hi = -999999999;
  for (const GameObj* car : racerList) {
    lo = std::min(lo, car->zpos);
    hi = std::max(hi, car->zpos);
  }
  // An empty range (no cars, or all at one depth) places the hero nowhere.
  if (!(hi > lo)) {
    rubberBandAISpeedOffset = 0;
    return;
  }
  // The rearmost car maps to 0 and the foremost to 1: with cars at 1000 and 3000, a hero at 2500
  // gives 0.75. The clamp holds a hero outside that range to the nearer end.
  rubberBandAISpeedOffset = std::clamp(Utils::ScaleTo(0, 1, lo, hi, HeroDepth()), 0.0, 1.0);
}

void Game_Skelvane3D::ResetAllCarsTouched() {
  for (GameObj* car : racerList)
    if (!car->colFlag_isPlayer) car->touchedPlayer = false;
}

// The player's own car passes whatever its flag says, and an empty racerList answers true.
bool Game_Skelvane3D::AreAllCarsTouched() {
  return std::all_of(racerList.begin(), racerList.end(),
                     [](const GameObj* car) { return car->colFlag_isPlayer || car->touchedPlayer; });
}

void Game_Skelvane3D::CalculateRacePositions(bool final) {
  currentPositions.clear();
  // A copy is sorted so that racerList keeps its order. The deepest car gets position 0, and cars
  // level with each other keep their racerList order.
  std::vector<GameObj*> sorted = racerList;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GameObj* a, const GameObj* b) { return a->zpos > b->zpos; });
  if (final) finalPositions.clear();
  std::int32_t n = 0;
  for (GameObj* car : sorted) {
    car->racePosition = n;
    // A final pass stamps every car with the same race timer value, the time of this call. Other
    // passes leave the last final results alone.
    if (final) {
      car->finalRacePosition = n;
      car->finalRaceTime = GameVars::raceTimer;
      finalPositions.push_back(car);
    }
    currentPositions.push_back(car);
    n++;
  }
}

// The sharpest limits are tested first, because -5 also satisfies the milder ones. Negative curves
// give 1 to 3 and positive ones 4 to 6: -3.5 gives 2, 2.5 gives 4 and 1.9 gives 0.
std::int32_t Game_Skelvane3D::BendArrowFrame(double c) {
  if (c <= -5) return 3;
  if (c <= -3) return 2;
  if (c <= -2) return 1;
  if (c >= 5) return 6;
  if (c >= 3) return 5;
  if (c >= 2) return 4;
  return 0;
}

void Game_Skelvane3D::InitBendArrows() {
  const Level* level = Levels::GetCurrent();
  // With nothing to build from, the queue is still emptied so that no cue of an earlier level
  // remains.
  if (!level || !level->roadLayout || !Game::road) {
    bendArrowNext = 0;
    bendArrowPositions.clear();
    return;
  }
  InitBendArrows(level->roadLayout->GetBlocks(), Game::road->GetLapLength());
}

void Game_Skelvane3D::InitBendArrows(const std::vector<std::unique_ptr<RoadBlockBase>>& blocks,
                                     std::int32_t lapLength) {
  bendArrowNext = 0;
  bendArrowPositions.clear();
  // Laps form the outer loop so that the marks rise in depth as long as the blocks do within a
  // lap. UpdateBendArrows looks only at the front mark and relies on that order.
  for (std::int32_t lap = 0; lap < 10; lap++)
    for (const auto& block : blocks) {
      if (!block->active || block->type != "bend") continue;
      const std::int32_t frame = BendArrowFrame(block->objParameters.GetValueNumber("bend_curve"));
      if (frame == 0) continue;
      // The cue fires bendArrowLead before the bend: a block at 1000 on a lap of 5000 gives 1000 +
      // 2 * 5000 - 300 = 10700 on the third lap.
      bendArrowPositions.push_back({frame, ToInt32(block->z0 + double(lap) * lapLength - bendArrowLead)});
    }
}

void Game_Skelvane3D::UpdateBendArrows() {
  if (std::size_t(bendArrowNext) >= bendArrowPositions.size()) return;
  const BendArrowMark& next = bendArrowPositions[std::size_t(bendArrowNext)];
  // At most one cue fires per call, so a hero who has jumped past several marks works through them
  // over the following calls.
  if (HeroDepth() < next.position) return;
  if (showBendArrow) showBendArrow(next.frame);
  bendArrowNext++;
}
