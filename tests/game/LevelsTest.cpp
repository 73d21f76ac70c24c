// The levels document: identity and racing fields with their defaults, the
// content lists, the map grid, the road beside it, the look-ups, the shipped
// level and its road, and the save section "levels".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ExternalData.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Puts level XML through Levels::LoadAll and checks the records that land in the global
// Levels::list, then the look-ups, object placing and save record built on that list. Most tests
// hand a snippet to the Load helper, which swaps only the levels document and parses it again. The
// shipped-level test calls LoadAll directly on the data SetUp loaded. The list, the current index,
// the unlock flag and the parameter registry are shared by the whole program, so SetUp and
// TearDown bracket each test.
class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExternalData::Load(nullptr);
    // Parameters added without a value take their default from this registry, so it has to be
    // filled before a test parses levels or creates objects.
    Game::objectParameters.LoadObjectParams();
    RoadBlock_RegisterSchema(Game::objectParameters);
  }
  void TearDown() override {
    ExternalData::Load(nullptr);
    Levels::list.clear();
    Levels::currentIndex = 0;
    // The save test switches this on. Left set, it would make ClearAll unlock levels in a later
    // test.
    Game::unlockEverything = false;
  }
  // Wraps the snippet in a data root, so a test writes only its level elements. The fatal
  // assertion needs a void function and leaves only this helper: on malformed XML LoadAll is not
  // run and the test body carries on.
  static void Load(const std::string& levels) {
    ASSERT_TRUE(ExternalData::levelsXml.load_string(("<data>" + levels + "</data>").c_str()));
    TraceCapture quiet;
    Levels::LoadAll();
  }
};

TEST_F(LevelsTest, TheShippedLevelIsTheFlightsFloor) {
  Levels::LoadAll();
  ASSERT_EQ(Levels::list.size(), 1u);
  const Level& l = Levels::list[0];
  EXPECT_TRUE(l.fullyLoaded);
  EXPECT_EQ(l.description, "") << "a present empty attribute is not missing";
  // The shipped level's road is read too, which happens only beside a map element, so the level
  // has one although its grid holds no cells.
  EXPECT_EQ(l.category, 0);
  EXPECT_EQ(l.bgFrame, 1);
  EXPECT_EQ(l.creator, "");
  EXPECT_EQ(l.prizeTimes, (std::vector<std::string>{"90", "120"}));
  EXPECT_EQ(l.timeSeconds, 30);
  EXPECT_EQ(l.checkpointTimeSeconds, 30);
  EXPECT_EQ(l.timetrialtimeSeconds, 90);
  EXPECT_EQ(l.laps, 1);
  EXPECT_TRUE(l.joints.empty() && l.lines.empty() && l.instances.empty());
  EXPECT_EQ(l.mapMinX, 0);
  EXPECT_EQ(l.mapMaxY, 0);
  // A map element that gives no cell sizes yields 32, as the map grid test shows, so this 16 has
  // to come from the level's own data.
  EXPECT_EQ(l.mapCellW, 16);
  EXPECT_EQ(l.mapCellH, 16);
  EXPECT_TRUE(l.map.empty());
  ASSERT_NE(l.roadLayout, nullptr);
  EXPECT_EQ(l.roadLayout->GetBlocks().size(), 14u);
  EXPECT_TRUE(l.roadLayout->GetObjects().empty());
  EXPECT_EQ(l.roadLayout->GetBlocks()[0]->GetXMLString(),
            R"(<block btype="bend" id="-1" z="0" dist="2406" active="true" params="bend_curve=0" />)");

  // Built with the shipped road data.
  {
    TraceCapture quiet;
    // The road tables must be filled before InitForLevel and the name look-ups below. Clear at the
    // end of the test empties this shared state again.
    RoadData::InitOnce();
  }
  Road road;
  road.InitForLevel(l.roadLayout->GetBlocks(), l.laps);
  // The one block is 2406 long and the built road has 2 x 2406 = 4812 segments, so the layout is
  // laid down twice even for a single lap.
  ASSERT_EQ(road.roadSegs.size(), 4812u);
  std::int32_t a = RoadData::GetRoadSurfaceIndexByName("zone1_a"),
               b = RoadData::GetRoadSurfaceIndexByName("zone1_b");
  EXPECT_EQ(b, a + 1) << "one pair";
  for (std::size_t i = 0; i < road.roadSegs.size(); i++) {
    const RoadSeg& s = road.roadSegs[i];
    // Folds the second copy onto the first. Segment 2574 gives z = 168, the first segment of the
    // zone1_b stretch, which covers 168 to 257 in both copies.
    std::size_t z = i % 2406;
    ASSERT_EQ(s.width, 500) << i;
    ASSERT_EQ(s.changeX, 0) << i;
    ASSERT_EQ(s.changeY, 0) << i;
    ASSERT_EQ(s.surfaceIndex, z >= 168 && z < 258 ? b : a) << i;
    ASSERT_EQ(s.edgeIndexL, RoadData::GetEdgeDefIndexByName("edge_mud1")) << i;
    ASSERT_EQ(s.edgeIndexR, RoadData::GetEdgeDefIndexByName("edge_grass1")) << i;
    ASSERT_TRUE(s.objs.empty()) << i;
  }
  ASSERT_EQ(road.infoZones.size(), 2u);
  RoadData::Clear();
}

// The first level has no attributes or children, so its values are pure defaults. The second gives
// nearly everything, which shows how present values are converted.
TEST_F(LevelsTest, MissingAttributesAndElementsTakeTheirDefaults) {
  Load(R"(<level />
          <level id="7" name="n" displayname="D" desc="d" category="3" bg="2" creator="c">
            <skelvane laps="4" time="45" prizetimes="1,2,3" timetrialtime="12.9" cartype="2" />
            <helpscreen frame="3" /><helpscreen />
          </level>)");
  ASSERT_EQ(Levels::list.size(), 2u);
  const Level& bare = Levels::list[0];
  EXPECT_EQ(bare.id, "1");
  EXPECT_EQ(bare.name, "undefined");
  EXPECT_EQ(bare.displayName, "undefined");
  EXPECT_EQ(bare.description, "undefined");
  EXPECT_EQ(bare.bgFrame, 1);
  EXPECT_EQ(bare.laps, 1);
  EXPECT_EQ(bare.timetrialtimeSeconds, 90);
  EXPECT_EQ(bare.timeSeconds, 60);
  EXPECT_EQ(bare.checkpointTimeSeconds, 30);
  EXPECT_EQ(bare.prizeTimes, (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(bare.prizeAmounts, (std::vector<std::string>{"100", "10"}));
  EXPECT_EQ(bare.cartype, 0);
  EXPECT_EQ(bare.mapCellW, 16) << "no map element";
  EXPECT_EQ(bare.roadLayout, nullptr);

  const Level& full = Levels::list[1];
  EXPECT_EQ(full.id, "7");
  EXPECT_EQ(full.category, 3);
  EXPECT_EQ(full.bgFrame, 2);
  EXPECT_EQ(full.laps, 1) << "forced to one lap";
  // The fraction is cut off, not rounded: 12.9 becomes 12.
  EXPECT_EQ(full.timetrialtimeSeconds, 12);
  EXPECT_EQ(full.timeSeconds, 45);
  // The time attribute holds two comma-separated pieces, level time and checkpoint time. Once the
  // attribute is present, a missing second piece becomes NaN and does not fall back to the default
  // 30.
  EXPECT_TRUE(std::isnan(full.checkpointTimeSeconds)) << "no second piece";
  EXPECT_EQ(full.prizeTimes, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(full.cartype, 2);
  // A helpscreen element without a frame still adds an entry, with frame 0.
  EXPECT_EQ(full.helpscreenFrames, (std::vector<std::int32_t>{3, 0}));
  // Writing joins both times back into one attribute, 60 and 30 as "60,30". Laps are not written.
  EXPECT_EQ(Levels::GetGameSpecificLevelDataXML(0),
            "\t<skelvane prizetimes=\"10,20\" prizeamounts=\"100,10\" time=\"60,30\" cartype=\"0\" "
            "timetrialtime=\"90\" />");
}

TEST_F(LevelsTest, ContentListsKeepTheirReadingOrder) {
  Load(R"(<level>
            <obj id="direct" type="crate" y="5" scale="%big" params="a=1" />
            <objgroup name="ignored"><obj id="g1a" type="t" x="%big" /><obj id="g1b" /></objgroup>
            <line id="l1" type="1" params="editor_layer=3,unknown=9">
              <points a="0,0,10,0" /><points a="10,10" /><points a="5" /><points a="1,2,3" />
            </line>
            <objgroup><obj id="g2" rot="45" /></objgroup>
            <line />
            <joints>
              <joint id="j1" type="rev" objid0="a" objid1="b" x="3" y="4" />
              <joint id="j2" type="mouse" objid0="a" />
            </joints>
            <joints><joint id="j3" type="prism" x0="1" y0="2" x1="3" y1="%big" /></joints>
          </level>)");
  const Level& l = Levels::list[0];
  std::vector<std::string> ids;
  for (const auto& o : l.instances) ids.push_back(o->id);
  // Objects inside groups come first, in document order, and those directly under the level
  // follow, so "direct" is last although it is written first. Code that relies on list positions
  // depends on this.
  EXPECT_EQ(ids, (std::vector<std::string>{"g1a", "g1b", "g2", "direct"}));
  const EdObj& direct = *l.instances[3];
  EXPECT_EQ(direct.typeName, "crate");
  EXPECT_EQ(direct.x, 0) << "no x";
  EXPECT_EQ(direct.y, 5);
  // The snippet does not define %big; the name resolves to 2 from data loaded elsewhere. Only some
  // attributes accept such names: scale here and y1 of a prism joint below do, x of an object does
  // not.
  EXPECT_EQ(direct.scale, 2) << "scale reads a constant";
  EXPECT_EQ(direct.objParameters.ToString(), "a=1") << "exactly the given pairs";
  EXPECT_TRUE(std::isnan(l.instances[0]->x)) << "x is a plain number: no constant";
  // This object has no params attribute at all. That counts as empty text, so even the default
  // editor_layer entry is removed.
  EXPECT_EQ(l.instances[1]->objParameters.ToString(), "") << "an empty parameter text empties the list";
  EXPECT_EQ(l.instances[2]->rot, 45);

  ASSERT_EQ(l.lines.size(), 2u);
  const EdLine& line = *l.lines[0];
  EXPECT_EQ(line.id, "l1");
  EXPECT_EQ(line.type, 1);
  // Numbers are taken in pairs, so "0,0,10,0" gives two points. An element with an odd count adds
  // nothing, not even its complete pairs: "1,2,3" leaves no (1,2).
  EXPECT_EQ(line.points, (std::vector<pf::Point>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(line.objParameters.GetValueString("editor_layer"), "3");
  // Lines differ from objects here: the text only changes parameters the line already has, whereas
  // an object's text replaces its list.
  EXPECT_EQ(line.objParameters.Find("unknown"), nullptr) << "only parameters the line has";
  EXPECT_EQ(l.lines[1]->id, "");

  // Both joints elements feed one list, in document order.
  ASSERT_EQ(l.joints.size(), 3u);
  EXPECT_EQ(l.joints[0]->type, EdJoint::Type_Rev);
  EXPECT_EQ(l.joints[0]->obj1Name, "b");
  EXPECT_EQ(l.joints[0]->rev_pos, (pf::Point{3, 4}));
  EXPECT_EQ(l.joints[1]->name, "j2");
  EXPECT_EQ(l.joints[1]->type, EdJoint::Type_Rev) << "a mouse joint stays a default joint";
  // Only the name of the mouse joint is kept. Its objid0 of "a" is not taken over.
  EXPECT_EQ(l.joints[1]->obj0Name, "");
  EXPECT_EQ(l.joints[2]->type, EdJoint::Type_Prismatic);
  EXPECT_EQ(l.joints[2]->prism_pos1, (pf::Point{3, 2}));
}

TEST_F(LevelsTest, TheMapGridAndTheRoadBesideIt) {
  const char* road = R"(<road><block btype="width" z="0" dist="30" /><obj type="crate" z="5" /></road>)";
  Load(std::string("<level><map minx=\"-1\" maxx=\"3\"><mapdata a=\"0129a\" /><mapdata a=\"77\" /></map>") +
       road + "</level><level>" + road + "</level><level><map /></level>");
  const Level& withMap = Levels::list[0];
  // Each character is one cell and the rows are joined into one flat list. The letter in "0129a"
  // becomes 0, giving five cells, and "77" adds two more.
  EXPECT_EQ(withMap.map, (std::vector<std::int32_t>{0, 1, 2, 9, 0, 7, 7}));
  EXPECT_EQ(withMap.mapMinX, -1);
  EXPECT_EQ(withMap.mapMaxX, 3);
  EXPECT_EQ(withMap.mapCellW, 32) << "a map without cell sizes";
  ASSERT_NE(withMap.roadLayout, nullptr);
  EXPECT_EQ(withMap.roadLayout->GetHighestZ(), 30);
  EXPECT_EQ(withMap.roadLayout->GetObjects().size(), 1u);
  EXPECT_EQ(Levels::list[1].roadLayout, nullptr) << "a road without a map is not read";
  EXPECT_EQ(Levels::list[2].roadLayout, nullptr) << "a map without a road";
}

TEST_F(LevelsTest, LookUpsAndTheCurrentIndex) {
  Load(R"(<level id="a" name="one" /><level id="b" name="two" /><level id="a" name="two" />)");
  EXPECT_EQ(Levels::GetLevelIndexById("b"), 1);
  // An unknown id gives index 0, the same answer as a match on the first level. GetLevelById tells
  // the two apart by returning null.
  EXPECT_EQ(Levels::GetLevelIndexById("zz"), 0);
  // Two levels are named "two". This look-up returns the first, index 1, while SetCurrentByName
  // below settles on the last, index 2.
  EXPECT_EQ(Levels::GetLevelIndexByName("two"), 1);
  EXPECT_EQ(Levels::GetLevelById("a"), &Levels::list[0]);
  EXPECT_EQ(Levels::GetLevelById("zz"), nullptr);
  EXPECT_EQ(Levels::GetLevel(3), nullptr);
  EXPECT_EQ(Levels::GetLevel(-1), nullptr);
  Levels::SetCurrentByName("two");
  EXPECT_EQ(Levels::currentIndex, 2) << "the last of that name";
  Levels::SetCurrentByName("nobody");
  EXPECT_EQ(Levels::currentIndex, 2);
  // Stepping wraps at both ends: from 2, the last index, to 0, and back from 0 to 2.
  Levels::IncrementLevel();
  EXPECT_EQ(Levels::currentIndex, 0);
  Levels::DecrementLevel();
  EXPECT_EQ(Levels::currentIndex, 2);
  // An index past the end is possible because the field is public; the getters answer null instead
  // of reading outside the list.
  Levels::currentIndex = 5;
  EXPECT_EQ(Levels::GetCurrent(), nullptr);
  EXPECT_EQ(Levels::GetCurrentLevelInstances(), nullptr);
  Levels::list[1].available = true;
  EXPECT_EQ(Levels::GetHighestAvailableLevelIndex(), 1);
  // Complete alone does not make a level count as perfect.
  Levels::list[1].complete = true;
  EXPECT_EQ(Levels::CountPerfectLevels(), 0);
}

TEST_F(LevelsTest, PlacedObjectsTakeExactlyTheirParameterText) {
  auto given = Levels::CreateLevelObjInstanceAt("crate", 1, 2, 3, 4, "inst", "x=1,y=2");
  EXPECT_EQ(given->objParameters.ToString(), "x=1,y=2");
  EXPECT_EQ(given->instanceName, "inst");
  // Leaving the last argument out means empty text, which empties the list. Only an explicit
  // nullopt keeps the defaults.
  EXPECT_EQ(Levels::CreateLevelObjInstanceAt("crate", 0, 0, 0, 1)->objParameters.ToString(), "");
  // The editor passes none: the default list stays.
  EXPECT_EQ(Levels::CreateLevelObjInstanceAt("crate", 0, 0, 0, 1, "", std::nullopt)->objParameters.ToString(),
            "editor_layer=1");
}

TEST_F(LevelsTest, ProgressSurvivesTheSaveRecord) {
  Load("<level /><level />");
  Levels::ClearAll();
  // The reference is used across ClearAll and FromSharedObject, so both must reset and fill the
  // levels in place without rebuilding the list.
  Level& second = Levels::list[1];
  second.complete = true;
  second.bestTimetrialTime1 = 12.5;
  second.bestScore = 77;
  second.locked = false;
  SaveValue saved = Levels::ToSharedObject();
  EXPECT_EQ(saved["h"], SaveValue::array());
  // Wipes the progress first, so that the values checked below can only come from the saved
  // record.
  Levels::ClearAll();
  EXPECT_FALSE(Levels::list[1].complete);
  Levels::FromSharedObject(SaveRecord("levels", &saved));
  EXPECT_TRUE(second.complete);
  EXPECT_EQ(second.bestTimetrialTime1, 12.5);
  // This time was never set, so the reset value 9999999 makes the round trip as well.
  EXPECT_EQ(second.bestTimetrialTime0, 9999999);
  EXPECT_EQ(second.bestScore, 77);
  EXPECT_FALSE(second.locked);
  EXPECT_TRUE(Levels::list[0].locked);
  // No record changes nothing.
  Levels::FromSharedObject(SaveRecord());
  EXPECT_TRUE(second.complete);
  // Everything unlocked instead of locked.
  Game::unlockEverything = true;
  Levels::ClearAll();
  EXPECT_TRUE(Levels::list[0].available);
  EXPECT_FALSE(Levels::list[0].locked);
}

}  // namespace
