// Ghost recordings and the telemetry log: what is kept and what the graph
// draws.
#include <gtest/gtest.h>

#include "objects/GameObjects.h"
#include "racing/CarLog.h"
#include "racing/Ghosts.h"

namespace {

// GetItem answers nullptr on both sides of the range: with two positions added, -1 and 2 give none
// while 0 and 1 give the items in the order added. The fourth number of AddPos comes back as
// frame, the fifth argument as xflip.
TEST(GhostRecordings, SamplesOutsideTheRecordingAreNone) {
  GhostRecordings::InitOnce();
  EXPECT_TRUE(GhostRecordings::recordings.empty());
  GhostRecording r(4, 2);
  EXPECT_EQ(r.levelIndex, 4);
  EXPECT_EQ(r.carIndex, 2);
  EXPECT_EQ(r.GetItem(0), nullptr) << "empty";
  r.AddPos(1, 2, 3, 4, true);
  r.AddPos(5, 6, 7, 8, false);
  struct Case {
    std::int32_t index;
    double x;  // NaN: none
  } cases[] = {{-1, NAN}, {0, 1}, {1, 5}, {2, NAN}};
  for (const Case& c : cases) {
    const GhostRecordingItem* item = r.GetItem(c.index);
    // NaN compares unequal even to itself, so the rows that expect no item need isnan rather than
    // ==.
    if (std::isnan(c.x)) {
      EXPECT_EQ(item, nullptr) << c.index;
    } else {
      ASSERT_NE(item, nullptr) << c.index;
      EXPECT_EQ(item->xpos, c.x);
    }
  }
  EXPECT_TRUE(r.GetItem(0)->xflip);
  EXPECT_EQ(r.GetItem(1)->frame, 8);
}

TEST(GhostRecordings, OneObjectPerRecordingOfTheLevel) {
  // The pool's size matters: with four objects, two calls for level 1 take two each, and the third
  // finds nothing free and reports 0.
  GameObjects::InitOnce(4);
  GhostRecordings::InitOnce();
  EXPECT_EQ(GhostRecordings::AddGOsForLevel(0), 0);
  GhostRecordings::Add(GhostRecording(1, 0));
  GhostRecordings::Add(GhostRecording(2, 0));
  GhostRecordings::Add(GhostRecording(1, 3));
  EXPECT_EQ(GhostRecordings::AddGOsForLevel(0), 0);
  EXPECT_FALSE(GameObjects::objs[0]->active) << "nothing taken";
  EXPECT_EQ(GhostRecordings::AddGOsForLevel(1), 2);
  EXPECT_TRUE(GameObjects::objs[1]->active);
  EXPECT_EQ(GameObjects::objs[1]->zpos, 30);
  EXPECT_EQ(GhostRecordings::AddGOsForLevel(1), 2);
  EXPECT_EQ(GhostRecordings::AddGOsForLevel(1), 0) << "a full pool gives none";
  GameObjects::ClearAll();
  EXPECT_FALSE(GameObjects::objs[0]->active) << "ghosts go with the level start's clearing";
}

TEST(CarLog, EveryThirdCallIsKept) {
  CarLog::InitOnce();
  EXPECT_TRUE(CarLog::carLogData.empty());
  CarLog::InitForLevel();
  // The first call after InitForLevel is kept and then one in three, so calls 1, 4, 7 and 10 leave
  // four entries. The call number is passed as the speed, which lets the kept entries name their
  // call.
  for (int call = 1; call <= 10; call++) CarLog::LogCarData(0, call, 0, 0, 0);
  ASSERT_EQ(CarLog::carLogData.size(), 4u);
  const double kept[] = {1, 4, 7, 10};
  for (std::size_t i = 0; i < 4; i++) EXPECT_EQ(CarLog::carLogData[i].speed, kept[i]);
}

TEST(CarLog, GraphNeedsFiveSamplesAndStopsBeforeTheLast) {
  CarLog::InitForLevel();
  for (int i = 0; i < 4; i++) CarLog::carLogData.push_back({double(i), 0, 0, i});
  EXPECT_TRUE(CarLog::MakeGraph().lines.empty());
  EXPECT_TRUE(CarLog::MakeGraph().gridRows.empty());
  // The fifth sample makes the graph appear but is itself not drawn: each line has four points,
  // samples 0 to 3. Its values stand well apart from the others, so drawing it would show.
  CarLog::carLogData.push_back({20, 2, 50, 10});
  const CarLogGraph g = CarLog::MakeGraph();
  EXPECT_EQ(g.gridRows, (std::vector<double>{5, 41, 77, 113, 149}));
  ASSERT_EQ(g.lines.size(), 4u);
  const std::uint32_t colours[] = {0x65FFFF, 0x006699, 0xFFFFFF, 0x339966};
  for (std::size_t i = 0; i < 4; i++) {
    EXPECT_EQ(g.lines[i].colour, colours[i]);
    EXPECT_EQ(g.lines[i].points.size(), 4u) << "samples 0 to 3, three segments";
  }
  // Sample 3: speed 3, position 3, no boost or sideways force.
  EXPECT_DOUBLE_EQ(g.lines[0].points[3].y, 3 * 180.0 / 35);
  EXPECT_DOUBLE_EQ(g.lines[1].points[3].y, 170 - 3 * 160.0 / 22);
  EXPECT_DOUBLE_EQ(g.lines[2].points[3].y, 170);
  EXPECT_DOUBLE_EQ(g.lines[3].points[3].x, 3);
  EXPECT_DOUBLE_EQ(g.lines[3].points[3].y, 90);

  CarLogGraphOptions some;
  // A hidden line is left out rather than kept empty, so the later ones move up: colour 0xFFFFFF,
  // third in the full graph, is second here.
  some.showSpeed = some.showLateral = false;
  some.start = 99;  // held to the last sample: nothing left to show
  const CarLogGraph h = CarLog::MakeGraph(some);
  ASSERT_EQ(h.lines.size(), 2u);
  EXPECT_EQ(h.lines[1].colour, 0xFFFFFFu);
  EXPECT_TRUE(h.lines[0].points.empty());
}

}  // namespace
