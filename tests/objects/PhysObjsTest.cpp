// Object definitions read from the objects data, and their editor drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/DisplayObj.h"
#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// Feeds small XML texts to the definition reader and checks the fields it fills, the trace lines
// it writes and the pixels a placed object draws. Load parses a text, builds the definitions and
// returns them by value; its document is gone by then, so whatever the tests read must be held by
// the definitions themselves. Constants, the editor view settings and Game::objectDefs are global,
// so tests that change them put them back at their end. Trace output is captured in each test,
// either to compare it or to keep it out of the way.
PhysObjs Load(const char* xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml));
  PhysObjs defs;
  defs.InitFromXml(doc);
  return defs;
}

TEST(PhysObjs, ReadsTheDefinitionHead) {
  // The capture must exist before Load, since the lines compared at the end are written while the
  // definitions are read.
  TraceCapture trace;
  PhysObjs defs = Load(R"(<data>
    <physobj name="obj_sheep" inlibrary="true" initfunction="InitGummy" hasphysics="false">
      <sfx broken="pop" hit="thud"/>
      <vellup name="Sheep" match_id="1" player_yv="00,3" player_xv="-2,0" cash="10,100" upgrade="0"
              hitsounds="sfx_squeak_1,sfx_squeak_2"/>
      <collision type="aaa" points="-73,-92, 49,0"/>
      <collision rectangle="-40,-30,80,30"/>
      <collision/>
      <collision points="UNDEFINED" rectangle="1,2,3,4"/>
      <graphic clip="animal_sheep" frame="1" pos="0,0" zoffset="0" rot="0" scale="1"/>
      <graphic clip="second" frame="3" scale="2.5" gameobjfunction="Extra" gameobjvars="a=1"/>
      <parameter name="speed" default="4"/>
    </physobj>
    <physobj name="obj_plain"><graphic clip="x" frame="0"/><graphic clip="y"/></physobj>
    <physobj name="obj_badger"><vellup name="Badger" upgrade="3,1"/></physobj>
    <physobj name="obj_sheep"/>
  </data>)");
  ASSERT_EQ(defs.GetNum(), 4);
  const PhysObj& sheep = *defs.FindByName("obj_sheep");
  // Compares addresses, not contents: the last element repeats the name obj_sheep, and the search
  // must stop at the first.
  EXPECT_EQ(&sheep, defs.GetByIndex(0)) << "the first of two equal names";
  EXPECT_TRUE(sheep.displayInLibrary);
  EXPECT_FALSE(sheep.hasPhysics);
  EXPECT_EQ(sheep.initFunctionName, "InitGummy");
  EXPECT_FALSE(sheep.editorRenderFunctionName.has_value());
  EXPECT_EQ(sheep.sfx_break, "pop");
  EXPECT_EQ(sheep.upgradeName, "Sheep");
  EXPECT_EQ(sheep.matchID, 1);
  EXPECT_EQ(sheep.player_yv_0, 0);
  EXPECT_EQ(sheep.player_yv_1, 3);
  EXPECT_EQ(sheep.player_xv_0, -2);
  EXPECT_EQ(sheep.player_cash_1, 100);
  EXPECT_EQ(sheep.upgradeIndex, 0);
  EXPECT_EQ(sheep.hitSounds, (std::vector<std::string>{"sfx_squeak_1", "sfx_squeak_2"}));
  ASSERT_EQ(sheep.simpleCollisions.size(), 4u);
  // The expected boxes, in the order of the collision elements. Corners are inclusive, so -73 to
  // 49 is 49 + 73 + 1 = 123 wide and -92 to 0 is 93 high. An element with neither attribute gives
  // 0, 0, 10, 10, and points="UNDEFINED" counts as absent, so the fourth uses its rectangle.
  struct Box {
    double x, y, w, h;
  } boxes[] = {{-73, -92, 123, 93}, {-40, -30, 80, 30}, {0, 0, 10, 10}, {1, 2, 3, 4}};
  for (int i = 0; i < 4; i++) {
    const pf::Rectangle& r = sheep.simpleCollisions[i].rect;
    EXPECT_EQ(r.x, boxes[i].x) << i;
    EXPECT_EQ(r.y, boxes[i].y) << i;
    EXPECT_EQ(r.width, boxes[i].w) << i;
    EXPECT_EQ(r.height, boxes[i].h) << i;
  }
  ASSERT_EQ(sheep.graphics.size(), 2u);
  EXPECT_EQ(sheep.graphics[0].graphicName, "animal_sheep");
  EXPECT_EQ(sheep.graphics[0].frame, 0);
  EXPECT_EQ(sheep.graphics[1].frame, 2) << "frame 3 is the third";
  EXPECT_EQ(sheep.graphics[1].scale, 2.5);
  EXPECT_EQ(sheep.graphics[1].goInitFuntion, "Extra");
  // The default is kept as text, even when it looks like a number.
  EXPECT_EQ(sheep.instanceParamsDefaults, std::vector<std::string>{"4"});

  const PhysObj& plain = *defs.FindByName("obj_plain");
  EXPECT_EQ(plain.graphics[0].frame, 0) << "frame 0";
  EXPECT_EQ(plain.graphics[1].frame, 0) << "no frame";
  EXPECT_EQ(plain.player_yv_0, 0) << "no game values: nothing for a hit";
  EXPECT_EQ(plain.player_cash_0, 0);
  EXPECT_TRUE(plain.hitSounds.empty());
  EXPECT_TRUE(plain.hasPhysics);

  const PhysObj& badger = *defs.FindByName("obj_badger");
  // The pair splits into the index, 3, and the starting level, 1. The sheep's single "0" gives
  // just an index.
  EXPECT_EQ(badger.upgradeIndex, 3);
  EXPECT_EQ(badger.initialUpgradeLevel, 1);
  EXPECT_EQ(badger.player_cash_0, 0) << "a missing cash is 0, 0";
  EXPECT_EQ(badger.hitSounds, std::vector<std::string>{""}) << "one empty name: plays nothing";

  EXPECT_EQ(defs.FindIndexByName("obj_badger"), 2);
  // An unknown name gives index 0, which is also the index of the first definition; FindByName
  // tells the two apart by returning null.
  EXPECT_EQ(defs.FindIndexByName("nope"), 0);
  EXPECT_EQ(defs.FindByName("nope"), nullptr);
  EXPECT_EQ(defs.GetByIndex(4), nullptr);
  // The lines follow the order of the elements. A definition with a vellup traces its name,
  // upgrade index and level; one without traces the notice instead. The second obj_sheep is
  // reported too, so a repeated name is still read in full.
  EXPECT_EQ(trace.lines(),
            (std::vector<std::string>{
                "Sheep 0 0", "objects data: obj_plain has no vellup: its game values are 0", "Badger 3 1",
                "objects data: obj_sheep has no vellup: its game values are 0"}));
}

// Uses at() so that a definition without graphics throws and fails the test instead of reading
// past the end of the list.
const PhysObj_Graphic& g0(const PhysObj& d) { return d.graphics.at(0); }

// Each value form of the definitions, one attribute at a time.
TEST(PhysObjs, ValueForms) {
  // The constants are one shared table, so this entry has to be erased at the end or later tests
  // would resolve %big as well.
  ExternalData::constants["big"] = "2";
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  using Get = double (*)(const PhysObj&);
  // Each getter turns its field into a double, flags and integers included, so that one table can
  // hold every kind of value. The getters capture nothing, which lets them convert to the plain
  // function pointer Get.
  struct Case {
    const char* inner;  // the physobj element's children
    Get got;
    double want;  // NaN: not-a-number
  } cases[] = {
      // hit boxes: inclusive corners, or x, y, width, height; corners win
      {R"(<collision points="-73,-92, 49,0"/>)",
       [](const PhysObj& d) { return d.simpleCollisions[0].rect.width; }, 123},
      {R"(<collision points="-73,-92, 49,0"/>)",
       [](const PhysObj& d) { return d.simpleCollisions[0].rect.height; }, 93},
      {R"(<collision rectangle="-40,-30,80,30"/>)",
       [](const PhysObj& d) { return d.simpleCollisions[0].rect.x; }, -40},
      {R"(<collision rectangle="-40,-30,80,30"/>)",
       [](const PhysObj& d) { return d.simpleCollisions[0].rect.width; }, 80},
      {R"(<collision rectangle="0,0,80,30" points="0,0,9,9"/>)",
       [](const PhysObj& d) { return d.simpleCollisions[0].rect.width; }, 10},
      {R"(<collision/>)", [](const PhysObj& d) { return d.simpleCollisions[0].rect.height; }, 10},
      // frames are counted from 1; "0", "1" and none all give the first
      {R"(<graphic frame="1"/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 0},
      {R"(<graphic frame="0"/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 0},
      {R"(<graphic/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 0},
      {R"(<graphic frame="3"/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 2},
      {R"(<graphic frame="3.9"/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 2},
      {R"(<graphic frame="%big"/>)", [](const PhysObj& d) { return double(g0(d).frame); }, 0},
      // numbers take constants; a name no constant has is not-a-number
      {R"(<graphic zoffset="%big"/>)", [](const PhysObj& d) { return g0(d).zoffset; }, 2},
      {R"(<graphic zoffset=" 7 "/>)", [](const PhysObj& d) { return g0(d).zoffset; }, 7},
      {R"(<graphic zoffset="%nope"/>)", [](const PhysObj& d) { return g0(d).zoffset; }, kNaN},
      {R"(<graphic/>)", [](const PhysObj& d) { return g0(d).scale; }, 1},
      // flags: "true" in any case; body flags also "1"
      {R"(<graphic shadow="TRUE"/>)", [](const PhysObj& d) { return double(g0(d).hasShadow); }, 1},
      {R"(<graphic shadow="1"/>)", [](const PhysObj& d) { return double(g0(d).hasShadow); }, 0},
      {R"(<body fixed="1"/>)", [](const PhysObj& d) { return double(d.bodies[0].fixed); }, 1},
      {R"(<body fixed="yes"/>)", [](const PhysObj& d) { return double(d.bodies[0].fixed); }, 0},
      // points: exactly two numbers
      {R"(<graphic pos="3,4"/>)", [](const PhysObj& d) { return g0(d).offset.y; }, 4},
      {R"(<graphic pos="3"/>)", [](const PhysObj& d) { return g0(d).offset.x; }, 0},
      // pairs: the first two plain numbers; a missing one is "0,0"
      {R"(<vellup upgrade="3,1"/>)", [](const PhysObj& d) { return double(d.upgradeIndex); }, 3},
      {R"(<vellup upgrade="3,1"/>)", [](const PhysObj& d) { return double(d.initialUpgradeLevel); }, 1},
      {R"(<vellup upgrade="0"/>)", [](const PhysObj& d) { return double(d.initialUpgradeLevel); }, 0},
      {R"(<vellup upgrade="5"/>)", [](const PhysObj& d) { return double(d.upgradeIndex); }, 5},
      {R"(<vellup/>)", [](const PhysObj& d) { return double(d.player_cash_1); }, 0},
      {R"(<vellup/>)", [](const PhysObj& d) { return d.player_yv_0; }, 0},
      {R"(<vellup player_yv=" 00 , 3 ,9"/>)", [](const PhysObj& d) { return d.player_yv_1; }, 3},
      {R"(<vellup player_xv="-2.5,0"/>)", [](const PhysObj& d) { return d.player_xv_0; }, -2.5},
      {R"(<vellup player_xv="%big,1"/>)", [](const PhysObj& d) { return d.player_xv_0; }, kNaN},
      {R"(<vellup cash="10.9,-3.7"/>)", [](const PhysObj& d) { return double(d.player_cash_0); }, 10},
      {R"(<vellup cash="10.9,-3.7"/>)", [](const PhysObj& d) { return double(d.player_cash_1); }, -3},
      {R"(<vellup match_id="2.9"/>)", [](const PhysObj& d) { return double(d.matchID); }, 2},
      // no vellup at all: nothing for a hit
      {"", [](const PhysObj& d) { return d.player_xv_1; }, 0},
      {"", [](const PhysObj& d) { return double(d.upgradeIndex); }, 0},
  };
  for (const auto& c : cases) {
    // Made anew in each pass, so the trace lines of one case do not pile up with those of the
    // next.
    TraceCapture quiet;
    // The fragment becomes the content of a single definition named d. An empty fragment therefore
    // tests a definition with no children at all.
    PhysObjs defs = Load((std::string("<data><physobj name=\"d\">") + c.inner + "</physobj></data>").c_str());
    ASSERT_EQ(defs.GetNum(), 1) << c.inner;
    double got = c.got(defs.list[0]);
    // Not-a-number is unequal even to itself, so EXPECT_EQ could not match it and these cases need
    // isnan.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << c.inner << " gives " << got;
    else
      EXPECT_EQ(got, c.want) << c.inner;
  }
  ExternalData::constants.erase("big");
}

// Hit sounds: split at every comma as written; none gives one empty name,
// which plays nothing.
TEST(PhysObjs, HitSounds) {
  // An absent hitsounds attribute and an absent vellup differ: the first gives a list holding one
  // empty name, the second an empty list.
  struct Case {
    const char* vellup;
    std::vector<std::string> want;
  } cases[] = {
      {R"(<vellup hitsounds="a,b"/>)", {"a", "b"}},
      {R"(<vellup hitsounds="a, b"/>)", {"a", " b"}},
      {R"(<vellup/>)", {""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TraceCapture quiet;
    PhysObjs defs =
        Load((std::string("<data><physobj name=\"d\">") + c.vellup + "</physobj></data>").c_str());
    // Spaces around a comma are part of the name, so "a, b" must give " b" with its leading space.
    EXPECT_EQ(defs.list[0].hitSounds, c.want) << c.vellup;
  }
}

// A constant that is not there and a definition without game values are
// read all the same, with a trace line naming the definition.
TEST(PhysObjs, WhatTheDataLacksIsTraced) {
  TraceCapture trace;
  PhysObjs defs = Load(R"(<data>
    <physobj name="obj_kite"><graphic clip="c" scale="%windy"/><vellup/></physobj>
    <physobj name="obj_rock"><body><shape type="circle" radius="%heavy"/></body></physobj>
  </data>)");
  EXPECT_TRUE(std::isnan(defs.list[0].graphics[0].scale));
  EXPECT_TRUE(std::isnan(defs.list[1].bodies[0].shapes[0].circle_radius));
  // The first line starts with a space because the vellup has no name. It comes before the scale
  // notice although the graphic stands first in the XML, so the game values are read before the
  // graphics. For obj_rock the missing vellup is likewise reported before the shape's radius.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                               " 0 0", "objects data: obj_kite: graphic scale names no constant: %windy",
                               "objects data: obj_rock has no vellup: its game values are 0",
                               "objects data: obj_rock: shape radius names no constant: %heavy"}));
}

TEST(PhysObjs, BodiesShapesAndJoints) {
  // One constant is used for both zoffset and frame, to show that the same text is resolved in one
  // and not in the other.
  ExternalData::constants["zoff"] = "7";
  TraceCapture quiet;
  // The door covers the accepted forms next to ones that fall back: a vertex list with an odd
  // count, an unknown shape type, a position with three values and an unknown joint type. Each
  // fallback still yields an entry, so the counts of bodies, shapes and joints match the elements.
  PhysObjs defs = Load(R"(<data>
    <physobj name="door">
      <graphic clip="c" zoffset="%zoff" frame="%zoff"/>
      <body name="frame" fixed="TRUE" sensor="1" pos="5,6">
        <graphic clip="b"/>
        <shape type="poly" vertices="0,0, 10,0, 10,10" rot="90" col="3,255" density="2"/>
        <shape type="poly" vertices="1,2,3"/>
        <shape type="circle" pos="1,2" radius="4"/>
        <shape type="blob"/>
      </body>
      <body name="leaf" pos="1,2,3"/>
      <joint name="hinge" type="rev" body0="frame" body1="leaf" pos="1,2" enablelimit="true"
             lowerangle="-90" upperangle="45" motorspeed="3"/>
      <joint name="slide" type="prismatic" axisangle="30" enablemotor="1"/>
      <joint name="odd" type="spring"/>
    </physobj>
  </data>)");
  const PhysObj& door = defs.list[0];
  EXPECT_EQ(door.graphics[0].zoffset, 7) << "numbers take constants";
  EXPECT_EQ(door.graphics[0].frame, 0) << "integers do not";
  ASSERT_EQ(door.bodies.size(), 2u);
  const PhysObj_Body& frame = door.bodies[0];
  EXPECT_TRUE(frame.fixed);
  EXPECT_TRUE(frame.sensor);
  EXPECT_EQ(frame.linearDamping, 0);
  EXPECT_EQ(frame.pos.x, 5);
  EXPECT_FALSE(door.bodies[1].fixed) << "a missing flag is false";
  EXPECT_EQ(door.bodies[1].pos.x, 0) << "three values are no point";
  ASSERT_EQ(frame.shapes.size(), 4u);
  // The vertices are stored already turned by rot. A turn of 90 degrees takes (x, y) to (-y, x),
  // so (10, 0) becomes (0, 10) and (10, 10) becomes (-10, 10). The comparison allows a tiny error
  // because the cosine of 90 degrees is not exactly 0 in floating point.
  const auto& tri = frame.shapes[0].poly_points;
  ASSERT_EQ(tri.size(), 3u);
  EXPECT_NEAR(tri[1].x, 0, 1e-12);
  EXPECT_NEAR(tri[1].y, 10, 1e-12);
  EXPECT_NEAR(tri[2].x, -10, 1e-12);
  EXPECT_NEAR(tri[2].y, 10, 1e-12);
  // The col pair is category first, then mask.
  EXPECT_EQ(frame.shapes[0].collisionCategory, 3);
  EXPECT_EQ(frame.shapes[0].collisionMask, 255);
  EXPECT_TRUE(frame.shapes[1].poly_points.empty()) << "an odd count gives no points";
  EXPECT_EQ(frame.shapes[2].type, PhysObj_Shape::Type_Circle);
  EXPECT_EQ(frame.shapes[2].circle_radius, 4);
  // An unknown shape type ends up as a polygon.
  EXPECT_EQ(frame.shapes[3].type, PhysObj_Shape::Type_Poly);
  EXPECT_EQ(door.BodyIndexFromName("leaf"), 1);
  // As with definitions, an unknown body name gives 0, the index of the first body.
  EXPECT_EQ(door.BodyIndexFromName("none"), 0);
  ASSERT_EQ(door.joints.size(), 3u);
  EXPECT_EQ(door.joints[0].type, EdJoint::Type_Rev);
  EXPECT_TRUE(door.joints[0].rev_enableLimit);
  // The limits of a rev joint are turned from degrees into radians on reading, so -90 becomes
  // minus half of pi.
  EXPECT_NEAR(door.joints[0].rev_lowerAngle, -Utils::PI / 2, 1e-12);
  EXPECT_EQ(door.joints[0].rev_motorSpeed, 3);
  EXPECT_EQ(door.joints[1].type, EdJoint::Type_Prismatic);
  // The axis angle stays in degrees but is stored 90 less than written: 30 - 90 = -60.
  EXPECT_EQ(door.joints[1].prism_axisangle, -60);
  EXPECT_TRUE(door.joints[1].prism_enableMotor);
  EXPECT_EQ(door.joints[2].type, EdJoint::Type_Rev) << "an unknown kind keeps the made values";
  EXPECT_EQ(door.JointIndexFromName("slide"), 1);
  ExternalData::constants.erase("zoff");
}

TEST(PhysObjs, ReloadCopiesGameValuesByPosition) {
  TraceCapture quiet;
  // Two definitions against a fresh document with one, so the first shows what is overwritten and
  // the second what happens when the fresh list runs out.
  PhysObjs defs = Load(R"(<data><physobj name="a"><vellup cash="1,2"/></physobj>
                               <physobj name="b"><vellup cash="3,4"/></physobj></data>)");
  pugi::xml_document fresh;
  fresh.load_string(R"(<data><physobj name="other"><vellup cash="9,9" hitsounds="x"/></physobj></data>)");
  // Entries are paired by index alone. The first takes cash and hit sounds from "other" yet keeps
  // its own name, while the second has no partner and stays as loaded.
  defs.ReloadGameSpecificDataFromXml(fresh);
  EXPECT_EQ(defs.list[0].name, "a") << "names are not compared";
  EXPECT_EQ(defs.list[0].player_cash_0, 9);
  EXPECT_EQ(defs.list[0].hitSounds, std::vector<std::string>{"x"});
  EXPECT_EQ(defs.list[1].player_cash_0, 3) << "past the fresh list: kept";
}

// A definition drawn in the editor view lands on the map position of the
// placed object, and the highlight styles tint it.
TEST(PhysObjs, EditorDrawingOfPlacedObjects) {
  TraceCapture quiet;
  // The graphics have to be set up before the display object can be looked up by name.
  GraphicObjects::InitOnce();
  DisplayObj* critter = GraphicObjects::GetDisplayObjByName("Test_Critter");
  ASSERT_NE(critter, nullptr);
  // Rendering a placed object finds its definition here by type name, so the list must be in place
  // before the first Render and is released at the end of the test.
  Game::objectDefs = std::make_unique<PhysObjs>(Load(R"(<data><physobj name="critter">
      <graphic clip="Test_Critter"/></physobj></data>)"));
  EditorDraw::zoom = 1;
  // With a zoom of 1 and a scroll of 100, the object placed at x = 400 is expected at 300 in the
  // view.
  EditorDraw::scrollX = 100;
  EditorDraw::scrollY = 0;
  // A reference to the view's own bitmap, so what Render draws can be read back through it.
  pf::BitmapData& view = EditorDraw::GetScreenBD();

  // The registration point of the first frame, and a pixel of the art.
  int ox = int(-critter->GetXOffset(0)), oy = int(-critter->GetYOffset(0));
  auto bmp = critter->GetBitmapData(0);
  // Looks for the first fully opaque pixel. Such a pixel is copied without blending, so its colour
  // can be compared exactly, where a half-transparent edge would mix with the background. The
  // outer loop tests px as well, since the break leaves just the inner one.
  int px = -1, py = -1;
  for (int y = 0; y < bmp->height() && px < 0; y++)
    for (int x = 0; x < bmp->width(); x++)
      if ((bmp->getPixel32(x, y) >> 24) == 255) {
        px = x, py = y;
        break;
      }
  // Art without an opaque pixel leaves px at -1, and the checks below would then sample a
  // meaningless place.
  ASSERT_GE(px, 0);
  std::uint32_t art = bmp->getPixel32(px, py);

  EdObj obj;
  obj.typeName = "critter";
  obj.x = 400;
  obj.y = 200;
  obj.rot = 0;
  // Finds the chosen art pixel in the view: the object's place less the registration point gives
  // the bitmap's top left corner, and px, py lead on from there. It reads the view at each call,
  // so it reports the latest drawing.
  auto at = [&] { return view.getPixel32(300 - ox + px, 200 - oy + py); };
  // The view is cleared before each drawing, otherwise a pixel left by the previous one could pass
  // for a new one or hide that nothing was drawn.
  view.fillRect(view.rect(), 0);
  obj.Render();
  EXPECT_EQ(at(), art) << "copied at the map position (x - scroll)";

  view.fillRect(view.rect(), 0);
  obj.RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  // Red is held at 255 however much the art already had. The low 16 bits, green and blue, must
  // come through unchanged.
  EXPECT_EQ((at() >> 16) & 0xFF, 255u) << "hover adds 255 to red";
  EXPECT_EQ(at() & 0xFFFF, art & 0xFFFF);

  view.fillRect(view.rect(), 0);
  obj.RenderHighlighted(7);
  EXPECT_EQ(at(), 0u) << "other styles draw nothing";

  // Layer visibility is global, so it is switched back on after the check, or drawings in later
  // tests would stay hidden.
  EditorDraw::layerVisible[0] = false;
  view.fillRect(view.rect(), 0);
  obj.Render();
  EXPECT_EQ(at(), 0u) << "a hidden layer draws nothing";
  EditorDraw::layerVisible[0] = true;

  obj.typeName = "missing";
  obj.Render();  // no definition: nothing, no crash
  // Puts back the scroll and drops the definitions, so that later tests do not start with this
  // one's view or critter.
  EditorDraw::scrollX = 0;
  Game::objectDefs.reset();
}

}  // namespace
