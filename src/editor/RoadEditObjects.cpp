// The road mode's object view: an object column drawn large at the right,
// its road objects placed, moved, raised, duplicated and deleted.
#include <cmath>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "editor/EditMode_Road.h"
#include "editor/EditorHandOffs.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

using K = KeyReader;

// Covers 9 by 9 pixels around p, from 4 before it to 5 past it, with the outline drawn over the
// fill.
void Square(pf::Point p, std::uint32_t fill, std::uint32_t outline) {
  std::vector<pf::Point> sq = {
      {p.x - 4, p.y - 4}, {p.x + 5, p.y - 4}, {p.x + 5, p.y + 5}, {p.x - 4, p.y + 5}};
  EditorDraw::FillPoly(sq, fill, 1);
  EditorDraw::RenderRectangle({p.x - 4, p.y - 4, 9, 9}, outline, 1);
}

// Whole numbers print without a decimal part: 250.0 becomes "250".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

// Null outside the object view, and also when the selected column is of another kind, so callers
// test the result before they use it.
Ed_RoadColumnObjectMode* EditMode_Road::ShownObjectColumn() const {
  return inObjectMode ? dynamic_cast<Ed_RoadColumnObjectMode*>(selectedColumn) : nullptr;
}

// Swaps in the zoomed area until LeaveObjectView pops it. The pop goes to selectedColumn, which is
// not set here, so the column passed in has to be the selected one for the two calls to balance.
void EditMode_Road::EnterObjectView(Ed_RoadColumn* column) {
  column->PushHoverArea(objectColumnZoomed);
  inObjectMode = true;
}

void EditMode_Road::LeaveObjectView() {
  if (selectedColumn) selectedColumn->PopHoverArea();
  inObjectMode = false;
  // Both are plain pointers into the column's list and must not outlive the view.
  selectedObject = nullptr;
  hoveredObject = nullptr;
}

void EditMode_Road::PickSinglePlacementObject(const std::string& typeName) {
  currentPlacementObject = typeName;
  pf::Trace("currentPlacementObject = " + typeName);
}

// Maps the hover area's width to road x from -1000 to 1000, rounded to the nearest whole number.
// With the left edge at 400 and a width of 200, x = 450 gives -1000 + 2000 * 50 / 200 = -500. An x
// outside the area gives a value outside that range.
std::int32_t EditMode_Road::ScreenXPosToRoadXPos_Object(const Ed_RoadColumn& column, double x) const {
  const pf::Rectangle& a = column.hoverArea;
  return std::int32_t(std::floor(-1000 + 2000 * (x - a.left()) / a.width + 0.5));
}

// The loop does not stop at the first hit, so where handles overlap the object later in the list
// wins. A handle is hit at less than 5 pixels from the pointer.
void EditMode_Road::RefreshHoveredObject() {
  hoveredObject = nullptr;
  auto* shown = ShownObjectColumn();
  if (!shown) return;
  for (auto& o : shown->objects) {
    pf::Point p = shown->GetObjectScreenPos(*o, cameraZPos, visibleArea);
    if (std::hypot(p.x - mx, p.y - my) < 5) hoveredObject = o.get();
  }
}

void EditMode_Road::UpdateObjectView() {
  auto* shown = ShownObjectColumn();
  if (K::Pressed(K::KEY_DELETE) && selectedObject && shown) {
    std::erase_if(shown->objects, [&](auto& o) { return o.get() == selectedObject; });
    // Erasing destroyed the object, so both pointers are dropped at once; the duplicate step below
    // then finds no selection.
    selectedObject = hoveredObject = nullptr;
    EditorHandOffs::PanelClose();
  }
  // The copy lands 100 further along x and z, so that it does not cover its source, and becomes
  // the selection. The list holds owning pointers, so selectedObject stays valid when the list
  // grows.
  if (K::Pressed(K::KEY_D) && selectedObject && shown) {
    auto copy = std::make_unique<EdObj>(selectedObject->Clone());
    copy->x += 100;
    copy->z += 100;
    selectedObject = copy.get();
    shown->objects.push_back(std::move(copy));
    EditorHandOffs::PanelShow(selectedObject->objParameters, [this] { ParameterChanged(); });
  }
  // These modes last only while their key is held. As long as one is active no other can start,
  // not even in the tick in which it ends.
  bool own = subMode == "drag_object" || subMode == "drag_object_height" || subMode == "place_object" ||
             subMode == "drag_zoom";
  if (own) {
    static const std::pair<const char*, int> ends[] = {{"drag_object", K::KEY_CONTROL},
                                                       {"drag_object_height", K::KEY_SHIFT},
                                                       {"place_object", K::KEY_A},
                                                       {"drag_zoom", K::KEY_Z}};
    for (auto [name, key] : ends)
      if (subMode == name && !K::Down(key)) {
        // Letting go of the key completes the zoom with the pointer's current row, just as
        // releasing the mouse button does. The zoom runs before the mode is stopped.
        if (subMode == "drag_zoom") {
          columnDragY1 = my;
          ZoomToArea();
        }
        StopSubMode();
      }
    return;
  }
  if (K::Pressed(K::KEY_CONTROL)) SetSubMode("drag_object");
  if (K::Pressed(K::KEY_SHIFT)) SetSubMode("drag_object_height");
  if (K::Pressed(K::KEY_A)) {
    // With nothing picked yet, the library's first definition is used. Without that hook the
    // choice stays empty and a click places nothing.
    if (!currentPlacementObject && EditorHandOffs::libraryFirstDefinition)
      currentPlacementObject = EditorHandOffs::libraryFirstDefinition();
    SetSubMode("place_object");
  }
  if (K::Pressed(K::KEY_Z)) SetSubMode("drag_zoom");
}

void EditMode_Road::ObjectViewMouseDown() {
  // The selection is taken from hoveredObject, which mouse moves with the button down leave null,
  // so it is looked up afresh first.
  RefreshHoveredObject();
  auto select = [&] {
    selectedObject = hoveredObject;
    if (selectedObject)
      EditorHandOffs::PanelShow(selectedObject->objParameters, [this] { ParameterChanged(); });
    else
      EditorHandOffs::PanelClose();
  };
  if (subMode == "drag_object" || subMode == "drag_object_height") {
    // The snapshot comes before the change, so that undo restores the state before the drag.
    PhysEditor::UndoTakeSnapshot();
    select();
    if (!selectedObject) StopSubMode();
    // Starting row for a height drag; ObjectViewMouseMove measures from it.
    dragYpos = my;
  } else if (subMode == "place_object") {
    PhysEditor::UndoTakeSnapshot();
    AddCurrentPlacementObjectToObjectsList();
  } else if (subMode == "drag_zoom") {
    // Both ends start on the same snapped row, so the zoom range is empty until the pointer moves.
    columnDragY0 = columnDragY1 = my_snap;
  } else {
    select();
  }
}

void EditMode_Road::ObjectViewMouseMove(bool buttonDown) {
  hoveredObject = nullptr;
  if (!buttonDown) {
    RefreshHoveredObject();
    return;
  }
  auto* shown = ShownObjectColumn();
  if (subMode == "drag_object" || subMode == "drag_object_height") {
    if (!selectedObject || !shown) {
      StopSubMode();
      return;
    }
    if (subMode == "drag_object") {
      selectedObject->x = ScreenXPosToRoadXPos_Object(*shown, mx);
      selectedObject->z = ScreenPosToRoadPos(my);
    } else {
      // Screen rows grow downward, so moving up raises the object: from row 300 to 288 adds 12 to
      // y. The reference row follows the pointer, so each move adds only its own difference.
      selectedObject->y -= my - dragYpos;
      dragYpos = my;
      pf::Trace(Num(selectedObject->z));
    }
  } else if (subMode == "drag_zoom") {
    columnDragY1 = my;
  }
}

// The button's release ends the mode even if the key is still down.
void EditMode_Road::ObjectViewMouseUp() {
  if (subMode == "place_object" || subMode == "drag_object" || subMode == "drag_object_height") {
    StopSubMode();
  } else if (subMode == "drag_zoom") {
    columnDragY1 = my;
    ZoomToArea();
    StopSubMode();
  }
}

void EditMode_Road::AddCurrentPlacementObjectToObjectsList() {
  auto* shown = ShownObjectColumn();
  if (!currentPlacementObject || !shown) return;
  auto o = std::make_unique<EdObj>();
  o->x = ScreenXPosToRoadXPos_Object(*shown, mx);
  o->z = ScreenPosToRoadPos(my);
  o->typeName = *currentPlacementObject;
  o->columnID = shown->id;
  // The object gets its parameters in the definition's order. If the type is not found it is still
  // placed, just without parameters.
  if (const PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(o->typeName) : nullptr)
    for (std::size_t i = 0; i < def->instanceParams.size(); i++) {
      std::optional<std::string> value;
      // The defaults list may be shorter than the parameter list. A missing or empty default is
      // passed as no value, not as empty text.
      if (i < def->instanceParamsDefaults.size() && !def->instanceParamsDefaults[i].empty())
        value = def->instanceParamsDefaults[i];
      o->objParameters.Add(def->instanceParams[i], value);
    }
  shown->objects.push_back(std::move(o));
}

void EditMode_Road::RenderObjectView() const {
  auto* shown = ShownObjectColumn();
  if (!shown) return;
  pf::BitmapData& bmp = EditorDraw::GetScreenBD();
  shown->Render(bmp, cameraZPos, visibleArea);
  if (hoveredObject)
    Square(shown->GetObjectScreenPos(*hoveredObject, cameraZPos, visibleArea), 0xFF0000, 0x000000);
  // Drawn after the hover square, so an object that is both hovered and selected shows the
  // selection colours.
  if (selectedObject)
    Square(shown->GetObjectScreenPos(*selectedObject, cameraZPos, visibleArea), 0x00FFFF, 0xFF0000);
  if (subMode == "place_object" && currentPlacementObject)
    Square({double(mx), double(my)}, 0xFFFFFF, 0xFFFFFF);
}

// Each line moves y down by the height AddInfoText reports; the returned y is where the next block
// of text can start.
double EditMode_Road::RenderObjectViewHud(double x, double y) const {
  auto add = [&](const std::string& text) { y += PhysEditor::AddInfoText("road", x, y, text); };
  for (const char* line : {"A (hold): Place Object", "D: Duplicate Object", "CTRL: Drag position",
                           "SHIFT: drag height", "DEL: Delete"})
    add(line);
  if (selectedObject)
    add("Selected: " + selectedObject->GetEditorHoverName() + "  x:" + Num(selectedObject->x) +
        "  z:" + Num(selectedObject->z));
  return y;
}
