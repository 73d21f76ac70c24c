// The editor's drawing primitives and the editor drawing of level lines and
// joints, looked at in the editor picture.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>

#include "core/EditorDraw.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

// Draws level lines, joints and plain shapes into the one shared editor picture and reads single
// pixels, or asks whether anything was queued at all. Render calls collect shapes on the lines
// screen; Draw() paints them into the bitmap and also saves it as an image to look at. A test
// therefore renders first, then calls Draw(), then samples. Zoom, scroll, lines screen and bitmap
// are static, so set-up resets them and paints the picture black, which makes an untouched pixel
// read 0.
struct Rgb {
  int r, g, b;
};
// The pixel comes as alpha, red, green, blue from the top byte down and alpha is dropped:
// 0xFF2020FF gives 32, 32, 255.
Rgb At(const pf::BitmapData& bmp, int x, int y) {
  std::uint32_t c = bmp.getPixel32(x, y);
  return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

class EditorDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysEditor::ConnectToGame();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        R"(<data><polymat name="turf" /><polymat name="ledge" inittype="surface" /></data>)"));
    PolyMaterials::InitOnce(doc);
    // One empty level at index 0 is enough: joints look up their objects and lines by id in the
    // current level.
    Levels::list.assign(1, Level());
    PhysEditor::currentLevel = 0;
    EditorDraw::zoom = 1;
    EditorDraw::scrollX = EditorDraw::scrollY = 0;
    EditorDraw::ClearLinesScreen();
    // Clearing the lines screen does not touch the bitmap, so the picture of an earlier test has
    // to be painted over.
    EditorDraw::GetScreenBD().fillRect(EditorDraw::GetScreenBD().rect(), 0xFF000000);
  }
  // Puts the static lists and the view back so that later tests in the same program do not start
  // from this one's level, zoom or scroll.
  void TearDown() override {
    PolyMaterials::list.clear();
    Levels::list.clear();
    EditorDraw::ClearLinesScreen();
    EditorDraw::zoom = 1;
    EditorDraw::scrollX = EditorDraw::scrollY = 0;
  }
  static const pf::BitmapData& Draw(const char* name) {
    EditorDraw::DrawLinesScreen();
    pf::png::Write(EditorDraw::GetScreenBD(), testing_support::OutputDir() + "/" + name);
    return EditorDraw::GetScreenBD();
  }
  // Corners run from the upper left by way of the upper right and lower right to the lower left,
  // and the first is not repeated. The left side is thus the closing edge, drawn only if the line
  // is treated as closed, and samples halfway down it tell closed from open.
  static std::shared_ptr<EdLine> Square(double x, double y, double side, std::int32_t type) {
    auto l = std::make_shared<EdLine>();
    l->type = type;
    l->SetPointArray({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    return l;
  }
};

TEST_F(EditorDrawingTest, LinesDrawTheirOutlineFillAndHandlesByTypeAndMaterial) {
  // Scrolled and zoomed: world (600, 100) is view (100, 100).
  EditorDraw::scrollX = 550;
  EditorDraw::scrollY = 50;
  EditorDraw::zoom = 2;
  auto polygon = Square(600, 100, 50, 0);  // view 100..200
  auto path = Square(700, 100, 50, 1);     // view 300..400
  auto ledge = Square(800, 100, 50, 0);    // view 500..600
  ledge->objParameters.SetValueString("line_material", "ledge");
  auto hidden = Square(900, 100, 50, 0);  // view 700..800
  hidden->objParameters.SetValueString("editor_layer", "3");
  // Layers count from 1 in the parameter and from 0 in the array, so layer "3" is index 2.
  EditorDraw::layerVisible[2] = false;
  auto box = Square(600, 200, 50, 0);  // view 100..200, 300..400
  box->primitiveType = EdLine::PRIMITIVE_RECTANGLE;
  for (auto& l : {polygon, path, ledge, hidden, box}) l->RenderInner();
  // Visibility is read while a line renders, so the layer can come back before Draw(). It is
  // static and has to be restored for other tests.
  EditorDraw::layerVisible[2] = true;
  const pf::BitmapData& bmp = Draw("editor_lines.png");

  Rgb edge = At(bmp, 150, 100), inside = At(bmp, 150, 150);
  EXPECT_GT(edge.r, 100);
  EXPECT_GT(edge.b, 100);
  // White at 0.1 over black is 255 * 0.1 = 25.5, hence about 26 in each channel.
  EXPECT_NEAR(inside.r, 26, 3);  // the type's white at alpha 0.1
  EXPECT_EQ(inside.r, inside.b);
  // Just outside the corner at (100, 100), so neither the fill nor the middle of the edge covers
  // it.
  Rgb handle = At(bmp, 99, 98);  // the red square around the first point
  EXPECT_GT(handle.r, 60);
  EXPECT_LT(handle.g, 20);

  Rgb pathEdge = At(bmp, 350, 100), pathInside = At(bmp, 350, 150), pathClose = At(bmp, 300, 150);
  EXPECT_GT(pathEdge.b, 100);
  EXPECT_LT(pathEdge.r, pathEdge.b);
  EXPECT_EQ(pathInside.b, 0);  // a path is not filled
  EXPECT_GT(pathClose.b, 60);  // but it is drawn closed

  EXPECT_GT(At(bmp, 550, 100).r, 100);  // a surface: segments drawn
  EXPECT_EQ(At(bmp, 550, 150).r, 0);    // not filled
  // Halfway down the left side, the closing edge.
  EXPECT_EQ(At(bmp, 500, 150).r, 0);    // and left open
  EXPECT_EQ(At(bmp, 750, 100).r, 0);    // a hidden layer draws nothing

  // The box tool's rectangle has handles at its first and third corners only.
  EXPECT_GT(At(bmp, 99, 298).r, 60);
  EXPECT_GT(At(bmp, 201, 402).r, 60);
  // The second corner, at (200, 300); the first and third are at (100, 300) and (200, 400).
  EXPECT_LT(At(bmp, 201, 298).r, 20);
}

TEST_F(EditorDrawingTest, HighlightsAndSelectedPoints) {
  auto l = Square(100, 100, 100, 1);
  l->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  auto two = std::make_shared<EdLine>();
  two->SetPointArray({{300, 100}, {400, 200}});
  two->RenderHighlighted(EditableObjectBase::HIGHLIGHT_SELECTED);  // nothing with 2 points
  // Point 2 is the corner at (200, 200); a mark reaching 3 pixels each way has its top edge at y =
  // 197.
  l->RenderHighlightSelectedPoint(2, 0xFFFFFF00, 3);
  l->RenderHighlightSelectedPoint(9, 0xFFFFFFFF, 3);  // no such point
  const pf::BitmapData& bmp = Draw("editor_highlight.png");
  Rgb fill = At(bmp, 150, 150);
  // Red at about half of 255, so the hover fill lies half transparent over the black.
  EXPECT_NEAR(fill.r, 128, 2);
  EXPECT_EQ(fill.g, 0);
  // The middle of the two-point line from (300, 100) to (400, 200).
  EXPECT_EQ(At(bmp, 350, 150).r, 0);
  Rgb mark = At(bmp, 200, 197);  // the yellow square's top edge
  EXPECT_GT(mark.g, 60);
  EXPECT_GT(mark.r, 60);
}

TEST_F(EditorDrawingTest, JointsDrawPerKindWithTheirLinks) {
  auto obj = std::make_shared<EdObj>();
  obj->id = "crate";
  obj->x = 200;
  obj->y = 300;
  Levels::list[0].instances.push_back(obj);
  auto lever = std::make_shared<EdObj>();
  lever->id = "lever";
  lever->x = 200;
  lever->y = 400;
  Levels::list[0].instances.push_back(lever);
  auto line = Square(400, 250, 100, 0);  // centre (450, 300)
  line->id = "ground";
  Levels::list[0].lines.push_back(line);

  EdJoint rev;
  rev.SetType(EdJoint::Type_Rev);
  rev.rev_pos = {200, 100};
  rev.obj0Name = "crate";
  // No object has this id, so the joint must draw its anchor and its other link although this name
  // finds nothing.
  rev.obj1Name = "missing";
  EdJoint dist;
  dist.SetType(EdJoint::Type_Distance);
  dist.dist_pos0 = {600, 100};
  dist.dist_pos1 = {700, 100};
  EdJoint sw;
  sw.SetType(EdJoint::Type_Switch);
  sw.obj0Name = "lever";
  sw.obj1Name = "ground";
  EdJoint mouse;
  mouse.SetType(EdJoint::Type_Mouse);
  mouse.rev_pos = {900, 100};
  for (EdJoint* j : {&rev, &dist, &sw, &mouse}) j->Render();
  EdJoint prism;
  prism.SetType(EdJoint::Type_Prismatic);
  prism.prism_pos = {800, 200};
  prism.prism_pos1 = {900, 200};
  prism.RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  const pf::BitmapData& bmp = Draw("editor_joints.png");

  Rgb anchor = At(bmp, 200, 100);
  EXPECT_GT(anchor.r, 200);
  EXPECT_LT(anchor.g, 30);
  EXPECT_GT(At(bmp, 200, 200).r, 150);  // the link down to the crate
  Rgb end = At(bmp, 200, 300);          // a white disc at the crate
  EXPECT_GT(end.g, 200);
  EXPECT_GT(At(bmp, 650, 100).g, 150);  // cyan line
  EXPECT_GT(At(bmp, 650, 100).b, 150);
  // Two pixels below the line's middle, so the sample meets the end disc and not the cyan line,
  // which would read brighter.
  Rgb distEnd = At(bmp, 600, 102);  // 0x00CCCC disc
  EXPECT_NEAR(distEnd.g, 0xCC, 8);
  EXPECT_LT(distEnd.r, 20);
  // Halfway between the lever at (200, 400) and the line's centre at (450, 300).
  Rgb swMid = At(bmp, 325, 350);  // magenta from the lever to the line's centre
  EXPECT_GT(swMid.r, 150);
  EXPECT_GT(swMid.b, 150);
  EXPECT_LT(swMid.g, 30);
  EXPECT_EQ(At(bmp, 900, 100).r, 0);  // mouse joints are not drawn
  // Hovered: 5 pixels thick instead of 2.
  EXPECT_GT(At(bmp, 850, 201).r, 150);
  // Around y = 200 a width of 5 reaches to about 202 and a width of 2 only to 201, so row 201 is
  // lit just by the thick line and row 204 stays dark.
  EXPECT_EQ(At(bmp, 850, 204).r, 0);
}

// The view runs from 0 to 1200 and 0 to 480 with its borders included: x = 1200 is drawn, 1201 is
// not. A line is dropped when it lies wholly beyond one side. Ends at (-50, -50) and (1300, 600)
// are both outside, yet the line crosses the view and is drawn.
TEST_F(EditorDrawingTest, PrimitivesSkipWhatLiesBeyondTheView) {
  struct Case {
    double x0, y0, x1, y1;
    bool drawn;
  } cases[] = {
      {-5, 10, -1, 400, false},     {1201, 0, 1300, 40, false}, {10, -3, 900, -1, false},
      {10, 481, 20, 900, false},    {-5, 10, 5, 10, true},      {-50, -50, 1300, 600, true},
      {1200, 480, 1200, 480, true},
  };
  for (const Case& c : cases) {
    // The check asks whether anything was queued, so each case needs an empty lines screen.
    EditorDraw::ClearLinesScreen();
    EditorDraw::RenderLine(c.x0, c.y0, c.x1, c.y1, 0xFFFFFF);
    EXPECT_EQ(!EditorDraw::GetLinesScreen().graphics().empty(), c.drawn) << c.x0 << "," << c.y0;
  }
  EditorDraw::ClearLinesScreen();
  // From x = -20 and 10 wide, it ends at -10, left of the view. From -5 it would reach 5 and be
  // drawn, as the last check shows.
  EditorDraw::RenderRectangle({-20, 10, 10, 10}, 0xFFFFFF);
  // Two points enclose no area, so nothing is queued although both lie in the view.
  EditorDraw::FillPoly({{0, 0}, {10, 10}}, 0xFFFFFF, 1);
  EXPECT_TRUE(EditorDraw::GetLinesScreen().graphics().empty());
  EditorDraw::RenderRectangle({-5, 10, 10, 10}, 0xFFFFFF);
  EXPECT_FALSE(EditorDraw::GetLinesScreen().graphics().empty());
}

TEST_F(EditorDrawingTest, LineTypeTable) {
  EXPECT_EQ(EditorDraw::GetLineTypeMode(0), 7u);
  EXPECT_EQ(EditorDraw::GetLineTypeColor(0), 0xFFFFFFu);
  EXPECT_EQ(EditorDraw::GetLineTypeMode(1), 0u);
  EXPECT_EQ(EditorDraw::GetLineTypeColor(1), 0x2020FFu);
  EXPECT_EQ(EditorDraw::GetLineTypeMode(5), 0u);
  // A negative type must still give a colour, and gets the same white as type 0.
  EXPECT_EQ(EditorDraw::GetLineTypeColor(-1), 0xFFFFFFu);
}

}  // namespace
