// The race bookkeeping: the racer profiles and their times, finish-time
// order, race positions, the rubber band, the touched-cars test and the
// bend-arrow cues.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "racing/Racing.h"
#include "road/RoadBlockBase.h"

namespace {

// Each test starts with an empty pool, empty race lists and the player's car at depth 0. The lists
// hold plain pointers into the pool and the arrow hook captures a test's locals, so TearDown
// clears what would otherwise be left dangling.
class RaceBookkeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjects::InitOnce(16);
    Game_Skelvane3D::racerList.clear();
    Game_Skelvane3D::currentPositions.clear();
    Game_Skelvane3D::finalPositions.clear();
    hero = Car(0, true);
    Game::goPlayer = hero;
  }
  void TearDown() override {
    Game::goPlayer = nullptr;
    Game_Skelvane3D::racerList.clear();
    Game_Skelvane3D::showBendArrow = nullptr;
  }
  GameObj* Car(double z, bool player = false) {
    GameObj* o = GameObjects::AddObj(0, 0, z);
    o->colFlag_isPlayer = player;
    o->isRacer = !player;
    return o;
  }
  GameObj* hero = nullptr;
};

TEST_F(RaceBookkeepingTest, StartUpMakesFortyProfilesAndEightHundredTimes) {
  // A fixed seed makes the random times repeat, which the checks on their spread further down
  // depend on.
  SeededRandom::SetSeed(7);
  Game_Skelvane3D::InitRacerProfiles();
  const auto& profiles = Game_Skelvane3D::racerProfiles;
  ASSERT_EQ(profiles.size(), 40u);
  EXPECT_EQ(profiles.front().name, "PLAYER");
  EXPECT_TRUE(profiles.front().isPlayer);
  EXPECT_DOUBLE_EQ(profiles.front().skill, 1);
  EXPECT_NEAR(profiles.back().skill, 0.1, 1e-12);
  for (std::size_t i = 1; i < profiles.size(); i++) {
    // Skill falls strictly with the index, from 1 for the player to 0.1 for the last of the forty.
    EXPECT_LT(profiles[i].skill, profiles[i - 1].skill) << i;
    EXPECT_FALSE(profiles[i].isPlayer) << i;
    EXPECT_NE(profiles[i].name, profiles[i - 1].name) << i;
  }

  const auto& times = Game_Skelvane3D::racerLevelTimes;
  ASSERT_EQ(times.size(), 800u);
  std::int32_t lo = 99999, hi = 0;
  for (std::size_t i = 0; i < times.size(); i++) {
    // The times are stored level by level, forty racers in each of twenty levels: entry 85 is
    // level 2, racer 5.
    EXPECT_EQ(times[i].levelID, std::int32_t(i / 40)) << i;
    EXPECT_EQ(times[i].racerID, std::int32_t(i % 40)) << i;
    lo = std::min(lo, times[i].time);
    hi = std::max(hi, times[i].time);
  }
  EXPECT_GE(lo, 10000);
  EXPECT_LE(hi, 20000);
  EXPECT_LT(lo, 11000) << "the times spread over the range";
  EXPECT_GT(hi, 19000);
}

TEST_F(RaceBookkeepingTest, ProfileLookUps) {
  Game_Skelvane3D::InitRacerProfiles();
  const std::string second = Game_Skelvane3D::racerProfiles[1].name;
  std::string secondLower = second;
  // The cast is needed because tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : secondLower) c = char(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    std::string name;
    std::int32_t index;
  } cases[] = {{"player", 0}, {"PLAYER", 0}, {secondLower, 1}, {second, 0}, {"nobody at all", 0}};
  for (const Case& c : cases) EXPECT_EQ(Game_Skelvane3D::GetRacerIndexByName(c.name), c.index) << c.name;

  EXPECT_EQ(Game_Skelvane3D::GetRacerProfile(39), &Game_Skelvane3D::racerProfiles.back());
  EXPECT_EQ(Game_Skelvane3D::GetRacerProfile(40), nullptr);
  EXPECT_EQ(Game_Skelvane3D::GetRacerProfile(-1), nullptr);
  EXPECT_EQ(Game_Skelvane3D::GetPlayerProfile(), &Game_Skelvane3D::racerProfiles.front());

  // Larger than the other finish times, so the sort moves the player from the first place in the
  // list to the last. The position is read from the list order, counting from 0.
  Game_Skelvane3D::racerProfiles.front().finishTime = 9000;
  Game_Skelvane3D::SortRaceTimes();
  EXPECT_EQ(Game_Skelvane3D::GetPlayerPosition(), 39) << "the slowest after the sort";
  Game_Skelvane3D::racerProfiles.clear();
  EXPECT_EQ(Game_Skelvane3D::GetPlayerProfile(), nullptr);
  // An empty list also gives 0, so the position alone does not tell first place from no profiles.
  EXPECT_EQ(Game_Skelvane3D::GetPlayerPosition(), 0);
}

TEST_F(RaceBookkeepingTest, FinishTimesSortAsNumbers) {
  Game_Skelvane3D::racerProfiles = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}};
  // Chosen so that sorting as text would go wrong: "1000" and "10000" would come before "950". As
  // numbers the order is 950, 999, 1000, 10000.
  const std::int32_t times[] = {1000, 950, 10000, 999};
  for (std::size_t i = 0; i < 4; i++) Game_Skelvane3D::racerProfiles[i].finishTime = times[i];
  Game_Skelvane3D::SortRaceTimes();
  std::string order;
  for (const RacerProfile& p : Game_Skelvane3D::racerProfiles) order += p.name;
  EXPECT_EQ(order, "bdac");
}

TEST_F(RaceBookkeepingTest, FinishTimesRunBetweenTheLevelsPrizeTimes) {
  Levels::list.clear();
  Levels::list.emplace_back();
  // The prize times are strings and scale by 50 into finish times, so "90" becomes 4500 and "120"
  // becomes 6000.
  Levels::list.back().prizeTimes = {"90", "120"};
  Levels::currentIndex = 0;
  Game_Skelvane3D::InitRacerProfiles();
  Game_Skelvane3D::SetRaceTimes();
  const auto& p = Game_Skelvane3D::racerProfiles;
  EXPECT_NEAR(p.front().finishTime, 4500, 50);
  // The times step evenly along the 39 gaps between the forty profiles, give or take up to 50.
  // Index 20 sits near 4500 + 769 = 5269, and the extra 1 in the tolerance covers the integer
  // division.
  EXPECT_NEAR(p[20].finishTime, 4500 + 1500 * 20 / 39, 51);
  EXPECT_NEAR(p.back().finishTime, 6000, 50);
  Levels::list.clear();
}

TEST_F(RaceBookkeepingTest, RubberBandPlacesTheHeroBetweenLastAndFirst) {
  struct Case {
    std::vector<double> cars;
    double hero;
    // (hero - last) / (first - last), held between 0 and 1: a hero at 50 among cars at 0 and 200
    // gives 0.25, and one at 900 gives 4.5, cut to 1. With no cars, or all at one depth, the
    // result is 0 and not a division by zero.
    double offset;
  } cases[] = {
      {{}, 100, 0},                                                    // no cars
      {{100, 100}, 100, 0},                                            // an empty depth range
      {{0, 200}, 100, 0.5}, {{0, 200}, 50, 0.25}, {{0, 200}, 900, 1},  // ahead of them all
      {{100, 200}, 0, 0},                                              // behind them all
  };
  for (const Case& c : cases) {
    GameObjects::InitOnce(16);
    Game_Skelvane3D::racerList.clear();
    // InitOnce has thrown away the hero from SetUp, so a new one is needed and Game::goPlayer must
    // point to it.
    hero = Car(c.hero, true);
    Game::goPlayer = hero;
    for (double z : c.cars) Game_Skelvane3D::racerList.push_back(Car(z));
    // A value none of the cases expects, so a call that left the offset untouched would be
    // noticed.
    Game_Skelvane3D::rubberBandAISpeedOffset = 0.77;
    Game_Skelvane3D::UpdatePlayerRacePositionStuff();
    EXPECT_DOUBLE_EQ(Game_Skelvane3D::rubberBandAISpeedOffset, c.offset) << c.hero;
  }
}

TEST_F(RaceBookkeepingTest, RacePositionsFollowDepth) {
  // With no racers even a final pass leaves both lists empty.
  Game_Skelvane3D::CalculateRacePositions(true);
  EXPECT_TRUE(Game_Skelvane3D::currentPositions.empty());
  EXPECT_TRUE(Game_Skelvane3D::finalPositions.empty());

  GameObj* a = Car(300);
  GameObj* b = Car(900);
  hero->zpos = 500;
  Game_Skelvane3D::racerList = {a, hero, b};
  GameVars::raceTimer = 4321;
  // Greatest depth comes first and positions count from 0, so 900, 500 and 300 become 0, 1 and 2.
  Game_Skelvane3D::CalculateRacePositions();
  EXPECT_EQ(Game_Skelvane3D::currentPositions, (std::vector<GameObj*>{b, hero, a}));
  EXPECT_EQ(b->racePosition, 0);
  EXPECT_EQ(hero->racePosition, 1);
  EXPECT_EQ(a->racePosition, 2);
  EXPECT_TRUE(Game_Skelvane3D::finalPositions.empty()) << "only a final pass fills the final order";

  // Takes a from last to first, which shows that the final pass sorts afresh and does not copy the
  // order found above.
  a->zpos = 1000;
  Game_Skelvane3D::CalculateRacePositions(true);
  EXPECT_EQ(Game_Skelvane3D::finalPositions, (std::vector<GameObj*>{a, b, hero}));
  EXPECT_EQ(hero->finalRacePosition, 2);
  // The final pass also stamps the race timer on the cars as their finish time.
  EXPECT_EQ(a->finalRaceTime, 4321);
  GameVars::raceTimer = 0;
}

TEST_F(RaceBookkeepingTest, EveryOtherCarTouched) {
  EXPECT_TRUE(Game_Skelvane3D::AreAllCarsTouched()) << "no cars";
  GameObj* a = Car(1);
  GameObj* b = Car(2);
  // The player is in the list on purpose: its own unset mark must not hold the answer back, and
  // the reset below must leave its mark alone.
  Game_Skelvane3D::racerList = {hero, a, b};
  a->touchedPlayer = true;
  EXPECT_FALSE(Game_Skelvane3D::AreAllCarsTouched());
  b->touchedPlayer = true;
  EXPECT_TRUE(Game_Skelvane3D::AreAllCarsTouched()) << "the player itself does not count";
  hero->touchedPlayer = true;
  Game_Skelvane3D::ResetAllCarsTouched();
  EXPECT_FALSE(a->touchedPlayer);
  EXPECT_FALSE(b->touchedPlayer);
  EXPECT_TRUE(hero->touchedPlayer);
}

TEST(BendArrows, SharpBendsOnlyGiveACue) {
  struct Case {
    double curve;
    // Frame 0 means no arrow. Negative curves use frames 1 to 3 and positive ones 4 to 6, stepping
    // up when the size of the curve reaches 2, 3 and 5; the limits belong to the sharper frame, so
    // -2.99 is 1 and -3 is 2.
    std::int32_t frame;
  } cases[] = {{0, 0},   {1.9, 0}, {-1.9, 0}, {-2, 1}, {-2.99, 1}, {-3, 2}, {-4.99, 2}, {-5, 3},
               {-40, 3}, {2, 4},   {2.99, 4}, {3, 5},  {4.99, 5},  {5, 6},  {40, 6}};
  for (const Case& c : cases) EXPECT_EQ(Game_Skelvane3D::BendArrowFrame(c.curve), c.frame) << c.curve;
}

TEST_F(RaceBookkeepingTest, BendCuesComeEveryLapAheadOfTheirBends) {
  std::vector<std::unique_ptr<RoadBlockBase>> blocks;
  // Builds one road block. A null curve leaves the parameter out altogether, which differs from
  // the unreadable "oops" further down, though neither may give a cue.
  auto block = [&](const char* type, std::int32_t z0, const char* curve, bool active = true) {
    auto b = std::make_unique<RoadBlockBase>();
    b->type = type;
    b->z0 = z0;
    b->active = active;
    if (curve) b->objParameters.Add("bend_curve", std::string(curve));
    blocks.push_back(std::move(b));
  };
  block("bend", 1000, "-2");
  block("bend", 1500, "1.9");       // gentle
  block("bend", 1800, "5", false);  // switched off
  block("width", 2000, "5");        // not a bend
  block("bend", 2500, nullptr);     // no curve
  block("bend", 3000, "oops");
  block("bend", 4000, "5");
  Game_Skelvane3D::InitBendArrows(blocks, 10000);
  const auto& cues = Game_Skelvane3D::bendArrowPositions;
  // Only the bends at 1000 and 4000 qualify, and they repeat over ten laps of 10000.
  ASSERT_EQ(cues.size(), 20u);
  // A cue lies 300 before its bend, so 1000 gives 700. The last one belongs to the tenth lap:
  // 90000 + 4000 - 300 = 93700.
  EXPECT_EQ(cues[0].position, 700);
  EXPECT_EQ(cues[0].frame, 1);
  EXPECT_EQ(cues[1].position, 3700);
  EXPECT_EQ(cues[1].frame, 6);
  EXPECT_EQ(cues[19].position, 90000 + 3700);

  std::vector<std::int32_t> shown;
  Game_Skelvane3D::showBendArrow = [&](std::int32_t frame) { shown.push_back(frame); };
  // One short of the first cue, which must not fire early.
  hero->zpos = 699;
  Game_Skelvane3D::UpdateBendArrows();
  EXPECT_TRUE(shown.empty());
  hero->zpos = 5000;  // past two cues at once
  // Each call shows at most one cue, so passing 700 and 3700 in one jump takes two calls to show
  // both, in road order.
  Game_Skelvane3D::UpdateBendArrows();
  EXPECT_EQ(shown, (std::vector<std::int32_t>{1}));
  Game_Skelvane3D::UpdateBendArrows();
  EXPECT_EQ(shown, (std::vector<std::int32_t>{1, 6}));
  Game_Skelvane3D::UpdateBendArrows();
  EXPECT_EQ(shown.size(), 2u) << "the next lap's cue is still ahead";
  hero->zpos = 1e9;
  // Eighteen cues are left and all lie behind the car now; thirty calls are more than enough, and
  // the spare ones must show nothing.
  for (int i = 0; i < 30; i++) Game_Skelvane3D::UpdateBendArrows();
  EXPECT_EQ(shown.size(), 20u) << "every cue fires once";
}

}  // namespace
