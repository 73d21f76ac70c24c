// The object-parameter registry: the objects data's definitions, AddParam's
// defaults and the precedence of definitions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ExternalData.h"
#include "core/ObjectParameters.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "road/RoadBlocks.h"

namespace {

using Values = std::vector<std::string>;

// The registry lives in Game and is filled from ExternalData::xml, so a test first loads a
// document and then has the registry read it. TearDown goes the same way with no document, so that
// definitions made up here do not reach other tests.
class ObjectParametersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ExternalData::Load(nullptr);
    Game::objectParameters.LoadObjectParams();
  }
  // The document must be parsed before LoadObjectParams reads it. A text that does not parse fails
  // the ASSERT, which leaves only this helper, with the registry still unchanged.
  static void LoadFrom(const char* doc) {
    ASSERT_TRUE(ExternalData::xml.load_string(doc));
    Game::objectParameters.LoadObjectParams();
  }
};

TEST_F(ObjectParametersTest, ReadsTheObjectsDataInOrderKeepingRepeatsAndBlanks) {
  LoadFrom(R"(<data>
      <objparam name="speed" type="number" default="3" />
      <objparam name="colour" type="list" values="red, green,,blue" />
      <objparam name="speed" type="text" default="9" />
      <objparam name="note" type="text" values="" />
      <objparam />
    </data>)");
  const auto& list = Game::objectParameters.objparamList;
  // All five elements count, including the second "speed" and the one without attributes.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].name, "speed");
  EXPECT_EQ(list[0].type, "number");
  EXPECT_EQ(list[0].defaultValue, "3");
  EXPECT_TRUE(list[0].valueList.empty());
  // An absent default stays empty (not the first value); blanks and empty
  // pieces are kept.
  EXPECT_EQ(list[1].defaultValue, "");
  // The text is split at each comma and nothing is trimmed: " green" keeps its blank and ",,"
  // yields an empty piece.
  EXPECT_EQ(list[1].valueList, (Values{"red", " green", "", "blue"}));
  // An empty values attribute gives no values at all, not a list with one empty value.
  EXPECT_TRUE(list[3].valueList.empty());
  EXPECT_EQ(list[4].name, "");
  // Look-ups find the first of a repeated name.
  EXPECT_EQ(Game::objectParameters.GetObjectParamByName("speed")->type, "number");
  EXPECT_EQ(Game::objectParameters.GetDefaultValue("speed"), "3");
  // An unknown name gives an empty default but a null definition, so a caller of
  // GetObjectParamByName has to check the result.
  EXPECT_EQ(Game::objectParameters.GetDefaultValue("nobody"), "");
  EXPECT_EQ(Game::objectParameters.GetObjectParamByName("nobody"), nullptr);

  // Loading again replaces the list.
  LoadFrom("<data />");
  EXPECT_TRUE(Game::objectParameters.objparamList.empty());
}

// Without a default, the first value is taken, "left" for a. A default that is given but empty
// stays empty, as for d. In f the first value is itself empty, so the default is too, while the
// list still holds two pieces. Loading from the objects data differs: there an absent default
// stays empty.
TEST_F(ObjectParametersTest, AddParamDefaultsAndRefusesKnownNames) {
  struct Case {
    const char* name;
    std::optional<std::string> def;
    std::optional<std::string> values;
    const char* wantDefault;
    Values wantValues;
  } cases[] = {
      {"a", std::nullopt, "left,right", "left", {"left", "right"}},
      {"b", std::nullopt, "", "", {}},
      {"c", std::nullopt, std::nullopt, "", {}},
      {"d", "", "x,y", "", {"x", "y"}},
      {"e", "7", std::nullopt, "7", {}},
      {"f", std::nullopt, ",z", "", {"", "z"}},
  };
  // A registry of its own, so the one in Game is not touched.
  ObjectParameters r;
  for (const auto& c : cases) r.AddParam(c.name, "list", c.def, c.values);
  ASSERT_EQ(r.objparamList.size(), std::size(cases));
  for (const auto& c : cases) {
    const ObjParam* p = r.GetObjectParamByName(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->defaultValue, c.wantDefault) << c.name;
    EXPECT_EQ(p->valueList, c.wantValues) << c.name;
  }
  // A known name is refused as a whole: type, default and values all stay as they were first
  // added.
  r.AddParam("a", "number", "other", "p,q");
  EXPECT_EQ(r.objparamList.size(), std::size(cases));
  EXPECT_EQ(r.GetObjectParamByName("a")->type, "list");
  EXPECT_EQ(r.GetDefaultValue("a"), "left");
}

// Neither an empty text nor an absent one clears values that are already there.
TEST_F(ObjectParametersTest, ValuesStringLeavesTheListAloneWhenEmpty) {
  ObjParam p;
  p.AddValuesString("a,b");
  p.AddValuesString("");
  p.AddValuesString(std::nullopt);
  EXPECT_EQ(p.valueList, (Values{"a", "b"}));
}

// Names and values are paired by position and joined with commas. An empty value is replaced by
// the name's default, which for s is "up", its first value, since none was given.
TEST_F(ObjectParametersTest, ParamStringFillsEmptyValuesWithDefaults) {
  ObjectParameters r;
  r.AddParam("w", "number", "5", std::nullopt);
  r.AddParam("s", "list", std::nullopt, "up,down");
  EXPECT_EQ(r.GetObjParamString({"w", "s"}, {"", "down"}), "w=5,s=down");
  EXPECT_EQ(r.GetObjParamString({"w", "s"}, {"8", ""}), "w=8,s=up");
  EXPECT_EQ(r.GetObjParamString({}, {}), "");
}

// The objects data first, then the road-block schema: a name the data
// defines keeps the data's definition, so every new block starts from it.
TEST_F(ObjectParametersTest, ObjectsDataDefinitionsWinOverTheRoadSchema) {
  LoadFrom(R"(<data>
      <objparam name="bb_side" type="list" default="left" values="left,right" />
      <objparam name="bb_freq" type="number" default="250" />
    </data>)");
  // Must come after the objects data. AddParam refuses known names, so whichever source is read
  // first decides.
  PhysEditor::InitEditorObjectParameters();
  // Two definitions come from the data and 27 from the schema. The names that both define are not
  // counted twice.
  EXPECT_EQ(Game::objectParameters.objparamList.size(), 2u + 27u);
  EXPECT_EQ(Game::objectParameters.GetObjectParamByName("bb_side")->valueList, (Values{"left", "right"}));

  // Made only now, because a block takes its starting values from the registry as it stands when
  // it is built.
  RoadBlock_Billboard block;
  EXPECT_EQ(block.objParameters.GetValueString("bb_side"), "left");
  EXPECT_EQ(block.objParameters.GetValueString("bb_freq"), "250");
  // The data does not define this name, so the schema's default shows through.
  EXPECT_EQ(block.objParameters.GetValueString("bb_grouporder"), "random");
  // The level's text still sets what it names.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<block btype="billboard" params="bb_side=right" />)"));
  // Only bb_side is named in params and changes. bb_freq keeps the 250 that the block started
  // with.
  block.FromXML(doc.first_child());
  EXPECT_EQ(block.objParameters.GetValueString("bb_side"), "right");
  EXPECT_EQ(block.objParameters.GetValueString("bb_freq"), "250");
}

}  // namespace
