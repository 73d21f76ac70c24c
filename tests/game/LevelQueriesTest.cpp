// The controller's queries on the current level's lines, objects and map.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/Game.h"
#include "game/Levels.h"

namespace {

class LevelQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Levels::list.assign(1, Level());
    Levels::currentIndex = 0;
    level().fullyLoaded = true;
  }
  void TearDown() override { Levels::list.clear(); }
  Level& level() { return Levels::list[0]; }
  void AddLine(std::int32_t type, double x, double y) {
    auto line = std::make_shared<EdLine>();
    line->type = type;
    line->points = {{x, y}, {x + 10, y}};
    level().lines.push_back(line);
  }
};

TEST_F(LevelQueriesTest, LinesByType) {
  EXPECT_EQ(Game::GetNearestPathLine(0, 0), 0) << "no path line";
  AddLine(0, 0, 0);    // 0 polygon
  AddLine(1, 500, 0);  // 1 path
  AddLine(1, 100, 0);  // 2 path, nearest to the origin
  AddLine(1, 100, 0);  // 3 path, as near: the first wins
  EXPECT_EQ(Game::GetNumLinesByType(1), 3);
  EXPECT_EQ(Game::GetLineListByType(0).size(), 1u);
  EXPECT_EQ(Game::GetNearestPathLine(0, 0), 2);
  EXPECT_EQ(Game::GetLineIndexByTypeIndex(1, 0), 1);
  EXPECT_EQ(Game::GetLineIndexByTypeIndex(1, 2), 3);
  EXPECT_EQ(Game::GetLineIndexByTypeIndex(1, 3), 0) << "not that many";
  EXPECT_EQ(Game::GetLineByIndex(2), level().lines[2].get());
  EXPECT_EQ(Game::GetLineByIndex(9), nullptr);
}

TEST_F(LevelQueriesTest, PlacedObjectTypes) {
  auto o = std::make_shared<EdObj>();
  o->typeName = "obj_door";
  level().instances.push_back(o);
  EXPECT_TRUE(Game::FindObjInInstances(level(), "obj_door"));
  EXPECT_FALSE(Game::FindObjInInstances(level(), "obj_Door"));
}

TEST_F(LevelQueriesTest, MapGridCells) {
  Level& l = level();
  l.mapMinX = -1;
  l.mapMaxX = 1;
  l.mapMinY = 2;
  l.mapMaxY = 3;
  l.mapCellW = l.mapCellH = 10;
  l.map = {1, 2, 3, 4, 5, 6};  // rows 2 and 3, columns -1..1
  struct Case {
    std::int32_t x, y, want;
  } cases[] = {
      {-10, 20, 1}, {0, 20, 2},  {19, 29, 3},
      {-19, 30, 4}, {15, 35, 6}, {-9, 20, 2},  // -0.9 cuts toward zero: column 0
      {20, 20, 0},                             // column 2: outside
      {0, 40, 0},                              // row 4: outside
      {0, 0, 0},                               // row 0: outside
  };
  for (const auto& c : cases) EXPECT_EQ(Game::GetMapData(c.x, c.y), c.want) << c.x << "," << c.y;

  // A grid range the cells do not fill reads 0 instead of past the list.
  l.mapMaxX = INT_MAX;
  EXPECT_EQ(Game::GetMapData(1000000, 30), 0);
  l.mapCellW = -1;
  EXPECT_EQ(Game::GetMapData(INT_MIN, 20), 0) << "no overflow dividing";
  l.mapCellW = 0;
  EXPECT_EQ(Game::GetMapData(5, 20), 0);
  Levels::list.clear();
  EXPECT_EQ(Game::GetMapData(0, 20), 0) << "no level";
}

}  // namespace
