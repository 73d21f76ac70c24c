// The glyphs road blocks draw inside their bars in the road editor.
#include <gtest/gtest.h>

#include <memory>

#include "core/DisplayObj.h"
#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/ObjectParameters.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"
#include "support/TestSupport.h"

namespace {

class RoadBlockGlyphTest : public ::testing::Test {
 protected:
  // RoadData and the editor picture are shared by all the tests here, so each one starts from
  // empty catalogues and a blank picture; a pixel left by an earlier test would read as lit.
  void SetUp() override {
    testing_support::TraceCapture quiet;
    ExternalData::Load(nullptr);
    ObjectParameters::current.LoadObjectParams();
    RoadBlock_RegisterSchema(ObjectParameters::current);
    GraphicObjects::InitOnce();
    RoadData::Clear();
    EditorDraw::ClearLinesScreen();
    EditorDraw::GetScreenBD().fillRect(EditorDraw::GetScreenBD().rect(), 0);
  }
  void TearDown() override {
    RoadData::Clear();
    EditorDraw::ClearLinesScreen();
  }

  // Draws one block's glyph into a bar and returns the editor picture.
  pf::BitmapData& Draw(const char* type, const char* params, const pf::Rectangle& bar) {
    block = RoadBlock_Create(type);
    block->objParameters.ValuesFromString(params);
    block->RenderBlockExtra(bar, EditorDraw::GetScreenBD());
    EditorDraw::DrawLinesScreen();
    // The result refers to the shared picture, which is not cleared between calls, so a test that
    // draws twice needs separate bars or must expect nothing from either.
    return EditorDraw::GetScreenBD();
  }
  static bool Lit(const pf::BitmapData& b, int x, int y) { return (b.getPixel32(x, y) >> 24) > 0; }
  // The right and bottom edges are left out: {200, 100, 40, 19} covers columns 200 to 239 and rows
  // 100 to 118.
  static bool AnyLit(const pf::BitmapData& b, const pf::Rectangle& r) {
    for (int y = int(r.y); y < int(r.bottom()); y++)
      for (int x = int(r.x); x < int(r.right()); x++)
        if (Lit(b, x, y)) return true;
    return false;
  }

  std::unique_ptr<RoadBlockBase> block;
};

TEST_F(RoadBlockGlyphTest, BendShowsItsCurveAndALeaningStroke) {
  // The stroke starts at (220, 140). Nine pixels up, a lean of 10 degrees moves it 9 * tan 10 =
  // 1.6 to the right, into column 221.
  pf::BitmapData& b = Draw("bend", "bend_curve=3", {200, 100, 40, 40});
  // The stroke leans 10 degrees right of straight up from the bottom middle.
  EXPECT_TRUE(Lit(b, 221, 131));
  std::uint32_t c = b.getPixel32(221, 131);
  EXPECT_GT((c >> 16) & 0xFF, 128u) << "red";
  EXPECT_FALSE(Lit(b, 219, 125)) << "not straight up";
  EXPECT_TRUE(AnyLit(b, {150, 100, 60, 30})) << "the value as text, left of the middle";
}

// A bend draws nothing in a bar 19 high and a hill nothing in one 9 high, while the tests around
// this one get strokes at 40 and 20.
TEST_F(RoadBlockGlyphTest, ShortBarsDrawNoStroke) {
  pf::BitmapData& b = Draw("bend", "bend_curve=0", {200, 100, 40, 19});
  EXPECT_FALSE(AnyLit(b, {200, 100, 40, 19}));
  pf::BitmapData& h = Draw("abshill", "hill_angle=0", {300, 100, 40, 9});
  EXPECT_FALSE(AnyLit(h, {300, 100, 40, 9}));
}

TEST_F(RoadBlockGlyphTest, HillShowsItsAngleAcrossTheBar) {
  pf::BitmapData& b = Draw("abshill", "hill_angle=0", {300, 100, 40, 20});
  // An angle of 0 gives a level stroke along the middle row, 100 + 20 / 2 = 110, reaching close to
  // both ends of the bar.
  EXPECT_TRUE(Lit(b, 303, 110));
  EXPECT_TRUE(Lit(b, 336, 110));
  EXPECT_FALSE(Lit(b, 320, 104));
}

TEST_F(RoadBlockGlyphTest, SurfaceAndBillboardDrawTheirPictures) {
  RoadSurfaceDef s;
  s.name = "grass";
  s.mcName = "Test_Critter";
  RoadData::AddRoadSurface(s);
  pf::BitmapData& b = Draw("surface", "surface_type=grass", {10, 10, 30, 30});
  EXPECT_TRUE(AnyLit(b, {10, 10, 30, 30}));
  EXPECT_FALSE(AnyLit(b, {40, 10, 10, 30})) << "only inside the bar";

  BillboardDef bb;
  bb.name = "critter";
  bb.dobj = GraphicObjects::GetDisplayObjByName("Test_Critter");
  RoadData::AddBillboard(bb);
  BillboardGroup g;
  g.name = "critters";
  g.billboards = {"critter"};
  RoadData::AddBillboardGroup(g);
  // The bar's middle is (520, 120), so a picture of 10 pixels fits the box from 514 to 525 with
  // little to spare.
  pf::BitmapData& c = Draw("billboard", "bb_type=critters", {500, 100, 40, 40});
  EXPECT_TRUE(AnyLit(c, {514, 114, 12, 12})) << "scaled to 10 pixels about the middle";
  EXPECT_FALSE(AnyLit(c, {500, 100, 8, 40}));
}

// SetUp emptied the catalogues, so no name can be found. The checked area reaches ten pixels
// beyond the bar on every side.
TEST_F(RoadBlockGlyphTest, MissingCataloguesDrawNothing) {
  for (const char* t : {"surface", "edge", "wall", "billboard"}) {
    pf::BitmapData& b = Draw(t, "", {10, 10, 40, 40});
    EXPECT_FALSE(AnyLit(b, {0, 0, 60, 60})) << t;
  }
}

}  // namespace
