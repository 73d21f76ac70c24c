// The line mode in the open editor: drawing lines and boxes, hit tests,
// scale and rotate drags, point and line edits and the vertices export.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/EditorHandOffs.h"
#include "editor/EditorHarness.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Levels.h"

namespace {

using K = KeyReader;
using P = PhysEditor;
using Kind = pf::InputEvent::Kind;

// Each test starts in the line mode with no lines in the level, nothing selected and scroll at 0.
// At the opening zoom of 1, pointer coordinates are then also world coordinates, so the numbers in
// the tests can be read as either. lm_ and lines_ only borrow what the shell and the level own,
// and they are fetched anew in each SetUp.
class LineMode : public EditorHarness {
 protected:
  void SetUp() override {
    // The editor has to be open before F6 can mean anything, so the harness goes first. A failed
    // ASSERT in SetUp keeps the test body from running with null pointers.
    EditorHarness::SetUp();
    Press(K::KEY_F6);
    lm_ = P::editModeObj_Lines.get();
    ASSERT_EQ(P::currentModeObject.get(), lm_);
    lines_ = EditMode_Base::GetCurrentLevelLines();
    ASSERT_NE(lines_, nullptr);
    lines_->clear();
    lm_->currentLineIndex = lm_->currentPointIndex = -1;
    P::scrollX = P::scrollY = 0;
  }
  void TearDown() override {
    // The hand-offs are cleared before the harness takes the editor down, so none is left set for
    // a later test.
    EditorHandOffs::Reset();
    EditorHarness::TearDown();
  }
  // The reference stays good when more lines are added, since the list holds shared pointers and
  // the line itself does not move. It ends when the line is removed from the list.
  EdLine& AddLine(std::vector<pf::Point> points) {
    auto line = std::make_shared<EdLine>();
    line->points = std::move(points);
    lines_->push_back(line);
    return *line;
  }
  // With the key held: press at a, move to b, release there.
  void DragWith(int key, pf::Point a, pf::Point b) {
    MoveTo(a.x, a.y);
    Down(key);
    // The key gets a frame of its own, so the mode already sees it held when the mouse button goes
    // down.
    Frames();
    Mouse(Kind::MouseDown, a.x, a.y);
    Frames();
    MoveTo(b.x, b.y);
    Mouse(Kind::MouseUp, b.x, b.y);
    Frames();
    // Only after the release has been handled, so that the whole drag runs with the key held.
    Up(key);
    Frames();
  }
  void ExpectPoints(const EdLine& line, std::vector<pf::Point> want, const char* what) {
    // The sizes must agree before the loop indexes both lists. This ASSERT leaves only the helper,
    // and the calling test goes on.
    ASSERT_EQ(line.points.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); i++) {
      EXPECT_NEAR(line.points[i].x, want[i].x, 1e-6) << what << " point " << i;
      EXPECT_NEAR(line.points[i].y, want[i].y, 1e-6) << what << " point " << i;
    }
  }

  EditMode_Lines* lm_ = nullptr;
  std::vector<std::shared_ptr<EdLine>>* lines_ = nullptr;
};

TEST_F(LineMode, HitTestsOfATwoPointLineReachJustUnder2Units) {
  AddLine({{100, 100}, {200, 100}});
  struct Case {
    double y;
    int hit;
  } cases[] = {{101.9, 0}, {102, -1}, {98.1, 0}, {98, -1}};
  // Both tests must give the same answer for a line of two points: a distance of 1.9 hits on
  // either side and exactly 2 misses.
  for (const Case& c : cases) {
    EXPECT_EQ(lm_->Lines_SelectLineByArea(150, c.y), c.hit) << "area at " << c.y;
    EXPECT_EQ(lm_->Lines_SelectLine(150, c.y), c.hit) << "edge at " << c.y;
  }
  // The point is level with the line but 50 past its end, so it is the segment that counts and not
  // the endless line through it.
  EXPECT_EQ(lm_->Lines_SelectLine(250, 100), -1) << "beyond the segment's end";
}

TEST_F(LineMode, NewLinesTakePointsClickByClickUntil9) {
  // N only arms the mode. The first click starts the line and moves on to "addpoint", and later
  // clicks extend that line.
  Press(K::KEY_N);
  EXPECT_EQ(lm_->subMode, "newline");
  Click(10, 10);
  EXPECT_EQ(lm_->subMode, "addpoint");
  Click(50, 10);
  Press(K::KEY_9);
  Click(50, 60);
  ASSERT_EQ(lines_->size(), 1u);
  ExpectPoints(*(*lines_)[0], {{10, 10}, {50, 10}}, "9 stops adding");
  // A second 9 takes up the same line again, so the next click becomes its third point rather than
  // the start of a new line.
  Press(K::KEY_9);
  Click(50, 60);
  ExpectPoints(*(*lines_)[0], {{10, 10}, {50, 10}, {50, 60}}, "three clicks");
  EXPECT_EQ(lm_->currentLineIndex, 0);
}

TEST_F(LineMode, ScaleAndRotateDragsAboutThePressPoint) {
  struct Case {
    int key;
    double dx;
    std::vector<pf::Point> want;
  };
  // A box around (500, 300), pressed at its centre.
  const std::vector<pf::Point> box = {{480, 290}, {520, 290}, {520, 310}, {480, 310}};
  // Gives the box turned by a radians about the press point (500, 300), as the expected result for
  // the rotate case.
  auto turned = [&](double a) {
    std::vector<pf::Point> out;
    for (auto p : box) {
      double x = p.x - 500, y = p.y - 300;
      out.push_back({500 + x * std::cos(a) - y * std::sin(a), 300 + x * std::sin(a) + y * std::cos(a)});
    }
    return out;
  };
  // Scaling uses the factor 1 + dx / 200: -200 gives 0 and collapses the box to the press point,
  // -400 gives -1 and mirrors it through that point. Rotation turns by dx / 200 radians, so 100
  // gives 0.5.
  const Case cases[] = {
      {K::KEY_T, -200, {{500, 300}, {500, 300}, {500, 300}, {500, 300}}},
      {K::KEY_T, -400, {{520, 310}, {480, 310}, {480, 290}, {520, 290}}},
      {K::KEY_T, 0, box},
      {K::KEY_Y, 100, turned(0.5)},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh box, because the drags change the points in place.
    lines_->clear();
    EdLine& line = AddLine(box);
    DragWith(c.key, {500, 300}, {500 + c.dx, 300});
    ExpectPoints(line, c.want, c.key == K::KEY_T ? "scale" : "rotate");
  }
}

TEST_F(LineMode, BoxesAreDraggedAndTheirCornersStayOrdered) {
  DragWith(K::KEY_M, {100, 100}, {200, 150});
  ASSERT_EQ(lines_->size(), 1u);
  EdLine& box = *(*lines_)[0];
  EXPECT_EQ(box.primitiveType, EdLine::PRIMITIVE_RECTANGLE);
  ExpectPoints(box, {{100, 100}, {200, 100}, {200, 150}, {100, 150}}, "drawn box");
  // Corner 0 dragged past corner 2 stays; dragged inside it moves.
  DragWith(K::KEY_SHIFT, {100, 100}, {250, 120});
  ExpectPoints(box, {{100, 100}, {200, 100}, {200, 150}, {100, 150}}, "corner 0 past corner 2");
  // The neighbours follow, so the box stays a rectangle: corner 1 takes the new y of 110 and
  // corner 3 the new x of 120. In the drag before, only x went past corner 2, yet y did not move
  // either, so such a move is refused whole.
  DragWith(K::KEY_SHIFT, {100, 100}, {120, 110});
  ExpectPoints(box, {{120, 110}, {200, 110}, {200, 150}, {120, 150}}, "corner 0 moved");
}

TEST_F(LineMode, LineEdits) {
  EdLine& line = AddLine({{100, 100}, {200, 100}, {200, 200}});
  line.id = "ground";
  lm_->currentLineIndex = 0;
  // A copy is shifted by (10, 10) and becomes the current line. The second D therefore copies the
  // first copy and ends up 20 away from the original. The id is not copied.
  Press(K::KEY_D);
  Press(K::KEY_D);
  ASSERT_EQ(lines_->size(), 3u);
  ExpectPoints(*(*lines_)[1], {{110, 110}, {210, 110}, {210, 210}}, "first copy");
  ExpectPoints(*(*lines_)[2], {{120, 120}, {220, 120}, {220, 220}}, "second copy");
  EXPECT_EQ((*lines_)[2]->id, "");
  EXPECT_EQ(lm_->currentLineIndex, 2);

  // S inserts on the segment under the cursor, A after the current point.
  lm_->currentLineIndex = 0;
  // One unit off the segment, which is within reach. The new point takes the cursor's position and
  // is not moved onto the segment, hence y = 101.
  MoveTo(150, 101);
  Press(K::KEY_S);
  ExpectPoints(line, {{100, 100}, {150, 101}, {200, 100}, {200, 200}}, "inserted on the segment");
  EXPECT_EQ(lm_->currentPointIndex, 1);
  // Index 3 is the last of four points. A needs a following point and so adds nothing.
  lm_->currentPointIndex = 3;
  Press(K::KEY_A);
  EXPECT_EQ(line.points.size(), 4u) << "nothing after the last point";
  Press(K::KEY_R);
  ExpectPoints(line, {{200, 200}, {200, 100}, {150, 101}, {100, 100}}, "reversed");

  Press(K::KEY_8);
  EXPECT_EQ(line.type, 1);
  Press(K::KEY_8);
  EXPECT_EQ(line.type, 0);
  EXPECT_EQ(lm_->newLineType, 0);

  // X over a one-point line's point removes the line.
  lines_->clear();
  // The list was just emptied, so the reference named line may no longer be used from here on.
  AddLine({{300, 300}});
  lm_->currentLineIndex = 0;
  // One unit beside the point, which is near enough for X to take it.
  MoveTo(301, 300);
  Press(K::KEY_X);
  EXPECT_TRUE(lines_->empty());
  EXPECT_EQ(lm_->currentLineIndex, -1);

  AddLine({{1, 1}, {5, 5}});
  // No line is current at this point, so Ctrl with Tab empties the list without needing a
  // selection. Ctrl goes down a frame earlier to be held when Tab arrives.
  Down(K::KEY_CONTROL);
  Frames();
  Press(K::KEY_TAB);
  Up(K::KEY_CONTROL);
  Frames();
  EXPECT_TRUE(lines_->empty());
}

TEST_F(LineMode, TheIdEntrySetsTheCurrentLinesId) {
  AddLine({{100, 100}, {200, 100}, {200, 200}});
  lm_->currentLineIndex = 0;
  Press(K::KEY_I);
  ASSERT_TRUE(P::isEntering);
  P::tf->setText("floor_a");
  Down(K::KEY_ENTER);
  Frames();
  Up(K::KEY_ENTER);
  Frames();
  EXPECT_EQ((*lines_)[0]->id, "floor_a");
}

TEST_F(LineMode, TheExportHandsThePickerAReturnAndCopiesTheVertices) {
  AddLine({{100, 100}, {95.5, 80.9}});
  lm_->currentLineIndex = 0;
  Press(K::KEY_E);
  EXPECT_EQ(P::editMode, P::editMode_PickPieceForLink);
  auto& picker = *P::editModeObj_PickPieceForLink;
  ASSERT_TRUE(picker.returnFunction);
  EdObj obj;
  // The vertices are written relative to the picked object and cut toward zero: 95.5 - 100 = -4.5
  // gives -4 and 80.9 - 100 = -19.1 gives -19.
  obj.x = obj.y = 100;
  // Calls the return function by hand, as a pick would. It copies the text and also brings the
  // line mode back.
  picker.returnFunction(&obj);
  EXPECT_EQ(Clipboard(), R"(vertices="0,0, -4,-19")");
  EXPECT_EQ(P::editMode, P::editMode_Lines);
  // A pick of nothing copies nothing and returns as well.
  Press(K::KEY_E);
  ASSERT_TRUE(picker.returnFunction);
  // The clipboard must still hold the text of the first export, and the mode has to return even
  // without an object.
  picker.returnFunction(nullptr);
  EXPECT_EQ(Clipboard(), R"(vertices="0,0, -4,-19")");
  EXPECT_EQ(P::editMode, P::editMode_Lines);
}

TEST_F(LineMode, WithoutALineTheHudSaysNoneAndTheEditKeysDoNothing) {
  // E is the one to watch: without a line it must not go to the pick mode, from which only a pick
  // leads back.
  for (int key : {K::KEY_X, K::KEY_S, K::KEY_A, K::KEY_D, K::KEY_E}) Press(key);
  EXPECT_TRUE(lines_->empty());
  EXPECT_EQ(P::editMode, P::editMode_Lines);
  auto texts = HudTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "I: Line ID: NONE"), texts.end());
}

}  // namespace
