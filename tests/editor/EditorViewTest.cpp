// The editor's positions, transforms, hover point, depth sort and console,
// from the shell's state alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EditorDraw.h"
#include "core/MouseControl.h"
#include "editor/EdConsole.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "support/TestSupport.h"

namespace {

using P = PhysEditor;

// The editor is never opened here: each test starts from a reset shell and a level list that holds
// one blank level, with currentLevel pointing at it. Tests set zoom, scroll, grid mode and the
// pointer by hand and then call the shell's functions. All of that is static, so TearDown puts it
// back, the pointer included, or it would carry over into the next test.
class EditorView : public ::testing::Test {
 protected:
  void SetUp() override {
    P::Reset();
    Levels::list.assign(1, Level());
    P::currentLevel = 0;
  }
  void TearDown() override {
    P::Reset();
    Levels::list.clear();
    MouseControl::x = MouseControl::y = 0;
  }
};

// With the grid on, the pointer goes down to a multiple of 20. Scroll is floored to a whole number
// and then cut toward zero to a multiple of 20, so -31 gives -20 and not -40. The world position
// is pointer / zoom + scroll: in the second case 40 / 2 - 20 = 0 and 120 / 2 + 0 = 60. Without the
// grid, scroll keeps its fraction and the result is cut to whole, as 3 / 2 - 0.25 = 1.25 gives 1.
TEST_F(EditorView, PointerPositionsSnapFloorThenTowardZero) {
  struct Case {
    bool snap;
    double zoom, scrollX, scrollY, px, py;
    int mx, my;
    double sx, sy;
    int mxs, mys;
  } cases[] = {
      {true, 1, 0, 0, 47, 133, 40, 120, 0, 0, 40, 120}, {true, 2, -31, 10, 47, 133, 40, 120, -20, 0, 0, 60},
      {true, 1, -0.5, 19.9, 0, 0, 0, 0, 0, 0, 0, 0},  // -0.5 floors to -1, then to 0
      {false, 3, 0, 0, 10, 0, 10, 0, 0, 0, 3, 0},       {false, 2, 0.5, -0.25, 3, 3, 3, 3, 0.5, -0.25, 2, 1},
  };
  for (const Case& c : cases) {
    P::gridMode_active = c.snap;
    P::zoom = c.zoom;
    P::scrollX = c.scrollX;
    P::scrollY = c.scrollY;
    MouseControl::x = c.px;
    MouseControl::y = c.py;
    EditMode_Base mode;
    mode.GetMousePositions();
    EXPECT_EQ(mode.mx, c.mx) << c.px;
    EXPECT_EQ(mode.my, c.my) << c.py;
    EXPECT_EQ(mode.sx, c.sx) << c.scrollX;
    EXPECT_EQ(mode.sy, c.sy) << c.scrollY;
    EXPECT_EQ(mode.mxs, c.mxs) << c.zoom;
    EXPECT_EQ(mode.mys, c.mys) << c.zoom;
    // The shell works out the same positions for itself, and they must agree with those of a mode.
    P::GetMousePositions();
    EXPECT_EQ(P::mxs, c.mxs);
    EXPECT_EQ(P::sy, c.sy);
  }
}

TEST_F(EditorView, TransformsDropFractionsOfWholeNumberArgumentsOnly) {
  P::zoom = 2;
  // The arguments lose their fractions toward zero before scaling: 10.7 counts as 10 and -3.5 as
  // -3. The point version below keeps them.
  EXPECT_EQ(P::GetMapPos(10.7, -3.5), (pf::Point{20, -6}));
  EXPECT_EQ(P::GetMapPosPoint({10.7, -3.5}), (pf::Point{21.4, -7}));
  P::scrollX = 5;
  P::scrollY = -5;
  // GetPos only scales: 3 * 2 = 6 and 4 * 2 = 8, with the scroll just set left out.
  EXPECT_EQ(P::GetPos(3.9, 4), (pf::Point{6, 8}));
  // The rectangle's corner does take scroll into account, (10 - 5) * 2 = 10 and (10 + 5) * 2 = 30.
  // Its width is cut to 20 before scaling, giving 40 and not 41.
  pf::Rectangle r = P::GetMapPosRect({10, 10, 20.5, 30});
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 30);
  EXPECT_EQ(r.width, 40);
  EXPECT_EQ(r.height, 60);
}

TEST_F(EditorView, DrawingBlocksSkipWhatCannotShow) {
  pf::Graphics& g = EditorDraw::GetLinesScreen().graphics();
  // This one starts beyond the right edge, and the next ends at y = -10, above the top. Neither
  // may leave a drawing command behind.
  P::FillRectangle({1201, 0, 10, 10}, 0xFFFFFF);
  P::FillRectangle({0, -20, 10, 10}, 0xFFFFFF);
  P::HighlightLinePoly(nullptr);
  // Two points enclose no area, so such a line is skipped just like a null one.
  EdLine two;
  two.points = {{0, 0}, {10, 10}};
  P::HighlightLinePoly(&two);
  EXPECT_TRUE(g.empty());
  // Sticks out at the left but still overlaps the drawing area, so it has to be drawn.
  P::FillRectangle({-5, 470, 10, 20}, 0xFFFFFF);
  EXPECT_FALSE(g.empty());
  EXPECT_EQ(P::GetLineTypeString(0), "polygon");
  EXPECT_EQ(P::GetLineTypeString(1), "path");
  EXPECT_EQ(P::GetLineTypeString(-1), "UNDEFINED");
  // A type without an entry falls back to white and mode 0 instead of failing.
  EXPECT_EQ(P::GetLineTypeColor(7), 0xFFFFFFu);
  EXPECT_EQ(P::GetLineTypeMode(7), 0u);
}

TEST_F(EditorView, HoverPointIsFoundAtPointerPlusScrollUnzoomed) {
  auto line = std::make_shared<EdLine>();
  line->points = {{0, 0}, {30, 40}};
  auto other = std::make_shared<EdLine>();
  other->points = {{34, 40}};
  // The order counts: where points of both lines are within reach, the line earlier in the list is
  // taken, even at equal distance.
  Levels::list[0].lines = {line, other};
  P::zoom = 2;
  P::scrollX = 10;
  P::scrollY = 20;
  struct Case {
    double px, py;
    int line, point;
  } cases[] = {
      {20, 20, 0, 1},    // (30, 40)
      {22, 20, 0, 1},    // (32, 40): both within reach, the first wins
      {10, 5, -1, -1},   // the pointer's world point (15, 22.5) is not what counts
      {22.9, 20, 0, 1},  // the pointer's pixel is whole: 22
      {23, 20, 1, 0},    // (33, 40): 3 from the first line's point is too far
  };
  for (const Case& c : cases) {
    MouseControl::x = c.px;
    MouseControl::y = c.py;
    // The point searched for is the whole pointer pixel plus scroll, without dividing by zoom:
    // (20, 20) + (10, 20) = (30, 40). A distance of 2 is within reach and 3 is not. With nothing
    // in reach both indices become -1.
    P::UpdateHoverPoint();
    EXPECT_EQ(P::hoverLineIndex, c.line) << c.px;
    EXPECT_EQ(P::hoverPointIndex, c.point) << c.px;
  }
}

// Higher offsets come first. For c the last graphic is the one on its body, so it sorts by 9 and
// goes before a with 5. By its own graphic, 1, it would come after a. Types without a definition
// count as 0 and keep their order among themselves.
TEST_F(EditorView, DepthSortByTheLastGraphicSkipsTypesWithoutADefinition) {
  auto defs = std::make_unique<PhysObjs>();
  PhysObj a, c;
  a.name = "a";
  a.graphics.resize(2);
  a.graphics[1].zoffset = 5;
  c.name = "c";
  c.graphics.resize(1);
  c.graphics[0].zoffset = 1;
  c.bodies.resize(1);
  c.bodies[0].graphics.resize(1);
  c.bodies[0].graphics[0].zoffset = 9;
  defs->list = {a, c};
  // The definitions are shared by the whole game, so the real ones are set aside here and moved
  // back at the end.
  auto saved = std::move(Game::objectDefs);
  Game::objectDefs = std::move(defs);
  auto make = [](const char* type) {
    auto o = std::make_shared<EdObj>();
    o->typeName = type;
    return o;
  };
  std::vector<std::shared_ptr<EdObj>> list = {make("missing"), make("a"), make("c"), make("missing2")};
  P::SortInstancesByZ(list);
  std::vector<std::string> order;
  for (auto& o : list) order.push_back(o->typeName);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "missing", "missing2"}));
  EXPECT_EQ(list[2]->sortZ, 0);
  Game::objectDefs = std::move(saved);
}

TEST_F(EditorView, ConsoleItemsRunOutAfterFiftyFramesInOrder) {
  testing_support::TraceCapture trace;
  EdConsole::Add("first");
  for (int i = 0; i < 10; i++) EdConsole::UpdateOncePerFrame();
  EdConsole::Add("second");
  EXPECT_TRUE(trace.contains("CONSOLE: first"));
  // After 10 + 39 frames the first item has had 49 and is still shown. The second was added 10
  // frames later and so runs out 10 frames after it.
  for (int i = 0; i < 39; i++) EdConsole::UpdateOncePerFrame();
  ASSERT_EQ(EdConsole::activeList.size(), 2u);
  EdConsole::UpdateOncePerFrame();  // the first's fiftieth
  ASSERT_EQ(EdConsole::activeList.size(), 1u);
  EXPECT_EQ(EdConsole::activeList[0].text, "second");
  for (int i = 0; i < 9; i++) EdConsole::UpdateOncePerFrame();
  EXPECT_EQ(EdConsole::activeList.size(), 1u);
  EdConsole::UpdateOncePerFrame();
  EXPECT_TRUE(EdConsole::activeList.empty());
  // Running out removes an item from activeList only. lineList keeps it.
  ASSERT_EQ(EdConsole::lineList.size(), 2u);
  EXPECT_EQ(EdConsole::lineList[1].text, "second");
}

TEST_F(EditorView, LayersOutsideTheFourCountAsShown) {
  // SetUp leaves the shell reset, so the four layers have to be set up here before they can be
  // toggled.
  P::InitEditorOnce();
  P::ToggleLayerVisibility(2);
  EXPECT_FALSE(P::IsLayerVisible(2));
  // An index outside 0 to 3 counts as visible, so something with an odd layer number is not hidden
  // by mistake.
  EXPECT_TRUE(P::IsLayerVisible(-1));
  EXPECT_TRUE(P::IsLayerVisible(4));
  P::ToggleLayerLocked(0);
  EXPECT_TRUE(P::layers[0].IsLocked());
  // Locking and hiding are separate switches, and setting one leaves the other alone.
  EXPECT_TRUE(P::layers[0].IsVisible());
}

}  // namespace
