// What the edit modes do to the level through the shell: hit tests, ids,
// deletes and guides, undo, the level XML writer and its round trip through
// the level reader, and the special objects' drawings.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "editor/EditorHarness.h"
#include "editor/Editor_GameRenderer.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "objects/PhysObjs.h"
#include "platform/Graphics.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

namespace {

using K = KeyReader;
using P = PhysEditor;

// getline drops the newline and keeps blank lines inside the text, so a joint written as an empty
// line still takes up a place in the result. A final newline adds no extra entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The first line starting with the tag (after its tabs), or "".
std::vector<std::string> LinesOf(const std::string& text, const std::string& tag) {
  // Collects each matching line in document order with its tabs kept. The match is a bare prefix,
  // so the tag's ending matters: obj with a trailing space leaves out objgroup, while map alone
  // would also pick up mapdata.
  std::vector<std::string> out;
  for (auto& l : Lines(text))
    if (l.find_first_not_of('\t') != std::string::npos &&
        l.substr(l.find_first_not_of('\t')).rfind(tag, 0) == 0)
      out.push_back(l);
  return out;
}

// Runs each test on the level of the open editor, stripped of its lines, objects and joints,
// against a small set of object definitions made here. The helpers add to the level directly and
// return the shared pointer, so a test can go on changing what it placed.
class EditorLevel : public EditorHarness {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it starts the level and opens the editor, and the steps
    // below change that running game.
    EditorHarness::SetUp();
    // Moved out before the next line puts the test's set in its place; assigning first would
    // destroy the game's own definitions.
    savedDefs_ = std::move(Game::objectDefs);
    Game::objectDefs = std::make_unique<PhysObjs>();
    // "crate" and "cow" in the library under two classes, "hidden" in none
    // shown, "box" a square shape for the guides.
    AddDef("crate", "props", true, "animal_cow");
    // The order of these AddDef calls is what the writer tests expect of the groups: props, then
    // animals, then secret.
    AddDef("cow", "animals", true, "animal_cow");
    AddDef("hidden", "secret", false, "");
    PhysObj box;
    box.name = "box";
    box.bodies.resize(1);
    // The body offset shifts the square: a box placed at (100, 200) has its corners at x 110 and
    // 130 and y 200 and 220.
    box.bodies[0].pos = {10, 0};
    PhysObj_Shape square;
    square.poly_points = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    box.bodies[0].shapes.push_back(square);
    Game::objectDefs->list.push_back(box);
    // Only these three lists are emptied. The map, road and help frames stay as the started level
    // had them, so a test that needs them empty clears them itself.
    level().lines.clear();
    level().instances.clear();
    level().joints.clear();
  }
  void TearDown() override {
    // Puts the game's definitions back and, through the move, destroys the test's own set.
    Game::objectDefs = std::move(savedDefs_);
    // The text is static and would outlive the test, so a later load would find this test's
    // document.
    ExternalData::levelsText.clear();
    EditorHarness::TearDown();
  }
  // The graphic must not be null, since its first character is read. An empty string leaves the
  // definition without any graphic.
  static void AddDef(const char* name, const char* cls, bool shown, const char* graphic) {
    PhysObj d;
    d.name = name;
    d.libraryClass = cls;
    d.displayInLibrary = shown;
    if (*graphic) {
      PhysObj_Graphic g;
      g.graphicName = graphic;
      d.graphics.push_back(g);
    }
    Game::objectDefs->list.push_back(d);
  }
  // Looked up anew at each call instead of being kept, because ReadLevels loads the levels again
  // in the middle of a test. The result is dereferenced unchecked, so a current level must exist.
  static Level& level() { return *P::GetCurrentLevel(); }
  // Places the object with rotation 0 and scale 1 at the end of the list. The type may be one
  // without a definition, which the writer tests use.
  static std::shared_ptr<EdObj> Obj(const char* type, double x, double y, const char* id = "") {
    auto o = Levels::CreateLevelObjInstanceAt(type, x, y, 0, 1);
    o->id = id;
    level().instances.push_back(o);
    return o;
  }
  // Appends, so a line's index in the level is the order of the Line calls; tests that set or
  // check currentLineIndex count on that.
  static std::shared_ptr<EdLine> Line(std::vector<pf::Point> points, const char* id = "") {
    auto l = std::make_shared<EdLine>();
    l->points = std::move(points);
    l->id = id;
    level().lines.push_back(l);
    return l;
  }
  // Sets only the kind and the id. Tests that check positions or object names fill them in through
  // the returned pointer.
  static std::shared_ptr<EdJoint> Joint(std::int32_t type, const char* id = "") {
    auto j = std::make_shared<EdJoint>();
    j->SetType(type);
    j->id = id;
    level().joints.push_back(j);
    return j;
  }
  // The levels document read again from text, as --levels does.
  static void ReadLevels(const std::string& text) {
    // The order matters: Load works from the text set here, LoadAll builds the levels from what
    // was loaded, and the index then points the editor at the first of them.
    ExternalData::levelsText = text;
    ExternalData::Load(nullptr);
    Levels::LoadAll();
    P::currentLevel = 0;
  }

  // Holds the game's own definitions from SetUp to TearDown.
  std::unique_ptr<PhysObjs> savedDefs_;
};

// ---------------------------------------------------------------- the writer

TEST_F(EditorLevel, AnEmptyLevelWritesItsTenLinesInOrder) {
  // SetUp leaves these three alone, and each could add to or change the lines counted below.
  level().roadLayout.reset();
  level().map.clear();
  level().helpscreenFrames.clear();
  auto lines = Lines(P::ExportLevelAsXml());
  std::vector<std::string> tags;
  // Cuts at the first space and keeps the tabs, so the nesting is checked too. A line without a
  // space, such as the joints tag, gives npos and is kept whole.
  for (auto& l : lines) tags.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(tags,
            (std::vector<std::string>{"<level", "\t<skelvane", "\t<joints>", "\t</joints>", "\t<map",
                                      "\t\t<mapdata", "\t</map>", "\t<road>", "\t</road>", "</level>"}));
  // An empty map still writes one mapdata line, with nothing in it.
  EXPECT_EQ(lines[5], "\t\t<mapdata a=\"\"/>");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " >");
}

// Pins down how long lists are split, and that the two kinds end differently: 20 points give two
// full groups and no more, while 600 cells give a full group followed by an empty one.
TEST_F(EditorLevel, PointsGoTenAGroupAndCellsSixHundred) {
  struct Case {
    int points;
    // The expected number of points in each written group, in order; no points means no groups at
    // all.
    std::vector<int> groups;
  } pointCases[] = {{23, {10, 10, 3}}, {20, {10, 10}}, {1, {1}}, {0, {}}};
  for (const Case& c : pointCases) {
    level().lines.clear();
    std::vector<pf::Point> pts;
    for (int i = 0; i < c.points; i++) pts.push_back({12.5, -3.0 - i});
    Line(pts);
    std::vector<int> got;
    for (auto& l : LinesOf(P::ExportLevelAsXml(), "<points")) {
      // A point has one comma inside it and one before the next point, so n points give 2n - 1
      // commas. Ten points give 19, and (19 + 1) / 2 is 10 again.
      int commas = 0;
      for (char ch : l) commas += ch == ',';
      got.push_back((commas + 1) / 2);
    }
    EXPECT_EQ(got, c.groups) << c.points;
  }
  level().lines.clear();
  Line({{12.5, -3}, {0, 0.25}});
  // Shows the exact text: a bare comma within a point, a comma and a space between points, and no
  // trailing zeros.
  EXPECT_EQ(LinesOf(P::ExportLevelAsXml(), "<points")[0], "\t\t<points a=\"12.5,-3, 0,0.25\" />");

  struct Cells {
    std::size_t n;
    std::vector<std::size_t> groups;
  } cellCases[] = {{0, {0}}, {600, {600, 0}}, {601, {600, 1}}, {1250, {600, 600, 50}}};
  for (const Cells& c : cellCases) {
    // Each cell is 7, a single character, so a line's length less its empty wrapper is its number
    // of cells. 1250 cells come out as 600, 600 and 50.
    level().map.assign(c.n, 7);
    std::vector<std::size_t> got;
    for (auto& l : LinesOf(P::ExportLevelAsXml(), "<mapdata"))
      got.push_back(l.size() - std::string("\t\t<mapdata a=\"\"/>").size());
    EXPECT_EQ(got, c.groups) << c.n;
  }
}

// Groups come in the order their classes appear among the definitions, not in the order of
// placement, and within a group the placement order holds: a and e stay in turn under animals. The
// class not shown in the library is written as well, and the object without a definition goes last
// under an empty name.
TEST_F(EditorLevel, ObjectGroupsFollowTheLibraryAndLoseNothing) {
  Obj("cow", 1, 2, "a");
  Obj("crate", 3, 4, "b");
  Obj("hidden", 5, 6, "c");
  Obj("nowhere", 7, 8, "d");
  Obj("cow", 9, 10, "e");
  testing_support::TraceCapture trace;
  std::string xml = P::ExportLevelAsXml();
  auto groups = LinesOf(xml, "<objgroup");
  EXPECT_EQ(groups, (std::vector<std::string>{"\t<objgroup name=\"props\">", "\t<objgroup name=\"animals\">",
                                              "\t<objgroup name=\"secret\">", "\t<objgroup name=\"\">"}));
  std::vector<std::string> ids;
  // Takes one character after the opening quote, so the ids in this test must stay one letter
  // long.
  for (auto& l : LinesOf(xml, "<obj ")) ids.push_back(l.substr(l.find("id=\"") + 4, 1));
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "e", "c", "d"}));
  EXPECT_TRUE(trace.contains("level writer: object d (nowhere) has no definition; kept in its own group"));
  // Index 1 is object a, because b from the props group is written before it.
  EXPECT_EQ(LinesOf(xml, "<obj ")[1],
            "\t\t<obj id=\"a\" type=\"cow\" x=\"1\" y=\"2\" rot=\"0\" scale=\"1\" "
            "params=\"\" />");
  // A class whose objects are all gone is not written.
  P::RemoveFromLevelInstances(level().instances[1].get());
  EXPECT_EQ(LinesOf(P::ExportLevelAsXml(), "<objgroup name=\"props\"").size(), 0u);
}

// Places one joint of each kind and checks the lines between the joints tags by position. A
// revolute joint has one place, distance and prismatic joints have two, and a switch has none.
TEST_F(EditorLevel, EachJointKindWritesItsAttributesInOrder) {
  auto rev = Joint(EdJoint::Type_Rev);
  rev->name = "r";
  rev->obj0Name = "o0";
  rev->rev_pos = {1.5, -2};
  auto dist = Joint(EdJoint::Type_Distance);
  dist->dist_pos0 = {1, 2};
  dist->dist_pos1 = {3, 4};
  auto prism = Joint(EdJoint::Type_Prismatic);
  prism->prism_pos = {5, 6};
  prism->prism_pos1 = {7, 8};
  Joint(EdJoint::Type_Switch);
  Joint(EdJoint::Type_Mouse);
  auto lines = Lines(P::ExportLevelAsXml());
  auto at = std::find(lines.begin(), lines.end(), "\t<joints>");
  ASSERT_NE(at, lines.end());
  // Reads the attribute names by going from a space to the first space after the closing quote of
  // the value, so spaces inside a value do not split it. The space before the closing slash has no
  // equals sign after it, which ends the loop.
  auto attrs = [](const std::string& l) {
    std::vector<std::string> names;
    for (std::size_t p = l.find(' '); p != std::string::npos;
         p = l.find(" ", l.find('"', l.find('"', p) + 1))) {
      std::size_t eq = l.find('=', p);
      if (eq == std::string::npos) break;
      names.push_back(l.substr(p + 1, eq - p - 1));
    }
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(attrs(at[1]), (V{"type", "id", "objid0", "objid1", "x", "y", "params"}));
  EXPECT_NE(at[1].find("type=\"rev\" id=\"r\" objid0=\"o0\" objid1=\"\" x=\"1.5\" y=\"-2\""),
            std::string::npos);
  EXPECT_EQ(attrs(at[2]), (V{"type", "id", "objid0", "objid1", "x0", "y0", "x1", "y1", "params"}));
  EXPECT_EQ(attrs(at[3]), (V{"type", "id", "objid0", "objid1", "x0", "y0", "x1", "y1", "params"}));
  EXPECT_NE(at[3].find("type=\"prism\""), std::string::npos);
  EXPECT_EQ(attrs(at[4]), (V{"type", "id", "objid0", "objid1", "params"}));
  EXPECT_EQ(at[5], "");  // a mouse joint is an empty line
  // Five joints take five lines, the blank one included, so the closing tag is the sixth after the
  // opening one.
  EXPECT_EQ(at[6], "\t</joints>");
}

// The name holds each character that would harm an attribute. The tab must be written as a
// character reference, because an XML parser turns a raw tab in an attribute value into a space.
TEST_F(EditorLevel, AttributeValuesAreEscapedAndReadBack) {
  const std::string name = "say \"hi\" & <go>\tnow";
  level().name = name;
  level().creator = "me & you";
  std::string xml = P::ExportLevelAsXml();
  EXPECT_NE(Lines(xml)[0].find("name=\"say &quot;hi&quot; &amp; &lt;go&gt;&#9;now\""), std::string::npos);
  EXPECT_NE(Lines(xml)[0].find("creator=\"me &amp; you\""), std::string::npos);
  ReadLevels(xml);
  ASSERT_EQ(Levels::list.size(), 1u);
  EXPECT_EQ(Levels::list[0].name, name);
  EXPECT_EQ(Levels::list[0].creator, "me & you");
}

// ---------------------------------------------------------------- the round trip

void ExpectSameLevel(const Level& a, const Level& b) {
  // Compares two levels item by item at the same index, so order counts as well as content.
  // Numbers are compared exactly, which means the writer has to print enough digits for the reader
  // to get the same value back.
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.displayName, b.displayName);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.category, b.category);
  EXPECT_EQ(a.bgFrame, b.bgFrame);
  EXPECT_EQ(a.creator, b.creator);
  EXPECT_EQ(a.helpscreenFrames, b.helpscreenFrames);
  EXPECT_EQ(a.prizeTimes, b.prizeTimes);
  EXPECT_EQ(a.timetrialtimeSeconds, b.timetrialtimeSeconds);
  // The sizes are asserted because the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test carries on.
  ASSERT_EQ(a.instances.size(), b.instances.size());
  for (std::size_t i = 0; i < a.instances.size(); i++) {
    const EdObj &x = *a.instances[i], &y = *b.instances[i];
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.typeName, y.typeName);
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.rot, y.rot);
    EXPECT_EQ(x.scale, y.scale);
    EXPECT_EQ(x.objParameters.ToString(), y.objParameters.ToString());
  }
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); i++) {
    EXPECT_EQ(a.lines[i]->id, b.lines[i]->id);
    EXPECT_EQ(a.lines[i]->type, b.lines[i]->type);
    EXPECT_EQ(a.lines[i]->primitiveType, b.lines[i]->primitiveType);
    EXPECT_EQ(a.lines[i]->points, b.lines[i]->points);
    EXPECT_EQ(a.lines[i]->objParameters.ToString(), b.lines[i]->objParameters.ToString());
  }
  ASSERT_EQ(a.joints.size(), b.joints.size());
  for (std::size_t i = 0; i < a.joints.size(); i++) {
    const EdJoint &x = *a.joints[i], &y = *b.joints[i];
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.obj0Name, y.obj0Name);
    EXPECT_EQ(x.obj1Name, y.obj1Name);
    EXPECT_EQ(x.rev_pos, y.rev_pos);
    EXPECT_EQ(x.dist_pos1, y.dist_pos1);
    EXPECT_EQ(x.prism_pos1, y.prism_pos1);
    EXPECT_EQ(x.objParameters.ToString(), y.objParameters.ToString());
  }
  EXPECT_EQ(a.map, b.map);
  EXPECT_EQ(a.mapMaxX, b.mapMaxX);
  EXPECT_EQ(a.mapCellH, b.mapCellH);
  // Either both levels have a road or neither has. Without one the comparison is finished, and the
  // dereferences below rely on that return.
  ASSERT_EQ(bool(a.roadLayout), bool(b.roadLayout));
  if (!a.roadLayout) return;
  const auto &ab = a.roadLayout->GetBlocks(), &bb = b.roadLayout->GetBlocks();
  ASSERT_EQ(ab.size(), bb.size());
  // Blocks are compared through their own XML text, so a mismatch prints both blocks in readable
  // form.
  for (std::size_t i = 0; i < ab.size(); i++) EXPECT_EQ(ab[i]->GetXMLString(), bb[i]->GetXMLString());
  const auto &ao = a.roadLayout->GetObjects(), &bo = b.roadLayout->GetObjects();
  ASSERT_EQ(ao.size(), bo.size());
  for (std::size_t i = 0; i < ao.size(); i++) {
    EXPECT_EQ(ao[i]->typeName, bo[i]->typeName);
    EXPECT_EQ(ao[i]->x, bo[i]->x);
    EXPECT_EQ(ao[i]->y, bo[i]->y);
    EXPECT_EQ(ao[i]->z, bo[i]->z);
    EXPECT_EQ(ao[i]->rot, bo[i]->rot);
    EXPECT_EQ(ao[i]->columnID, bo[i]->columnID);
    EXPECT_EQ(ao[i]->objParameters.ToString(), bo[i]->objParameters.ToString());
  }
}

// Goes round the loop once: write, read, compare the fields, write again. The field comparison
// finds what the reader loses, and the text comparison shows that writing is stable.
TEST_F(EditorLevel, TheShippedLevelReadsBackAsWrittenAndWritesTheSame) {
  ReadLevels("");  // the embedded levels
  ExternalData::levelsText.clear();
  ExternalData::Load(nullptr);
  Levels::LoadAll();
  std::string first = P::ExportLevelAsXml();
  // Makes sure there is a road to compare; two levels with no blocks would pass the comparison as
  // well.
  EXPECT_EQ(LinesOf(first, "<block").size(), 14u);
  // A copy, because ReadLevels loads the list anew. The copied shared pointers keep the old lines,
  // objects and joints alive for the comparison.
  Level shipped = Levels::list[0];
  ReadLevels(first);
  ExpectSameLevel(shipped, Levels::list[0]);
  EXPECT_EQ(P::ExportLevelAsXml(), first);
}

// The fixture fills what a plain level may leave empty: fractions and negative places, a primitive
// line, an inactive road block, and types without a definition both in the level and on the road.
TEST_F(EditorLevel, AFullLevelReadsBackFieldForFieldAndWritesTheSame) {
  const char* fixture =
      R"(<data><level id="7" name="fixture" displayname="Fix" desc="d" category="2" bg="3" creator="someone">
    <skelvane timetrialtime="45" time="20,10" prizetimes="1,2" prizeamounts="3,4" cartype="1" />
    <helpscreen frame="2" />
    <objgroup name="any">
      <obj id="o1" type="cow" x="10" y="-20.5" rot="30" scale="2" params="editor_layer=2" />
      <obj id="o2" type="crate" x="1" y="2" rot="0" scale="1" params="editor_layer=1" />
      <obj id="o3" type="missing" x="5" y="5" rot="0" scale="1" params="editor_layer=1" />
      <obj id="o4" type="cow" x="3" y="3" rot="0" scale="1" params="editor_layer=1" />
    </objgroup>
    <joints>
      <joint type="rev" id="j1" objid0="o1" objid1="" x="1" y="2" params="" />
      <joint type="dist" id="j2" objid0="o1" objid1="o2" x0="1" y0="2" x1="3" y1="4" params="" />
      <joint type="prism" id="j3" objid0="o2" objid1="" x0="5" y0="6" x1="7.5" y1="8" params="" />
      <joint type="switch" id="j4" objid0="o1" objid1="o4" params="" />
    </joints>
    <line type="0" id="l1" params="editor_layer=1" ><points a="0,0, 10,0, 10,10" /></line>
    <line type="1" id="l2" params="editor_layer=3" primitive="rectangle" ><points a="0,0, 5,0, 5,5, 0,5" /></line>
    <map minx="0" maxx="2" miny="0" maxy="1" cellw="16" cellh="8"><mapdata a="012345"/></map>
    <road>
      <block btype="bend" id="-1" z="0" dist="500" active="true" params="bend_curve=2" />
      <block btype="width" id="-1" z="100" dist="300" active="false" params="width_width=700,width_changeDist=50" />
      <obj columnid="1" id="r1" type="crate" x="-300" y="-40" z="250" rot="15" scale="1.5" params="editor_layer=1" />
      <obj columnid="2" id="r2" type="nodef" x="200" y="0" z="300" rot="0" scale="1" params="editor_layer=1" />
    </road>
  </level></data>)";
  ReadLevels(fixture);
  std::string first = P::ExportLevelAsXml();
  Level written = Levels::list[0];
  // The writer's class order: props, animals, then the object without a definition.
  std::vector<std::shared_ptr<EdObj>> ordered;
  // The fixture has the objects as o1, o2, o3, o4 in one group, but the writer sorts them by
  // class: o2 is a crate, o1 and o4 are cows, o3 has no definition. The expected list is put in
  // that order, since ExpectSameLevel compares by index.
  for (const char* id : {"o2", "o1", "o4", "o3"})
    for (auto& o : written.instances)
      if (o->id == id) ordered.push_back(o);
  written.instances = ordered;
  ReadLevels(first);
  ExpectSameLevel(written, Levels::list[0]);
  EXPECT_EQ(Levels::list[0].lines[1]->primitiveType, EdLine::PRIMITIVE_RECTANGLE);
  EXPECT_EQ(P::ExportLevelAsXml(), first);
  // A lone level element is one level.
  ReadLevels(first);
  EXPECT_EQ(Levels::list.size(), 1u);
}

// Checks that a joint of a kind the game does not know survives a read and a write with its own
// attributes, although the joint in play shows none of them, and that the skelvane values are
// escaped again on the way out.
TEST_F(EditorLevel, OddValuesAndAnUnknownJointCopyTheSameTwice) {
  const char* fixture =
      R"(<data><level id="1" name="odd" displayname="" desc="" category="0" bg="1" creator="">
    <skelvane timetrialtime="5" time="20,10" prizetimes="1&amp;2,&quot;3&quot;" prizeamounts="4&lt;5" cartype="0" />
    <joints>
      <joint type="weld" id="j9" objid0="o1" objid1="o2" x="3" y="4" params="weld_strength=2" />
    </joints>
  </level></data>)";
  ReadLevels(fixture);
  ASSERT_EQ(Levels::list.size(), 1u);
  // The entities are decoded and the value is split at the comma, giving 1&2 and a 3 that keeps
  // its quotes.
  EXPECT_EQ(Levels::list[0].prizeTimes, (std::vector<std::string>{"1&2", "\"3\""}));
  // The unknown kind plays as a bare revolute joint at the origin.
  const EdJoint& weld = *Levels::list[0].joints.at(0);
  // The file names o1 and the place (3, 4), yet the fields hold neither. The written line below
  // still has both, so the writer does not build it from these fields.
  EXPECT_EQ(weld.type, EdJoint::Type_Rev);
  EXPECT_EQ(weld.obj0Name, "");
  EXPECT_EQ(weld.rev_pos, (pf::Point{0, 0}));
  std::string first = P::ExportLevelAsXml();
  auto skelvane = LinesOf(first, "<skelvane");
  ASSERT_EQ(skelvane.size(), 1u);
  EXPECT_NE(skelvane[0].find("prizetimes=\"1&amp;2,&quot;3&quot;\" prizeamounts=\"4&lt;5\""),
            std::string::npos);
  EXPECT_EQ(LinesOf(first, "<joint "),
            (std::vector<std::string>{"\t\t<joint type=\"weld\" id=\"j9\" objid0=\"o1\" objid1=\"o2\" "
                                      "x=\"3\" y=\"4\" params=\"weld_strength=2\" />"}));
  ReadLevels(first);
  ASSERT_EQ(Levels::list.size(), 1u);
  EXPECT_EQ(Levels::list[0].prizeAmounts, (std::vector<std::string>{"4<5"}));
  EXPECT_EQ(P::ExportLevelAsXml(), first);
  // Giving the joint a kind makes it an ordinary joint of that kind.
  Levels::list[0].joints[0]->SetType(EdJoint::Type_Switch);
  // SetType ends the copying: the old object names, place and params are gone from the line and
  // only the id remains.
  EXPECT_EQ(LinesOf(P::ExportLevelAsXml(), "<joint ")[0],
            "\t\t<joint type=\"switch\" id=\"j9\" objid0=\"\" objid1=\"\" params=\"\" />");
}

// ---------------------------------------------------------------- the tool modes' borrowed drawing

TEST_F(EditorLevel, TheMapPainterDrawsTheLevelUnderItsCells) {
  // With zoom 1 and no scroll, level coordinates are screen pixels, so the points checked below
  // can be read off the shapes.
  P::zoom = 1;
  P::scrollX = P::scrollY = 0;
  MouseControl::x = MouseControl::y = 600;  // the brush outline far from the line
  pf::BitmapData& bmp = *EditorDraw::screenBD;
  // Draws one frame from black. The overlay is cleared before the mode renders and copied to the
  // bitmap after it; reading the pixel before that copy would miss whatever the mode put on the
  // overlay.
  auto draw = [&] {
    bmp.fillRect({0, 0, 1200, 480}, 0xFF000000);
    EditorDraw::ClearLinesScreen();
    P::editModeObj_Map->Render(bmp);
    EditorDraw::DrawLinesScreen();
    return bmp.getPixel32(150, 100);  // on the line's top edge
  };
  // The level has no lines or objects yet, so this is the value to compare with. It has to be
  // taken before the line is added.
  std::uint32_t without = draw();
  Line({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, "l1");
  Obj("cow", 400, 300, "o1");
  P::editModeObj_Map->tool.mapper_transparency = 5;
  Levels::list[0].mapCellW = Levels::list[0].mapCellH = 40;
  // Plots at (300, 60), the same point that is read back below, so the pixel lies in the painted
  // cell wherever the cell's edges fall.
  P::editModeObj_Map->tool.Mapper_PlotCell(2, 300, 60);
  std::uint32_t with = draw();
  // A picture for looking at by eye; no check reads it.
  pf::png::Write(bmp, testing_support::OutputDir() + "/editor_map_painter.png");
  EXPECT_NE(with, without) << "the level's line is drawn";
  // The cow is registered at its feet, so its body is looked for above (400, 300). The background
  // is black, so a high blue value can only come from something drawn there.
  EXPECT_GT(bmp.getPixel32(380, 225) & 0xFF, 200u) << "the placed cow's white body";
  EXPECT_EQ(bmp.getPixel32(300, 60) & 0xFFFFFF, 0xFF00FFu) << "the painted water cell over the level";
  EXPECT_EQ(without, 0xFF000000u) << "the level area";
}

// The line tracer mode is rendered while the line mode's state is set by hand. The band runs from
// the line's last point, (200, 100), to the pointer at (400, 300), and only while addlineActive is
// set.
TEST_F(EditorLevel, TheOutlineTracerDrawsTheLineModesRubberBand) {
  P::zoom = 1;
  P::scrollX = P::scrollY = 0;
  Line({{100, 100}, {200, 100}}, "l1");
  auto& lm = *P::editModeObj_Lines;
  lm.currentLineIndex = 0;
  lm.subMode = "addpoint";
  MouseControl::x = 400;
  MouseControl::y = 300;
  pf::BitmapData& bmp = *EditorDraw::screenBD;
  struct Case {
    bool adding;
    bool band;
  } cases[] = {{false, false}, {true, true}};
  // The case without a band goes first: the loop clears the overlay between cases, but not the
  // bitmap itself.
  for (const Case& c : cases) {
    lm.addlineActive = c.adding;
    EditorDraw::ClearLinesScreen();
    P::editModeObj_ObjCol->Render(bmp);
    // Without outlines the tracer itself puts nothing on the overlay.
    EXPECT_EQ(!EditorDraw::GetLinesScreen().graphics().empty(), c.band) << c.adding;
    EditorDraw::DrawLinesScreen();
    std::uint32_t mid = bmp.getPixel32(300, 200);  // halfway from (200, 100) to the pointer
    // Green and blue high with red low is cyan; the pixel must have that colour exactly when a
    // band is expected.
    EXPECT_EQ(((mid >> 8) & 0xFF) > 150 && (mid & 0xFF) > 150 && ((mid >> 16) & 0xFF) < 60, c.band)
        << c.adding;
  }
  lm.addlineActive = false;
}

// ---------------------------------------------------------------- look-ups and hit tests

TEST_F(EditorLevel, TheLaterOfTwoOverlappingObjectsIsHitAndHiddenLayersCount) {
  // Both drawn with the cow, registered at its feet: (210, 200) is its body.
  auto first = Obj("cow", 200, 270);
  // Placed later, so it is the one hit where both drawings overlap. The crate's definition uses
  // the cow's graphic, which makes the two shapes identical.
  auto second = Obj("crate", 200, 270);
  second->objParameters.SetParam("editor_layer", "2");
  P::ToggleLayerVisibility(1);
  P::scrollX = P::scrollY = 0;
  EXPECT_EQ(P::HitTestPhysObjGraphics(210, 200), second.get());
  // With the later object out of the way the earlier one is hit, even though the visibility of
  // layer 1 has been switched.
  second->x = 500;
  EXPECT_EQ(P::HitTestPhysObjGraphics(210, 200), first.get());
  EXPECT_EQ(P::HitTestPhysObjGraphics(20, 20), nullptr);
  // The call takes two points. Nothing lies at (20, 20), as the line above shows, so the object is
  // found by the second pair.
  EXPECT_EQ(P::HitTestAnyObjectNoJoints(20, 20, 210, 200), first.get());
}

TEST_F(EditorLevel, LookupsTakeJointsThenLinesThenObjects) {
  // All three share one id, so the item returned shows which list is searched first. Each delete
  // then uncovers the next kind.
  auto o = Obj("cow", 0, 0, "same");
  auto l = Line({{0, 0}}, "same");
  auto j = Joint(EdJoint::Type_Rev, "same");
  EXPECT_EQ(P::GetAnyObjectById("same"), j.get());
  EXPECT_EQ(P::GetAllObjectsList().size(), 3u);
  P::DeleteObject(j.get());
  EXPECT_EQ(P::GetAnyObjectById("same"), l.get());
  P::DeleteObject(l.get());
  EXPECT_EQ(P::GetAnyObjectById("same"), o.get());
  o->prev_id = "old";
  EXPECT_EQ(P::GetAnyObjectByPreviousId("old"), o.get());
  P::ClearAllPreviousIDs();
  EXPECT_EQ(P::GetAnyObjectByPreviousId("old"), nullptr);
  // Deleting a line that is not the level's changes nothing.
  auto kept = Line({{1, 1}});
  // Belongs to no level and lives on the stack; the delete must leave the list alone when it does
  // not hold the line.
  EdLine foreign;
  P::DeleteLine(&foreign);
  EXPECT_EQ(level().lines.size(), 1u);
}

// Seeding with the same number before each call makes the generator draw the same id again, so a
// clash can be forced by giving that id to something in the level.
TEST_F(EditorLevel, NewIdsNeverRepeatALineOrObjectId) {
  pf::Random::Seed(42);
  std::string firstDraw = P::CreateNewUniqueID();
  // Four characters of prefix and six more.
  ASSERT_EQ(firstDraw.size(), 10u);
  EXPECT_EQ(firstDraw.rfind("uid_", 0), 0u);
  // A joint's id does not count.
  Joint(EdJoint::Type_Rev, firstDraw.c_str());
  pf::Random::Seed(42);
  EXPECT_EQ(P::CreateNewUniqueID(), firstDraw);
  Line({}, firstDraw.c_str());
  // The first draw now clashes with the line just added, so the call has to report it and draw
  // again.
  pf::Random::Seed(42);
  testing_support::TraceCapture trace;
  std::string next = P::CreateNewUniqueID();
  EXPECT_NE(next, firstDraw);
  EXPECT_TRUE(trace.contains("ERRRRROOORR: CheckIDForUniqueness"));
  // Starts without an id and is given one; the second call must return that id unchanged.
  EdObj o;
  EXPECT_EQ(P::GetOrCreateUniqueObjectID(o).size(), 10u);
  std::string given = o.id;
  EXPECT_EQ(P::GetOrCreateUniqueObjectID(o), given);
}

// The hit tests also select: a hit makes the found line current in the line mode and a miss sets
// the index to -1. Callers cannot use them as plain queries without losing the selection.
TEST_F(EditorLevel, LineHitTestsSetTheLineModesLine) {
  auto square = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  Line({{200, 0}, {210, 0}});
  auto& lm = *P::editModeObj_Lines;
  // Set to a value other than -1, so that the area test can be seen to reset it.
  lm.currentPointIndex = 3;
  EXPECT_EQ(P::HitTestLineArea(50, 50), square.get());
  EXPECT_EQ(lm.currentLineIndex, 0);
  EXPECT_EQ(lm.currentPointIndex, -1);
  EXPECT_EQ(P::HitTestLineArea(500, 500), nullptr);
  EXPECT_EQ(lm.currentLineIndex, -1);
  // (209, 1) is about 1.4 from the end at (210, 0) and hits. (205, 1) is about 5.1 from both ends
  // and misses, although it lies close to the segment, because only points count here.
  EXPECT_EQ(P::HitTestLinePoints(209, 1), level().lines[1].get());
  EXPECT_EQ(lm.currentLineIndex, 1);
  EXPECT_EQ(P::HitTestLinePoints(205, 1), nullptr);
  // Only the corner at (0, 0) lies inside the box, so a line need not be enclosed to be picked.
  auto box = P::DragBoxAnyObject({-10, -10, 50, 50});
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].get(), square.get());
}

// Each case gives a point, the number of guides expected in each direction, and whether the guide
// is exact. A guide counts as level when the whole-number parts agree: 200.7 and 200 do, 201.5 and
// 200 do not.
TEST_F(EditorLevel, GuidesLineUpWithNearbyCornersAndSnapNeedsOnePiece) {
  Obj("box", 100, 200);  // corners at (110, 200), (130, 200), (130, 220), (110, 220)
  struct Case {
    double x, y;
    int horizontal, vertical;
    bool level;
  } cases[] = {
      // dy 1.5 and dx 40 from (130, 200); the floors differ
      {170, 201.5, 1, 0, false},
      {170, 200.7, 1, 0, true},
      // 60 beyond the nearest corner
      {190, 200, 0, 0, false},
      // under (130, 200), 40 above it
      {130.5, 160, 0, 1, true},
      {131, 160, 0, 1, false},
  };
  for (const Case& c : cases) {
    P::Editor_GetNearbyGuidelines(nullptr, c.x, c.y);
    int h = 0, v = 0;
    // Type 0 is a horizontal guide and is 200 long; the others are counted as vertical.
    for (auto& g : P::guideLines) {
      (g.type == 0 ? h : v)++;
      EXPECT_EQ(g.level, c.level) << c.x << "," << c.y;
      if (g.type == 0) {
        EXPECT_EQ(g.x1 - g.x0, 200);
      }
    }
    EXPECT_EQ(h, c.horizontal) << c.x << "," << c.y;
    EXPECT_EQ(v, c.vertical) << c.x << "," << c.y;
  }
  P::ClearCurrentPieces();
  // With a single piece the point (128, 202) moves to the corner at (130, 200), about 2.8 away.
  // Adding a second piece turns snapping off, though the corner is just as near.
  P::AddCurrentPiece(0, 0, 0, 0);
  auto snapped = P::SnapToObjects(128, 202);
  ASSERT_TRUE(snapped.has_value());
  EXPECT_EQ(*snapped, (pf::Point{130, 200}));
  P::AddCurrentPiece(1, 0, 0, 0);
  EXPECT_FALSE(P::SnapToObjects(128, 202).has_value());
}

// ---------------------------------------------------------------- undo

TEST_F(EditorLevel, UndoPutsLinesObjectsAndJointsBack) {
  auto line = Line({{0, 0}, {10, 0}}, "l");
  Joint(EdJoint::Type_Rev, "j");
  P::UndoTakeSnapshot();
  // Changed in place after the first snapshot. The snapshot must hold its own copy of the points,
  // or the later undo would find 99 instead of 10.
  line->points[1].x = 99;
  P::UndoTakeSnapshot();
  P::DeleteJoint(level().joints[0].get());
  // A selected line, so that the undo can be seen to drop the selection; an old index might not
  // fit the restored list.
  P::editModeObj_Lines->currentLineIndex = 0;
  // The first undo returns to the second snapshot, which has the joint and x at 99; the next goes
  // back to the first, with x at 10. The checks read through level() because an undo may put other
  // line objects in the list.
  Press(K::KEY_U);
  EXPECT_EQ(level().joints.size(), 1u);
  EXPECT_EQ(level().lines[0]->points[1].x, 99);
  EXPECT_EQ(P::editModeObj_Lines->currentLineIndex, -1);
  Press(K::KEY_U);
  ASSERT_EQ(level().lines.size(), 1u);
  EXPECT_EQ(level().lines[0]->points[1].x, 10);
  EXPECT_EQ(level().joints.size(), 1u);
  // An empty stack changes nothing.
  Press(K::KEY_U);
  EXPECT_EQ(level().lines.size(), 1u);
  EXPECT_EQ(level().lines[0]->points[1].x, 10);
  // A first placement is undone.
  P::UndoTakeSnapshot();
  Obj("cow", 1, 1);
  Press(K::KEY_U);
  // The snapshot was taken with no objects, and restoring it must still empty the list.
  EXPECT_TRUE(level().instances.empty());
}

// Leaves a snapshot on the stack, presses F9, then opens the editor with the same key as the
// harness. The open editor is asserted first, since the check is about the stack as a reopened
// editor has it.
TEST_F(EditorLevel, ReopeningEmptiesTheUndoStack) {
  P::UndoTakeSnapshot();
  Press(K::KEY_F9);
  Frames(2);
  Press(K::KEY_SPACE);
  ASSERT_TRUE(P::IsOpen());
  EXPECT_TRUE(P::undoList.empty());
}

// ---------------------------------------------------------------- special drawings

TEST_F(EditorLevel, TheAreaDrawingScalesWithTheZoomAndTheHelpCardDoesNot) {
  // Has no graphics and no bodies, so what appears on the bitmap comes from the named drawing
  // alone.
  PhysObj plain;
  plain.name = "plain";
  EdObj obj;
  obj.x = 800;
  obj.y = 600;
  P::zoom = 0.5;
  P::scrollX = P::scrollY = 0;
  pf::BitmapData& bmp = *EditorDraw::screenBD;
  bmp.fillRect({0, 0, 1200, 480}, 0xFF000000);
  EditorDraw::ClearLinesScreen();
  ASSERT_TRUE(Editor_GameRenderer::Render("RenderNinja", plain, obj));
  EditorDraw::DrawLinesScreen();
  // (800 - 375, 600 - 250) x 0.5 = (212.5, 175) to (587.5, 425): 375 x 250.
  auto magenta = [&](int x, int y) {
    std::uint32_t c = bmp.getPixel32(x, y);
    return ((c >> 16) & 0xFF) > 90 && ((c >> 8) & 0xFF) < 20 && (c & 0xFF) > 90;
  };
  // These four points are the middles of the top, bottom, left and right edges.
  EXPECT_TRUE(magenta(400, 175));
  EXPECT_TRUE(magenta(400, 425));
  EXPECT_TRUE(magenta(213, 300));
  EXPECT_TRUE(magenta(587, 300));
  EXPECT_FALSE(magenta(400, 168));
  // The middle of the area stays clear, so only an outline is drawn; the point before it lies
  // seven pixels above the top edge.
  EXPECT_FALSE(magenta(400, 300));
  EXPECT_FALSE(Editor_GameRenderer::Render("NoSuchDrawing", plain, obj));

  // Each place times its zoom is (100, 100): 1 x 100, 2 x 50, 0.5 x 200. The card should therefore
  // look the same in all three cases.
  struct Case {
    double zoom, x, y;
    const char* text;
  } cases[] = {{1, 100, 100, ""}, {2, 50, 50, "Jump here"}, {0.5, 200, 200, ""}};
  for (const Case& c : cases) {
    P::zoom = c.zoom;
    obj.x = c.x;
    obj.y = c.y;
    // Starts from no parameters, so the text of the second case is not carried into the third,
    // where the field must be empty again.
    obj.objParameters = ObjParameters();
    if (*c.text) obj.objParameters.Add("helptext_text", c.text);
    bmp.fillRect({0, 0, 1200, 480}, 0xFF000000);
    ASSERT_TRUE(Editor_GameRenderer::Render("RenderHelpText", plain, obj));
    // The card lies at the mapped place, (100, 100), at its own size.
    EXPECT_EQ(bmp.getPixel32(300, 160) & 0xFFFFFF, 0xFFF6D8u) << c.zoom;
    // The two pixels are 200 and 230 to the right of the card's corner, so its edge lies between
    // them. A card scaled by 2 would cover the second, and one scaled by 0.5 would end short of
    // the first.
    EXPECT_EQ(bmp.getPixel32(330, 160) & 0xFFFFFF, 0u) << c.zoom;
    DisplayObj* card = GraphicObjects::GetDisplayObjByName("helpText");
    ASSERT_NE(card, nullptr);
    // The text is read from the library's own clip, found by name, so it stays set after the
    // drawing is done and each render has to write it, even when it is empty.
    auto* help = dynamic_cast<pf::TextField*>(card->origMC->getChildByPath("helpClip.help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), c.text);
  }
}

}  // namespace
