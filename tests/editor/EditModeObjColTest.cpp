// The outline tracer, driven as the shell drives it: held keys, clicks and
// drags in screen pixels, one Update a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/EditorDraw.h"
#include "core/GraphicObjects.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "editor/EditMode_ObjCol.h"
#include "editor/EditToolShell.h"
#include "game/Game.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

using K = KeyReader;
using Points = std::vector<pf::Point>;

// Plays the part of the editor shell around the outline tracer: its hooks hand out the selected
// pieces and record clipboard text, info lines, cursor text, snapshots and text entries for the
// tests to check. A Frame with a key held sets the sub-mode, and the mouse calls that follow act
// in it until the next Frame. Outlines are either traced by clicks or placed directly with
// SetOutlines. The object definitions are a global, swapped for three small ones in SetUp and put
// back in TearDown.
class ObjColTest : public ::testing::Test {
 protected:
  EditMode_ObjCol mode;
  // Indexes into Game::objectDefs->list, one for each selected piece.
  std::vector<std::int32_t> pieces{0};
  std::vector<std::string> clipboard, hud;
  std::string cursor;
  int snapshots = 0;
  // The last text entry asked for. Nothing is typed by itself: a test calls onEnter when it wants
  // the answer to arrive, which may be after the outline has gone.
  struct Entry {
    std::string label, text;
    EditToolShell::OnEnter onEnter;
  } entry;

  void SetUp() override {
    // The library is owned by a unique_ptr, so it is moved aside rather than copied, and a test
    // may empty or reset the replacement freely.
    savedDefs_ = std::move(Game::objectDefs);
    Game::objectDefs = std::make_unique<PhysObjs>();
    // Three definitions make 2 the last index, the one from which key 2 wraps to 0.
    for (const char* name : {"crate", "cow", "bell"}) {
      PhysObj d;
      d.name = name;
      Game::objectDefs->list.push_back(d);
    }
    // Only index 1 has a graphic, so the drawing test selects that one.
    PhysObj_Graphic cow;
    cow.graphicName = "animal_cow";
    Game::objectDefs->list[1].graphics.push_back(cow);

    EditToolShell::Reset();
    // The tracer gets addresses, not values, so the definition keys write straight into pieces.
    // The list is built anew on each call because assigning to pieces can move its elements.
    EditToolShell::currentPieceIds = [this] {
      std::vector<std::int32_t*> out;
      for (std::int32_t& p : pieces) out.push_back(&p);
      return out;
    };
    EditToolShell::clipboard = [this](const std::string& t) { clipboard.push_back(t); };
    EditToolShell::addInfoText = [this](double, double, const std::string& t) {
      hud.push_back(t);
      return 12.0;
    };
    EditToolShell::setCursorText = [this](const std::string& t) { cursor = t; };
    EditToolShell::snapshot = [this] { snapshots++; };
    EditToolShell::addTextEntry = [this](double, double, const std::string& label, const std::string& text,
                                         EditToolShell::OnEnter onEnter) {
      entry = {label, text, onEnter};
    };
    K::Reset();
    EditorDraw::Reset();
    MouseControl::x = MouseControl::y = 0;
    mode.InitOnce();
    mode.EnterMode();
  }
  void TearDown() override {
    Game::objectDefs = std::move(savedDefs_);
    EditToolShell::Reset();
    K::Reset();
    EditorDraw::Reset();
  }

  // One editor frame with exactly these keys down; a key newly down counts
  // as pressed in it.
  void Frame(std::initializer_list<int> down = {}) {
    for (int k : held_)
      if (std::find(down.begin(), down.end(), k) == down.end()) K::OnKeyUp(k);
    for (int k : down)
      if (std::find(held_.begin(), held_.end(), k) == held_.end()) K::OnKeyDown(k);
    // Remembered so that the next Frame can tell a held key from a newly pressed one.
    held_.assign(down.begin(), down.end());
    K::UpdateOncePerFrame();
    mode.Update();
  }
  // No Update runs in here, so both calls see the sub-mode left by the last Frame.
  void Click(double x, double y) {
    mode.OnMouseDown(x, y);
    mode.OnMouseUp(x, y);
  }
  // The first Frame must come before the click, as it is Update that turns the held key into a
  // sub-mode. The second lets the key go and has the sub-mode chosen again.
  void ClickWith(int key, double x, double y) {
    Frame({key});
    Click(x, y);
    Frame();
  }
  // N and a click at the first point, then a click at each other one.
  void Trace(const Points& pts) {
    ClickWith(K::KEY_N, pts[0].x, pts[0].y);
    // Plain clicks are enough here because the click with N leaves point adding on.
    for (std::size_t i = 1; i < pts.size(); i++) Click(pts[i].x, pts[i].y);
  }
  // at() throws on a bad index, so a test that loses an outline fails instead of reading past the
  // end.
  PhysLine& Outline(std::size_t i) { return *mode.objLines.at(i); }
  // Makes the first outline current with no point selected. The add-point state and the type for
  // new lines are left as they were.
  void SetOutlines(std::initializer_list<Points> outlines) {
    mode.objLines.clear();
    for (const Points& pts : outlines) {
      auto l = std::make_shared<PhysLine>();
      l->SetPointArray(pts);
      mode.objLines.push_back(l);
    }
    mode.currentLineIndex = 0;
    mode.currentPointIndex = -1;
  }

 private:
  std::unique_ptr<PhysObjs> savedDefs_;
  std::vector<int> held_;
};

TEST_F(ObjColTest, PrintGivesTheFirstOutlineRelativeToTheOrigin) {
  struct Case {
    const char* what;
    Points traced;
    const char* want;
  };
  // Coordinates are written relative to (320, 240): the corner (340, 260) becomes 20,20 and the
  // lone point (300, 250) becomes -20,10.
  const Case cases[] = {
      {"square", {{320, 240}, {340, 240}, {340, 260}, {320, 260}}, R"(vertices ="0,0, 20,0, 20,20, 0,20")"},
      {"concave notch",
       {{310, 230}, {314, 230}, {314, 236}, {316, 236}, {316, 230}, {320, 230}, {320, 240}, {310, 240}},
       R"(vertices ="-10,-10, -6,-10, -6,-4, -4,-4, -4,-10, 0,-10, 0,0, -10,0")"},
      {"one-pixel line", {{320, 240}, {321, 240}}, R"(vertices ="0,0, 1,0")"},
      {"one point", {{300, 250}}, R"(vertices ="-20,10")"},
  };
  for (const Case& c : cases) {
    // Empties the outlines of the case before; otherwise P would go on printing the first one.
    mode.EnterMode();
    clipboard.clear();
    Trace(c.traced);
    Frame({K::KEY_P});
    ASSERT_EQ(clipboard.size(), 1u) << c.what;
    EXPECT_EQ(clipboard[0], c.want) << c.what;
  }

  // Fractions cut toward zero on both sides of the origin.
  SetOutlines({{{320, 240}, {330.9, 229.1}, {309.5, 250.5}}, {{0, 0}}});
  mode.currentLineIndex = 1;
  EXPECT_EQ(mode.PrintOut(), R"(vertices ="0,0, 10,-10, -10,10")") << "the first outline, not the current";

  // Past 100000 points a second group follows with no separator.
  SetOutlines({Points(100001, pf::Point{321, 242})});
  std::string text = mode.PrintOut();
  EXPECT_TRUE(text.ends_with(R"(1,2"vertices ="1,2")")) << text.substr(text.size() - 40);
  EXPECT_EQ(std::count(text.begin(), text.end(), '='), 2);
  // Two empty wrappers, three characters for each point, and a two-character separator between
  // neighbours in a group. The first group has 99999 separators and the second none, hence the 2
  // taken off.
  EXPECT_EQ(text.size(), 2 * std::string(R"(vertices ="")").size() + 100001 * 3 + 100000 * 2 - 2);
}

TEST_F(ObjColTest, NoOutlineOrNoDefinitionKeysDoNothing) {
  Frame({K::KEY_P});
  Frame();
  EXPECT_TRUE(clipboard.empty());
  EXPECT_EQ(mode.PrintOut(), "");

  SetOutlines({{{1, 1}}});
  // With an empty list there is no index to wrap to. Both keys must leave the piece and the
  // outlines alone, though a real change of definition empties the outlines.
  Game::objectDefs->list.clear();
  pieces = {0};
  Frame({K::KEY_2});
  Frame({K::KEY_1});
  EXPECT_EQ(pieces, std::vector<std::int32_t>{0});
  EXPECT_EQ(mode.objLines.size(), 1u) << "no definition to change to";
  // Goes one step further: no library object at all, so the pointer itself is null.
  Game::objectDefs.reset();
  Frame({K::KEY_2});
  EXPECT_EQ(mode.objLines.size(), 1u);
  pf::BitmapData bmp(640, 480, false, 0);
  mode.Render(bmp);  // draws without a library
  EXPECT_EQ(bmp.getPixel32(5, 5), 0xFF445566u);
}

TEST_F(ObjColTest, DefinitionKeysWrapAndEmptyTheOutlines) {
  struct Case {
    std::vector<std::int32_t> before;
    int key;
    std::vector<std::int32_t> after;
  };
  // Each selected piece steps by itself, so 0 and 2 become 1 and 0. An index already past the end
  // goes to 0 and is not reduced by a remainder: 7 + 1 = 8 would leave 2.
  for (const Case& c : {Case{{2}, K::KEY_2, {0}}, Case{{0}, K::KEY_1, {2}}, Case{{1}, K::KEY_2, {2}},
                        Case{{0, 2}, K::KEY_2, {1, 0}}, Case{{7}, K::KEY_2, {0}}}) {
    pieces = c.before;
    // Set again for each case, so the empty list checked below is the work of this key press.
    SetOutlines({{{1, 1}, {2, 2}}});
    Frame({c.key});
    Frame();
    EXPECT_EQ(pieces, c.after) << "key " << c.key - K::KEY_0 << " from " << c.before[0];
    EXPECT_TRUE(mode.objLines.empty());
  }
}

TEST_F(ObjColTest, HeldKeysChooseTheSubModeAndCursorText) {
  struct Case {
    int key;
    const char* sub;
    const char* cursor;
  };
  // In the order of precedence the tracer uses, as far as the pair pressed together below shows: T
  // stands before A.
  const Case cases[] = {
      {K::KEY_T, "scaleline", "scale line"},
      {K::KEY_L, "pick", "pick line"},
      {K::KEY_N, "newline", "new line"},
      {K::KEY_SHIFT, "dragpoint", "drag point"},
      {K::KEY_CONTROL, "dragline", "drag line"},
      {K::KEY_DELETE, "deleteline", "delete line"},
      {K::KEY_SQUIGGLE, "deleteline", "delete line"},
      {K::KEY_D, "deletepoint", "delete point"},
      {K::KEY_S, "insertpoint", "insert on line"},
      {K::KEY_Q, "selectpoint", "select point"},
      {K::KEY_A, "insertafter", "insert after selected"},
  };
  for (const Case& c : cases) {
    Frame({c.key});
    EXPECT_EQ(mode.subMode, c.sub);
    EXPECT_EQ(cursor, c.cursor);
  }
  Frame({K::KEY_A, K::KEY_T});
  EXPECT_EQ(mode.subMode, "scaleline") << "first in the table wins";
  Frame();
  EXPECT_EQ(mode.subMode, "null");
  EXPECT_EQ(cursor, "");
  // Adding is a lasting state, not a held key, so it shows only in a frame where no other sub-mode
  // key is down.
  mode.addlineActive = true;
  Frame();
  EXPECT_EQ(mode.subMode, "addpoint");
  EXPECT_EQ(cursor, "add point");
}

TEST_F(ObjColTest, NewLineThenClicksGrowOneOutlineUntilNineTurnsAddingOff) {
  // Starts the outline with (10, 10) and turns adding on; the release at the end of ClickWith then
  // selects addpoint.
  ClickWith(K::KEY_N, 10, 10);
  EXPECT_EQ(mode.subMode, "addpoint");
  Click(50, 10);
  ASSERT_EQ(mode.objLines.size(), 1u);
  EXPECT_EQ(Outline(0).points, (Points{{10, 10}, {50, 10}}));
  // The sub-mode follows in the Update of a frame, so the click is made only after these two.
  Frame({K::KEY_9});
  Frame();
  Click(50, 60);
  EXPECT_EQ(Outline(0).points.size(), 2u) << "adding is off";
  EXPECT_EQ(mode.subMode, "null");

  // A new outline takes the type last chosen with 8.
  Frame({K::KEY_8});
  // Key 8 changes the current outline and the type for later ones together, which is why the next
  // outline starts as 1.
  EXPECT_EQ(Outline(0).type, 1);
  ClickWith(K::KEY_N, 100, 100);
  EXPECT_EQ(mode.objLines.size(), 2u);
  EXPECT_EQ(Outline(1).type, 1);
  EXPECT_EQ(mode.currentLineIndex, 1);
}

TEST_F(ObjColTest, AtZoomTwoAPointLandsAtThePointerDividedByTheZoom) {
  EditorDraw::zoom = 2;
  ClickWith(K::KEY_N, 201, 101);
  // 201 / 2 = 100.5 and 101 / 2 = 50.5, both cut to whole units.
  EXPECT_EQ(Outline(0).points, (Points{{100, 50}}));
}

TEST_F(ObjColTest, ScaleDragDoublesOnceAboutThePressPoint) {
  SetOutlines({{{100, 100}, {110, 100}, {110, 120}}});
  Frame({K::KEY_T});
  mode.OnMouseDown(100, 100);
  // The factor is 1 plus the horizontal distance over 1000: 1000 pixels right gives 2. Measured
  // from the press point, (10, 20) becomes (20, 40), so (110, 120) lands on (120, 140).
  mode.OnMouseMove(1100, 100);
  const Points doubled{{100, 100}, {120, 100}, {120, 140}};
  EXPECT_EQ(Outline(0).points, doubled);
  // Releasing scales once more, but from the points saved at the press. Working from the present
  // ones would give a factor of 4.
  mode.OnMouseUp(1100, 100);
  EXPECT_EQ(Outline(0).points, doubled) << "applied to the saved points again, not compounded";
  mode.OnMouseMove(600, 100);
  EXPECT_EQ(Outline(0).points, doubled) << "no drag once released";
  mode.OnMouseDown(100, 100);
  mode.OnMouseMove(-100, 100);
  // The new press saved the doubled points, so offsets of 20 and 40 shrink to 16 and 32.
  EXPECT_EQ(Outline(0).points, (Points{{100, 100}, {116, 100}, {116, 132}})) << "200 left shrinks to 0.8";

  // The sub-mode is still scaleline, so all three mouse calls reach the scaling with index -1 and
  // must not use it to look up an outline.
  mode.currentLineIndex = -1;
  mode.OnMouseDown(100, 100);
  mode.OnMouseMove(900, 100);
  mode.OnMouseUp(900, 100);
  EXPECT_EQ(Outline(0).points.size(), 3u) << "no current outline: nothing scales";
}

TEST_F(ObjColTest, DeletePointReachesUnderThreeUnits) {
  struct Case {
    double pointX;
    bool removed;
  };
  // Distances from the click at 103 are 2.9, exactly 3 and 0, so the limit itself is out of reach.
  for (const Case& c : {Case{100.1, true}, Case{100, false}, Case{103, true}}) {
    SetOutlines({{{c.pointX, 100}, {200, 100}}});
    ClickWith(K::KEY_D, 103, 100);
    EXPECT_EQ(Outline(0).points.size(), c.removed ? 1u : 2u) << "point at x " << c.pointX;
    EXPECT_EQ(mode.currentPointIndex, -1);
  }
  // Both (10, 10) and (10, 11) are within reach. The later one is taken even though the first is
  // an exact hit.
  SetOutlines({{{10, 10}}, {{10, 11}, {50, 50}}});
  ClickWith(K::KEY_D, 10, 10);
  EXPECT_EQ(mode.objLines.size(), 2u) << "the last point found goes: the second outline's";
  EXPECT_EQ(Outline(1).points, (Points{{50, 50}}));
  // Now only the first outline is in reach, and it loses its single point. With the outline gone,
  // no current index may be left pointing at it.
  ClickWith(K::KEY_D, 10, 10);
  EXPECT_EQ(mode.objLines.size(), 1u) << "an outline without points goes";
  EXPECT_EQ(mode.currentLineIndex, -1);
}

TEST_F(ObjColTest, PickDeleteAndInsertByTheEdges) {
  const Points square{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  SetOutlines({square, {{300, 100}, {400, 100}}});
  struct Pick {
    double x, y;
    std::int32_t want;
  };
  // One unit from an edge hits and two units miss. (101, 150) lies by the edge that joins the last
  // point to the first, so picking treats the outline as closed.
  for (const Pick& p :
       {Pick{150, 101, 0}, Pick{101, 150, 0}, Pick{350, 99, 1}, Pick{250, 250, -1}, Pick{150, 102, -1}}) {
    // Set to a real index so that the reset to -1 can be seen, on a hit and on a miss alike.
    mode.currentPointIndex = 3;
    ClickWith(K::KEY_L, p.x, p.y);
    EXPECT_EQ(mode.currentLineIndex, p.want) << p.x << "," << p.y;
    EXPECT_EQ(mode.currentPointIndex, -1);
  }

  mode.currentLineIndex = 0;
  // Unlike picking, inserting looks only at edges between consecutive points in the list.
  ClickWith(K::KEY_S, 101, 150);
  EXPECT_EQ(Outline(0).points.size(), 4u) << "the closing edge takes no insert";
  ClickWith(K::KEY_S, 150, 101);
  // The new point is put where the click was, at y 101, not moved onto the edge at y 100. It takes
  // index 1 and becomes the current point.
  EXPECT_EQ(Outline(0).points, (Points{{100, 100}, {150, 101}, {200, 100}, {200, 200}, {100, 200}}));
  EXPECT_EQ(mode.currentPointIndex, 1);

  // The outline has five points by now, so 4 is its last index.
  mode.currentPointIndex = 4;
  ClickWith(K::KEY_A, 10, 10);
  EXPECT_EQ(Outline(0).points.size(), 5u) << "never after the last point";
  mode.currentPointIndex = 0;
  ClickWith(K::KEY_A, 10, 10);
  EXPECT_EQ(Outline(0).points[1], (pf::Point{10, 10}));
  EXPECT_EQ(mode.currentPointIndex, 1);

  ClickWith(K::KEY_DELETE, 350, 100);
  EXPECT_EQ(mode.objLines.size(), 1u);
  EXPECT_EQ(mode.currentLineIndex, -1);
  ClickWith(K::KEY_DELETE, 10, 400);
  EXPECT_EQ(mode.objLines.size(), 1u) << "a miss deletes nothing";
}

TEST_F(ObjColTest, DragAPointOrTheWholeOutline) {
  SetOutlines({{{100, 100}, {200, 100}}});
  Frame({K::KEY_SHIFT});
  // The press is about 1.4 units off the point at (200, 100). While dragged, the point jumps to
  // the pointer itself: keeping that offset would end at (249, 149).
  mode.OnMouseDown(201, 101);
  mode.OnMouseMove(250, 150);
  mode.OnMouseUp(250, 150);
  EXPECT_EQ(Outline(0).points, (Points{{100, 100}, {250, 150}}));
  Frame({K::KEY_CONTROL});
  mode.OnMouseDown(100, 100);
  // Here the movement counts, not the position: 10 right and 10 up is added to both points.
  mode.OnMouseMove(110, 90);
  EXPECT_EQ(Outline(0).points, (Points{{110, 90}, {260, 140}}));
  mode.OnMouseUp(110, 90);
  Frame({K::KEY_SHIFT});
  // Far from both points, so the press clears the selected point and the move that follows has
  // nothing to carry.
  mode.OnMouseDown(500, 500);
  mode.OnMouseMove(0, 0);
  EXPECT_EQ(mode.currentLineIndex, 0) << "a miss keeps the outline";
  EXPECT_EQ(Outline(0).points, (Points{{110, 90}, {260, 140}})) << "but has no point to drag";
}

TEST_F(ObjColTest, TypeReverseIdAndScrollKeys) {
  SetOutlines({{{330, 250}, {400, 300}, {500, 260}}});
  Frame({K::KEY_8});
  EXPECT_EQ(Outline(0).type, 1);
  EXPECT_EQ(mode.newLineType, 1);
  Frame();
  // Both keys are newly down in the same frame. The type goes from 1 back to 0, and R is passed
  // over, which also means it takes no snapshot.
  Frame({K::KEY_8, K::KEY_R});
  EXPECT_EQ(Outline(0).type, 0) << "two line types";
  EXPECT_EQ(mode.newLineType, 0);
  EXPECT_EQ(Outline(0).points.front(), (pf::Point{330, 250})) << "8 ends the frame's keys";
  Frame();
  // Works only because the empty frame before it released R.
  Frame({K::KEY_R});
  EXPECT_EQ(Outline(0).points, (Points{{500, 260}, {400, 300}, {330, 250}}));

  Outline(0).id = "rim";
  Frame({K::KEY_I});
  EXPECT_EQ(entry.label, "line id ");
  EXPECT_EQ(entry.text, "rim");
  entry.onEnter("hull");
  EXPECT_EQ(Outline(0).id, "hull");
  Frame();
  Frame({K::KEY_I});
  // The callback is still held in entry while its outline is dropped, so calling it must cope with
  // an outline that is no longer in the list.
  mode.EnterMode();
  entry.onEnter("late");  // the outline has gone: nothing to name

  SetOutlines({{{330, 250}, {400, 300}, {500, 260}}});
  // Brings the end point to the origin at (320, 240): 330 - 320 and 250 - 240 give 10 and 10. The
  // last point gives 500 - 320 = 180 and 260 - 240 = 20.
  Frame({K::KEY_LEFTSQUAREBRACKET});
  EXPECT_EQ(EditorDraw::scrollX, 10);
  EXPECT_EQ(EditorDraw::scrollY, 10);
  Frame({K::KEY_RIGHTSQUAREBRACKET});
  EXPECT_EQ(EditorDraw::scrollX, 180);
  EXPECT_EQ(EditorDraw::scrollY, 20);
  // The scroll keys take none, since they change the view and not the outlines.
  EXPECT_EQ(snapshots, 5) << "8, 8, R, I, I: each before its change";

  mode.EnterMode();
  EXPECT_TRUE(mode.objLines.empty()) << "entering again empties the outlines";
  EXPECT_EQ(EditorDraw::scrollX, 0);
  EXPECT_EQ(EditorDraw::scrollY, 0);
}

TEST_F(ObjColTest, InfoLines) {
  EditorDraw::scrollX = 10.5;
  EditorDraw::scrollY = -2.5;
  MouseControl::x = 5;
  MouseControl::y = 7;
  EXPECT_EQ(mode.RenderHud(10, 30), 30 + 16 * 12);
  ASSERT_EQ(hud.size(), 16u);
  EXPECT_EQ(hud[0], "I: Line ID: NONE");
  EXPECT_EQ(hud[13], "[ and ]: Move to first / last point of selected line");
  EXPECT_EQ(hud[14], "ScrollPos: 11 -2");
  // Scroll is added and the origin taken off before the cut: 5 + 10.5 - 320 = -304.5 gives -304,
  // and 7 - 2.5 - 240 = -235.5 gives -235.
  EXPECT_EQ(hud[15], "CursorPos: -304 -235");

  SetOutlines({{{1, 1}}});
  Outline(0).id = "rim";
  Outline(0).type = 1;
  hud.clear();
  mode.RenderHud(10, 30);
  // The type line is added at the end only when there is a current outline, so the lines before it
  // keep their positions.
  ASSERT_EQ(hud.size(), 17u);
  EXPECT_EQ(hud[0], "I: Line ID: rim");
  EXPECT_EQ(hud[16], "Type: path");
}

TEST_F(ObjColTest, OperationsNoKeyReaches) {
  SetOutlines({{{0, 0}, {10, 0}, {20, 0}, {30, 0}}});
  mode.currentPointIndex = 0;
  // The point near (30, 1) ends the range that begins at the current point. Each of the three
  // edges between gets a midpoint, so four points become seven.
  mode.Lines_Subdivide(30, 1);
  EXPECT_EQ(Outline(0).points, (Points{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}}));
  mode.Lines_Subdivide(0, 0);
  EXPECT_EQ(Outline(0).points.size(), 7u) << "the current point itself";

  SetOutlines({{{0, 0}, {0, -10}, {0, 10}, {200, 0}}});
  mode.Lines_MovePoints(0, 0);
  // Points 10 units from the given place are pushed 4.5 further out along their own direction. The
  // one exactly there and the one 200 away stay put.
  EXPECT_EQ(Outline(0).points, (Points{{0, 0}, {0, -14.5}, {0, 14.5}, {200, 0}}));

  SetOutlines({{{0, 0}}, {{50, 50}}});
  // About 2.2 units from (50, 50), near enough to select its outline; a miss clears the selection
  // instead of keeping the old one.
  mode.Lines_SelectLineByPoint(52, 51);
  EXPECT_EQ(mode.currentLineIndex, 1);
  mode.Lines_SelectLineByPoint(500, 500);
  EXPECT_EQ(mode.currentLineIndex, -1);
}

struct Rgb {
  int r, g, b;
};
// Splits a pixel stored as alpha, red, green and blue from the top byte down; the alpha is
// dropped.
Rgb At(const pf::BitmapData& bmp, int x, int y) {
  std::uint32_t c = bmp.getPixel32(x, y);
  return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

TEST_F(ObjColTest, DrawsTheDefinitionTheCrossAndTheOutlines) {
  GraphicObjects::InitOnce();
  pieces = {1};
  SetOutlines({{{260, 200}, {380, 200}, {380, 280}, {260, 280}}, {{100, 400}, {200, 420}}});
  mode.currentPointIndex = 1;
  // DrawLinesScreen takes no bitmap, so Render is given the same screen bitmap for the outlines
  // and the picture to end up together.
  pf::BitmapData& bmp = EditorDraw::GetScreenBD();
  EditorDraw::ClearLinesScreen();
  mode.Render(bmp);
  EditorDraw::DrawLinesScreen();
  pf::png::Write(bmp, testing_support::OutputDir() + "/objcol_traced.png");

  EXPECT_EQ(bmp.getPixel32(5, 5), 0xFF445566u);
  EXPECT_EQ(bmp.getPixel32(310, 240), 0xFFFF0000u) << "the cross's left end";
  EXPECT_EQ(bmp.getPixel32(320, 230), 0xFFFF0000u) << "its top end";
  // The edge is sampled midway between two corners, away from the markers. The other two lie 2
  // pixels outside their points, above (380, 200) and below (260, 280), on the border of the
  // square marker.
  Rgb edge = At(bmp, 320, 200), marker = At(bmp, 380, 198), corner = At(bmp, 260, 282);
  EXPECT_GT(edge.r + edge.g + edge.b, 600) << "white top edge, 2 px for the current outline";
  // The markers' 1-pixel edges fall half on each of two pixel rows.
  EXPECT_TRUE(marker.r > 130 && marker.g > 130 && marker.b < 80) << "the current point in yellow";
  EXPECT_TRUE(corner.r > 130 && corner.g < 60) << "the other points in red";
  int drawn = 0;
  for (int y = 150; y < 330; y++)
    for (int x = 230; x < 410; x++) drawn += bmp.getPixel32(x, y) != 0xFF445566u;
  // The outline, about 400 pixels round and 2 wide, gives some 800 pixels and the cross about 40,
  // so passing 2000 takes the cow as well.
  EXPECT_GT(drawn, 2000) << "the cow is drawn about the origin";

  // Two pieces: no definition, only the cross.
  pieces = {1, 2};
  mode.objLines.clear();
  EditorDraw::ClearLinesScreen();
  mode.Render(bmp);
  EditorDraw::DrawLinesScreen();
  pf::png::Write(bmp, testing_support::OutputDir() + "/objcol_empty.png");
  drawn = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) drawn += bmp.getPixel32(x, y) != 0xFF445566u;
  EXPECT_GT(drawn, 0);
  // Arms reaching 10 pixels each way make two lines of 21 pixels, 42 at most with the centre
  // counted twice.
  EXPECT_LE(drawn, 42) << "the cross alone";
}

}  // namespace
