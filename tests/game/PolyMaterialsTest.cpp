// Polygon materials from the objects data, and a record's material.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/EdObj.h"
#include "game/PolyMaterials.h"

namespace {

// Parses polymat elements into the global PolyMaterials::list and checks the defaults, the
// look-ups by name and index, and how an EdObj finds its material through a parameter. Load parses
// a snippet and hands it to InitOnce. The list outlives a test, so TearDown empties it.
class PolyMaterialsTest : public ::testing::Test {
 protected:
  void TearDown() override { PolyMaterials::list.clear(); }
  static void Load(const char* text) {
    // The document is gone when Load returns, so the materials must hold their own copies of the
    // text they read.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text));
    PolyMaterials::InitOnce(doc);
  }
};

// Frames are written from 1 and stored from 0, so "3" becomes 2, and a missing frame gives 0. A
// missing fixed means true and "TRUE" is accepted in any case shown here, but "yes" is false. Only
// direct children of the root are read, so "nested" is left out.
TEST_F(PolyMaterialsTest, ReadsEachMaterialWithItsDefaults) {
  Load(R"(<data>
      <polymat name="plain" />
      <polymat name="full" clip="fill_clip" frame="3" initfunction="InitIce" material="ice" fixed="false" inittype="surface" />
      <polymat name="one" frame="1" fixed="TRUE" />
      <polymat name="odd" fixed="yes" inittype="nophysics" />
      <other><polymat name="nested" /></other>
    </data>)");
  struct Want {
    const char* name;
    const char* clip;
    int frame;
    const char* init;
    const char* material;
    bool fixed;
    const char* initType;
  } want[] = {
      {"plain", "", 0, "", "average", true, "poly"},
      {"full", "fill_clip", 2, "InitIce", "ice", false, "surface"},
      {"one", "", 0, "", "average", true, "poly"},
      {"odd", "", 0, "", "average", false, "nophysics"},
  };
  ASSERT_EQ(PolyMaterials::list.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); i++) {
    const PolyMaterial& m = PolyMaterials::list[i];
    const Want& w = want[i];
    EXPECT_EQ(m.name, w.name);
    EXPECT_EQ(m.graphicName, w.clip) << w.name;
    EXPECT_EQ(m.fillFrame, w.frame) << w.name;
    EXPECT_EQ(m.initFunctionName, w.init) << w.name;
    EXPECT_EQ(m.materialName, w.material) << w.name;
    EXPECT_EQ(m.fixed, w.fixed) << w.name;
    EXPECT_EQ(m.initType, w.initType) << w.name;
  }
  EXPECT_EQ(PolyMaterials::GetMaterialNameList(), "plain,full,one,odd");
  EXPECT_EQ(PolyMaterials::GetNameByIndex(0), "plain");
}

TEST_F(PolyMaterialsTest, RepeatedNamesFindTheFirstAndAreAllListed) {
  Load(R"(<data><polymat name="rock" clip="a" /><polymat name="rock" clip="b" /></data>)");
  ASSERT_NE(PolyMaterials::GetByName("rock"), nullptr);
  EXPECT_EQ(PolyMaterials::GetByName("rock")->graphicName, "a");
  // Names are matched with their case.
  EXPECT_EQ(PolyMaterials::GetByName("Rock"), nullptr);
  EXPECT_EQ(PolyMaterials::GetMaterialNameList(), "rock,rock");
}

TEST_F(PolyMaterialsTest, AnEmptyListGivesEmptyNames) {
  Load("<data />");
  // Index 0 of an empty list gives empty text instead of an out-of-range access.
  EXPECT_EQ(PolyMaterials::GetNameByIndex(0), "");
  EXPECT_EQ(PolyMaterials::GetMaterialNameList(), "");
  PolyMaterial blank;
  // A material built in code is not fixed and has no init type. The values true and "poly" are
  // filled in only by reading an element.
  EXPECT_FALSE(blank.fixed);
  EXPECT_EQ(blank.initType, "");
}

TEST_F(PolyMaterialsTest, ARecordFindsTheMaterialItsParameterNames) {
  Load(R"(<data><polymat name="mud" /></data>)");
  EdObj o;
  EXPECT_EQ(o.GetCurrentPolyMaterial(), nullptr);  // no parameter
  o.objParameters.Add("line_material", "sand");
  EXPECT_EQ(o.GetCurrentPolyMaterial(), nullptr);  // no such material
  // The material is looked up by name on each call, so a changed parameter takes effect at once.
  o.objParameters.SetValueString("line_material", "mud");
  ASSERT_NE(o.GetCurrentPolyMaterial(), nullptr);
  EXPECT_EQ(o.GetCurrentPolyMaterial()->name, "mud");
}

}  // namespace
