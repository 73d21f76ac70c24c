// The road-data catalogues: the document's reading rules, the look-ups and
// the shipped document.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>
#include <string>

#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "platform/Bitmap.h"
#include "road/RoadData.h"
#include "road/SceneClips.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Fixture for the catalogue tests. The road data and the graphics dictionary are static, so what
// one test loads would still be there for the next; the set-up and the tear-down therefore both
// clear the catalogues.
class RoadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadData::Clear();
    ExternalData::Load(nullptr);
  }
  void TearDown() override {
    RoadData::Clear();
    // Some tests register a clip under this name in the global dictionary. It is taken out here so
    // that a later test cannot find bitmaps it did not register.
    GraphicObjects::dict.erase("band_tex");
  }
  // Wraps the body in one root element, so a test can list several top-level elements side by
  // side, then runs the real reader on it. A failed assertion returns from this helper alone, and
  // the calling test carries on with empty catalogues.
  static void Read(const std::string& body) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<data>" + body + "</data>").c_str()));
    TraceCapture quiet;
    RoadData::InitFromXml(doc);
  }
};

TEST_F(RoadDataTest, NothingIsFoundBeforeTheDocumentIsRead) {
  EXPECT_EQ(RoadData::GetBillboardGroupListString(), "");
  EXPECT_EQ(RoadData::GetEdgeSegmentListString(), "");
  EXPECT_EQ(RoadData::GetRoadSurfaceListString(), "");
  EXPECT_EQ(RoadData::GetBillboardByName("obj_foliage_1"), nullptr);
  EXPECT_EQ(RoadData::GetRoadSurfaceDefByIndex(0), nullptr);
  // The index look-up answers 0 for an unknown name, which is also the index of the first entry.
  // The result alone does not tell the two apart; the look-up by name, which gives null, does.
  EXPECT_EQ(RoadData::GetRoadSurfaceIndexByName("zone1_a"), 0);
}

// A billboard's frame is written 1-based and stored 0-based, so frame="3" becomes 2 and a missing
// frame becomes 0. The anim pair is kept as written: "2,5" gives frameMin 2 and frameMax 5, and -1
// in both means no animation range was given.
TEST_F(RoadDataTest, BillboardAttributesTakeTheirDefaults) {
  Read(R"(<billboard name="plain" />
          <billboard name="third" mc="nosuchclip" frame="3" scale="2.5" usexflip="false" extenddown="true"
                     anim="2,5" yoffset="-4" gobysfx="whoosh" />
          <billboard name="capital" usexflip="TRUE" extenddown="True" />)");
  struct Case {
    const char* name;
    int frame;
    double scale;
    bool xflip, extendDown;
    int frameMin, frameMax;
  } cases[] = {
      {"plain", 0, 1, true, false, -1, -1},
      {"third", 2, 2.5, false, true, 2, 5},
      // Only the exact text "true" is true in the road data.
      {"capital", 0, 1, false, false, -1, -1},
  };
  for (const auto& c : cases) {
    const BillboardDef* b = RoadData::GetBillboardByName(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->frame, c.frame) << c.name;
    EXPECT_EQ(b->origScale, c.scale) << c.name;
    EXPECT_EQ(b->useXFlip, c.xflip) << c.name;
    EXPECT_EQ(b->extendDown, c.extendDown) << c.name;
    EXPECT_EQ(b->frameMin, c.frameMin) << c.name;
    EXPECT_EQ(b->frameMax, c.frameMax) << c.name;
    EXPECT_EQ(b->dobj, nullptr) << c.name << ": the library has no such clip";
  }
  EXPECT_EQ(RoadData::GetBillboardByName("third")->goBySoundName, "whoosh");
  EXPECT_EQ(RoadData::GetBillboardByName("third")->yoffset, -4);
  // The struct's own default scale is 10, while the reader fills in 1 when the attribute is
  // missing. A definition made in code without the reader therefore has a different scale from a
  // loaded one.
  EXPECT_EQ(BillboardDef{}.origScale, 10) << "before loading";
  EXPECT_EQ(RoadData::GetBillboardIndexByName("third"), 1);
  EXPECT_EQ(RoadData::GetBillboardIndexByName("nobody"), 0);
}

TEST_F(RoadDataTest, HitBoxesReadCornersOrARectangle) {
  Read(R"(<billboard name="b">
            <collision type="solid" points="-10,-20,9,-1" />
            <collision rectangle="1,2,30,40" />
            <collision points="0,0,4,4" rectangle="9,9,9,9" />
            <collision />
          </billboard>)");
  const BillboardDef* b = RoadData::GetBillboardByName("b");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->collisions.size(), 4u);
  // The points are inclusive corners, so one is added to each difference: -10 to 9 gives width 20,
  // and -20 to -1 gives height 20. A rectangle is taken as x, y, width and height unchanged. When
  // both are present the points win (0 to 4 gives 5), and with neither the box is 10 by 10 at the
  // origin.
  const pf::Rectangle expected[] = {{-10, -20, 20, 20}, {1, 2, 30, 40}, {0, 0, 5, 5}, {0, 0, 10, 10}};
  for (std::size_t i = 0; i < 4; i++) EXPECT_EQ(b->collisions[i].rect, expected[i]) << i;
  EXPECT_EQ(b->collisions[0].type, "solid");
}

// Loading gives each billboard a group of its own name and then appends the groups written in the
// document. Here that makes bush 0, rock 1, bush 2 and mixed 3. Both bush entries stay in the
// list, but the look-up by name returns the later one.
TEST_F(RoadDataTest, EveryBillboardIsAGroupAndANamedGroupTakesItsNameOver) {
  Read(R"(<billboardgroup name="bush"><bb name="a" /><bb name="b" /></billboardgroup>
          <billboard name="bush" />
          <billboard name="rock" />
          <billboardgroup name="mixed"><bb name="rock" /><bb name="nobody" /><bb /></billboardgroup>)");
  // The billboards' own groups come first, whatever the document order.
  EXPECT_EQ(RoadData::GetBillboardGroupListString(), "bush,rock,bush,mixed");
  const BillboardGroup* bush = RoadData::GetBillboardGroupByName("bush");
  ASSERT_NE(bush, nullptr);
  EXPECT_EQ(bush->billboards, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(bush->index, 2);
  // No written group is called rock, so the look-up still finds the one made for the billboard,
  // with the billboard itself as its single member.
  const BillboardGroup* rock = RoadData::GetBillboardGroupByName("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->billboards, (std::vector<std::string>{"rock"}));
  EXPECT_EQ(rock->index, 1);
  EXPECT_EQ(RoadData::GetBillboardGroupByName("mixed")->billboards,
            (std::vector<std::string>{"rock", "nobody", ""}))
      << "members are not checked when loading";
}

TEST_F(RoadDataTest, EdgeBandsBecomeOneColourPerUnit) {
  // Two frames of different widths, 4 and 3 pixels, so the number of colours a band yields shows
  // which frame was read. The first has a half-transparent colour to show that the alpha is
  // replaced.
  scene_clips::Register("band_tex",
                        {{scene_clips::Solid(4, 2, 0x80FF0000u)}, {scene_clips::Solid(3, 1, 0xFF0000FFu)}});
  // The reference is to the clip's own bitmap, so these pixels must be set before the document is
  // read; the colours are worked out during loading.
  pf::BitmapData& first = *GraphicObjects::dict["band_tex"]->GetBitmapData(0);
  first.setPixel32(1, 0, 0x4000FF00u);
  first.setPixel32(2, 1, 0xFFFFFFFFu);  // below the top row: not read
  Read(R"(<edgesegments>
            <edgesegment name="plain" physsurface="mud">
              <band col="10,20,30" length="3" />
              <band col="1,2,3" length="0" />
              <band />
              <band length="2" />
            </edgesegment>
            <edgesegment name="textured" mc="band_tex" frame="1">
              <band tex="band_tex" length="50" />
              <band tex="band_tex" frame="2" />
              <band tex="band_tex" frame="0" />
              <band tex="nosuchclip" />
            </edgesegment>
          </edgesegments>
          <edgesegments><edgesegment name="later" /></edgesegments>)");
  const RoadEdgeDef* plain = RoadData::GetEdgeDefByName("plain");
  ASSERT_NE(plain, nullptr);
  // A band adds its colour once per unit of length: "10,20,30" with length 3 gives three of
  // 0xFF0A141E. Length 0 adds nothing, and neither does the bare band, since a missing length
  // counts as 0. The last band has no colour and falls back to mid grey, twice.
  EXPECT_EQ(plain->colorList,
            (std::vector<std::uint32_t>{0xFF0A141Eu, 0xFF0A141Eu, 0xFF0A141Eu, 0xFF808080u, 0xFF808080u}));
  EXPECT_EQ(plain->physicalSurface, "mud");
  EXPECT_EQ(plain->origBD, nullptr);

  const RoadEdgeDef* tex = RoadData::GetEdgeDefByName("textured");
  ASSERT_NE(tex, nullptr);
  // Frame 1 (as written: 0-based) of the clip: the second bitmap.
  EXPECT_EQ(tex->origBD, GraphicObjects::dict["band_tex"]->GetBitmapData(1));
  // Frame 1 is the default; the top row's columns, alpha forced opaque;
  // frame 0 is raised to the first frame.
  std::vector<std::uint32_t> firstRow{0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u};
  // A textured band takes its length from the bitmap's width, not from its length attribute, so
  // length="50" still gives 4 colours. The total is 4 + 3 + 4 = 11, and the band whose clip does
  // not exist adds none. Band frames count from 1, unlike the edge segment's own frame, which
  // counts from 0.
  std::vector<std::uint32_t> expected = firstRow;
  expected.insert(expected.end(), {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu});
  expected.insert(expected.end(), firstRow.begin(), firstRow.end());
  EXPECT_EQ(tex->colorList, expected);
  EXPECT_EQ(RoadData::GetEdgeSegmentListString(), "plain,textured,later");
  // Numbering runs on across the containers, so the single segment in the second one gets index 2
  // rather than starting again at 0.
  EXPECT_EQ(RoadData::GetEdgeDefIndexByName("later"), 2);
}

TEST_F(RoadDataTest, RoadSurfacesKeepTheirFramesAsWrittenAndThePatternRepeats) {
  scene_clips::RegisterSolid("band_tex", 8, 8, {0xFF111111u, 0xFF222222u});
  Read(R"(<roadsurfaces>
            <roadsurface name="grass" mc="band_tex" frame="1" movingmc="m" physsurface="turf">
              <pattern value="2" repeat="3" /><pattern value="7" /><pattern value="5" repeat="1" />
            </roadsurface>
            <roadsurface name="grass" mc="band_tex" />
            <roadsurface name="lost" mc="band_tex" frame="5" />
          </roadsurfaces>)");
  ASSERT_EQ(RoadData::roadSurfaces.size(), 3u);
  const RoadSurfaceDef& first = RoadData::roadSurfaces[0];
  // Each pattern element adds its value as many times as it repeats. The 7 has no repeat
  // attribute, which counts as 0, so it leaves no trace: three 2s, then one 5.
  EXPECT_EQ(first.pattern, (std::vector<std::int32_t>{2, 2, 2, 5}));
  EXPECT_EQ(first.origBD, GraphicObjects::dict["band_tex"]->GetBitmapData(1));
  EXPECT_EQ(first.mcName_moving, "m");
  EXPECT_EQ(first.physicalSurface, "turf");
  // Two of one name: the map keeps the later, the index the first.
  EXPECT_EQ(RoadData::GetRoadSurfaceByName("grass"), &RoadData::roadSurfaces[1]);
  // Code that goes through the index and code that goes through the name can get different
  // definitions when a name is used twice. Here the index leads to the entry with frame 1 and the
  // name to the entry with frame 0.
  EXPECT_EQ(RoadData::GetRoadSurfaceIndexByName("grass"), 0);
  EXPECT_EQ(RoadData::roadSurfaces[1].origBD, GraphicObjects::dict["band_tex"]->GetBitmapData(0));
  EXPECT_EQ(RoadData::roadSurfaces[2].origBD, nullptr) << "a frame the clip lacks leaves no texture";
  EXPECT_EQ(RoadData::GetRoadSurfaceListString(), "grass,grass,lost");
}

// The two containers feed one catalogue. A modifier that is not written is 1, so a surface that
// sets only the top speed leaves the acceleration as it was, and the other way round.
TEST_F(RoadDataTest, PhysicalSurfacesReadAcrossContainers) {
  Read(R"(<physicalsurfaces><physicalsurface name="mud" dust="d" topspeedmod="0.5" /></physicalsurfaces>
          <physicalsurfaces><physicalsurface name="ice" accelmod="0.25" /></physicalsurfaces>)");
  const RoadPhysicalSurface* mud = RoadData::GetRoadPhysicalSurfaceByName("mud");
  const RoadPhysicalSurface* ice = RoadData::GetRoadPhysicalSurfaceByName("ice");
  ASSERT_TRUE(mud && ice);
  EXPECT_EQ(mud->dust, "d");
  EXPECT_EQ(mud->topSpeedModifier, 0.5);
  EXPECT_EQ(mud->accelModifier, 1);
  EXPECT_EQ(ice->topSpeedModifier, 1);
  EXPECT_EQ(ice->accelModifier, 0.25);
}

TEST_F(RoadDataTest, ByIndexOutsideTheListIsNull) {
  Read(R"(<billboard name="a" /><roadsurfaces><roadsurface name="s" /></roadsurfaces>)");
  // Both filled lists hold one entry, so 1 is the first index past the end and -1 the last one
  // before the start. The edge list is empty, so no index is valid there.
  for (int i : {-1, 1, 1000}) {
    EXPECT_EQ(RoadData::GetBillboardByIndex(i), nullptr) << i;
    EXPECT_EQ(RoadData::GetRoadSurfaceDefByIndex(i), nullptr) << i;
    EXPECT_EQ(RoadData::GetEdgeDefByIndex(i), nullptr) << i;
  }
  EXPECT_NE(RoadData::GetRoadSurfaceDefByIndex(0), nullptr);
}

// The shipped road data: what the levels name, surfaces paired per zone
// sky in order, every clip and frame there.
TEST_F(RoadDataTest, TheShippedDocumentNamesWhatTheLevelsAndZonesUse) {
  {
    // The reader reports problems on lines that start with "road data:". The shipped document must
    // load without one, and the capture has to be in place before loading starts.
    TraceCapture trace;
    RoadData::InitOnce();
    for (const std::string& line : trace.lines())
      EXPECT_EQ(line.find("road data:"), std::string::npos) << line;
  }
  std::string expected;
  // Builds "zone1_a,zone1_b,zone2_a" and so on up to "zone6_b", twelve names. The order matters as
  // much as the names, because surfaces are also reached by index.
  for (int zone = 1; zone <= 6; zone++)
    for (const char* half : {"_a", "_b"})
      expected += (expected.empty() ? "zone" : ",zone") + std::to_string(zone) + half;
  EXPECT_EQ(RoadData::GetRoadSurfaceListString(), expected);
  for (std::size_t i = 0; i < RoadData::roadSurfaces.size(); i++) {
    const RoadSurfaceDef& s = RoadData::roadSurfaces[i];
    EXPECT_EQ(s.mcName, "floor_tex") << s.name;
    // Surface i uses frame i of the shared floor clip, so zone2_a, at index 2, has frame 2.
    // Inserting a surface in the middle of the document would shift all that follow.
    EXPECT_EQ(s.frame, std::int32_t(i)) << s.name;
    ASSERT_NE(s.origBD, nullptr) << s.name;
    EXPECT_EQ(s.origBD->width(), 256) << s.name << ": the floor repeats every 256 texels";
    EXPECT_GE(s.origBD->height(), 256) << s.name;
  }
  for (const char* group :
       {"group_foliage_country", "group_rock_rocks_big", "group_rock_walls", "obj_foliage_1"}) {
    const BillboardGroup* g = RoadData::GetBillboardGroupByName(group);
    ASSERT_NE(g, nullptr) << group;
    // Loading does not check a group's members, so a misspelt name would otherwise stay unnoticed
    // until something looked it up. Each member must resolve to a billboard, its clip and the
    // exact frame.
    for (const std::string& member : g->billboards) {
      const BillboardDef* b = RoadData::GetBillboardByName(member);
      ASSERT_NE(b, nullptr) << member;
      ASSERT_NE(b->dobj, nullptr) << member;
      EXPECT_NE(b->dobj->GetBitmapData(b->frame), nullptr) << member;
    }
  }
  for (const char* edge : {"edge_mud1", "edge_grass1"}) {
    const RoadEdgeDef* e = RoadData::GetEdgeDefByName(edge);
    ASSERT_NE(e, nullptr) << edge;
    EXPECT_EQ(e->colorList.size(), 64u) << edge;
    EXPECT_NE(e->origBD, nullptr) << edge;
  }
}

}  // namespace

namespace {

// Band lengths and pattern repeats come from the document: a huge count
// must not take the machine's memory (found by fuzzing the reader).
TEST(RoadDataLimits, HugeBandAndPatternCountsAreCut) {
  // This test does not use the fixture, so it has to clear the static catalogues itself, both
  // before loading and at the end.
  RoadData::Clear();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<data>
      <edgesegments><edgesegment name="e"><band length="2000000000"/><band length="5"/></edgesegment></edgesegments>
      <roadsurfaces><roadsurface name="s"><pattern value="2" repeat="2000000000"/></roadsurface></roadsurfaces>
    </data>)"));
  TraceCapture trace;
  RoadData::InitFromXml(doc);
  // The limit applies to the whole colour list, not to one band. The first band already fills it
  // to 65536, so the five units of the second are dropped; a limit per band would give 65541.
  EXPECT_EQ(RoadData::GetEdgeDefByName("e")->colorList.size(), 65536u);
  EXPECT_EQ(RoadData::GetRoadSurfaceByName("s")->pattern.size(), 65536u);
  EXPECT_TRUE(trace.contains("the rest are dropped"));
  RoadData::Clear();
}

}  // namespace
