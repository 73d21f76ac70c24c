// The road mode's set-up from the road data, the loading of the columns
// from the level, the write-back, undo, drawing and the game-side calls.
#include "editor/EditMode_Road.h"

#include <cmath>

#include "core/Defs.h"
#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/KeyReader.h"
#include "core/Utils.h"
#include "editor/EditorHandOffs.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/RoadObjects.h"
#include "platform/Bitmap.h"
#include "platform/Trace.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

// Columns run from row 20 to 20 + 440 = 460, the two rows ScreenPosToRoadPos maps to road
// distance; changing only one side would shift the pointer against the blocks.
constexpr double kColumnTop = 20;
constexpr double kColumnHeight = 440;  // the screen height less twice 20

// A missing element gives a null pugixml node, whose children and attributes are null too, so the
// readers fall back on their defaults.
pugi::xml_node EditorElement() { return RoadData::GetXML().child("data").child("editor"); }

// Up to 15 significant digits without trailing zeros: 0.1 gives "0.1" and 2.0 gives "2".
std::string Shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

EditMode_Road::EditMode_Road() = default;
EditMode_Road::~EditMode_Road() = default;

// Works in two ways. With makeColumns it appends one column for each usable entry, so the list
// must be empty beforehand. Without it, it walks the same entries in the same order and lays the
// existing columns out again, keeping their blocks. Widths and hover areas are set either way.
void EditMode_Road::ReadEditorSettings(bool makeColumns) {
  pugi::xml_node editor = EditorElement();
  pugi::xml_node oc = editor.child("objectcolumn");
  std::int32_t ocWidth = XmlHelper::GetAttrInt(oc.attribute("width"), 300);
  if (makeColumns) {
    objectColumnZoomed.type = "";
    objectColumnZoomed.id = -1;
    objectColumnZoomed.color =
        Utils::rgbStringToUint(XmlHelper::GetAttrString(oc.attribute("color"), "255,255,255"));
    objectColumnZoomed.columnAlpha = 1;
  }
  objectColumnZoomed.width = ocWidth;
  objectColumnZoomed.hoverArea = {700, kColumnTop, double(ocWidth), kColumnHeight};
  pugi::xml_node general = editor.child("general");
  smallBlockSize = XmlHelper::GetAttrInt(general.attribute("smallblocksize"), 50);
  columnAlphaSetting = XmlHelper::GetAttrNumber(general.attribute("columnalpha"), 1);
  firstColumnX = std::int32_t(XmlHelper::GetAttrNumber(general.attribute("columnsxpos"), 1));
  // A gap of 2 follows each column: starting at 1 with widths 10 and 50, the columns begin at 1
  // and 13, and the next would begin at 65.
  double x = firstColumnX;
  std::size_t i = 0;
  for (pugi::xml_node c : editor.children("column")) {
    std::string type = XmlHelper::GetAttrString(c.attribute("type"));
    std::int32_t id = XmlHelper::GetAttrInt(c.attribute("id"), -1);
    std::uint32_t colour =
        Utils::rgbStringToUint(XmlHelper::GetAttrString(c.attribute("color"), "255,255,255"));
    std::int32_t width = XmlHelper::GetAttrInt(c.attribute("width"), 10);
    if (makeColumns) {
      // An object column needs no block kind. Any other type is kept only if RoadBlock_Create can
      // build one, and that trial block is dropped at once.
      if (type == "objects") {
        columns.push_back(
            std::make_unique<Ed_RoadColumnObjectMode>(type, id, colour, width, columnAlphaSetting));
      } else if (RoadBlock_Create(type)) {
        columns.push_back(std::make_unique<Ed_RoadColumn>(type, id, colour, width, columnAlphaSetting));
      } else {
        // A column nobody can make blocks for is left out.
        pf::Trace("road editor: no block kind \"" + type + "\", column skipped");
        continue;
      }
    } else {
      // Laid out again: the columns match the entries that were made.
      if (type != "objects" && !RoadBlock_Create(type)) continue;
      // More usable entries than columns would otherwise index past the end below.
      if (i >= columns.size()) break;
      columns[i]->width = width;
    }
    // A column just made is the last one. In a new layout it is the i-th, because i counts only
    // the entries that were not skipped.
    Ed_RoadColumn& col = *columns[makeColumns ? columns.size() - 1 : i];
    col.width = width;
    col.hoverArea = {x, kColumnTop, double(width), kColumnHeight};
    col.hoverAreaOld = col.hoverArea;
    col.widthOld = width;
    x += width + 2;
    i++;
  }
}

void EditMode_Road::InitOnce() {
  EditMode_Base::InitOnce();
  useSnap = false;
  copiedBlock.reset();
  inObjectMode = false;
  SetCameraZ(0);
  currentPlacementObject.reset();
  // These point into the columns, which are destroyed further down.
  selectedBlock = nullptr;
  selectedColumn = nullptr;
  selectedObject = nullptr;
  roadRenderBD =
      std::make_unique<pf::BitmapData>(Defs::displayarea_w, Defs::displayarea_h, false, 0xFF000000);
  posMarkers.clear();
  // Emptied first because ReadEditorSettings(true) appends; a second InitOnce would otherwise
  // double the columns.
  columns.clear();
  ReadEditorSettings(true);
  for (pugi::xml_node m : EditorElement().children("posmarker")) {
    ED_PosMarker marker;
    marker.FromXML(m);
    posMarkers.push_back(marker);
  }
  visibleArea = 5000;
}

void EditMode_Road::EnterMode() {
  EditMode_Base::EnterMode();
  PhysEditor::CursorText_Show();
  PhysEditor::CursorText_Set("");
  subMode = "null";
  // Dropped before InitForLevel, which carries a selected block over by its position; the selected
  // joint is not meant to come through.
  selectedJointBlock = nullptr;
  columnDragY0 = columnDragY1 = 0;
  hoveredObject = nullptr;
  InitForLevel();
  canRenderFromGame = true;
}

// Edits not yet written by R or the automatic update reach the level here.
void EditMode_Road::ExitMode() { MakeRoadDataFromColumnData(); }

// Turns pointers into indices, which still mean something after the columns have been rebuilt and
// the pointers are dead. The block is looked up only when its column was found.
EditMode_Road::Where EditMode_Road::Locate(const Ed_RoadColumn* column, const RoadBlockBase* block) const {
  Where w;
  for (std::size_t i = 0; i < columns.size(); i++)
    if (columns[i].get() == column) w.column = std::int32_t(i);
  if (w.column >= 0 && block) w.block = columns[std::size_t(w.column)]->GetBlockIndex(block);
  return w;
}

// Drops what the pointer hovers over or drags. These are raw pointers into the columns, so they
// must go whenever the contents are replaced; the selections are left to Relocate.
void EditMode_Road::ClearPicks() {
  hoveredColumn = nullptr;
  hoveredBlock = nullptr;
  hoveredJointBlock = nullptr;
  hoveredJointColumn = nullptr;
  hoveredObject = nullptr;
  dragBlock = nullptr;
  dragColumn = nullptr;
  columnDragColumn = nullptr;
  dragSpaceColumnBlocks.clear();
}

// Has to run while the old blocks and objects still exist, because it finds them by address. The
// object index stays -1 when no object column is shown or the selected object is not in it.
EditMode_Road::Selection EditMode_Road::Remember() const {
  Selection kept{Locate(selectedColumn, selectedBlock), Locate(selectedJointColumn, selectedJointBlock), -1};
  if (auto* shown = ShownObjectColumn())
    for (std::size_t i = 0; i < shown->objects.size(); i++)
      if (shown->objects[i].get() == selectedObject) kept.objectIndex = std::int32_t(i);
  return kept;
}

// The counterpart of Remember: looks the indices up in the rebuilt columns. An index that no
// longer fits gives no selection; column 3 of a list of 3, for example, fails the range check and
// becomes null.
void EditMode_Road::Relocate(Where selected, Where joint, std::int32_t objectIndex) {
  ClearPicks();
  auto column = [&](std::int32_t i) -> Ed_RoadColumn* {
    return i >= 0 && std::size_t(i) < columns.size() ? columns[std::size_t(i)].get() : nullptr;
  };
  selectedColumn = column(selected.column);
  selectedBlock = selectedColumn ? selectedColumn->GetBlockAt(selected.block) : nullptr;
  // Column and block are selected together or not at all.
  if (!selectedBlock) selectedColumn = nullptr;
  Ed_RoadColumn* jointColumn = column(joint.column);
  selectedJointBlock = jointColumn ? jointColumn->GetBlockAt(joint.block) : nullptr;
  selectedJointColumn = selectedJointBlock ? jointColumn : nullptr;
  selectedObject = nullptr;
  auto* shown = dynamic_cast<Ed_RoadColumnObjectMode*>(selectedColumn);
  if (shown && objectIndex >= 0 && std::size_t(objectIndex) < shown->objects.size())
    selectedObject = shown->objects[std::size_t(objectIndex)].get();
  // The object view needs a selected object column to show, so without one the mode falls back to
  // the block view.
  if (inObjectMode && !shown) inObjectMode = false;
}

void EditMode_Road::InitForLevel() {
  // Taken before the blocks are replaced. The column objects themselves stay and only their
  // contents are loaded anew, after which Relocate finds the selection again by position.
  const Selection kept = Remember();

  // A pending write-back is dropped, since the columns are about to be read from the level.
  updateRoadData = false;
  hoveredJointBlock = nullptr;
  hoveredColumn = nullptr;
  hoveredBlock = nullptr;
  Level* level = GetCurrentLevel();
  RoadLayout empty;
  // A missing level or layout is read through the empty local one, so the loops below need no null
  // checks.
  const RoadLayout& layout = level && level->roadLayout ? *level->roadLayout : empty;
  std::int32_t h = layout.GetHighestZ();
  for (auto& col : columns) {
    // A column that FromLayout cannot fill is given a default block made with the layout's highest
    // z, so it does not stay empty.
    if (!col->FromLayout(layout)) {
      col->ClearBlocks();
      col->CreateDefaultBlock(h);
    }
  }
  for (auto* oc : GetObjectColumnList()) oc->ClearObjects();
  // Each object is cloned into the first object column with its id, and the break keeps it from
  // loading twice if two columns share that id. One that matches no column stays in the layout,
  // where the write-back preserves it.
  for (auto& o : layout.GetObjects())
    for (auto* oc : GetObjectColumnList())
      if (oc->id == o->columnID) {
        oc->objects.push_back(std::make_unique<EdObj>(o->Clone()));
        break;
      }
  // Remembers which level the columns were filled from, for the check in the write-back.
  loadedLevel = level ? PhysEditor::currentLevel : -1;
  Relocate(kept.selected, kept.joint, kept.objectIndex);
}

void EditMode_Road::MakeRoadDataFromColumnData() {
  Level* level = GetCurrentLevel();
  // Columns filled from one level must not be written over another: if the current level has
  // changed since InitForLevel, nothing happens.
  if (!level || loadedLevel < 0 || loadedLevel != PhysEditor::currentLevel) return;
  if (!level->roadLayout) level->roadLayout = std::make_shared<RoadLayout>();
  RoadLayout& layout = *level->roadLayout;
  // A block belongs to a column when both its type and its group match. Object columns hold no
  // blocks and are passed over.
  auto hasColumn = [&](const RoadBlockBase& b) {
    for (auto& col : columns)
      if (!col->isObjectColumn && col->type == b.type && col->id == b.groupID) return true;
    return false;
  };
  // Blocks and objects that no column shows stay as they were.
  RoadLayout::Blocks kept;
  // Moved out before ClearBlocks, which would destroy them with the rest. They are appended after
  // the columns' blocks, so they end up last in the layout whatever their place was before.
  for (auto& b : layout.GetBlocks())
    if (!hasColumn(*b)) kept.push_back(std::move(b));
  layout.ClearBlocks();
  for (auto& col : columns) {
    if (col->isObjectColumn) continue;
    // The layout gets copies, so later edits to a column leave it alone until the next write-back.
    for (auto& b : col->blocks)
      if (auto copy = RoadEdit_CopyBlock(*b)) layout.GetBlocks().push_back(std::move(copy));
  }
  for (auto& b : kept) layout.GetBlocks().push_back(std::move(b));
  // Comes after the kept blocks have been put back, so the game's road is built from the complete
  // list.
  if (Game::road) Game::road->CreateRoadFromBlocks(layout.GetBlocks(), 1);

  auto objectColumns = GetObjectColumnList();
  RoadLayout::Objects keptObjects;
  // Objects go the same way as the blocks, but are matched by column id alone: those not shown are
  // set aside, the list is emptied, clones from the columns go in and the rest follow.
  for (auto& o : layout.GetObjects()) {
    bool shown = false;
    for (auto* oc : objectColumns) shown = shown || oc->id == o->columnID;
    if (!shown) keptObjects.push_back(std::move(o));
  }
  layout.ClearObjects();
  for (auto* oc : objectColumns)
    for (auto& o : oc->objects) layout.GetObjects().push_back(std::make_unique<EdObj>(o->Clone()));
  for (auto& o : keptObjects) layout.GetObjects().push_back(std::move(o));
}

// Copies deeply, choosing by the column's real type, so that GetObjectColumnList still finds the
// object columns once an undo has put the copies in place.
EditMode_Road::Columns EditMode_Road::CloneColumns(const Columns& from) const {
  Columns out;
  for (auto& col : from) {
    if (auto* oc = dynamic_cast<const Ed_RoadColumnObjectMode*>(col.get()))
      out.push_back(oc->CloneObj());
    else
      out.push_back(col->Clone());
  }
  return out;
}

// Has to be called before an edit, as it stores the state to go back to. Only the columns are
// stored; the camera, sub-mode and selection are not.
void EditMode_Road::UndoTakeSnapshot() { undoList.push_back({CloneColumns(columns)}); }

void EditMode_Road::ResetAllHoverAreas() { ReadEditorSettings(false); }

void EditMode_Road::DoUndo() {
  if (undoList.empty()) return;
  // The assignment below destroys the old columns, so positions are taken now, and every pointer
  // into them is dead until Relocate has run.
  const Selection kept = Remember();
  Snapshot snap = std::move(undoList.back());
  undoList.pop_back();
  columns = CloneColumns(snap.columns);
  // Restores the plain layout first; run after PushHoverArea, it would overwrite the large area
  // again.
  ResetAllHoverAreas();
  Relocate(kept.selected, kept.joint, kept.objectIndex);
  // The shown object column keeps the large area.
  if (inObjectMode && selectedColumn) selectedColumn->PushHoverArea(objectColumnZoomed);
  // The level is not written here; the next Render does that.
  updateRoadData = true;
}

std::vector<Ed_RoadColumnObjectMode*> EditMode_Road::GetObjectColumnList() const {
  std::vector<Ed_RoadColumnObjectMode*> out;
  for (auto& col : columns)
    if (auto* oc = dynamic_cast<Ed_RoadColumnObjectMode*>(col.get())) out.push_back(oc);
  return out;
}

// Maps rows linearly to road distance, far at the top, rounding to the nearest whole number. With
// the camera at 10000 and a visible area of 5000, row 460 gives 5000, row 240 gives 10000 and row
// 20 gives 15000. Nothing is clamped, so row 480 runs on to 4545.
std::int32_t EditMode_Road::ScreenPosToRoadPos(double row) const {
  double lo = std::trunc(cameraZPos - visibleArea), hi = std::trunc(cameraZPos + visibleArea);
  return std::int32_t(std::floor(lo + (hi - lo) * (row - 460) / (20.0 - 460) + 0.5));
}

// Relies on the columns being stored from left to right. Without columns both edges are 0.
std::pair<double, double> EditMode_Road::ColumnSpan() const {
  if (columns.empty()) return {0, 0};
  return {columns.front()->hoverArea.left(), columns.back()->hoverArea.right()};
}

void EditMode_Road::RenderFromGame(pf::BitmapData& bmp, double z) {
  // EnterMode sets this flag once the columns have been filled.
  if (!canRenderFromGame) return;
  // Nothing draws the overlay in play, so it is emptied before each frame.
  EditorDraw::ClearLinesScreen();
  for (auto& col : columns) col->Render(bmp, z, visibleArea);
}

void EditMode_Road::RenderPreview(pf::BitmapData& bmp) {
  RoadRender* renderer = Game::road ? Game::road->GetRenderer() : nullptr;
  if (!renderer || !roadRenderBD) return;
  renderer->SetCameraPos(cameraX, cameraY, cameraZ);
  renderer->SetupRender(roadRenderBD.get(), Game::road->roadSegs);
  // Declared outside the loop so that the preview objects live until the renderer has drawn them.
  std::vector<std::unique_ptr<EdObj>> temporary;
  for (auto* oc : GetObjectColumnList()) {
    RoadObjects::AddEditorRoadObjects(*renderer, oc->objects);
    // The object being placed is previewed once for every object column, with x worked out for
    // that column and z taken from the pointer's row. It never enters the column's own list.
    if (subMode == "place_object" && currentPlacementObject) {
      auto o = std::make_unique<EdObj>();
      o->typeName = *currentPlacementObject;
      o->x = ScreenXPosToRoadXPos_Object(*oc, mx);
      o->z = ScreenPosToRoadPos(my);
      temporary.push_back(std::move(o));
    }
  }
  RoadObjects::AddEditorRoadObjects(*renderer, temporary);
  roadRenderBD->fillRect({0, 0, double(Defs::displayarea_w), double(Defs::displayarea_h)}, 0xFF000000);
  // Only the side-on renderer takes a scene; the cast leaves other kinds alone.
  if (auto* sideOn = dynamic_cast<RoadRender_SideOn*>(renderer)) sideOn->scene = RoadObjects::SceneNow();
  renderer->Render();
  bmp.copyPixels(*roadRenderBD, {0, 0, double(Defs::displayarea_w), double(Defs::displayarea_h)}, {0, 0});
}

void EditMode_Road::Render(pf::BitmapData& bmp) {
  // Holding R, or the automatic update, asks for a write-back in every frame. It is done before
  // drawing, so the preview shows the road just built.
  if (KeyReader::Down(KeyReader::KEY_R) || autoUpdateRoadData) updateRoadData = true;
  if (updateRoadData) {
    MakeRoadDataFromColumnData();
    updateRoadData = false;
  }
  bmp.fillRect({0, 0, double(Defs::editor_total_w), double(Defs::displayarea_h)}, 0xFF445566);
  // Set here as well as in RenderPreview, which is skipped when layer 1 is hidden.
  if (RoadRender* renderer = Game::road ? Game::road->GetRenderer() : nullptr)
    renderer->SetCameraPos(cameraX, cameraY, cameraZ);
  // Layer 1 is the road preview and layer 0 everything drawn over it; RenderHud uses layer 2 for
  // the key list and layer 3 for the selection.
  if (EditorDraw::IsLayerVisible(1)) RenderPreview(bmp);
  if (!EditorDraw::IsLayerVisible(0)) return;
  RenderPosMarkers();
  if (inObjectMode) {
    RenderObjectView();
    if (subMode == "drag_zoom") {
      double x = ColumnSpan().first;
      EditorDraw::FillPoly({{x, double(columnDragY0)},
                            {x + 300, double(columnDragY0)},
                            {x + 300, double(columnDragY1)},
                            {x, double(columnDragY1)}},
                           0xFF00FF, 0.5);
    }
  } else {
    RenderBlockView(bmp);
  }
  auto [left, right] = ColumnSpan();
  if (!columns.empty()) {
    double row = columns.front()->GetScreenYpos(cameraZPos, visibleArea, cameraZ);
    EditorDraw::RenderLine(left - 50, row, right + 50, row, 0xFFFFFF, 1);
  }
  EditorDraw::RenderLine(left - 40, my_snap, right + 40, my_snap, 0xFF0000, 1, 0.7);
}

double EditMode_Road::RenderHud(double x, double y) {
  for (auto& col : columns) {
    // A negative answer means no overlap. Only the first column with one is reported.
    std::int32_t i = col->CheckBlockOverlap();
    if (i < 0) continue;
    // Tests the timer's second bit, so the message blinks: counts 2 and 3 show it, 4 and 5 hide
    // it.
    if (PhysEditor::updateTimer & 2) {
      pf::TextFormat big = PhysEditor::hudFormat;
      big.font = "Arial";
      big.size = 30;
      big.color = 0xFFFFFF;
      PhysEditor::AddInfoText("overlap", 300, 100,
                              "OVERLAP ERROR: " + col->GetNameIdString() + "  block " + std::to_string(i),
                              "left", false, &big);
    }
    break;
  }
  auto add = [&](const std::string& text) { y += PhysEditor::AddInfoText("road", x, y, text); };
  // The object view has its own text, which replaces everything below.
  if (inObjectMode) return RenderObjectViewHud(x, y);
  if (EditorDraw::IsLayerVisible(2)) {
    for (const char* line :
         {"A: Toggle block active", "X: Split Block", "S: Drag Joint", "E: Drag Space", "W: Drag Block",
          "Z: Drag Zoom Area (fit area to screen)", "DEL: Delete Joint", "D: Drag Column Copy Area",
          "F: Paste Column", ". [dot]: Camera To Mouse Pos", "B (click) Instert Small Block",
          "C (click) Copy Block Params", "V (click) Paste Block Params", "Backspace (click) Fit To Screen",
          "Q (click) Toggle block display"})
      add(line);
    add(std::string("G (click) Toggle Grid Snap") + (useSnap ? " [ON]" : " [OFF]"));
    add("R: Update Road");
    y += 10;
    add("Cursor: " + std::to_string(ScreenPosToRoadPos(my)) + "  /  " +
        std::to_string(ScreenPosToRoadPos(my_snap)));
    y += 10;
    double angle = 0, height = 0;
    // Without a road or segments both values stay 0.
    if (Game::road && !Game::road->roadSegs.empty()) {
      const RoadSeg& seg = Game::road->GetRoadSeg(cameraZPos);
      angle = seg.absHillAng;
      height = seg.absY;
    }
    add("angle: " + Shortest(angle) + "   height: " + Shortest(height));
  }
  if (EditorDraw::IsLayerVisible(3)) {
    if (selectedBlock) {
      y += 10;
      add("SELECTED BLOCK:");
      add("type: " + selectedBlock->GetNameIdString());
      add("zpos: " + std::to_string(selectedBlock->z0) + " - " + std::to_string(selectedBlock->z1) +
          " LEN: " + std::to_string(selectedBlock->len));
    }
    if (currentPlacementObject) {
      y += 10;
      add("PLACEMENT OBJECT:");
      add("type: " + *currentPlacementObject);
    }
    if (selectedObject) {
      y += 10;
      add("SELECTED OBJECT:");
      add("type: " + selectedObject->typeName);
    }
  }
  y += 10;
  add("Camera: " + Shortest(cameraX) + " " + Shortest(cameraY) + " " + Shortest(cameraZ));
  return y;
}

// The names are compared as text in the drawing code too, so a spelling changed here must change
// there. A name without a label still becomes the sub-mode, with an empty cursor text.
void EditMode_Road::SetSubMode(const std::string& name) {
  static const std::pair<const char*, const char*> labels[] = {
      {"drag_joint", "Drag Joint"},
      {"drag_block", "Drag Block"},
      {"split_block", "Split Block"},
      {"add_smallblock", "Add Small Block"},
      {"drag_column", "Drag Select Column"},
      {"paste_column", "Paste Column"},
      {"drag_space", "Drag Space"},
      {"drag_zoom", "Drag Zoom"},
      {"remove_joint", "Remove Joint"},
      {"drag_object", "Drag Object"},
      {"drag_object_height", "Drag Object Height"},
      {"place_object", "Place Object"},
  };
  subMode = name;
  std::string label;
  for (auto [n, l] : labels)
    if (name == n) label = l;
  PhysEditor::CursorText_Set(label);
}

void EditMode_Road::StopSubMode() {
  subMode = "null";
  PhysEditor::CursorText_Set("");
}

void EditMode_Road::RenderBlockView(pf::BitmapData& bmp) {
  for (auto& col : columns) col->Render(bmp, cameraZPos, visibleArea);
  // Drawn after all the columns so the marks lie on top, with the selection over the hovered block
  // and the joint over both.
  if (hoveredColumn && hoveredBlock)
    hoveredColumn->RenderHilightBlock(*hoveredBlock, cameraZPos, visibleArea);
  if (selectedColumn && selectedBlock)
    selectedColumn->RenderSelectedBlock(*selectedBlock, cameraZPos, visibleArea);
  if (hoveredJointColumn && hoveredJointBlock)
    hoveredJointColumn->RenderHilightJoint(*hoveredJointBlock, cameraZPos, visibleArea);
  auto band = [](double x, double w, double y0, double y1, std::uint32_t colour) {
    EditorDraw::FillPoly({{x, y0}, {x + w, y0}, {x + w, y1}, {x, y1}}, colour, 0.5);
  };
  if (subMode == "drag_zoom") band(ColumnSpan().first, 300, columnDragY0, columnDragY1, 0xFF00FF);
  if (subMode == "drag_column" && columnDragColumn)
    band(columnDragColumn->hoverArea.x, columnDragColumn->hoverArea.width, columnDragY0, columnDragY1,
         0xFFFFFF);
  if (!copiedColumn) return;
  if (subMode == "paste_column" && hoveredColumn) {
    // Works on a copy, so shifting its blocks leaves the copied column as it was. It takes its
    // place and width from the hovered column and moves by the pointer's distance: at 300, a block
    // from 0 to 100 shows from 300 to 400.
    Ed_RoadColumn preview;
    preview.CopyFrom(*copiedColumn);
    preview.hoverArea.x = hoveredColumn->hoverArea.x;
    preview.hoverArea.width = hoveredColumn->hoverArea.width;
    preview.AddZToAllBlocks(ScreenPosToRoadPos(my));
    preview.Render(bmp, cameraZPos, visibleArea);
  }
  // The copied column is also shown at x 10. Its own area is put back afterwards, so drawing
  // leaves no trace on it.
  pf::Rectangle keep = copiedColumn->hoverArea;
  copiedColumn->hoverArea.x = 10;
  copiedColumn->Render(bmp, cameraZPos, visibleArea);
  copiedColumn->hoverArea = keep;
}
