// The road mode in the open editor: loading the level's road into the
// columns and writing it back, undo, the keys and block commands, the
// object view and the drawing, on a small road put into the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/EditorHandOffs.h"
#include "editor/EditorHarness.h"
#include "game/EdObj.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "platform/Graphics.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"
#include "support/TestSupport.h"

namespace {

using K = KeyReader;
using P = PhysEditor;
using Spans = std::vector<std::pair<int, int>>;

// Reads a column as it stands in the editor; LayoutSpans below reads the level. The difference
// between the two shows whether a write-back has taken place.
Spans SpansOf(const Ed_RoadColumn& col) {
  Spans out;
  for (auto& b : col.blocks) out.push_back({b->z0, b->z1});
  return out;
}

// Opens the editor through the harness and gives the current level a small road of 2406 units: two
// surface blocks and one bend. The remaining kinds are left without blocks so that loading has to
// fill their columns.
class RoadMode : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    level_ = P::GetCurrentLevel();
    ASSERT_NE(level_, nullptr);
    level_->roadLayout = std::make_shared<RoadLayout>();
    AddBlock("surface", -1, 0, 1000);
    AddBlock("surface", -1, 1000, 2406);
    AddBlock("bend", -1, 0, 2406);
    // The road must be complete before this key, because the columns are loaded on entering the
    // mode.
    Press(K::KEY_F4);
    road_ = P::editModeObj_Road.get();
    // The tests call road_ directly while the keys go to the current mode, so both must be the
    // same object.
    ASSERT_EQ(P::currentModeObject.get(), road_);
    // Centre 220, half-range 220: row = 460 - z.
    road_->SetCameraZ(220);
    road_->visibleArea = 220;
  }
  void TearDown() override {
    // One of the tests installs a hand-off function; it is taken out here so that later tests do
    // not find it.
    EditorHandOffs::Reset();
    EditorHarness::TearDown();
  }
  RoadBlockBase& AddBlock(const char* kind, int id, int z0, int z1) {
    auto b = RoadBlock_Create(kind);
    b->groupID = id;
    b->z0 = z0;
    b->z1 = z1;
    b->RecalcLength();
    // Refers to the block itself and is taken before the pointer is moved away, so it stays valid
    // when the list of blocks grows.
    RoadBlockBase& out = *b;
    level_->roadLayout->GetBlocks().push_back(std::move(b));
    return out;
  }
  // Fails the test when the column is missing but still has to return a reference, so it hands
  // back the first column. Tests call it again after an edit or undo and so do not depend on the
  // column objects staying the same.
  Ed_RoadColumn& Col(const std::string& type, int id = -1) {
    for (auto& c : road_->columns)
      if (c->type == type && c->id == id) return *c;
    ADD_FAILURE() << "no column " << type;
    return *road_->columns.front();
  }
  double ColX(const Ed_RoadColumn& c) const { return c.hoverArea.x + c.hoverArea.width / 2; }
  // A key held over a click at (x, row), after a move there.
  void ClickWith(int key, double x, double row) {
    MoveTo(x, row);
    Down(key);
    // Lets the editor see the key as held before the click arrives; the key is let go after the
    // click for the same reason.
    Frames();
    Click(x, row);
    Up(key);
    Frames();
  }
  Spans LayoutSpans(const char* kind) const {
    Spans out;
    for (auto& b : level_->roadLayout->GetBlocks())
      if (b->type == kind) out.push_back({b->z0, b->z1});
    return out;
  }

  Level* level_ = nullptr;
  EditMode_Road* road_ = nullptr;
};

// Surface and bend show what the level holds. Width has no block there, so it gets one from 0 to
// the road's end at 2406, and the object column gets a block of type base.
TEST_F(RoadMode, EntryLoadsTheColumnsAndGivesAnEmptyColumnOneBlockOverTheRoad) {
  EXPECT_EQ(SpansOf(Col("surface")), (Spans{{0, 1000}, {1000, 2406}}));
  EXPECT_EQ(SpansOf(Col("bend")), (Spans{{0, 2406}}));
  EXPECT_EQ(SpansOf(Col("width")), (Spans{{0, 2406}}));
  EXPECT_EQ(SpansOf(Col("objects", 0)), (Spans{{0, 2406}}));
  EXPECT_EQ(Col("objects", 0).blocks[0]->type, "base");
  EXPECT_EQ(road_->ColumnsLoadedFrom(), P::currentLevel);
  EXPECT_TRUE(road_->canRenderFromGame);
}

TEST_F(RoadMode, TheCameraLineLiesOnRow240AndTheStripKeepsTheFill) {
  road_->SetCameraZ(1203);
  road_->visibleArea = 5000;
  // Takes away the marker lines, which could otherwise cross the sampled pixels.
  road_->posMarkers.clear();
  Press(K::KEY_2);  // no preview
  EXPECT_EQ(road_->columns.front()->GetScreenYpos(road_->cameraZPos, road_->visibleArea, road_->cameraZ),
            240);
  // The strip reaches 50 pixels past the right edge of the columns, so 45 samples inside it and 55
  // just outside.
  double right = road_->ColumnSpan().second;
  // The 1-pixel white line, smoothed over the row's edge, lightens row 240.
  std::uint32_t line = ScreenPixel(int(right) + 45, 240);
  // Blue and red are compared with those of the plain fill 0x445566. Smoothing makes the exact
  // colour of the line uncertain, so being lighter is enough.
  EXPECT_GT(line & 0xFF, 0x66u);
  EXPECT_GT(line >> 16, 0x44u);
  EXPECT_EQ(ScreenPixel(int(right) + 45, 241), 0x445566u);
  EXPECT_EQ(ScreenPixel(int(right) + 55, 240), 0x445566u) << "50 pixels past the columns";
  EXPECT_EQ(ScreenPixel(1000, 300), 0x445566u);
}

// An edit changes the columns alone. The level keeps its old two blocks until F4 leaves the mode
// and writes the columns back; the columns are then read from the level again and show the same
// three blocks.
TEST_F(RoadMode, LeavingWritesBackAndEnteringAgainReloads) {
  Ed_RoadColumn& surface = Col("surface");
  surface.SplitBlock(surface.blocks[0].get(), 400);
  EXPECT_EQ(LayoutSpans("surface"), (Spans{{0, 1000}, {1000, 2406}})) << "no write-back before leaving";
  Press(K::KEY_F4);
  EXPECT_EQ(LayoutSpans("surface"), (Spans{{0, 400}, {400, 1000}, {1000, 2406}}));
  EXPECT_EQ(SpansOf(Col("surface")), (Spans{{0, 400}, {400, 1000}, {1000, 2406}}));
  // The columns' default blocks were written back too.
  EXPECT_EQ(LayoutSpans("width"), (Spans{{0, 2406}}));
  // The game's road is made again from the layout as well, and a split leaves the lap length as it
  // was.
  ASSERT_TRUE(Game::road);
  EXPECT_EQ(Game::road->GetLapLength(), 2406);
}

// The write-back replaces what belongs to its columns and leaves the rest alone. The zone with id
// 3 and the object with column 9 belong to none, so losing them would silently damage a level that
// uses them.
TEST_F(RoadMode, TheWriteBackKeepsWhatNoColumnShowsAndWritesOnlyTheLevelItCameFrom) {
  AddBlock("aizone", 3, 0, 500);
  auto stray = std::make_unique<EdObj>();
  stray->typeName = "stray";
  stray->columnID = 9;
  level_->roadLayout->GetObjects().push_back(std::move(stray));
  road_->MakeRoadDataFromColumnData();
  EXPECT_EQ(LayoutSpans("aizone"), (Spans{{0, 500}}));
  ASSERT_EQ(level_->roadLayout->GetObjects().size(), 1u);
  EXPECT_EQ(level_->roadLayout->GetObjects()[0]->typeName, "stray");

  // Another level's road is never replaced by these columns.
  Levels::list.emplace_back();
  std::int32_t other = std::int32_t(Levels::list.size()) - 1;
  Levels::list.back().roadLayout = std::make_shared<RoadLayout>();
  // The index is put back before the added level is removed, as it would otherwise point past the
  // end of the list.
  std::int32_t own = P::currentLevel;
  P::currentLevel = other;
  road_->MakeRoadDataFromColumnData();
  EXPECT_TRUE(Levels::list.back().roadLayout->GetBlocks().empty());
  P::currentLevel = own;
  Levels::list.pop_back();
}

TEST_F(RoadMode, XWithAClickSplitsTheHoveredBlockAndUndoPutsItBack) {
  Ed_RoadColumn& surface = Col("surface");
  // Centre 1203 with a half-range of 1203 brings the whole road, 0 to 2406, into view, so both
  // blocks can be clicked.
  road_->SetCameraZ(1203);
  road_->visibleArea = 1203;
  // The selection follows the undo by its index.
  Click(ColX(surface), surface.GetScreenYpos(1203, 1203, 600));
  ASSERT_EQ(road_->selectedBlock, surface.blocks[0].get());
  double row1500 = surface.GetScreenYpos(1203, 1203, 1500);
  ClickWith(K::KEY_X, ColX(surface), row1500);
  ASSERT_EQ(Col("surface").blocks.size(), 3u);
  // A row stands for more than five units here, so the split need not fall on 1500 exactly. The
  // expected joint goes through the same conversion from the row as the click.
  EXPECT_EQ(Col("surface").blocks[1]->z1, road_->ScreenPosToRoadPos(row1500));
  EXPECT_EQ(road_->subMode, "null");
  EXPECT_EQ(LayoutSpans("surface").size(), 2u) << "the preview waits for R";
  Press(K::KEY_U);
  EXPECT_EQ(SpansOf(Col("surface")), (Spans{{0, 1000}, {1000, 2406}}));
  // The blocks may have been replaced by the undo, so the selection is checked against the block
  // now at index 0 and not against an old pointer.
  EXPECT_EQ(road_->selectedBlock, Col("surface").blocks[0].get());
  Frames();
  EXPECT_EQ(LayoutSpans("surface"), (Spans{{0, 1000}, {1000, 2406}}));
  EXPECT_EQ(road_->UndoCount(), 0u);
  // With no snapshot left, a further undo must leave the columns alone.
  Press(K::KEY_U);
  EXPECT_EQ(SpansOf(Col("surface")), (Spans{{0, 1000}, {1000, 2406}}));
}

// The split is made directly on the column, so the level knows nothing of it until R writes the
// columns to the layout.
TEST_F(RoadMode, RRedrawsThePreviewRoad) {
  Ed_RoadColumn& surface = Col("surface");
  surface.SplitBlock(surface.blocks[0].get(), 300);
  Press(K::KEY_R);
  EXPECT_EQ(LayoutSpans("surface"), (Spans{{0, 300}, {300, 1000}, {1000, 2406}}));
}

TEST_F(RoadMode, DeleteClickJoinsAtTheJointWithTheLowerBlocksParameters) {
  Ed_RoadColumn& surface = Col("surface");
  surface.blocks[0]->objParameters.SetParam("surface", "zone2_a");
  // Taken before the join, since the block may not survive it and the joined one must carry these
  // values.
  std::string lower = surface.blocks[0]->objParameters.ToString();
  road_->SetCameraZ(1203);
  road_->visibleArea = 1203;
  double joint = surface.GetScreenYpos(1203, 1203, 1000);
  // Rows grow downward while z grows upward, so 20 rows below the joint lies in the lower block,
  // which is thereby selected. The selection must be dropped by the join, or it could point to a
  // removed block.
  Click(ColX(surface), joint + 20);
  ClickWith(K::KEY_DELETE, ColX(surface), joint + 2);
  ASSERT_EQ(SpansOf(Col("surface")), (Spans{{0, 2406}}));
  EXPECT_EQ(Col("surface").blocks[0]->objParameters.ToString(), lower);
  EXPECT_EQ(road_->selectedBlock, nullptr);
  // Nearest the column's end there is no joint to remove.
  ClickWith(K::KEY_DELETE, ColX(surface), surface.GetScreenYpos(1203, 1203, 2406) + 2);
  EXPECT_EQ(SpansOf(Col("surface")), (Spans{{0, 2406}}));
}

TEST_F(RoadMode, AreaCopyAndPasteTakeTheTargetColumnsId) {
  Ed_RoadColumn& edge0 = Col("edge", 0);
  Ed_RoadColumn& edge1 = Col("edge", 1);
  edge0.blocks.clear();
  for (auto [a, b] : Spans{{0, 200}, {200, 600}}) {
    // A default block reaches from 0 to the given end, so the start is moved afterwards and the
    // length worked out again.
    edge0.CreateDefaultBlock(b);
    edge0.blocks.back()->z0 = a;
    edge0.blocks.back()->RecalcLength();
  }
  road_->columnDragColumn = &edge0;
  // The rows stand for z 120 and 480. The copy cuts the blocks to 120-200 and 200-480 and then
  // moves them to start at 0, which gives 0-80 and 80-360.
  road_->columnDragY0 = 460 - 120;
  road_->columnDragY1 = 460 - 480;
  road_->FinishColumnCopy();
  ASSERT_TRUE(road_->copiedColumn);
  EXPECT_EQ(SpansOf(*road_->copiedColumn), (Spans{{0, 80}, {80, 360}}));
  road_->hoveredColumn = &edge1;
  // The copy is 360 long, so 1000 to 1360 is cleared in the target and filled with the two pieces.
  // The road keeps its length and the blocks still abut.
  road_->PasteColumn(1000);
  EXPECT_EQ(SpansOf(edge1), (Spans{{0, 1000}, {1000, 1080}, {1080, 1360}, {1360, 2406}}));
  // The pieces come from column 0. With their old id they would go back to that column on the next
  // load.
  for (auto& b : edge1.blocks) EXPECT_EQ(b->groupID, 1);
  // Into a column of another kind nothing is pasted.
  road_->hoveredColumn = &Col("width");
  road_->PasteColumn(1000);
  EXPECT_EQ(SpansOf(Col("width")), (Spans{{0, 2406}}));
  // An area over no block keeps the last copy.
  road_->columnDragColumn = &edge0;
  road_->columnDragY0 = 460 - 5000;
  road_->columnDragY1 = 460 - 6000;
  road_->FinishColumnCopy();
  EXPECT_EQ(SpansOf(*road_->copiedColumn), (Spans{{0, 80}, {80, 360}}));
}

// A step moves the end of the block under the drag and of all that follows, in all the columns
// together, while the block's own start stays. The drag starts at z 500, in the surface block that
// begins at 400, so the end may come down to 450 and no further.
TEST_F(RoadMode, SpaceDragMovesTheEndsHoldingTheStartAndRefusesBelowTheFloor) {
  Ed_RoadColumn& surface = Col("surface");
  surface.SetJointPos(surface.blocks[0].get(), 400, 50);
  // The other columns are cut to one block, so that the surface column alone sets the limit.
  for (auto& c : road_->columns)
    if (c.get() != &surface) c->blocks.resize(1);
  road_->StartDragSpace(460 - 500);
  road_->DragSpaceStep(-1956);  // 2406 to 450: the floor
  EXPECT_EQ(SpansOf(surface), (Spans{{0, 400}, {400, 450}}));
  EXPECT_EQ(Col("bend").blocks[0]->z1, 450);
  // One unit more would leave the last surface block 49 long. The step is refused for all columns,
  // since ends that moved apart would break the common length of the road.
  road_->DragSpaceStep(-1);
  EXPECT_EQ(SpansOf(surface), (Spans{{0, 400}, {400, 450}}));
  // A refused step does not end the drag: the next one counts from where the ends are.
  road_->DragSpaceStep(100);
  EXPECT_EQ(SpansOf(surface), (Spans{{0, 400}, {400, 550}}));
}

TEST_F(RoadMode, ViewKeysAndZoom) {
  road_->SetCameraZ(0);
  road_->visibleArea = 5000;
  road_->columnDragY0 = 300;
  road_->columnDragY1 = 100;
  road_->ZoomToArea();
  // The 440 rows show 10000 units, about 22.73 a row. Row 300 is then z -1364 and row 100 is z
  // 3182; their middle is 909 and half their distance is 2273.
  EXPECT_EQ(road_->cameraZ, 909);
  EXPECT_EQ(road_->visibleArea, 2273);
  road_->columnDragY0 = road_->columnDragY1 = 200;
  road_->ZoomToArea();
  EXPECT_EQ(road_->visibleArea, 100) << "an area of no height";

  road_->SetCameraZ(0);
  road_->visibleArea = 5000;
  // One row down is about 22.73 units toward lower z, rounded to -23.
  EXPECT_EQ(road_->ScreenDYToRoadDY(1), -23);
  // Goes back to the whole road: the centre and the half-range are both half of 2406.
  Press(K::KEY_BACKSPACE);
  EXPECT_EQ(road_->cameraZ, 1203);
  EXPECT_EQ(road_->visibleArea, 1203);
  road_->visibleArea = 900;
  Down(K::KEY_EQUALS);
  // Held for several frames, the key zooms in from 900 and stops at 100, the same smallest range
  // as for an area of no height.
  Frames(4);
  Up(K::KEY_EQUALS);
  Frames();
  EXPECT_EQ(road_->visibleArea, 100);
}

TEST_F(RoadMode, UpAndDownWrapAndCopiedParametersPasteOnlyOntoTheirKind) {
  Ed_RoadColumn& surface = Col("surface");
  road_->selectedColumn = &surface;
  road_->selectedBlock = surface.blocks[1].get();
  // With two blocks in the column, either key leads to the other block.
  Press(K::KEY_UP);
  EXPECT_EQ(road_->selectedBlock, surface.blocks[0].get());
  Press(K::KEY_DOWN);
  EXPECT_EQ(road_->selectedBlock, surface.blocks[1].get());

  surface.blocks[1]->objParameters.SetParam("surface", "zone3_b");
  Press(K::KEY_C);
  road_->selectedBlock = surface.blocks[0].get();
  Press(K::KEY_V);
  EXPECT_EQ(surface.blocks[0]->objParameters.ToString(), surface.blocks[1]->objParameters.ToString());
  Ed_RoadColumn& bend = Col("bend");
  std::string before = bend.blocks[0]->objParameters.ToString();
  road_->selectedColumn = &bend;
  road_->selectedBlock = bend.blocks[0].get();
  // The paste onto a bend must change nothing, but the snapshot is taken before the kinds are
  // compared. An undo after a refused paste therefore uses up one step without a visible effect.
  std::size_t snapshots = road_->UndoCount();
  Press(K::KEY_V);
  EXPECT_EQ(bend.blocks[0]->objParameters.ToString(), before);
  EXPECT_EQ(road_->UndoCount(), snapshots + 1) << "the snapshot is still taken";
}

// The second block now starts at 900, inside the first, which ends at 1000, and the message names
// the first.
TEST_F(RoadMode, OverlappingBlocksBlinkAnOverlapError) {
  Col("surface").blocks[1]->z0 = 900;
  int shown = 0;
  for (int i = 0; i < 4; i++) {
    Frames();
    auto texts = HudTexts();
    shown += std::count(texts.begin(), texts.end(), "OVERLAP ERROR: surface_-1  block 0");
  }
  // The message blinks, so it is present in two of the four frames; this holds whichever phase the
  // loop starts in.
  EXPECT_EQ(shown, 2);
}

TEST_F(RoadMode, TheObjectViewPlacesDuplicatesAndRaisesObjects) {
  EditorHandOffs::libraryFirstDefinition = [] { return std::optional<std::string>("rock"); };
  Ed_RoadColumn& objects = Col("objects", 0);
  Click(ColX(objects), 300);
  // A click on an object column opens the object view, in which that column is widened to x 700 to
  // 1000.
  ASSERT_TRUE(road_->inObjectMode);
  EXPECT_EQ(objects.hoverArea.x, 700);
  EXPECT_EQ(objects.hoverArea.width, 300);
  auto& list = static_cast<Ed_RoadColumnObjectMode&>(objects).objects;
  Down(K::KEY_A);
  Frames();
  // The left edge, 700, stands for road x -1000 and the right edge, 1000, for x 1000. Row 300 is z
  // 160.
  Click(700, 300);
  Click(999.99, 300);  // a second click without a second press places nothing
  Up(K::KEY_A);
  Frames();
  // A new press of the key is needed for the second object, so the key was let go first.
  Down(K::KEY_A);
  Frames();
  Click(1000, 360);
  Up(K::KEY_A);
  Frames();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->x, -1000);
  EXPECT_EQ(list[0]->typeName, "rock");
  EXPECT_EQ(list[0]->columnID, 0);
  EXPECT_EQ(list[0]->z, 160);
  EXPECT_EQ(list[0]->objParameters.ToString(), "editor_layer=1");
  EXPECT_EQ(list[1]->x, 1000);

  Click(700, 300);
  ASSERT_EQ(road_->selectedObject, list[0].get());
  // A duplicate is placed 100 further in x and in z and becomes the selection. The second press
  // therefore copies the copy: x goes -1000, -900, -800 and z goes 160, 260, 360.
  Press(K::KEY_D);
  Press(K::KEY_D);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2]->x, -900);
  EXPECT_EQ(list[3]->x, -800);
  EXPECT_EQ(list[3]->z, 360);
  EXPECT_EQ(road_->selectedObject, list[3].get());

  // SHIFT-drag 10 rows up raises it by 10.
  double y0 = list[3]->y;
  // This is where the last duplicate is drawn: x -800 is 700 + 200 * 0.15 = 730, and z 360 is row
  // 100.
  MoveTo(730, 100);
  Down(K::KEY_SHIFT);
  Frames();
  // Press and release are sent apart, because the move has to come while the button is down. With
  // SHIFT held it changes the height y and not the place on the road.
  Mouse(pf::InputEvent::Kind::MouseDown, 730, 100);
  Frames();
  MoveTo(730, 90);
  Mouse(pf::InputEvent::Kind::MouseUp, 730, 90);
  Up(K::KEY_SHIFT);
  Frames();
  EXPECT_EQ(list[3]->y, y0 + 10);

  Press(K::KEY_M);
  EXPECT_FALSE(road_->inObjectMode);
  EXPECT_EQ(objects.hoverArea.width, 20);
  // Leaving the mode writes the objects back.
  Press(K::KEY_F4);
  EXPECT_EQ(level_->roadLayout->GetObjects().size(), 4u);
}

// The candidates are the block ends 0, 1000 and 2406 and the active marker at 1100. From 1050 both
// 1000 and 1100 are 50 away, and the block end wins because it was gathered first. From 1061 the
// marker at 1060 would be nearest, but it is inactive, so 1100 is taken.
TEST_F(RoadMode, SnapGoesToTheNearestBlockEndOrMarkerTheFirstGatheredOnATie) {
  road_->posMarkers.clear();
  ED_PosMarker at1100, off;
  at1100.type = off.type = "absolute";
  at1100.repeat = off.repeat = false;
  at1100.pos = 1100;
  off.pos = 1060;
  off.active = false;
  road_->posMarkers = {at1100, off};
  struct Case {
    bool snap;
    int z, snapped;
  } cases[] = {
      {false, 1050, 1050}, {true, 1050, 1000}, {true, 1080, 1100},
      {true, 1061, 1100},  {true, 20, 0},      {true, 3000, 2406},
  };
  for (const Case& c : cases) {
    road_->useSnap = c.snap;
    EXPECT_EQ(road_->SnapY(460 - c.z), 460 - c.snapped) << c.z << (c.snap ? " snapped" : "");
  }
  road_->useSnap = false;
  Press(K::KEY_G);
  EXPECT_TRUE(road_->useSnap);
  // The key also has a meaning in the editor shell, the drawing grid, and must not switch both at
  // once.
  EXPECT_FALSE(P::gridMode_active) << "G is the road's snap here";
}

TEST_F(RoadMode, ThePlayTimeDrawingEmptiesTheOverlayFirst) {
  pf::Graphics& overlay = EditorDraw::GetLinesScreen().graphics();
  // A leftover shape away from the columns. If the overlay were not emptied, such shapes would
  // pile up from frame to frame.
  EditorDraw::FillPoly({{900, 380}, {1000, 380}, {1000, 420}, {900, 420}}, 0xFFFFFF, 1);
  ASSERT_TRUE(overlay.hitTest(950, 400));
  pf::BitmapData frame(640, 480, false, 0xFF000000);
  road_->RenderFromGame(frame, 1203);
  EXPECT_FALSE(overlay.hitTest(950, 400));
  // Emptying alone would pass the check before this one, so something must also have been drawn
  // again.
  EXPECT_TRUE(overlay.hitTest(ColX(Col("surface")), 240)) << "the columns drawn for the window at 1203";
}

TEST_F(RoadMode, TheBlockViewsStatusLines) {
  road_->SetCameraZ(1203);
  road_->visibleArea = 1203;
  // Row 100 is about z 1968 in this view, inside the second surface block, whose span the lines
  // below show.
  Click(ColX(Col("surface")), 100);
  Frames();
  auto texts = HudTexts();
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("G (click) Toggle Grid Snap [OFF]"));
  EXPECT_TRUE(has("SELECTED BLOCK:"));
  EXPECT_TRUE(has("type: surface_-1"));
  EXPECT_TRUE(has("zpos: 1000 - 2406 LEN: 1406"));
  EXPECT_TRUE(has("Camera: 0 100 1203"));
  // The two cursor figures are equal here, with the snap off as its line above says.
  std::int32_t z = road_->ScreenPosToRoadPos(100);
  EXPECT_TRUE(has("Cursor: " + std::to_string(z) + "  /  " + std::to_string(z)));
}

// The snapshot is asked for through the shell and reaches the road's own stack. Starting the
// editor anew must empty that stack too, since its entries describe columns of the earlier
// session.
TEST_F(RoadMode, TheRoadUndoStackEmptiesWithTheShells) {
  P::UndoTakeSnapshot();
  EXPECT_EQ(road_->UndoCount(), 1u);
  P::InitEditor(0, 0);
  EXPECT_EQ(road_->UndoCount(), 0u);
  EXPECT_TRUE(P::undoList.empty());
}

TEST_F(RoadMode, AColumnOfAKindNobodyMakesIsSkippedWithATraceLine) {
  pugi::xml_node editor = RoadData::xml_data.child("data").child("editor");
  // Placed right after the general element, ahead of the other columns, so that any room given to
  // it would shift them all.
  pugi::xml_node bad = editor.insert_child_after("column", editor.child("general"));
  bad.append_attribute("type") = "nosuchkind";
  bad.append_attribute("width") = 40;
  // A mode of its own reads the changed settings, while road_ keeps the columns made before and
  // serves as the model.
  EditMode_Road fresh;
  {
    testing_support::TraceCapture trace;
    fresh.InitOnce();
    EXPECT_TRUE(trace.contains("road editor: no block kind \"nosuchkind\", column skipped"));
  }
  // The settings are shared, so the entry is removed before anything else reads them.
  editor.remove_child(bad);
  // The loop below indexes both lists, so their sizes must agree first.
  ASSERT_EQ(fresh.columns.size(), road_->columns.size());
  for (std::size_t i = 0; i < fresh.columns.size(); i++) {
    EXPECT_EQ(fresh.columns[i]->type, road_->columns[i]->type);
    EXPECT_EQ(fresh.columns[i]->hoverArea.x, road_->columns[i]->hoverArea.x)
        << "the skipped entry takes no room";
  }
}

// Every block kind and id that a level's road uses has a column.
TEST_F(RoadMode, EveryBlockOfTheLevelsHasAColumn) {
  // Kind and id together name a column: the same kind can have several, as edge has with 0 and 1.
  std::set<std::pair<std::string, int>> shown;
  for (auto& c : road_->columns) shown.insert({c->type, c->id});
  // The loop ends at the first index for which there is no level. A block without a column could
  // be neither seen nor edited in the road mode.
  for (std::int32_t i = 0; Levels::GetLevel(i); i++) {
    Level* level = Levels::GetLevel(i);
    if (!level->roadLayout) continue;
    for (auto& b : level->roadLayout->GetBlocks())
      EXPECT_TRUE(shown.count({b->type, b->groupID})) << level->id << ": " << b->GetNameIdString();
  }
}

}  // namespace
