// The road mode's keys, its sub-modes and the block view's pointer
// actions and commands: selection, parameter copy, splits, joints, slides,
// the space drag, the area copy and paste, and the zoom.
#include <algorithm>
#include <cmath>

#include "core/KeyReader.h"
#include "editor/EdConsole.h"
#include "editor/EditMode_Road.h"
#include "editor/EditorHandOffs.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"

namespace {

using K = KeyReader;

// Prints up to 15 significant digits without trailing zeros: 2500.0 becomes "2500". The buffer
// holds the longest such text.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

// The callback captures this mode, so the mode must still exist whenever the panel calls it.
void EditMode_Road::ShowPanelForSelection() {
  if (selectedBlock)
    EditorHandOffs::PanelShow(selectedBlock->objParameters, [this] { ParameterChanged(); });
  else
    EditorHandOffs::PanelClose();
}

void EditMode_Road::Update() {
  // The view keys come before the object-mode test and so work in both views.
  if (K::Pressed(K::KEY_SPACE) && selectedBlock && selectedColumn) SetCameraZ(selectedBlock->z0);
  if (K::Pressed(K::KEY_M) && inObjectMode) LeaveObjectView();
  if (K::Pressed(K::KEY_BACKSPACE)) FitToScreen();
  if (K::Pressed(K::KEY_DOT)) SetCameraZ(ScreenPosToRoadPos(my));
  if (K::Down(K::KEY_NUM_4)) cameraX -= 20;
  if (K::Down(K::KEY_NUM_6)) cameraX += 20;
  if (K::Down(K::KEY_NUM_2)) cameraY -= 10;
  if (K::Down(K::KEY_NUM_8)) cameraY += 10;
  double step = K::Down(K::KEY_SHIFT) ? 500 : 10;
  if (K::Down(K::KEY_LEFTSQUAREBRACKET)) SetCameraZ(cameraZ - step);
  if (K::Down(K::KEY_RIGHTSQUAREBRACKET)) SetCameraZ(cameraZ + step);
  // visibleArea is half the shown span, so one step changes the span by 800. The floor of 100
  // keeps the window from closing, which would leave the row mapping nothing to divide by.
  if (K::Down(K::KEY_MINUS)) visibleArea += 400;
  if (K::Down(K::KEY_EQUALS)) visibleArea = std::max(100.0, visibleArea - 400);

  // The object view ends the update here, so the block keys below do not act in it.
  if (inObjectMode) {
    UpdateObjectView();
    return;
  }
  if (K::Pressed(K::KEY_UP)) SelectNextBlock(1);
  if (K::Pressed(K::KEY_DOWN)) SelectNextBlock(-1);
  bool shift = K::Down(K::KEY_SHIFT);
  if (K::Pressed(K::KEY_C) && !shift) CopyBlockParameters();
  if (K::Pressed(K::KEY_V)) {
    // The snapshot is taken before the change, so it holds the state to return to. The other
    // editing keys follow the same order.
    PhysEditor::UndoTakeSnapshot();
    PasteBlockParameters();
  }
  if (K::Pressed(K::KEY_R) && shift) {
    PhysEditor::UndoTakeSnapshot();
    ResetBlockParameters();
  }
  if (K::Pressed(K::KEY_C) && shift) {
    PhysEditor::UndoTakeSnapshot();
    ClearEverything();
  }
  if (K::Pressed(K::KEY_HASH)) {
    PhysEditor::UndoTakeSnapshot();
    if (selectedColumn) selectedColumn->RandomizeBlockValues();
  }
  if (K::Pressed(K::KEY_A)) {
    PhysEditor::UndoTakeSnapshot();
    if (selectedBlock) {
      // Render leaves inactive blocks unfilled, so the toggle shows in the column.
      selectedBlock->active = !selectedBlock->active;
      updateRoadData = true;
    }
  }
  if (K::Pressed(K::KEY_G)) useSnap = !useSnap;
  SubModeKeys();
}

// A sub-mode lasts while its key is held: a press in the null state starts it, and finding the key
// up ends it. Another sub-mode's key has no effect until then.
void EditMode_Road::SubModeKeys() {
  struct Arm {
    int key;
    const char* name;
  };
  static constexpr Arm arms[] = {
      {K::KEY_S, "drag_joint"},     {K::KEY_W, "drag_block"},        {K::KEY_X, "split_block"},
      {K::KEY_B, "add_smallblock"}, {K::KEY_D, "drag_column"},       {K::KEY_F, "paste_column"},
      {K::KEY_E, "drag_space"},     {K::KEY_DELETE, "remove_joint"}, {K::KEY_Z, "drag_zoom"},
  };
  if (subMode == "null") {
    for (const Arm& a : arms)
      if (K::Pressed(a.key)) SetSubMode(a.name);
    return;
  }
  // The object view's sub-modes, kept when M left that view, end here when
  // their keys are up.
  if (std::none_of(std::begin(arms), std::end(arms), [&](const Arm& a) { return subMode == a.name; })) {
    if (!K::Down(K::KEY_CONTROL) && !K::Down(K::KEY_SHIFT) && !K::Down(K::KEY_A)) StopSubMode();
    return;
  }
  for (const Arm& a : arms) {
    if (subMode != a.name || K::Down(a.key)) continue;
    // The key may come up before the mouse button. The copy or zoom is then finished here with the
    // pointer's current row as the second edge, as ReleaseBlockView does when the button comes up
    // first.
    if (subMode == "drag_column") {
      columnDragY1 = my;
      FinishColumnCopy();
    } else if (subMode == "drag_zoom") {
      columnDragY1 = my;
      ZoomToArea();
    }
    StopSubMode();
    return;
  }
}

// Takes the first column's height as the road's: a height of 40000 gives centre 20000 and
// half-range 20000, so the window runs from 0 to 40000. With no height the half-range falls back
// to 100.
void EditMode_Road::FitToScreen() {
  double h = columns.empty() ? 0 : columns.front()->GetHighestZ();
  SetCameraZ(h / 2);
  visibleArea = h > 0 ? h / 2 : 100;
}

void EditMode_Road::SelectNextBlock(std::int32_t step) {
  if (!selectedBlock || !selectedColumn) {
    EditorHandOffs::PanelClose();
    return;
  }
  std::int32_t n = std::int32_t(selectedColumn->blocks.size());
  if (n == 0) return;
  // Wraps at both ends: with three blocks, one step up from index 2 gives 0 and one step down from
  // 0 gives 2.
  std::int32_t i = selectedColumn->GetBlockIndex(selectedBlock) + step;
  if (i >= n) i = 0;
  if (i < 0) i = n - 1;
  selectedBlock = selectedColumn->GetBlockAt(i);
  ShowPanelForSelection();
  updateRoadData = true;
}

void EditMode_Road::CopyBlockParameters() {
  if (!selectedBlock || !selectedColumn) return;
  // The copy is a block of its own, so it outlives the selected one. A plain block is enough,
  // since it serves as a source of parameters and is not placed in a column.
  copiedBlock = std::make_unique<RoadBlockBase>();
  copiedBlock->CopyFrom(*selectedBlock);
  EdConsole::Add("copied block " + copiedBlock->type + " " + std::to_string(copiedBlock->groupID));
}

void EditMode_Road::PasteBlockParameters() {
  // The kinds must match, but the group ids may differ, so parameters can go from one column to
  // another of the same kind.
  if (!selectedBlock || !selectedColumn || !copiedBlock || copiedBlock->type != selectedBlock->type) return;
  selectedBlock->CopyParameters(*copiedBlock);
  EdConsole::Add("pasted block " + copiedBlock->GetNameIdString());
  updateRoadData = true;
  ShowPanelForSelection();
}

void EditMode_Road::ResetBlockParameters() {
  if (!selectedBlock || !selectedColumn) return;
  selectedBlock->Reset();
  updateRoadData = true;
  ShowPanelForSelection();
}

// Every column is emptied before its default block is made, because CreateDefaultBlock appends.
// This destroys the blocks that the selection and hover pointers refer to, so none of them may be
// followed after the loop.
void EditMode_Road::ClearEverything() {
  for (auto& col : columns) {
    col->ClearBlocks();
    col->CreateDefaultBlock(40000);
  }
  for (auto* oc : GetObjectColumnList()) oc->ClearObjects();
  Where none;
  Relocate(none, none, -1);
}

// If columns overlap on screen, the last one in the list wins. Over a gap the column is set and
// the block is null, so users of the pair test the block too.
void EditMode_Road::RefreshHover() {
  hoveredColumn = nullptr;
  hoveredBlock = nullptr;
  for (auto& col : columns)
    if (col->IsPointInColumn(mx, my, cameraZPos, visibleArea)) hoveredColumn = col.get();
  if (hoveredColumn) hoveredBlock = hoveredColumn->GetBlockByCoordinates(mx, my, cameraZPos, visibleArea);
}

// The column is chosen by the true pointer row and the joint by the snapped one. A column that
// contains the point has blocks, so the joint block is set whenever the column is.
void EditMode_Road::RefreshHoveredJoint() {
  hoveredJointBlock = nullptr;
  hoveredJointColumn = nullptr;
  for (auto& col : columns)
    if (col->IsPointInColumn(mx, my, cameraZPos, visibleArea)) {
      hoveredJointColumn = col.get();
      hoveredJointBlock = col->GetNearestJointBlockByCoordinates(mx, my_snap, cameraZPos, visibleArea);
    }
}

void EditMode_Road::GetCurrentJointBlock() {
  RefreshHoveredJoint();
  // The last block has no joint above it, so its top end cannot be picked here.
  if (hoveredJointBlock && hoveredJointBlock != hoveredJointColumn->GetLastBlock()) {
    selectedJointBlock = hoveredJointBlock;
    selectedJointColumn = hoveredJointColumn;
    selectedColumn = hoveredJointColumn;
  }
}

void EditMode_Road::OnMouseDown(const pf::MouseEvent* e) {
  // The position must be read first, as SnapY works from the new row.
  GetMousePositions(e);
  my_snap = SnapY(my);
  mouseDown = true;
  if (inObjectMode)
    ObjectViewMouseDown();
  else
    PressBlockView();
}

void EditMode_Road::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  my_snap = SnapY(my);
  if (inObjectMode)
    ObjectViewMouseMove(mouseDown);
  else
    MoveBlockView(mouseDown);
}

void EditMode_Road::OnMouseUp(const pf::MouseEvent* e) {
  GetMousePositions(e);
  my_snap = SnapY(my);
  mouseDown = false;
  if (inObjectMode)
    ObjectViewMouseUp();
  else
    ReleaseBlockView();
}

void EditMode_Road::PressBlockView() {
  std::int32_t zSnap = ScreenPosToRoadPos(my_snap);
  if (subMode == "null") {
    RefreshHover();
    // A click on no block clears both column and block, and the panel then closes.
    selectedColumn = hoveredBlock ? hoveredColumn : nullptr;
    selectedBlock = hoveredBlock;
    if (selectedColumn && selectedColumn->type == "objects" && !inObjectMode) EnterObjectView(selectedColumn);
    ShowPanelForSelection();
  } else if (subMode == "drag_joint") {
    PhysEditor::UndoTakeSnapshot();
    GetCurrentJointBlock();
  } else if (subMode == "drag_block") {
    PhysEditor::UndoTakeSnapshot();
    RefreshHover();
    dragBlock = hoveredBlock;
    dragColumn = hoveredBlock ? hoveredColumn : nullptr;
    // Keeps the row of the press, so the first move slides by the distance from there.
    dragYpos = columnDragY0 = columnDragY1 = my;
  } else if (subMode == "split_block") {
    PhysEditor::UndoTakeSnapshot();
    // Uses the column and block that the last pointer move found. Stopping at once limits it to
    // one cut per press.
    if (hoveredColumn && hoveredBlock) hoveredColumn->SplitBlock(hoveredBlock, zSnap);
    StopSubMode();
  } else if (subMode == "add_smallblock") {
    PhysEditor::UndoTakeSnapshot();
    if (hoveredColumn && hoveredBlock) hoveredColumn->InsertBlock(hoveredBlock, zSnap, smallBlockSize);
    StopSubMode();
  } else if (subMode == "drag_column") {
    PhysEditor::UndoTakeSnapshot();
    if (hoveredColumn) {
      columnDragColumn = hoveredColumn;
      columnDragY0 = columnDragY1 = my_snap;
    }
  } else if (subMode == "paste_column") {
    PhysEditor::UndoTakeSnapshot();
    PasteColumn(zSnap);
  } else if (subMode == "drag_space") {
    PhysEditor::UndoTakeSnapshot();
    StartDragSpace(my_snap);
    dragYpos = columnDragY0 = columnDragY1 = my;
  } else if (subMode == "drag_zoom") {
    columnDragY0 = columnDragY1 = my_snap;
  } else if (subMode == "remove_joint") {
    PhysEditor::UndoTakeSnapshot();
    GetCurrentJointBlock();
    RefreshHoveredJoint();
    if (hoveredJointBlock && hoveredJointBlock != hoveredJointColumn->GetLastBlock()) {
      // Tested before the join, which destroys the next block; afterwards GetNextBlock would
      // answer a different one.
      if (selectedJointBlock == hoveredJointColumn->GetNextBlock(hoveredJointBlock))
        selectedJointBlock = nullptr;
      hoveredJointColumn->JoinToNextBlock(hoveredJointBlock);
    }
    hoveredJointBlock = nullptr;
    // The selected block may be the one just destroyed, so the selection is dropped.
    selectedColumn = nullptr;
    selectedBlock = nullptr;
    EditorHandOffs::PanelClose();
  }
}

// With the button up, this finds the target for the next press: a joint for the joint and slide
// modes, otherwise a block. With it down, hover pointers stay clear except during a joint drag.
void EditMode_Road::MoveBlockView(bool buttonDown) {
  hoveredColumn = nullptr;
  hoveredBlock = nullptr;
  hoveredJointBlock = nullptr;
  if (!buttonDown) {
    if (subMode == "drag_joint" || subMode == "drag_block" || subMode == "remove_joint")
      RefreshHoveredJoint();
    else
      RefreshHover();
    return;
  }
  if (subMode == "drag_joint") {
    // The joint takes the pointer's absolute position, while SlideBlock and DragSpaceStep take the
    // distance since the last move. That is why those two branches advance dragYpos after each
    // step.
    if (selectedJointBlock && selectedJointColumn)
      selectedJointColumn->SetJointPos(selectedJointBlock, ScreenPosToRoadPos(my), smallBlockSize);
    RefreshHoveredJoint();
  } else if (subMode == "drag_block") {
    if (dragBlock && dragColumn)
      dragColumn->SlideBlock(dragBlock, ScreenDYToRoadDY(my - dragYpos), smallBlockSize);
    dragYpos = my;
  } else if (subMode == "drag_column" || subMode == "drag_zoom") {
    columnDragY1 = my;
  } else if (subMode == "drag_space") {
    DragSpaceStep(ScreenDYToRoadDY(my - dragYpos));
    dragYpos = my;
  }
}

// Pasting, joint removal and the space drag are not ended here, so they can be repeated while
// their key is held; SubModeKeys ends them.
void EditMode_Road::ReleaseBlockView() {
  if (subMode == "drag_joint" || subMode == "drag_block" || subMode == "split_block" ||
      subMode == "add_smallblock") {
    StopSubMode();
  } else if (subMode == "drag_column") {
    columnDragY1 = my;
    FinishColumnCopy();
    StopSubMode();
  } else if (subMode == "drag_zoom") {
    columnDragY1 = my;
    ZoomToArea();
    StopSubMode();
  }
}

void EditMode_Road::FinishColumnCopy() {
  if (!columnDragColumn) return;
  // Rows grow downward and z grows upward, so the larger row gives the lower z whichever way the
  // drag went.
  std::int32_t za = ScreenPosToRoadPos(std::max(columnDragY0, columnDragY1));
  std::int32_t zb = ScreenPosToRoadPos(std::min(columnDragY0, columnDragY1));
  auto copy = std::make_unique<Ed_RoadColumn>();
  copy->CopyFrom(*columnDragColumn);
  copy->CutOutArea_KeepInside(za, zb);
  // An area over no block is no copy; the last one stays.
  if (!copy->blocks.empty()) {
    // Shifts the copy so its first block starts at 0; its highest z is then its length. Kept
    // blocks of 300-500 and 500-700 become 0-200 and 200-400, and pasting needs just the target z
    // added.
    copy->AddZToAllBlocks(-copy->blocks.front()->z0);
    copiedColumn = std::move(copy);
    EdConsole::Add("Partial Column copied.." + columnDragColumn->GetNameIdString());
  }
  // Cleared so that a second call for the same drag does nothing.
  columnDragColumn = nullptr;
}

void EditMode_Road::PasteColumn(std::int32_t z) {
  if (!copiedColumn || !hoveredColumn || hoveredColumn->type != copiedColumn->type) return;
  EdConsole::Add("Pasted Column " + copiedColumn->GetNameIdString());
  std::int32_t length = copiedColumn->GetHighestZ();
  // The target span is emptied first, since AppendColumnBlocks just adds and sorts. A copy of
  // length 400 pasted at 1000 replaces 1000-1400.
  hoveredColumn->CutOutArea_KeepOutside(z, z + length);
  // A second copy is shifted, so copiedColumn still starts at 0 for the next paste.
  Ed_RoadColumn moved;
  moved.CopyFrom(*copiedColumn);
  moved.AddZToAllBlocks(z);
  // The pasted blocks belong to the column they are pasted into.
  for (auto& b : moved.blocks) b->groupID = hoveredColumn->id;
  hoveredColumn->AppendColumnBlocks(moved);
  // The cut may have destroyed the hovered or selected block. The hover is dropped outright; the
  // selection goes if its address is no longer in the column, a test that does not follow the
  // pointer.
  hoveredBlock = nullptr;
  if (selectedColumn == hoveredColumn && selectedColumn->GetBlockIndex(selectedBlock) < 0) {
    selectedColumn = nullptr;
    selectedBlock = nullptr;
  }
}

// Stores one entry per column, null where no block contains z, so the indexes match those of
// columns. The floor for the drag is smallBlockSize above the highest block end at or below z in
// any column: ends at 400 and 900 with size 50 give 950.
void EditMode_Road::StartDragSpace(std::int32_t row) {
  std::int32_t z = ScreenPosToRoadPos(row);
  std::int32_t highest = 0;
  dragSpaceColumnBlocks.clear();
  for (auto& col : columns) {
    if (RoadBlockBase* below = col->GetLastBlockBelowThisPoint(z)) highest = std::max(highest, below->z1);
    dragSpaceColumnBlocks.push_back(col->GetBlockWhichContainsThisZPos(z));
  }
  dragSpaceStartY = row;
  dragSpaceHighestZ = smallBlockSize + highest;
}

void EditMode_Road::DragSpaceStep(std::int32_t dz) {
  // The sizes differ if no drag was started or the number of columns has changed since; the
  // entries would then not match.
  if (dragSpaceColumnBlocks.size() != columns.size()) return;
  // All columns are checked before any moves, so they stay in step: with a floor of 950, one block
  // ending at 1200 stops a step of -300 for every column.
  for (RoadBlockBase* b : dragSpaceColumnBlocks)
    if (b && b->z1 + dz < dragSpaceHighestZ) return;
  for (std::size_t i = 0; i < columns.size(); i++)
    if (dragSpaceColumnBlocks[i]) columns[i]->PushBlockEnd(dragSpaceColumnBlocks[i], dz);
}

void EditMode_Road::ZoomToArea() {
  std::int32_t za = ScreenPosToRoadPos(std::max(columnDragY0, columnDragY1));
  std::int32_t zb = ScreenPosToRoadPos(std::min(columnDragY0, columnDragY1));
  // Centre and half-length of the marked span: 2000 to 6000 gives centre 4000 and half-range 2000.
  // An empty span gets a half-range of 100.
  SetCameraZ(za + (zb - za) / 2.0);
  visibleArea = zb > za ? (zb - za) / 2.0 : 100;
  EdConsole::Add("Zoomed to area " + std::to_string(za) + " - " + std::to_string(zb));
  EdConsole::Add("camera: " + Num(cameraZ) + "  " + Num(visibleArea));
}

// Moves the end of every column by the same step. The first loop must finish before any end moves,
// because the limit comes from all columns: last blocks starting at 30000 and 35000 with
// smallBlockSize 100 keep each end at 35100 or above. Columns without blocks are skipped.
void EditMode_Road::MoveEndpoint(double rows) {
  std::int32_t dz = ScreenDYToRoadDY(rows);
  std::int32_t highestStart = 0;
  for (auto& col : columns)
    if (RoadBlockBase* last = col->GetLastBlock()) highestStart = std::max(highestStart, last->z0);
  for (auto& col : columns)
    if (RoadBlockBase* last = col->GetLastBlock()) {
      last->z1 = std::max(last->z1 + dz, smallBlockSize + highestStart);
      last->RecalcLength();
    }
}

void EditMode_Road::OpenInputCurrentParameter() {
  // The panel's current-parameter editor opens through the panel itself.
  if (!PhysEditor::isEntering && selectedBlock) ShowPanelForSelection();
}
