// The road editor's block column edits, the position markers' series and
// the line export text, each on a small fixture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditMode_Lines.h"
#include "editor/EditMode_Road.h"
#include "editor/RoadEditColumns.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "road/RoadBlocks.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;
// The inserted length in InsertBlock, and the shortest length that SetJointPos and SlideBlock
// leave to a block.
constexpr int S = 50;

// Builds a surface column from start and end pairs exactly as given, overlaps and gaps included,
// so that tests can also set up columns the edits would not produce.
Ed_RoadColumn Column(const Spans& spans) {
  Ed_RoadColumn col("surface", -1, 0xFFFFFF, 10, 1);
  for (auto [a, b] : spans) {
    auto block = RoadBlock_Create("surface");
    block->z0 = a;
    block->z1 = b;
    // The length is stored apart from the ends and has to be brought up to date by hand; SpansOf
    // checks that the edits do the same.
    block->RecalcLength();
    col.blocks.push_back(std::move(block));
  }
  return col;
}

Spans SpansOf(const Ed_RoadColumn& col) {
  Spans out;
  for (auto& b : col.blocks) {
    EXPECT_EQ(b->len, b->z1 - b->z0) << "length kept";
    out.push_back({b->z0, b->z1});
  }
  return out;
}

// A joint is clamped: 20 becomes 50 and 390 becomes 350. A slide is refused as a whole instead:
// -180 would leave the block before it 20 long, so nothing moves. An insert at 200 leaves exactly
// 100, twice S, and that is already too little. A split at 0 and a cut that keeps the inside may
// both leave a block of length 0, such as 200 to 200.
TEST(RoadColumn, EditsKeepTheBlocksAbuttingAndTheirLengths) {
  struct Case {
    const char* name;
    Spans before;
    std::function<void(Ed_RoadColumn&)> edit;
    Spans after;
  };
  // Looks the block up while the edit runs, because the column of a case does not exist yet when
  // the table is built.
  auto block = [](Ed_RoadColumn& c, int i) { return c.blocks[std::size_t(i)].get(); };
  const Case cases[] = {
      {"insert at 100",
       {{0, 300}},
       [&](auto& c) { c.InsertBlock(block(c, 0), 100, S); },
       {{0, 100}, {100, 150}, {150, 300}}},
      {"insert within 2 S of the end",
       {{0, 300}},
       [&](auto& c) { c.InsertBlock(block(c, 0), 200, S); },
       {{0, 300}}},
      {"split at the start", {{0, 300}}, [&](auto& c) { c.SplitBlock(block(c, 0), 0); }, {{0, 0}, {0, 300}}},
      {"joint down to 20",
       {{0, 200}, {200, 400}},
       [&](auto& c) { c.SetJointPos(block(c, 0), 20, S); },
       {{0, 50}, {50, 400}}},
      {"joint up to 390",
       {{0, 200}, {200, 400}},
       [&](auto& c) { c.SetJointPos(block(c, 0), 390, S); },
       {{0, 350}, {350, 400}}},
      {"slide -180 refused",
       {{0, 200}, {200, 300}, {300, 600}},
       [&](auto& c) { c.SlideBlock(block(c, 1), -180, S); },
       {{0, 200}, {200, 300}, {300, 600}}},
      {"slide -100",
       {{0, 200}, {200, 300}, {300, 600}},
       [&](auto& c) { c.SlideBlock(block(c, 1), -100, S); },
       {{0, 100}, {100, 200}, {200, 600}}},
      {"the first block never slides",
       {{0, 200}, {200, 300}, {300, 600}},
       [&](auto& c) { c.SlideBlock(block(c, 0), 20, S); },
       {{0, 200}, {200, 300}, {300, 600}}},
      {"the last block never slides",
       {{0, 200}, {200, 300}, {300, 600}},
       [&](auto& c) { c.SlideBlock(block(c, 2), -20, S); },
       {{0, 200}, {200, 300}, {300, 600}}},
      {"cut keeping the outside",
       {{0, 200}, {200, 400}},
       [](auto& c) { c.CutOutArea_KeepOutside(150, 250); },
       {{0, 150}, {250, 400}}},
      {"cut keeping the inside",
       {{0, 200}, {200, 400}},
       [](auto& c) { c.CutOutArea_KeepInside(200, 300); },
       {{200, 200}, {200, 300}}},
      {"join", {{0, 200}, {200, 400}}, [&](auto& c) { c.JoinToNextBlock(block(c, 0)); }, {{0, 400}}},
      {"join the last does nothing",
       {{0, 200}, {200, 400}},
       [&](auto& c) { c.JoinToNextBlock(block(c, 1)); },
       {{0, 200}, {200, 400}}},
      {"push an end moves what follows",
       {{0, 200}, {200, 400}, {400, 500}},
       [&](auto& c) { c.PushBlockEnd(block(c, 1), 30); },
       {{0, 200}, {200, 430}, {430, 530}}},
  };
  for (const Case& c : cases) {
    // A fresh column for each case, so no edit sees the outcome of the one before.
    Ed_RoadColumn col = Column(c.before);
    c.edit(col);
    EXPECT_EQ(SpansOf(col), c.after) << c.name;
  }
}

// Surface and active are set to other than fresh values first, so a piece made anew instead of
// copied would stand out. The insert cuts the block and puts a new one between, which gives three.
TEST(RoadColumn, SplitsAndInsertsCopyTheParameters) {
  Ed_RoadColumn col = Column({{0, 300}});
  col.blocks[0]->objParameters.SetParam("surface", "zone2_a");
  col.blocks[0]->active = false;
  col.InsertBlock(col.blocks[0].get(), 100, S);
  ASSERT_EQ(col.blocks.size(), 3u);
  for (auto& b : col.blocks) {
    EXPECT_EQ(b->objParameters.ToString(), col.blocks[0]->objParameters.ToString());
    EXPECT_FALSE(b->active);
    EXPECT_EQ(b->type, "surface");
  }
}

// The result is an index, or -1 for none. Blocks that merely touch do not overlap: in the second
// case 100 meets 100, and it is 150 inside 100 to 200 that reports block 1.
TEST(RoadColumn, OverlapIsTheFirstBlockALaterOneStartsInside) {
  EXPECT_EQ(Column({{0, 100}, {50, 200}}).CheckBlockOverlap(), 0);
  EXPECT_EQ(Column({{0, 100}, {100, 200}, {150, 300}}).CheckBlockOverlap(), 1);
  EXPECT_EQ(Column({{0, 100}, {100, 200}}).CheckBlockOverlap(), -1);
  EXPECT_EQ(Column({{0, 100}}).CheckBlockOverlap(), -1);
}

TEST(RoadColumn, MapsRoadPositionsOntoItsAreaUpward) {
  Ed_RoadColumn col = Column({{0, 200}, {200, 400}});
  col.hoverArea = {10, 20, 12, 440};
  // Centre 220, half-range 220: row = 460 - z.
  EXPECT_EQ(col.GetScreenYpos(220, 220, 0), 460);
  EXPECT_EQ(col.GetScreenYpos(220, 220, 440), 20);
  EXPECT_EQ(col.GetScreenYpos(220, 220, 200), 260);
  // Row 300 is z 160, in the first block, and row 259 is z 201, just past the joint at 200.
  EXPECT_EQ(col.GetBlockByCoordinates(15, 300, 220, 220), col.blocks[0].get());
  EXPECT_EQ(col.GetBlockByCoordinates(15, 259, 220, 220), col.blocks[1].get());
  EXPECT_EQ(col.GetBlockByCoordinates(22, 300, 220, 220), nullptr) << "right edge outside";
  EXPECT_TRUE(col.IsPointInColumn(10, 60, 220, 220));
  // Row 60 is z 400, where the last block ends and which still counts; row 59 is z 401.
  EXPECT_FALSE(col.IsPointInColumn(10, 59, 220, 220)) << "above the column's end";
  // Row 250 is z 210. The nearest joint is at 200, and a joint is named by the block below it.
  EXPECT_EQ(col.GetNearestJointBlockByCoordinates(15, 250, 220, 220), col.blocks[0].get());
  // Road x from -1000 to 1000 covers the width of the area, here 10 to 22.
  EXPECT_EQ(col.GetScreenXpos(0, 0, -1000), 10);
  EXPECT_EQ(col.GetScreenXpos(0, 0, 1000), 22);
}

// The copy must own new objects, since both columns would otherwise edit the same rock. The
// pointer check and the z check together show a copy with equal content.
TEST(RoadColumn, ObjectColumnCopiesTakeTheirObjects) {
  Ed_RoadColumnObjectMode col("objects", 0, 0xFFFFFF, 20, 1);
  col.CreateDefaultBlock(2406);
  auto o = std::make_unique<EdObj>();
  o->typeName = "rock";
  o->z = 500;
  // o is empty after the move, so the checks go through the column.
  col.objects.push_back(std::move(o));
  auto copy = col.CloneObj();
  ASSERT_EQ(copy->objects.size(), 1u);
  EXPECT_NE(copy->objects[0].get(), col.objects[0].get());
  EXPECT_EQ(copy->objects[0]->z, 500);
  EXPECT_TRUE(copy->isObjectColumn);
  ASSERT_EQ(copy->blocks.size(), 1u);
  EXPECT_EQ(copy->blocks[0]->type, "base");
  EXPECT_EQ(copy->GetHighestZ(), 2406);
}

// With repeat on, pos is the step and the series starts at 0; without it, pos is the single place.
// An absolute step loses its fraction: 2.5 becomes 2, which gives 2406 / 2 + 1 = 1204 places.
// Relative steps are added up before they are scaled, and ten times 0.1 comes to slightly less
// than 1, so the last place is cut to 2405. A step that would not advance gives an empty series.
TEST(RoadMarkers, SeriesOfPositions) {
  struct Case {
    const char* name;
    std::string type;
    double pos;
    bool repeat, active;
    std::size_t count;
    int first, last;
  };
  const Case cases[] = {
      {"absolute every 100", "absolute", 100, true, true, 25, 0, 2400},
      {"absolute 2.5 steps by 2", "absolute", 2.5, true, true, 1204, 0, 2406},
      {"relative quarters", "relative", 0.25, true, true, 5, 0, 2406},
      {"relative tenths stop short", "relative", 0.1, true, true, 11, 0, 2405},
      {"relative half once", "relative", 0.5, false, true, 1, 1203, 1203},
      {"absolute once", "absolute", 700, false, true, 1, 700, 700},
      {"inactive", "absolute", 100, true, false, 0, 0, 0},
      {"another type", "lap", 100, true, true, 0, 0, 0},
      {"absolute step below 1 refused", "absolute", 0.5, true, true, 0, 0, 0},
      {"relative step 0 refused", "relative", 0, true, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ED_PosMarker m;
    m.type = c.type;
    m.pos = c.pos;
    m.repeat = c.repeat;
    m.active = c.active;
    auto positions = m.Positions(2406);
    ASSERT_EQ(positions.size(), c.count) << c.name;
    // front and back must not be called on an empty vector.
    if (c.count == 0) continue;
    EXPECT_EQ(positions.front(), c.first) << c.name;
    EXPECT_EQ(positions.back(), c.last) << c.name;
  }
  ED_PosMarker quarters;
  quarters.type = "relative";
  quarters.pos = 0.25;
  // A quarter of 2406 is 601.5, and the places are cut, not rounded: 601 and 1804.
  EXPECT_EQ(quarters.Positions(2406), (std::vector<std::int32_t>{0, 601, 1203, 1804, 2406}));
}

// Missing attributes must not read as zero or false, which would give an inactive, invisible
// marker.
TEST(RoadMarkers, AnElementWithOnlyATypeTakesTheDefaults) {
  pugi::xml_document doc;
  doc.load_string(R"(<posmarker type="absolute" />)");
  ED_PosMarker m;
  m.FromXML(doc.child("posmarker"));
  EXPECT_TRUE(m.active);
  EXPECT_TRUE(m.repeat);
  EXPECT_EQ(m.pos, 100);
  EXPECT_EQ(m.width, 10);
  EXPECT_EQ(m.color, 0xFFFFFFu);
  EXPECT_EQ(m.alpha, 1);
}

TEST(LineExport, PointsLessTheObjectCutTowardZero) {
  struct Case {
    std::vector<pf::Point> points;
    double ox, oy;
    const char* text;
  };
  const Case cases[] = {
      {{{100, 100}, {95.5, 80.9}}, 100, 100, R"(vertices="0,0, -4,-19")"},
      {{{110, 95}, {131.6, 95}}, 100, 100, R"(vertices="10,-5, 31,-5")"},
      {{}, 0, 0, R"(vertices="")"},
  };
  for (const Case& c : cases) {
    EdLine line;
    line.points = c.points;
    EdObj obj;
    obj.x = c.ox;
    obj.y = c.oy;
    EXPECT_EQ(EditMode_Lines::CreateObjLineCollision(line, obj), c.text);
  }
}

}  // namespace
