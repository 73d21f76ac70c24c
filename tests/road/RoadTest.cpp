// Building the road from a layout, and the per-distance getters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "road/RoadFixture.h"
#include "road/RoadPrint.h"
#include "road/RoadRender.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::TraceCapture;
using testing_support::WriteFile;
using RoadTest = RoadFixture;

// The road holds one lap more than the number asked for, while the total length counts just the
// laps asked for. With a lap of 400 + 600 = 1000, two laps give 3000 segments and a total of 2000,
// and zero laps still give one lap of segments. The inactive block counts towards the lap length.
TEST_F(RoadTest, BuildsOneLapMoreThanAskedFor) {
  struct Case {
    int laps;
    std::size_t segments;
    int total;
  } cases[] = {{1, 2000, 1000}, {2, 3000, 2000}, {0, 1000, 0}};
  for (const auto& c : cases) {
    Build(
        R"(<block btype="bend" z="0" dist="400" /><block btype="bend" z="400" dist="600" active="false" />)",
        c.laps);
    EXPECT_EQ(road.roadSegs.size(), c.segments) << c.laps;
    EXPECT_EQ(road.GetLapLength(), 1000);
    EXPECT_EQ(road.GetTotalLength(), c.total);
    EXPECT_EQ(road.GetNumLaps(), c.laps);
  }
}

TEST_F(RoadTest, InactiveBlocksBuildNothing) {
  // The inactive block still makes the lap 1000 long, hence 2000 segments, but its width of 900 is
  // not applied and the segments keep the default of 300.
  Build(R"(<block btype="width" z="0" dist="1000" active="false" params="width_width=900" />)");
  ASSERT_EQ(road.roadSegs.size(), 2000u);
  EXPECT_EQ(road.roadSegs[500].width, 300);
  EXPECT_TRUE(std::isnan(road.GetRoadSlopeY(500))) << "slope stays unset";
}

// With a change distance of 0 the width jumps at once, so the four one-unit blocks give segments 0
// to 3 the widths 10 to 13 and the width read back tells which segment was used.
TEST_F(RoadTest, GettersClampTheDistanceOntoTheSegments) {
  Build(R"(<block btype="width" z="0" dist="1" params="width_width=10,width_changeDist=0" />
           <block btype="width" z="1" dist="1" params="width_width=11,width_changeDist=0" />
           <block btype="width" z="2" dist="1" params="width_width=12,width_changeDist=0" />
           <block btype="width" z="3" dist="1" params="width_width=13,width_changeDist=0" />)");
  // Lap 1 rewrites 4..7 the same way; the last segment is 7.
  struct Case {
    double z;
    double width;
  } cases[] = {{-5, 10},
               {-0.5, 10},
               {0, 10},
               {2.9, 12},
               {6.99, 12},
               {7, 13},
               {7.5, 13},
               {1e12, 13},
               {std::numeric_limits<double>::infinity(), 13},
               {-1e12, 10},
               {std::numeric_limits<double>::quiet_NaN(), 10}};
  // The fraction is cut off, not rounded: 6.99 reads segment 6, the third of the second lap, width
  // 12. Distances past either end, infinity included, read the nearest end segment, and NaN reads
  // segment 0.
  for (const auto& c : cases) EXPECT_EQ(road.GetRoadWidth(c.z), c.width) << c.z;
}

// With no blocks there is no segment to clamp to, so the getters answer with the values of a
// default segment: width 300, no change, slope unset. Callers need no check of their own for an
// empty road.
TEST_F(RoadTest, AnEmptyRoadAnswersAsAFreshSegment) {
  Build("");
  EXPECT_TRUE(road.roadSegs.empty());
  EXPECT_EQ(road.GetLapLength(), 0);
  for (double z : {-1.0, 0.0, 5.0}) {
    EXPECT_EQ(road.GetRoadWidth(z), 300);
    EXPECT_EQ(road.GetRoadChangeX(z), 0);
    EXPECT_EQ(road.GetRoadChangeY(z), 0);
    EXPECT_EQ(road.GetRoadHillAngleAbsHeight(z), 0);
    EXPECT_EQ(road.GetRoadAbsHeight(z), 0);
    EXPECT_TRUE(std::isnan(road.GetRoadSlopeY(z)));
    EXPECT_TRUE(road.GetRoadObjects(z).empty());
    EXPECT_EQ(road.GetRoadSurfaceIndex(z), 0);
    EXPECT_EQ(road.GetRoadSurfaceDef(z), nullptr);
    EXPECT_EQ(road.GetWeatherZone(z), nullptr);
    EXPECT_FALSE(road.IsRoadStraight(z, 1));
  }
}

// A block is skipped when it starts before 0, has no positive length, or ends beyond the range of
// an int. In the last case 2147483000 + 1000 wraps round to the negative end shown in the trace.
TEST_F(RoadTest, BlocksWithoutAPlaceOnTheRoadAreSkipped) {
  TraceCapture trace;
  Build(R"(<block btype="bend" z="-5" dist="10" params="bend_curve=1" />
           <block btype="abshill" z="10" dist="0" params="hill_angle=5" />
           <block btype="absheight" z="20" dist="-4" params="hill_absheight=3" />
           <block btype="billboard" z="30" dist="0" />
           <block btype="bend" z="2147483000" dist="1000" />
           <block btype="width" z="0" dist="100" params="width_width=600" />)");
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                               "road: skipped block bend_-1 from -5 to 5",
                               "road: skipped block abshill_-1 from 10 to 10",
                               "road: skipped block absheight_-1 from 20 to 16",
                               "road: skipped block billboard_-1 from 30 to 30",
                               "road: skipped block bend_-1 from 2147483000 to -2147483296",
                           }));
  // Only the valid width block counts for the lap length: 100 units, two laps, 200 segments. Had
  // the skipped blocks counted, the lap would have been longer.
  ASSERT_EQ(road.roadSegs.size(), 200u);
  EXPECT_EQ(road.roadSegs[0].changeX, 0);
  EXPECT_EQ(road.roadSegs[10].changeY, 0);
  EXPECT_EQ(road.roadSegs[50].width, 600);
  EXPECT_TRUE(road.absHeightHelpers.empty());
}

// This block has a valid start and end, unlike the skipped ones, but the segments it needs are too
// many. The build gives up with one trace line and leaves the road empty, so the getters fall back
// to the default segment.
TEST_F(RoadTest, ARoadTooLongForMemoryIsNotBuilt) {
  TraceCapture trace;
  Build(R"(<block btype="bend" z="0" dist="2000000000" />)");
  EXPECT_TRUE(road.roadSegs.empty());
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_TRUE(trace.contains("no road built"));
  EXPECT_EQ(road.GetRoadWidth(1000), 300);
}

// The lap is 100 long and built twice, so the bend lies at 50 to 59 and again at 150 to 159, and
// the last segment is 199. A run of 50 from 0 ends at 49 and is straight; one more unit touches
// the bend. From 160, 40 units just reach the end and 41 do not fit.
TEST_F(RoadTest, StraightRunsEndAtBendsAndAtTheEndOfTheRoad) {
  Build(
      R"(<block btype="base" z="0" dist="100" /><block btype="bend" z="50" dist="10" params="bend_curve=1" />)");
  EXPECT_TRUE(road.IsRoadStraight(0, 50));
  EXPECT_FALSE(road.IsRoadStraight(0, 51));
  EXPECT_TRUE(road.IsRoadStraight(-20, 10));
  EXPECT_TRUE(road.IsRoadStraight(160, 40));
  EXPECT_FALSE(road.IsRoadStraight(160, 41));
  EXPECT_FALSE(road.IsRoadStraight(200, 1));
  EXPECT_FALSE(road.IsRoadStraight(5e9, 1));
}

TEST_F(RoadTest, LevelStartEmptiesTheWeatherZonesAndInitOnceMakesTheRenderer) {
  Read(R"(<block btype="weather" z="0" dist="100" />)");
  road.CreateRoadFromBlocks(blocks);
  road.CreateRoadFromBlocks(blocks);
  // A build appends its weather zones without removing earlier ones. One weather block over two
  // laps adds 2, so two builds leave 4. Starting a level empties the list before it builds, which
  // brings it back to 2.
  EXPECT_EQ(road.infoZones.size(), 4u);
  road.InitForLevel(blocks);
  EXPECT_EQ(road.infoZones.size(), 2u);

  EXPECT_EQ(road.GetRenderer(), nullptr);
  road.InitOnce();
  EXPECT_NE(dynamic_cast<RoadRender_SideOn*>(road.GetRenderer()), nullptr);
}

TEST_F(RoadTest, SegmentsTextListsEverySegment) {
  Build(R"(<block btype="width" z="0" dist="2" params="width_width=500" />
           <block btype="bend" z="1" dist="1" params="bend_curve=-1.5" />)");
  // The curve is scaled by 0.0333333 to get changeX, so -1.5 gives -0.04999995. The bend covers
  // just the second unit of the lap, so it shows up at 1 and again at 3.
  EXPECT_EQ(road.SegmentsText(),
            "# lap 2, laps 1, segments 4\n"
            "# z width changeX changeY surface edgeL edgeR\n"
            "0 500 0 0 0 0 0\n"
            "1 500 -0.04999995 0 0 0 0\n"
            "2 500 0 0 0 0 0\n"
            "3 500 -0.04999995 0 0 0 0\n");
}

// The printer takes the first road it comes to, whether it sits inside a level or is the root
// element itself. The second level's bend must therefore not appear in the output.
TEST_F(RoadTest, PrintRoadReadsTheFirstRoadOfAFile) {
  TempDir dir;
  WriteFile(
      dir.file("level.xml"),
      R"(<data><level name="one"><road><block btype="width" z="0" dist="1" params="width_width=640" /></road></level>
                     <level name="two"><road><block btype="bend" z="0" dist="9" /></road></level></data>)");
  WriteFile(dir.file("bare.xml"),
            R"(<road><block btype="bend" z="0" dist="1" params="bend_curve=3" /></road>)");
  WriteFile(dir.file("none.xml"), "<data />");
  WriteFile(dir.file("broken.xml"), "<data><road>");
  // Opening a pipe for reading with nobody writing to it would block and hang the test. The
  // printer has to turn the path away before it opens it.
  ASSERT_EQ(::mkfifo(dir.file("fifo.xml").c_str(), 0600), 0);  // never opened, so never waits

  std::ostringstream out, err;
  EXPECT_EQ(PrintRoad(dir.file("level.xml"), out, err), 0);
  EXPECT_EQ(out.str(),
            "# lap 1, laps 1, segments 2\n# z width changeX changeY surface edgeL edgeR\n"
            "0 640 0 0 0 0 0\n1 640 0 0 0 0 0\n");
  out.str("");
  EXPECT_EQ(PrintRoad(dir.file("bare.xml"), out, err), 0);
  EXPECT_NE(out.str().find("\n0 300 0.0999999 0 0 0 0\n"), std::string::npos) << out.str();
  EXPECT_TRUE(err.str().empty());

  // No road in the document, malformed XML, no such file and a path that is not a regular file all
  // end the same way: result 1, nothing on the output stream, and an error that names the file.
  for (const char* bad : {"none.xml", "broken.xml", "missing.xml", "fifo.xml"}) {
    std::ostringstream o, e;
    EXPECT_EQ(PrintRoad(dir.file(bad), o, e), 1) << bad;
    EXPECT_TRUE(o.str().empty()) << bad;
    EXPECT_NE(e.str().find(bad), std::string::npos) << e.str();
  }
}

}  // namespace
