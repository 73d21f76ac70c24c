// Ordered parameters and their text form; placed-object records.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/ExternalData.h"
#include "core/ObjParameters.h"
#include "game/EdObj.h"
#include "game/Game.h"

namespace {

// Checks the ordered name=value list that game records carry, and the EdObj records that hold one.
// Each entry has a current value and a default; values are kept as text and converted when read or
// written through the typed calls. SetUp swaps the shared registry for one that knows only
// "colour", so a default found there is easily told from a missing one, and TearDown loads the
// shipped definitions again.
class ObjParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::objectParameters = ObjectParameters();
    // With no explicit default, the first option of the list serves as one, so "colour" defaults
    // to "red".
    Game::objectParameters.AddParam("colour", "list", std::nullopt, "red,blue");
  }
  void TearDown() override {
    ExternalData::Load(nullptr);
    Game::objectParameters.LoadObjectParams();
  }
};

TEST_F(ObjParametersTest, RepeatedNamesReadTheFirstAndWriteAll) {
  ObjParameters p;
  p.Add("speed", "1");
  p.Add("speed", "2");
  EXPECT_EQ(p.GetValueString("speed"), "1");
  EXPECT_EQ(p.GetValueNumber("speed"), 1);
  // Writing reaches both entries of that name, while reading stops at the first.
  p.SetValueString("speed", "9");
  EXPECT_EQ(p.list[0].value, "9");
  EXPECT_EQ(p.list[1].value, "9");
  EXPECT_EQ(p.ToString(), "speed=9,speed=9");
  // Defaults stay as added.
  p.SetAllDefaults();
  // Each entry goes back to the default it was added with, so the two differ again.
  EXPECT_EQ(p.ToString(), "speed=1,speed=2");
}

TEST_F(ObjParametersTest, AddTakesTheRegistryDefaultWithoutAValue) {
  ObjParameters p;
  p.Add("colour");
  p.Add("unknown");
  // An explicit empty text is a value, so the registry is not asked.
  p.Add("given", "");
  EXPECT_EQ(p.ToString(), "colour=red,unknown=,given=");
  EXPECT_EQ(p.GetByIndex(0).defaultValue, "red");
}

TEST_F(ObjParametersTest, NumbersAreWrittenInTheirShortestText) {
  struct Case {
    double number;
    const char* text;
  } cases[] = {
      {0.1, "0.1"}, {5, "5"}, {1e21, "1e+21"}, {0.0000001, "1e-7"}, {-2.5, "-2.5"}, {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) {
    ObjParameters p;
    p.Add("n", "0");
    p.SetValueNumber("n", c.number);
    EXPECT_EQ(p.GetValueString("n"), c.text);
  }
  ObjParameters p;
  p.Add("i", "0");
  p.Add("b", "");
  p.SetValueInt("i", -42);
  p.SetValueBoolean("b", true);
  // Setting a name that is not in the list adds nothing.
  p.SetValueNumber("absent", 3);
  EXPECT_EQ(p.ToString(), "i=-42,b=true");
}

TEST_F(ObjParametersTest, TypedReadsOfPresentAbsentAndOddValues) {
  ObjParameters p;
  p.Add("word", "abc");
  p.Add("num", "2.75");
  p.Add("empty", "");
  p.Add("flag", "True");
  p.Add("yes", "true");
  EXPECT_TRUE(std::isnan(p.GetValueNumber("word")));
  // A caller's fallback applies only when the name is absent. "abc" is present but not a number,
  // so the result is 0 and not 5.
  EXPECT_EQ(p.GetValueInt("word", 5), 0);
  EXPECT_EQ(p.GetValueNumber("num"), 2.75);
  EXPECT_EQ(p.GetValueInt("num"), 2);
  // Empty text counts as 0, unlike "abc", which gives NaN.
  EXPECT_EQ(p.GetValueNumber("empty"), 0);
  EXPECT_EQ(p.GetValueNumber("absent"), 0);
  EXPECT_EQ(p.GetValueInt("absent", 7), 7);
  // Only the exact lower-case "true" reads as true.
  EXPECT_FALSE(p.GetValueBoolean("flag"));
  EXPECT_TRUE(p.GetValueBoolean("yes"));
  EXPECT_FALSE(p.GetValueBoolean("absent"));
  EXPECT_EQ(p.GetValueString("absent", "helptxt"), "helptxt");
  EXPECT_EQ(p.GetValueString("empty", "helptxt"), "");
  EXPECT_EQ(p.GetParam("absent"), "");
}

TEST_F(ObjParametersTest, CreateAllAndValuesFromText) {
  ObjParameters p;
  p.CreateAllFromString("size=3,colour,x=1=2");
  // An entry is split at every equals sign and the second piece is its value, so "x=1=2" gives 1.
  // "colour" has no value and takes the registry default.
  EXPECT_EQ(p.ToString(), "size=3,colour=red,x=1");
  EXPECT_EQ(p.GetByIndex(0).defaultValue, "3");
  p.CreateAllFromString("");
  EXPECT_TRUE(p.list.empty());

  ObjParameters q;
  q.Add("a", "1");
  q.Add("b", "2");
  q.ValuesFromString("c=9,d=8");
  EXPECT_EQ(q.ToString(), "a=1,b=2");
  // The first pair for a name wins, so b becomes 5, and a bare "a" leaves its value alone.
  q.ValuesFromString("b=5,b=6,a");
  EXPECT_EQ(q.ToString(), "a=1,b=5");
  EXPECT_EQ(q.GetByIndex(1).defaultValue, "2");
}

// The parameter counts layers from 1 and the result from 0, so "4" gives 3. Empty or absent means
// the first layer, while "abc" reads as 0 and ends up at -1.
TEST_F(ObjParametersTest, LayerOfARecord) {
  struct Case {
    std::optional<std::string> layer;  // nullopt: no parameter
    int want;
  } cases[] = {{"1", 0}, {"4", 3}, {"", 0}, {std::nullopt, 0}, {"abc", -1}};
  for (const auto& c : cases) {
    EdObj o;
    if (c.layer)
      o.objParameters.SetValueString("editor_layer", *c.layer);
    else
      o.objParameters.ClearAll();
    EXPECT_EQ(o.GetCurrentLayer(), c.want) << c.layer.value_or("(none)");
  }
}

// The rectangle covers x from 10 up to but not including 110, and y from 20 up to but not
// including 70.
TEST_F(ObjParametersTest, ObjectInARectangleCountsLeftAndTopEdgesOnly) {
  const pf::Rectangle r{10, 20, 100, 50};
  struct Case {
    double x, y;
    bool in;
  } cases[] = {{10, 20, true}, {109.9, 69.9, true}, {110, 30, false}, {50, 70, false}, {9.9, 30, false}};
  for (const auto& c : cases) {
    EdObj o;
    o.x = c.x;
    o.y = c.y;
    EXPECT_EQ(o.HitTestRectangle(r), c.in) << c.x << "," << c.y;
  }
}

TEST_F(ObjParametersTest, DuplicateIsADeepCopyWithoutAnId) {
  EdObj o;
  o.id = "uid_1";
  o.prev_id = "uid_0";
  o.typeName = "tree";
  o.x = 5;
  o.y = 6;
  o.z = 7;
  o.rot = 45;
  o.scale = 2;
  o.columnID = 3;
  o.switchName = "sw";
  o.objParameters.Add("height", "10");

  auto d = o.Duplicate();
  auto* copy = dynamic_cast<EdObj*>(d.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->id, "");
  EXPECT_EQ(copy->prev_id, "");
  EXPECT_EQ(copy->classType, "obj");
  EXPECT_EQ(copy->typeName, "tree");
  EXPECT_EQ(copy->x, 5);
  EXPECT_EQ(copy->y, 6);
  EXPECT_EQ(copy->z, 7);
  EXPECT_EQ(copy->rot, 45);
  EXPECT_EQ(copy->scale, 2);
  EXPECT_EQ(copy->columnID, 3);
  EXPECT_EQ(copy->switchName, "sw");
  EXPECT_EQ(copy->objParameters.ToString(), "editor_layer=1,height=10");
  // Changing the copy must not reach the source, which shows that the parameter list is not
  // shared.
  copy->objParameters.SetValueString("height", "99");
  EXPECT_EQ(o.objParameters.GetValueString("height"), "10");

  // Clone keeps the id but not the duplicate bookkeeping.
  EdObj c = o.Clone();
  EXPECT_EQ(c.id, "uid_1");
  EXPECT_EQ(c.prev_id, "");
  EXPECT_EQ(c.switchName, "");
  EXPECT_EQ(o.GetEditorHoverName(), "OBJ: tree");
  // A new record has no rotation yet, and NaN marks that.
  EXPECT_TRUE(std::isnan(EdObj().rot));
}

}  // namespace
