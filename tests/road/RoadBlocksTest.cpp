// What each road block kind writes into the built road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "road/RoadBlocks.h"
#include "road/RoadFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;
using RoadBlocksTest = RoadFixture;

// A plain block that builds nothing and fixes the lap length.
std::string Lap(int length) {
  // The lap ends where the furthest block ends. Cases that leave this block out get their lap from
  // their own blocks: two blocks of 100 make a lap of 200, so segment 250 is segment 50 of the
  // second lap.
  return R"(<block btype="base" z="0" dist=")" + std::to_string(length) + R"(" />)";
}

// Width ramps lie before their block, not inside it. Going from 500 to 800 over 100 segments adds
// 3 a segment: with the block at 300, segment 200 still has 500, 201 has 503 and 299 has 797. A
// block at 0 has no segments before it in the first lap, so its ramp first shows at 900 to 999,
// where 300 climbs to 700 by 4 a segment and 950 reads 500.
TEST_F(RoadBlocksTest, RealFieldsPerKind) {
  // The abshill cases spread the change of angle evenly over the block: 10 degrees over 100
  // segments is 0.1 each, counted from the first segment on, so segment 0 already has 0.1, 49 has
  // 5 and 99 has 10. The next block then runs from 10 back to 0.
  struct Case {
    const char* what;
    std::string blocks;
    // A pointer to member lets one loop check a different field of the segment in each case.
    double RoadSeg::*field;
    std::vector<std::pair<int, double>> want;  // segment, value
  } cases[] = {
      {"bend over 100..199, in both built laps",
       Lap(1000) + R"(<block btype="bend" z="100" dist="100" params="bend_curve=3" />)",
       &RoadSeg::changeX,
       {{99, 0}, {100, 3 * 0.0333333}, {199, 3 * 0.0333333}, {200, 0}, {1150, 3 * 0.0333333}}},
      {"width ramp into a block after a width of 500",
       R"(<block btype="width" z="0" dist="300" params="width_width=500,width_changeDist=0" />
          <block btype="width" z="300" dist="700" params="width_width=800,width_changeDist=100" />)",
       &RoadSeg::width,
       {{199, 500}, {200, 500}, {201, 503}, {202, 506}, {299, 797}, {300, 800}, {999, 800}, {1000, 500}}},
      {"width block at 0: no ramp in its own lap; the next lap ramps in from the previous one",
       Lap(1000) + R"(<block btype="width" z="0" dist="100" params="width_width=700" />)",
       &RoadSeg::width,
       {{0, 700}, {99, 700}, {100, 300}, {899, 300}, {950, 500}, {999, 696}, {1000, 700}}},
      {"width block with no change distance",
       Lap(1000) +
           R"(<block btype="width" z="500" dist="100" params="width_width=900,width_changeDist=0" />)",
       &RoadSeg::width,
       {{499, 300}, {500, 900}, {599, 900}, {600, 300}}},
      {"a negative change distance ramps nothing",
       Lap(1000) +
           R"(<block btype="width" z="500" dist="100" params="width_width=900,width_changeDist=-5000" />)",
       &RoadSeg::width,
       {{499, 300}, {500, 900}, {600, 300}, {1499, 300}}},
      {"two abshill blocks climb and fall back",
       R"(<block btype="abshill" z="0" dist="100" params="hill_angle=10" />
          <block btype="abshill" z="100" dist="100" params="hill_angle=0" />)",
       &RoadSeg::changeY,
       {{0, 0.09}, {99, 0.09}, {100, -0.09}, {199, -0.09}, {250, 0.09}}},
      {"the abshill running angle",
       R"(<block btype="abshill" z="0" dist="100" params="hill_angle=10" />
          <block btype="abshill" z="100" dist="100" params="hill_angle=0" />)",
       &RoadSeg::abshill,
       {{0, 0.1}, {49, 5}, {99, 10}, {149, 5}, {199, 0}}},
      {"abshill alone leaves the hill angle of the height pass at 0",
       R"(<block btype="abshill" z="0" dist="100" params="hill_angle=10" />)",
       &RoadSeg::absHillAng,
       {{0, 0}, {99, 0}, {150, 0}}},
      {"a flat absheight block over the whole lap",
       R"(<block btype="absheight" z="0" dist="1000" params="hill_absheight=0" />)",
       &RoadSeg::absY,
       {{0, 0}, {500, 0}, {950, 0}, {1999, 0}}},
      {"a flat absheight block bends nothing",
       R"(<block btype="absheight" z="0" dist="1000" params="hill_absheight=0" />)",
       &RoadSeg::changeY,
       {{0, 0}, {950, 0}, {1999, 0}}},
      {"absheight wipes abshill's changes outside its windows",
       R"(<block btype="abshill" z="0" dist="1000" params="hill_angle=10" />
          <block btype="absheight" z="0" dist="1000" />)",
       &RoadSeg::changeY,
       {{0, 0}, {500, 0}, {1500, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.blocks);
    // The tolerance is tight enough to tell the bend factor 0.0333333 from 1/30: for a curve of 3
    // the two differ by about 1e-7. at() throws on a segment beyond the road instead of reading
    // past its end.
    for (auto [seg, value] : c.want)
      EXPECT_NEAR(road.roadSegs.at(seg).*c.field, value, 1e-9) << "segment " << seg;
  }
}

// Each window is centred on the end of a lap and is blend * dist long: 0.2 * 1000 = 200 gives 900
// to 1100. The other rows fit a blend held between 0.1 and 0.9: asking for 2 gives 450 either side
// of 1000, and asking for 0 gives 50. The last window is cut at the road's last segment.
TEST_F(RoadBlocksTest, AbsheightWindowsPerLap) {
  struct Case {
    const char* blend;
    // The road is built one lap longer than this count: 1 gives 2000 segments and 2 gives 3000,
    // hence the ends at 1999 and 2999.
    int laps;
    std::vector<std::pair<int, int>> windows;
  } cases[] = {
      {"0.2", 1, {{900, 1100}, {1900, 1999}}},
      {"0.2", 2, {{900, 1100}, {1900, 2100}, {2900, 2999}}},
      {"2", 1, {{550, 1450}, {1550, 1999}}},
      {"0", 1, {{950, 1050}, {1950, 1999}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("blend ") + c.blend + ", laps " + std::to_string(c.laps));
    Build(std::string(R"(<block btype="absheight" z="0" dist="1000" params="hill_absblend=)") + c.blend +
              "\" />",
          c.laps);
    // The count must match before the loop indexes the helpers by the wanted windows.
    ASSERT_EQ(road.absHeightHelpers.size(), c.windows.size());
    for (std::size_t i = 0; i < c.windows.size(); i++) {
      EXPECT_EQ(road.absHeightHelpers[i].markerPosA, c.windows[i].first);
      EXPECT_EQ(road.absHeightHelpers[i].markerPosB, c.windows[i].second);
    }
  }
}

// The height parameter counts downwards in absY: 100 ends at -100. The first lap gets there
// evenly, 0.1 a segment, so segment 500 is at -50 and 900 at -90. No blend is given, and the
// window is the same 900 to 1100 that a blend of 0.2 makes.
TEST_F(RoadBlocksTest, AbsheightSmoothsTheStepAndBendsOnlyInsideTheWindow) {
  Build(R"(<block btype="absheight" z="0" dist="1000" params="hill_absheight=100" />)");
  const auto& s = road.roadSegs;
  // The ramp down to -100 over the first lap, flat in the second.
  EXPECT_DOUBLE_EQ(s[500].absY, -50);
  EXPECT_DOUBLE_EQ(s[1500].absY, -100);
  // The window 900..1100 keeps its first height, never writes its last and
  // runs down between them without overshooting.
  EXPECT_DOUBLE_EQ(s[900].absY, -90);
  EXPECT_DOUBLE_EQ(s[1100].absY, -100);
  // Each height may equal the one before but never rise above it, and none may drop below the
  // final -100, so the smoothing can neither wobble nor dip.
  for (int i = 901; i < 1100; i++) {
    EXPECT_LE(s[i].absY, s[i - 1].absY) << i;
    EXPECT_GE(s[i].absY, -100) << i;
  }
  double bend = s[900].changeY;
  EXPECT_GT(bend, 0);
  // These segments sit just outside the window on both sides, with 1899 the last one before the
  // second window opens at 1900.
  for (int i : {0, 899, 1100, 1500, 1899}) EXPECT_EQ(s[i].changeY, 0) << i;
  for (int i : {900, 1000, 1099}) EXPECT_DOUBLE_EQ(s[i].changeY, bend) << i;
  // The angle adds up the bend of every segment in the window, 900 to 1099, which makes 200 equal
  // steps. With no bend after that, segment 1500 still holds the same sum.
  EXPECT_NEAR(s[1099].absHillAng, 200 * bend, 1e-9);
  EXPECT_NEAR(s[1500].absHillAng, 200 * bend, 1e-9);
  // Segment 42 lies on the descending ramp, yet its slopeY stays 0: the descent shows in absY
  // alone.
  EXPECT_EQ(s[42].slopeY, 0);
}

TEST_F(RoadBlocksTest, IndexFieldsPerKind) {
  // An index is the place in the order of adding. The blocks below ask for the second name of each
  // list, so a name that was found gives 1 and can't be mistaken for the 0 of an unknown name or
  // an untouched segment.
  for (const char* name : {"zone1_a", "zone1_b"}) {
    RoadSurfaceDef surface;
    surface.name = name;
    RoadData::AddRoadSurface(surface);
  }
  for (const char* name : {"edge_mud1", "edge_grass1"}) {
    RoadEdgeDef edge;
    edge.name = name;
    RoadData::AddEdgeDef(edge);
  }
  // The rows below fill these members by position, so their order here must not change without
  // changing every row.
  struct Want {
    int seg;
    std::int32_t surface, edgeL, edgeR;
    std::uint32_t colL, colR;
    std::int32_t wallL, wallR;
    double heightL, heightR;
  };
  // An edge index of 0 can mean the first edge or none, so the colours are checked too: a side
  // that gets an edge turns 0xFFFFFFFF, while the unknown edge leaves both colours at 0. Side
  // "middle" sets both sides, and so does a wall with no side given.
  struct Case {
    const char* what;
    std::string blocks;
    std::vector<Want> want;
  } cases[] = {
      {"surface by name, unknown names at 0",
       Lap(300) + R"(<block btype="surface" z="100" dist="100" params="surface_type=zone1_b" />
                     <block btype="surface" z="200" dist="100" params="surface_type=lava" />)",
       {{99, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {100, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {250, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
      {"edges by side",
       Lap(400) + R"(<block btype="edge" z="0" dist="100" params="edge_side=left,edge_type=edge_grass1" />
                     <block btype="edge" z="100" dist="100" params="edge_side=right,edge_type=edge_grass1" />
                     <block btype="edge" z="200" dist="100" params="edge_side=middle,edge_type=edge_grass1" />
                     <block btype="edge" z="300" dist="100" params="edge_type=nowhere" />)",
       {{0, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
        {100, 0, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0},
        {200, 0, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0},
        {300, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
      {"walls by side; the default wall names no edge",
       Lap(300) +
           R"(<block btype="wall" z="0" dist="100" params="wall_side=right,wall_type=edge_grass1,wall_height=30" />
                     <block btype="wall" z="100" dist="100" params="wall_type=edge_grass1,wall_height=5" />
                     <block btype="wall" z="200" dist="100" />)",
       {{0, 0, 0, 0, 0, 0, 0, 1, 0, 30}, {100, 0, 0, 0, 0, 0, 1, 1, 5, 5}, {200, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.blocks);
    for (const Want& w : c.want) {
      const RoadSeg& s = road.roadSegs.at(w.seg);
      EXPECT_EQ(s.surfaceIndex, w.surface) << w.seg;
      EXPECT_EQ(s.edgeIndexL, w.edgeL) << w.seg;
      EXPECT_EQ(s.edgeIndexR, w.edgeR) << w.seg;
      EXPECT_EQ(s.colL, w.colL) << w.seg;
      EXPECT_EQ(s.colR, w.colR) << w.seg;
      EXPECT_EQ(s.wallIndexL, w.wallL) << w.seg;
      EXPECT_EQ(s.wallIndexR, w.wallR) << w.seg;
      EXPECT_EQ(s.wallHeightL, w.heightL) << w.seg;
      EXPECT_EQ(s.wallHeightR, w.heightR) << w.seg;
    }
  }
}

TEST_F(RoadBlocksTest, WeatherMakesAZonePerBuiltLap) {
  Build(Lap(1000) +
        R"(<block btype="weather" z="100" dist="200" params="weather_type=snow,weather_strength=0.5" />
                       <block btype="weather" z="500" dist="100" />)");
  // Two blocks in each of two built laps make four zones; the block without parameters counts as
  // well.
  ASSERT_EQ(road.infoZones.size(), 4u);
  const Road_InfoZone_Weather* z = road.GetWeatherZone(300);  // its end counts
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->weatherType, "snow");
  EXPECT_EQ(z->weatherStrength, 0.5);
  // A zone in the second lap holds its place on the whole road, 1000 + 100, not its place within
  // the lap.
  EXPECT_EQ(road.GetWeatherZone(1150)->z0, 1100);
  // A weather block with default parameters still makes a zone, of type "none", whereas a segment
  // outside every block has no zone at all and gives null.
  EXPECT_EQ(road.GetWeatherZone(550)->weatherType, "none");
  EXPECT_EQ(road.GetWeatherZone(50), nullptr);
}

// ---------------------------------------------------------------- billboards

class BillboardTest : public RoadFixture {
 protected:
  // The order of adding fixes the type numbers the tests expect: bush 0, rock 1, sign 2. Group
  // "ghosts" names a billboard that is never added, and "empty" has no members, for the tests of
  // blocks that can place nothing.
  void SetUp() override {
    RoadFixture::SetUp();
    AddBillboard("bush");
    AddBillboard("rock", false);
    AddBillboard("sign");
    AddGroup("three", {"bush", "rock", "sign"});
    AddGroup("ghosts", {"ghost"});
    AddGroup("empty", {});
  }
  // Every placed object with its segment, in segment order.
  std::vector<std::pair<int, RoadObj>> Placed() const {
    // The objects are copied, so the list stays valid after the road is built again. Objects on
    // one segment keep the order in which they were placed.
    std::vector<std::pair<int, RoadObj>> out;
    for (std::size_t i = 0; i < road.roadSegs.size(); i++)
      for (const RoadObj& o : road.roadSegs[i].objs) out.emplace_back(int(i), o);
    return out;
  }
  static std::string Block(int z, int dist, const std::string& params) {
    // The parameters go into the attribute as they are, so they must not contain a double quote.
    return "<block btype=\"billboard\" z=\"" + std::to_string(z) + "\" dist=\"" + std::to_string(dist) +
           "\" params=\"" + params + "\" />";
  }
};

TEST_F(BillboardTest, FrequencyDecidesHowManyArePlaced) {
  struct Case {
    const char* freq;
    std::size_t count;
  } cases[] = {{"0", 0}, {"-5", 0}, {"abc", 0}, {"100", 20}, {"250", 8}};
  for (const auto& c : cases) {
    // The frequency is the distance between objects, so a larger value places fewer: 1000 / 250 =
    // 4 a lap, 8 over the two built laps. Zero, negative and unreadable values place none.
    Build(Block(0, 1000, std::string("bb_type=bush,bb_side=right,bb_freq=") + c.freq));
    EXPECT_EQ(Placed().size(), c.count) << "bb_freq " << c.freq;
  }
  // No side or no group: nothing.
  Build(Block(0, 1000, "bb_type=bush,bb_freq=100"));
  EXPECT_TRUE(Placed().empty());
  Build(Block(0, 1000, "bb_type=empty,bb_side=right,bb_freq=100"));
  EXPECT_TRUE(Placed().empty());
}

TEST_F(BillboardTest, EvenlySpacedAtTheGivenScaleAndOffset) {
  // The two x offsets are equal, and so are the two y offsets, which leaves no spread and lets the
  // positions be compared exactly.
  Build(Block(0, 1000,
              "bb_type=sign,bb_side=right,bb_freq=100,bb_scale=2,bb_x0=10,bb_x1=10,bb_y0=-5,bb_y1=-5"));
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 20u);
  for (std::size_t i = 0; i < placed.size(); i++) {
    auto& [seg, o] = placed[i];
    // The second lap starts at 1000, a multiple of the spacing, so the steps of 100 run on across
    // the lap boundary.
    EXPECT_EQ(seg, int(i) * 100);
    EXPECT_EQ(o.zpos, seg);
    EXPECT_EQ(o.xpos, 310);  // outward from the right edge of a 300 road
    EXPECT_EQ(o.ypos, -5);
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.type, 2);
    EXPECT_FALSE(o.xflip);
    EXPECT_EQ(o.billboard, RoadData::GetBillboardByName("sign"));
  }
}

// The offset of 10 is added outward from the edge: 300 + 10 on the right, and the mirrored -310 on
// the left. Centre uses the bare offset. Only the left side flips, and the rock, added with false,
// is not flipped even there. An unknown side places nothing.
TEST_F(BillboardTest, SidesAndFlipping) {
  struct Case {
    const char* side;
    const char* type;
    std::vector<std::pair<double, bool>> perPosition;  // xpos, flipped
  } cases[] = {
      {"centre", "bush", {{10, false}}}, {"left", "bush", {{-310, true}}},
      {"left", "rock", {{-310, false}}}, {"both", "bush", {{310, false}, {-310, true}}},
      {"sideways", "bush", {}},
  };
  for (const auto& c : cases) {
    Build(Block(0, 1000,
                std::string("bb_freq=500,bb_x0=10,bb_x1=10,bb_side=") + c.side + ",bb_type=" + c.type));
    // A spacing of 500 puts objects at 0 and 500, and one of these segments is enough. For "both"
    // the order counts as well: right first, then left.
    const auto& objs = road.roadSegs[500].objs;
    ASSERT_EQ(objs.size(), c.perPosition.size()) << c.side;
    for (std::size_t i = 0; i < objs.size(); i++) {
      EXPECT_EQ(objs[i].xpos, c.perPosition[i].first) << c.side << " " << c.type;
      EXPECT_EQ(objs[i].xflip, c.perPosition[i].second) << c.side << " " << c.type;
    }
  }
}

TEST_F(BillboardTest, AlternateCarriesAcrossBlocksAndLaps) {
  // The blocks place three and two objects, five in a lap. The odd numbers make a restart visible:
  // starting again in each block would give LRLLR, and starting again in each lap would put two L
  // in a row at the boundary.
  Build(Block(0, 300, "bb_type=bush,bb_side=alternate,bb_freq=100") +
        Block(300, 200, "bb_type=bush,bb_side=alternate,bb_freq=100"));
  std::string sides;
  for (auto& [seg, o] : Placed()) sides += o.xpos < 0 ? 'L' : 'R';
  EXPECT_EQ(sides, "LRLRLRLRLR");
}

TEST_F(BillboardTest, SequentialOrderRestartsInEveryBlockAndLap) {
  // Five objects take types 0, 1, 2, 0, 1. Had the count carried on, the second block would go on
  // with 2, 0; it starts over with 0, 1 instead, and the second lap repeats all seven.
  Build(Block(0, 500, "bb_type=three,bb_side=right,bb_freq=100,bb_grouporder=sequential") +
        Block(500, 200, "bb_type=three,bb_side=right,bb_freq=100,bb_grouporder=sequential"));
  std::vector<int> types;
  for (auto& [seg, o] : Placed()) types.push_back(o.type);
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 0, 1, 0, 1, 0, 1, 2, 0, 1, 0, 1}));
}

TEST_F(BillboardTest, JitterStaysInsideTheRunAndOffsetsAreCut) {
  Build(Block(0, 1000, "bb_type=bush,bb_side=right,bb_freq=100,bb_zrand=1000,bb_scalerand=0.5"));
  for (auto& [seg, o] : Placed()) {
    // zpos keeps the regular position from before the jitter, while the segment holding the object
    // is the jittered one. Comparing them shows that even a jitter as long as the block leaves the
    // object in the lap it came from.
    EXPECT_EQ(int(o.zpos) % 100, 0);
    EXPECT_GE(seg, o.zpos < 1000 ? 0 : 1000);
    EXPECT_LT(seg, o.zpos < 1000 ? 1000 : 2000);
    EXPECT_GE(o.scale, 0.5);
    EXPECT_LE(o.scale, 1.5);
  }
  // A negative offset cuts the run at segment 0.
  Build(Lap(1000) + Block(0, 1000, "bb_type=bush,bb_side=right,bb_freq=100,bb_zoffset=-250"));
  auto placed = Placed();
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed[0].first, 0);
  EXPECT_EQ(placed.size(), 8u + 10u);  // 0..700, then 750..1650 in the second lap
}

TEST_F(BillboardTest, PositionsPastTheLastSegmentAreDropped) {
  // The offset carries the first lap's run over the boundary, 500 to 1400, and the second lap goes
  // on from 1500. Only what passes the end of the road at 2000 is lost.
  Build(Block(0, 1000, "bb_type=bush,bb_side=right,bb_freq=100,bb_zoffset=500"));
  auto placed = Placed();
  EXPECT_EQ(placed.size(), 15u);  // 500..1900; 2000..2400 lie past the road
  EXPECT_EQ(placed.back().first, 1900);
}

TEST_F(BillboardTest, AMissingBillboardEndsTheBlockForTheLap) {
  // The capture must exist before Build, which is when the messages are written.
  TraceCapture trace;
  Build(Block(0, 1000, "bb_type=ghosts,bb_side=right,bb_freq=100"));
  EXPECT_TRUE(Placed().empty());
  // Each lap has ten positions but gives one message, which shows that the block stops at the
  // first missing billboard. The second lap tries again, hence two lines.
  EXPECT_EQ(trace.lines(),
            (std::vector<std::string>{"cant find billboard ghost", "cant find billboard ghost"}));
}

// ---------------------------------------------------------------- editor settings

TEST_F(RoadBlocksTest, RandomSettingsStayInTheirRanges) {
  // The settings are random, so a single draw could miss a value out of range; each kind is drawn
  // fifty times.
  for (int round = 0; round < 50; round++) {
    RoadBlock_Bend bend;
    bend.SetRandomSettings();
    // The curve may bend either way, so the range is checked on its size; the hill angle and
    // height below are treated alike.
    double c = std::fabs(bend.objParameters.GetValueNumber("bend_curve"));
    EXPECT_TRUE(c >= 1 && c < 2.5) << c;
    RoadBlock_Abshill hill;
    hill.SetRandomSettings();
    EXPECT_LT(std::fabs(hill.objParameters.GetValueNumber("hill_angle")), 45);
    RoadBlock_Absheight height;
    height.SetRandomSettings();
    EXPECT_LT(std::fabs(height.objParameters.GetValueNumber("hill_absheight")), 0.5);
    // The blend is not random: it is the same text in every round.
    EXPECT_EQ(height.objParameters.GetValueString("hill_absblend"), "0.5");
    RoadBlock_Width width;
    width.SetRandomSettings();
    std::string w = width.objParameters.GetValueString("width_width");
    // The width must be written as a whole number. This is checked on the text because stoi stops
    // at the point and would accept "900.5" as 900.
    EXPECT_EQ(w.find('.'), std::string::npos) << w;
    EXPECT_GE(std::stoi(w), 800);
    EXPECT_LE(std::stoi(w), 1250);
    RoadBlock_Billboard bb;
    bb.SetRandomSettings();
    EXPECT_GE(bb.objParameters.GetValueInt("bb_freq"), 100);
    EXPECT_LE(bb.objParameters.GetValueInt("bb_freq"), 300);
  }
}

}  // namespace
