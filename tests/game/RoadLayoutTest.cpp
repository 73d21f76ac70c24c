// A level's road element: blocks and road objects read, blocks written back.
#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/EdObj.h"
#include "game/RoadLayout.h"
#include "road/RoadBlocks.h"
#include "road/RoadFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;
// Reads road elements into a RoadLayout and checks the resulting blocks and objects, the block
// factory and the text blocks write for themselves. FromXML asks the factory for a block per
// btype, then lays the element's attributes over that kind's defaults. It appends blocks but
// replaces objects, which is why Read clears the blocks first. Several tests feed the output of
// GetXMLString back through Read to prove that nothing is lost.
class RoadLayoutTest : public RoadFixture {
 protected:
  // Replaces the layout's blocks and objects by a road element's body.
  void Read(const std::string& body) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<road>" + body + "</road>").c_str()));
    layout.ClearBlocks();
    layout.FromXML(doc.child("road"));
  }

  RoadLayout layout;
};

TEST_F(RoadLayoutTest, FactoryKnowsTheTenKindsAndTheBase) {
  for (const char* kind : {"bend", "absheight", "abshill", "billboard", "surface", "aizone", "edge", "width",
                           "weather", "wall", "base"}) {
    auto block = layout.CreateRoadBlockFromTypeName(kind);
    ASSERT_NE(block, nullptr) << kind;
    EXPECT_EQ(block->type, kind);
  }
  // The base kind is a valid type but brings no parameters of its own.
  EXPECT_EQ(layout.CreateRoadBlockFromTypeName("base")->objParameters.list.size(), 0u);
  EXPECT_EQ(layout.CreateRoadBlockFromTypeName("billboard")->objParameters.ToString(),
            "bb_side=none,bb_grouporder=random,bb_freq=0,bb_zoffset=0,bb_scale=1,bb_scalerand=0,bb_zrand=0,"
            "bb_x0=0,bb_x1=0,bb_y0=0,bb_y1=0,bb_type=");
  EXPECT_EQ(layout.CreateRoadBlockFromTypeName("wall")->objParameters.ToString(),
            "wall_side=,wall_type=,wall_height=");
  TraceCapture trace;
  // Kind names are matched with their case. An unknown one gives null and a trace line, so callers
  // have to check the result.
  EXPECT_EQ(layout.CreateRoadBlockFromTypeName("Bend"), nullptr);
  EXPECT_EQ(trace.lines(),
            (std::vector<std::string>{"Error: CreateRoadBlockFromTypeName, undefined type: Bend"}));
}

TEST_F(RoadLayoutTest, AnUnknownKindIsSkippedWithTwoTraceLines) {
  TraceCapture trace;
  Read(
      R"(<block btype="width" z="0" /><block btype="ramp" z="5" /><block z="7" /><block btype="bend" z="9" />)");
  // The factory and the reader each report the failure, hence two lines per bad block. A missing
  // btype is treated as an unknown kind with an empty name.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                               "Error: CreateRoadBlockFromTypeName, undefined type: ramp",
                               "roadlayout from XML: missing block type ramp",
                               "Error: CreateRoadBlockFromTypeName, undefined type: ",
                               "roadlayout from XML: missing block type ",
                           }));
  // The blocks before and after the bad ones are kept, with no gap in the list.
  ASSERT_EQ(layout.GetBlocks().size(), 2u);
  EXPECT_EQ(layout.GetBlocks()[1]->type, "bend");
  EXPECT_EQ(layout.GetBlocks()[1]->z0, 9);
}

// The end is start plus dist, so z 40 and dist 60 give 100. Without an active attribute a block is
// active, but a present one must be exactly "true". Given parameters overwrite only those the kind
// has: hill_angle is dropped from a bend, and width_width keeps its 1000. Unlike for objects, an
// empty params text leaves the defaults standing. "x" reads as 0 and 2.9 is cut to 2.
TEST_F(RoadLayoutTest, BlockAttributesAndTheirDefaults) {
  struct Case {
    const char* element;
    int groupID, z0, z1;
    bool active;
    const char* params;
  } cases[] = {
      {R"(<block btype="bend" />)", -1, 0, 100, true, "bend_curve=0"},
      {R"(<block btype="bend" id="3" z="40" dist="60" active="true" />)", 3, 40, 100, true, "bend_curve=0"},
      {R"(<block btype="bend" active="TRUE" />)", -1, 0, 100, false, "bend_curve=0"},
      {R"(<block btype="bend" active="false" />)", -1, 0, 100, false, "bend_curve=0"},
      {R"(<block btype="bend" params="bend_curve=2,hill_angle=9" />)", -1, 0, 100, true, "bend_curve=2"},
      {R"(<block btype="bend" params="" />)", -1, 0, 100, true, "bend_curve=0"},
      {R"(<block btype="width" params="width_changeDist=5" />)", -1, 0, 100, true,
       "width_width=1000,width_changeDist=5"},
      {R"(<block btype="bend" z="x" dist="2.9" />)", -1, 0, 2, true, "bend_curve=0"},
  };
  for (const auto& c : cases) {
    Read(c.element);
    ASSERT_EQ(layout.GetBlocks().size(), 1u) << c.element;
    const RoadBlockBase& b = *layout.GetBlocks()[0];
    EXPECT_EQ(b.groupID, c.groupID) << c.element;
    EXPECT_EQ(b.z0, c.z0) << c.element;
    EXPECT_EQ(b.z1, c.z1) << c.element;
    EXPECT_EQ(b.len, c.z1 - c.z0) << c.element;
    EXPECT_EQ(b.active, c.active) << c.element;
    EXPECT_EQ(b.objParameters.ToString(), c.params) << c.element;
  }
}

TEST_F(RoadLayoutTest, AFreshBendBlockWritesItselfExactlyAndReadsBack) {
  // A block built in code spans 40000, while one read without a dist spans only 100.
  RoadBlock_Bend fresh;
  EXPECT_EQ(fresh.GetXMLString(),
            R"(<block btype="bend" id="-1" z="0" dist="40000" active="true" params="bend_curve=0" />)");

  RoadBlock_Width block;
  block.groupID = 2;
  block.z0 = 120;
  block.z1 = 450;
  block.active = false;
  block.objParameters.SetValueNumber("width_width", 812.5);
  block.objParameters.SetValueNumber("width_changeDist", -3);
  std::string xml = block.GetXMLString();
  // The ends were set directly, and writing the text brought the length up to date: 450 - 120 =
  // 330.
  EXPECT_EQ(block.len, 330);
  Read(xml);
  ASSERT_EQ(layout.GetBlocks().size(), 1u);
  const RoadBlockBase& back = *layout.GetBlocks()[0];
  EXPECT_EQ(back.type, "width");
  EXPECT_EQ(back.groupID, 2);
  EXPECT_EQ(back.z0, 120);
  EXPECT_EQ(back.z1, 450);
  EXPECT_FALSE(back.active);
  EXPECT_EQ(back.objParameters.ToString(), "width_width=812.5,width_changeDist=-3");
  EXPECT_EQ(back.GetNameIdString(), "width_2");
}

TEST_F(RoadLayoutTest, QuotesAndAmpersandsInParametersKeepTheDocumentValid) {
  RoadBlock_Weather block;
  // Tab and newline matter here because an XML parser turns raw ones inside an attribute into
  // spaces; they survive only when written as character references.
  const std::string odd = "say \"hi\" & <go> 'now'\tthen\nend";
  block.objParameters.SetValueString("weather_type", odd);
  std::string xml = block.GetXMLString();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
  Read(xml);
  ASSERT_EQ(layout.GetBlocks().size(), 1u);
  EXPECT_EQ(layout.GetBlocks()[0]->objParameters.GetValueString("weather_type"), odd);
  // A control character XML cannot hold is left out rather than breaking the document.
  block.objParameters.SetValueString("weather_type", std::string("a\x01z"));
  ASSERT_TRUE(doc.load_string(block.GetXMLString().c_str()));
  EXPECT_EQ(std::string(doc.child("block").attribute("params").value()),
            "weather_type=az,weather_strength=1");
}

TEST_F(RoadLayoutTest, RoadObjectsAreReplacedAndBlocksAppended) {
  Read(
      R"(<block btype="bend" /><obj columnid="2" id="uid_1" type="tree" x="-500.5" z="1200" rot="45" scale="1.5"
             params="height=3,leafy" /><obj type="rock" x="left" />)");
  ASSERT_EQ(layout.GetObjects().size(), 2u);
  const EdObj& tree = *layout.GetObjects()[0];
  EXPECT_EQ(tree.columnID, 2);
  EXPECT_EQ(tree.id, "uid_1");
  EXPECT_EQ(tree.typeName, "tree");
  EXPECT_EQ(tree.x, -500.5);
  EXPECT_EQ(tree.z, 1200);
  EXPECT_EQ(tree.y, 0);  // absent
  EXPECT_EQ(tree.rot, 45);
  EXPECT_EQ(tree.scale, 1.5);
  // A name without a value is kept with an empty one.
  EXPECT_EQ(tree.objParameters.ToString(), "height=3,leafy=");
  const EdObj& rock = *layout.GetObjects()[1];
  EXPECT_EQ(rock.scale, 1);
  EXPECT_EQ(rock.columnID, 0);
  EXPECT_EQ(rock.id, "");
  // Text that is no number gives NaN, while an absent attribute, such as z just below, gives 0.
  EXPECT_TRUE(std::isnan(rock.x));
  EXPECT_EQ(rock.z, 0);
  // Reading sets an absent rotation to 0, although a new EdObj starts with NaN.
  EXPECT_EQ(rock.rot, 0);
  EXPECT_TRUE(rock.objParameters.list.empty());

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<road><block btype="abshill" /><obj type="bush" /></road>)"));
  // Calls FromXML without clearing first: the bend from before stays and the abshill joins it,
  // making two blocks, while the bush takes the place of both earlier objects.
  layout.FromXML(doc.child("road"));
  EXPECT_EQ(layout.GetBlocks().size(), 2u);
  ASSERT_EQ(layout.GetObjects().size(), 1u);
  EXPECT_EQ(layout.GetObjects()[0]->typeName, "bush");
}

TEST_F(RoadLayoutTest, HighestEndCountsInactiveBlocks) {
  Read("");
  EXPECT_EQ(layout.GetHighestZ(), 0);
  EXPECT_TRUE(layout.GetObjects().empty());
  // The inactive block reaches 500 and the active one 100, so activity plays no part in the
  // result.
  Read(R"(<block btype="bend" z="0" dist="100" /><block btype="bend" z="0" dist="500" active="false" />)");
  EXPECT_EQ(layout.GetHighestZ(), 500);
}

TEST_F(RoadLayoutTest, CopyingBlocks) {
  RoadBlock_Bend from;
  from.groupID = 4;
  from.z0 = 10;
  from.z1 = 20;
  from.RecalcLength();
  from.active = false;
  from.objParameters.SetValueNumber("bend_curve", 2);

  RoadBlock_Bend to;
  // Takes over the parameters and the active flag only. Group and range stay those of the new
  // block.
  to.CopyParameters(from);
  EXPECT_EQ(to.groupID, -1);
  EXPECT_EQ(to.z0, 0);
  EXPECT_EQ(to.z1, 40000);
  EXPECT_FALSE(to.active);
  EXPECT_EQ(to.objParameters.GetValueString("bend_curve"), "2");
  // Changing the source afterwards shows that the values were copied, not shared.
  from.objParameters.SetValueNumber("bend_curve", 3);
  EXPECT_EQ(to.objParameters.GetValueString("bend_curve"), "2");

  auto copy = layout.CreateRoadBlockFromTypeName("bend");
  // CopyFrom takes the group and range too, so the text shows id 4 and a dist of 20 - 10 = 10.
  copy->CopyFrom(from);
  EXPECT_EQ(copy->GetXMLString(),
            R"(<block btype="bend" id="4" z="10" dist="10" active="false" params="bend_curve=3" />)");
  copy->Reset();
  EXPECT_EQ(copy->objParameters.GetValueString("bend_curve"), "0");
}

}  // namespace
