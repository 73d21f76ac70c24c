/*
 * Keeps a list of selected joints, lines and placed objects and moves, copies or deletes them
 * together. Update derives the submode from the keys held, and the mouse handlers act on that
 * submode: a click toggles, "dragbox" replaces the selection with what the box takes in, and
 * "drag" moves it. Hit tests give raw pointers, which are matched to the level's own shared
 * pointers before they are stored. Highlights are drawn from the same list and from hoveredObj.
 */
#include "editor/EditMode_Multi.h"

#include <algorithm>
#include <cmath>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Trace.h"

namespace {

using K = KeyReader;

// Finds the shared pointer that already owns p, compared by address. Wrapping the raw pointer in a
// new shared_ptr instead would give it a second owner and free it twice. A null list, a null p or
// no match gives null.
template <class T>
std::shared_ptr<EditableObjectBase> Owned(std::vector<std::shared_ptr<T>>* list,
                                          const EditableObjectBase* p) {
  if (!list || !p) return nullptr;
  for (auto& thing : *list)
    if (thing.get() == p) return thing;
  return nullptr;
}

std::shared_ptr<EditableObjectBase> OwnedAnywhere(const EditableObjectBase* p) {
  if (auto j = Owned(EditMode_Base::GetCurrentLevelJoints(), p)) return j;
  if (auto l = Owned(EditMode_Base::GetCurrentLevelLines(), p)) return l;
  return Owned(EditMode_Base::GetCurrentLevelInstances(), p);
}

}  // namespace

void EditMode_Multi::InitOnce() {
  EditMode_Base::InitOnce();
  ClearSelected();
  hoveredObj.reset();
}

void EditMode_Multi::EnterMode() {
  PhysEditor::CursorText_Show();
  PhysEditor::CursorText_Set("");
  SetSubMode("null");
  ClearSelected();
  hoveredObj.reset();
}

void EditMode_Multi::SetSubMode(const std::string& name) {
  subMode = name;
  // Names other than these two, "null" among them, clear the cursor text.
  PhysEditor::CursorText_Set(name == "drag"      ? "Drag Selected Objects"
                             : name == "dragbox" ? "Drag Selection Box"
                                                 : "");
}

std::string EditMode_Multi::getClass(const EditableObjectBase& thing) { return thing.classType; }

void EditMode_Multi::AddToSelected(const std::shared_ptr<EditableObjectBase>& thing) {
  // Refusing a second entry matters because the drag calls MoveBy once per entry: an object listed
  // twice would move twice as far.
  if (thing && !IsInSelectedList(thing.get())) selectedObjects.push_back(thing);
}

void EditMode_Multi::RemoveFromSelected(const EditableObjectBase* thing) {
  std::erase_if(selectedObjects, [&](auto& s) { return s.get() == thing; });
}

bool EditMode_Multi::IsInSelectedList(const EditableObjectBase* thing) const {
  return std::any_of(selectedObjects.begin(), selectedObjects.end(),
                     [&](auto& s) { return s.get() == thing; });
}

void EditMode_Multi::ToggleSelected(const std::shared_ptr<EditableObjectBase>& thing) {
  // A click on empty ground arrives here as null and leaves the selection as it was.
  if (!thing) return;
  if (IsInSelectedList(thing.get()))
    RemoveFromSelected(thing.get());
  else
    selectedObjects.push_back(thing);
}

// Puts the corners in order so that a box may be dragged any way: from x 100 to x 40 gives x 40
// and width 60.
pf::Rectangle EditMode_Multi::GetDragRectangle() const {
  const double x0 = std::min(dragRectX0, dragRectX1), y0 = std::min(dragRectY0, dragRectY1);
  return {x0, y0, std::abs(double(dragRectX1 - dragRectX0)), std::abs(double(dragRectY1 - dragRectY0))};
}

// Replaces the list instead of adding to it, so objects drop out again when the box shrinks past
// them.
void EditMode_Multi::SelectInDragBox() { selectedObjects = PhysEditor::DragBoxAnyObject(GetDragRectangle()); }

std::shared_ptr<EditableObjectBase> EditMode_Multi::ObjectUnderCursor() const {
  return OwnedAnywhere(PhysEditor::HitTestAnyObject(mxs, mys, mx, my));
}

void EditMode_Multi::DeleteSelectedObjects() {
  // Looping over a copy keeps the loop valid and the objects alive whatever the deletions do to
  // the selection.
  auto doomed = selectedObjects;
  for (auto& thing : doomed) PhysEditor::DeleteObject(thing.get());
  ClearSelected();
  hoveredObj.reset();
}

void EditMode_Multi::DuplicateSelectedObjects() {
  Level* level = GetCurrentLevel();
  if (!level) return;
  // Clears ids left over from before, so that only this round's copies carry a prev_id.
  PhysEditor::ClearAllPreviousIDs();
  std::vector<std::shared_ptr<EditableObjectBase>> copies;
  for (auto& thing : selectedObjects) {
    std::shared_ptr<EditableObjectBase> copy = thing->Duplicate();
    if (!copy) continue;
    // Notes which original the copy stands for, before the copy gets an id of its own.
    copy->prev_id = thing->id;
    copy->id = PhysEditor::CreateNewUniqueID();
    // The offset keeps the copy from lying exactly over its original.
    copy->MoveBy(32, 32);
    copies.push_back(copy);
  }
  ClearSelected();
  for (auto& copy : copies) {
    // The object's real type picks the level list it joins; a copy of another kind is dropped and
    // not selected.
    if (auto j = std::dynamic_pointer_cast<EdJoint>(copy))
      level->joints.push_back(j);
    else if (auto l = std::dynamic_pointer_cast<EdLine>(copy))
      level->lines.push_back(l);
    else if (auto o = std::dynamic_pointer_cast<EdObj>(copy))
      level->instances.push_back(o);
    else
      continue;
    AddToSelected(copy);
  }
  // Linking waits until all copies are in the level's lists, since a joint may come before the
  // objects it holds in the selection.
  for (auto& copy : copies)
    if (auto j = std::dynamic_pointer_cast<EdJoint>(copy)) j->UpdateLinkages();
  PhysEditor::ClearAllPreviousIDs();
}

void EditMode_Multi::Update() {
  if (K::Pressed(K::KEY_D)) {
    PhysEditor::UndoTakeSnapshot();
    DuplicateSelectedObjects();
  }
  if (K::Down(K::KEY_DELETE) || K::Down(K::KEY_SQUIGGLE)) {
    PhysEditor::UndoTakeSnapshot();
    DeleteSelectedObjects();
  }
  // The order sets the priority: CTRL wins over SHIFT, and SHIFT over C.
  if (K::Down(K::KEY_CONTROL)) {
    SetSubMode("drag");
  } else if (K::Down(K::KEY_SHIFT)) {
    // The box is started only on the change into "dragbox"; resetting it on each update with SHIFT
    // held would lose the box being dragged.
    if (subMode != "dragbox") {
      dragRectX0 = dragRectX1 = mxs;
      dragRectY0 = dragRectY1 = mys;
      ClearSelected();
    }
    SetSubMode("dragbox");
  } else if (K::Down(K::KEY_C)) {
    ClearSelected();
  } else {
    SetSubMode("null");
  }
}

void EditMode_Multi::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (subMode == "drag") {
    drag_mouseX = mxs;
    drag_mouseY = mys;
  } else if (subMode == "dragbox") {
    dragRectX0 = dragRectX1 = mxs;
    dragRectY0 = dragRectY1 = mys;
    ClearSelected();
  } else if (subMode == "null") {
    ToggleSelected(ObjectUnderCursor());
  }
}

void EditMode_Multi::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (!e || !e->buttonDown) {
    hoveredObj = ObjectUnderCursor();
    return;
  }
  hoveredObj.reset();
  if (subMode == "dragbox") {
    dragRectX1 = mxs;
    dragRectY1 = mys;
    SelectInDragBox();
  } else if (subMode == "drag") {
    PhysEditor::UndoTakeSnapshot();
    // Measured from the last move, not from the press: positions 100, 104, 110 move the selection
    // by 4 and then 6. That is why the anchor is renewed below.
    const double dx = mxs - drag_mouseX, dy = mys - drag_mouseY;
    for (auto& thing : selectedObjects) thing->MoveBy(dx, dy);
    drag_mouseX = mxs;
    drag_mouseY = mys;
  }
}

void EditMode_Multi::OnMouseUp(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (subMode == "dragbox") SelectInDragBox();
  SetSubMode("null");
}

void EditMode_Multi::Render(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, 640, 480}, 0xFF445566);
  PhysEditor::RenderBackground(bmp);
  PhysEditor::Editor_RenderJoints(bmp);
  PhysEditor::Editor_RenderObjects();
  PhysEditor::Editor_RenderMiniMap();
  PhysEditor::Editor_RenderLines1();
  PhysEditor::Editor_RenderGrid(bmp);
  // Hover goes first, so an object both hovered and selected gets its selected highlight last.
  if (hoveredObj) hoveredObj->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  auto selected = selectedObjects;
  for (auto& thing : selected) thing->RenderHighlighted(EditableObjectBase::HIGHLIGHT_SELECTED);
  if (subMode == "dragbox") {
    pf::Rectangle world = GetDragRectangle();
    // The box is kept in world coordinates for the hit test and converted only for drawing.
    pf::Rectangle screen = PhysEditor::GetMapPosRect(world);
    pf::Graphics& g = EditorDraw::GetLinesScreen().graphics();
    g.lineStyle(1, 0xFFFFFF, 1);
    g.beginFill(0xFFFFFF, 0.4);
    g.drawRect(screen.x, screen.y, screen.width, screen.height);
    g.endFill();
    g.lineStyle();
    pf::Trace("box " + std::to_string(world.x) + " " + std::to_string(world.y) + " " +
              std::to_string(world.width) + " " + std::to_string(world.height) + " screen " +
              std::to_string(screen.x) + " " + std::to_string(screen.y));
  }
}

double EditMode_Multi::RenderHud(double x, double y) {
  for (const char* t : {"Click Objects To Select / unselect", "CTRL: drag selected", "C: Clear Selection"})
    y += PhysEditor::AddInfoText("multi", x, y, t);
  if (hoveredObj) y += PhysEditor::AddInfoText("multi", x, y, "Hovered: " + hoveredObj->GetEditorHoverName());
  return y;
}
