// The road-block parameter definitions registered at start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExternalData.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "road/RoadData.h"

namespace {

using Values = std::vector<std::string>;

class RoadSchemaTest : public ::testing::Test {
 protected:
  // The XML is replaced by an empty data element before the parameters load, and the road
  // catalogues are cleared, so a test begins with no definitions and no surfaces left by another
  // one.
  void SetUp() override {
    RoadData::Clear();
    ASSERT_TRUE(ExternalData::xml.load_string("<data />"));
    Game::objectParameters.LoadObjectParams();
  }
  // The same order as in SetUp: catalogues first, then the document, then the parameters, which
  // are rebuilt last so that they follow the reloaded document and not the empty element.
  void TearDown() override {
    RoadData::Clear();
    ExternalData::Load(nullptr);
    Game::objectParameters.LoadObjectParams();
  }
};

TEST_F(RoadSchemaTest, RegistersTheTwentyNineDefinitionsInOrder) {
  PhysEditor::InitEditorObjectParameters();
  // With the catalogues cleared, edge_type and surface_type have nothing to offer, so both are
  // expected with an empty default and an empty value list.
  struct Want {
    const char* name;
    const char* type;
    const char* def;
    Values values;
  } want[] = {
      {"weather_type", "list", "none", {"none", "rain", "snow", "tunnel"}},
      {"weather_strength", "number", "1", {}},
      {"hill_absheight", "number", "0", {}},
      {"hill_absblend", "number", "0.2", {}},
      {"hill_angle", "number", "0", {}},
      {"ai_max", "number", "0", {}},
      {"ai_group", "list", "aicars1", {"aicars1", "aicars2", "aicars3", "aicars4"}},
      {"ai_density", "number", "0", {}},
      {"ai_xpos", "number", "0", {}},
      {"bend_curve", "number", "0", {}},
      {"bend_inout_dist", "number", "300", {}},
      {"bb_side", "list", "none", {"none", "both", "left", "centre", "right", "alternate"}},
      {"bb_grouporder", "list", "random", {"random", "sequential"}},
      {"bb_freq", "number", "0", {}},
      {"bb_zoffset", "number", "0", {}},
      {"bb_scale", "number", "1", {}},
      {"bb_scalerand", "number", "0", {}},
      {"bb_zrand", "number", "0", {}},
      {"bb_x0", "number", "0", {}},
      {"bb_x1", "number", "0", {}},
      {"bb_y0", "number", "0", {}},
      {"bb_y1", "number", "0", {}},
      {"bb_type", "billboardlist", "", {}},
      {"edge_side", "list", "both", {"both", "left", "right"}},
      {"edge_type", "list", "", {}},
      {"edge_splash", "list", "splash_none", {"splash_none", "splash_water", "splash_earth"}},
      {"surface_type", "list", "", {}},
      {"width_width", "number", "1000", {}},
      {"width_changeDist", "number", "100", {}},
  };
  // A reference and not a copy: the size check after the second registration must see the live
  // list.
  const auto& list = Game::objectParameters.objparamList;
  // Fatal on purpose, because the loop below indexes want by positions in list and would run past
  // its end if the list were longer.
  ASSERT_EQ(list.size(), std::size(want));
  for (std::size_t i = 0; i < list.size(); i++) {
    EXPECT_EQ(list[i].name, want[i].name);
    EXPECT_EQ(list[i].type, want[i].type) << want[i].name;
    EXPECT_EQ(list[i].defaultValue, want[i].def) << want[i].name;
    EXPECT_EQ(list[i].valueList, want[i].values) << want[i].name;
  }

  // A second registration adds nothing.
  PhysEditor::InitEditorObjectParameters();
  EXPECT_EQ(list.size(), std::size(want));
}

TEST_F(RoadSchemaTest, CatalogueListsAreReadWhenRegistering) {
  // The surfaces must be in the catalogue before the registration, which takes the names in the
  // order added and makes the first one, zone1_a, the default.
  for (const char* name : {"zone1_a", "zone1_b"}) {
    RoadSurfaceDef surface;
    surface.name = name;
    RoadData::AddRoadSurface(surface);
  }
  PhysEditor::InitEditorObjectParameters();
  const ObjParam* p = Game::objectParameters.GetObjectParamByName("surface_type");
  // Stops the test before p is dereferenced when the name was not registered.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->defaultValue, "zone1_a");
  EXPECT_EQ(p->valueList, (Values{"zone1_a", "zone1_b"}));
}

}  // namespace
