/*
 * Runs the editing of placed objects as a small state machine held in subMode. Update polls the
 * keys to pick a selection, switch sub-mode or run a one-shot action; the mouse handlers then
 * turn, scale, move, retype or place according to that sub-mode. Two selections are kept:
 * currentAdjustObject is an object in the level, currentPlacementObject a stamp that is not in the
 * level until a click copies it there. Drags work from an anchor set on mouse down and moved along
 * on mouse move, and mouse up returns to "edit" or "place".
 */
#include "editor/EditMode_Adjust.h"

#include <cmath>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/Num.h"
#include "editor/EdConsole.h"
#include "editor/EditMode_Joints.h"
#include "editor/EditParams.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/Upcalls.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"

namespace {

using K = KeyReader;

// Gives null while the definitions are not set, so callers test the result before they draw or
// place.
const PhysObj* Definition(const std::string& name) {
  return Game::objectDefs ? Game::objectDefs->FindByName(name) : nullptr;
}

}  // namespace

std::string EditMode_Adjust::CycleType(const std::string& name, std::int32_t step) {
  // An empty list must leave here, because the wrap below divides by the count.
  if (!Game::objectDefs || Game::objectDefs->GetNum() == 0 || step == 0) return name;
  const std::int32_t n = Game::objectDefs->GetNum();
  // A name that is not found stays at index 0. With four definitions it steps forward to index 1
  // and back to index 3.
  std::int32_t i = 0;
  for (std::int32_t k = 0; k < n; k++)
    if (Game::objectDefs->list[std::size_t(k)].name == name) {
      i = k;
      break;
    }
  // The sign of step gives the direction and its size has no effect. Adding n - 1 instead of
  // subtracting 1 keeps the remainder from going negative: index 0 of 4 gives 3 % 4, the last
  // entry.
  i = step > 0 ? (i + 1) % n : (i + n - 1) % n;
  return Game::objectDefs->list[std::size_t(i)].name;
}

// The columns are the row name, whether EnterRow changes subMode, the key and the cursor label. S
// and R each stand in two rows, so rows are looked up by name and Update decides which one
// applies. Duplicate, delete and the two parameter rows carry false so that their action runs
// without leaving "edit".
void EditMode_Adjust::InitKeypressModes() {
  keypressModes = {
      {"null", false, 0, ""},
      {"place", true, 0, "Place Object"},
      {"place_scale", true, K::KEY_S, "Drag to Scale Place Object"},
      {"place_rot", true, K::KEY_R, "Drag to Rotate Place Object"},
      {"place_change", true, K::KEY_F, "Drag to Change Place Object"},
      {"pick", true, K::KEY_P, ""},
      {"duplicate", false, K::KEY_D, ""},
      {"edit", true, K::KEY_E, ""},
      {"dragscale", true, K::KEY_S, "Drag for Scale"},
      {"dragrot", true, K::KEY_R, "Drag for Rotation"},
      {"dragpos", true, K::KEY_CONTROL, "Drag Object"},
      {"delete", false, K::KEY_DELETE, ""},
      {"copyparams", false, K::KEY_C, ""},
      {"pasteparams", false, K::KEY_V, ""},
  };
}

void EditMode_Adjust::InitOnce() {
  EditMode_Base::InitOnce();
  currentAdjustObject.reset();
  InitKeypressModes();
}

// The base version is not called, since it hides the cursor label that this mode uses.
// copiedParameters is left alone, so a copied set can still be pasted after leaving the mode and
// coming back.
void EditMode_Adjust::EnterMode() {
  PhysEditor::CursorText_Show();
  PhysEditor::CursorText_Set("");
  subMode = "null";
  currentPlacementObject.reset();
  currentAdjustObject.reset();
}

// The pointer leads into keypressModes and goes stale if InitKeypressModes fills the table again.
const EditSubModeData* EditMode_Adjust::Row(const std::string& name) const {
  for (const EditSubModeData& row : keypressModes)
    if (row.name == name) return &row;
  return nullptr;
}

// A row without a label leaves the text already shown in place.
void EditMode_Adjust::EnterRow(const EditSubModeData& row) {
  if (!row.displayName.empty()) PhysEditor::CursorText_Set(row.displayName);
  if (row.setMode) subMode = row.name;
}

// The row is entered before the action runs, so an action that sets the sub-mode itself has the
// last word. An unknown row, or one with key code 0, answers false.
bool EditMode_Adjust::HandleKeypress(const std::string& name, const std::function<void()>& action) {
  const EditSubModeData* row = Row(name);
  if (!row || row->keyCode == 0 || !K::Pressed(row->keyCode)) return false;
  EnterRow(*row);
  if (action) action();
  return true;
}

// Tests for a held key rather than a fresh press, so the row is entered again on each call while
// the key stays down. That suits "dragpos", which lasts as long as Control is held.
bool EditMode_Adjust::HandleKeypressModifier(const std::string& name, const std::function<void()>& action) {
  const EditSubModeData* row = Row(name);
  if (!row || row->keyCode == 0 || !K::Down(row->keyCode)) return false;
  EnterRow(*row);
  if (action) action();
  return true;
}

// The way out of a held-key sub-mode: next is entered once the row's key is up. An unknown row or
// key code 0 changes nothing.
void EditMode_Adjust::HandleKeypressModifierNotHeld(const std::string& name, const std::string& next) {
  const EditSubModeData* row = Row(name);
  if (row && row->keyCode != 0 && !K::Down(row->keyCode)) SetSubMode(next);
}

// Changes subMode whatever the row's setMode says, and also takes a name that has no row.
void EditMode_Adjust::SetSubMode(const std::string& name) {
  subMode = name;
  if (const EditSubModeData* row = Row(name))
    if (!row->displayName.empty()) PhysEditor::CursorText_Set(row->displayName);
}

// The hit test yields a bare pointer, so the level's list is searched for the shared pointer that
// owns it. This lets a selection keep its object alive after the object leaves the list. A hit
// that is not in the list counts as no hit.
std::shared_ptr<EdObj> EditMode_Adjust::ObjectUnderCursor() {
  EdObj* hit = PhysEditor::HitTestPhysObjGraphics(mx, my);
  auto* list = GetCurrentLevelInstances();
  if (!hit || !list) return nullptr;
  for (auto& o : *list)
    if (o.get() == hit) return o;
  return nullptr;
}

// Selecting an object drops the stamp, because Update applies keys 4 to 9 to whichever of the two
// is set and would otherwise change both. Passing null closes the parameter box but leaves the
// stamp, which is why DeleteEditObject resets that itself.
void EditMode_Adjust::SelectEditObject(std::shared_ptr<EdObj> object) {
  if (object) {
    currentPlacementObject.reset();
    currentAdjustObject = object;
    EditParams::AddParameterListBox(&object->objParameters, nullptr, object);
  } else {
    currentAdjustObject.reset();
    EditParams::ClearParameterListBox();
  }
}

// Makes a stamp from the type, parameters, turn and scale of the object under the pointer. Over
// empty ground it drops both selections and goes back to "null", which makes P the way to cancel
// too.
void EditMode_Adjust::PickObject() {
  std::shared_ptr<EdObj> hit = ObjectUnderCursor();
  if (hit) {
    currentPlacementObject = std::make_shared<EdPlacementObj>(hit->typeName, &hit->objParameters);
    // NaN would survive each later addition to the turn, so the stamp starts from 0 instead.
    currentPlacementObject->rot = std::isnan(hit->rot) ? 0 : hit->rot;
    currentPlacementObject->scale = hit->scale;
    currentAdjustObject.reset();
    SetSubMode("place");
  } else {
    currentPlacementObject.reset();
    currentAdjustObject.reset();
    SetSubMode("null");
  }
}

// The sub-mode becomes "edit" even when nothing was hit. The edit actions check
// currentAdjustObject for themselves and then do nothing.
void EditMode_Adjust::PickEditPiece() {
  SelectEditObject(ObjectUnderCursor());
  SetSubMode("edit");
}

void EditMode_Adjust::DuplicateEditObject() {
  if (!currentAdjustObject) return;
  auto* list = GetCurrentLevelInstances();
  if (!list) return;
  auto copy = std::make_shared<EdObj>(currentAdjustObject->Clone());
  // Joints name their objects by id. If the copy kept the id, moving or deleting it would also act
  // on the joints of the original.
  copy->id = "";
  // The shift keeps the copy from lying exactly over its source. As the copy becomes the
  // selection, repeated duplicates step along: 100, 120, 140.
  copy->x += 20;
  copy->y += 20;
  list->push_back(copy);
  SelectEditObject(copy);
}

void EditMode_Adjust::DeleteEditObject() {
  if (!currentAdjustObject) return;
  PhysEditor::UndoTakeSnapshot();
  // Joints that name the object go first, while its id is still at hand. currentAdjustObject keeps
  // the object alive through its removal from the list, until the selection is cleared.
  if (PhysEditor::editModeObj_Joints)
    PhysEditor::editModeObj_Joints->UpdateJoints_ObjectDeleted(currentAdjustObject->id);
  PhysEditor::RemoveFromLevelInstances(currentAdjustObject.get());
  SelectEditObject(nullptr);
  currentPlacementObject.reset();
}

void EditMode_Adjust::CopyParameters() {
  if (!currentAdjustObject) return;
  copiedParameters = currentAdjustObject->objParameters.Clone();
  EdConsole::Add("Copy Parameters");
}

void EditMode_Adjust::PasteParameters() {
  if (!copiedParameters || !currentAdjustObject) return;
  PhysEditor::UndoTakeSnapshot();
  // Cloned once more, so one copied set can be pasted into several objects without tying them
  // together.
  currentAdjustObject->objParameters = copiedParameters->Clone();
  // The box was built for the earlier parameters, so it is closed and opened again after the
  // assignment.
  EditParams::ClearParameterListBox();
  EditParams::AddParameterListBox(&currentAdjustObject->objParameters, nullptr, currentAdjustObject);
  EdConsole::Add("Paste Parameters");
}

void EditMode_Adjust::CurrentAdjustObject_EnterID() {
  if (!currentAdjustObject) return;
  // The text entry may outlast the object. A weak pointer lets a late answer be dropped instead of
  // keeping a deleted object alive.
  std::weak_ptr<EdObj> target = currentAdjustObject;
  PhysEditor::AddTextEntry(100, 100, "ID", currentAdjustObject->id, [target](const std::string& text) {
    if (auto o = target.lock()) o->id = text;
  });
}

// Retypes the stamp and leaves its turn, scale and parameters as they were.
void EditMode_Adjust::AddCurrentPlacementObject(std::int32_t step) {
  if (!currentPlacementObject || step == 0) return;
  currentPlacementObject->typeName = CycleType(currentPlacementObject->typeName, step);
}

// Uses the world position from the last GetMousePositions call, so that call has to come first.
void EditMode_Adjust::SetCurrentPlacementObjectPosition() {
  if (!currentPlacementObject) return;
  currentPlacementObject->xpos = mxs;
  currentPlacementObject->ypos = mys;
}

void EditMode_Adjust::Update() {
  GetMousePositions();
  if (subMode == "place") SetCurrentPlacementObjectPosition();

  // Picking comes before the S and R tests, so E and R pressed in the same frame select the object
  // and start "dragrot" at once.
  if (K::Pressed(K::KEY_P)) PickObject();
  if (K::Pressed(K::KEY_E)) PickEditPiece();

  // S and R serve both selections. From "edit" they act on the placed object, from another
  // sub-mode on the stamp.
  if (K::Pressed(K::KEY_S)) SetSubMode(subMode == "edit" ? "dragscale" : "place_scale");
  if (K::Pressed(K::KEY_R)) SetSubMode(subMode == "edit" ? "dragrot" : "place_rot");
  if (K::Pressed(K::KEY_F)) SetSubMode("place_change");

  if (subMode == "edit") {
    HandleKeypress("duplicate", [this] { DuplicateEditObject(); });
    HandleKeypress("delete", [this] { DeleteEditObject(); });
    HandleKeypress("copyparams", [this] { CopyParameters(); });
    HandleKeypress("pasteparams", [this] { PasteParameters(); });
    if (subMode == "edit") HandleKeypressModifier("dragpos");
  }
  // Stands outside the block above because subMode is no longer "edit" during the drag. In the
  // frame that enters "dragpos" Control is still down, so the sub-mode is not undone straight
  // away.
  if (subMode == "dragpos") HandleKeypressModifierNotHeld("dragpos", "edit");

  if (K::Pressed(K::KEY_TAB) && K::Down(K::KEY_CONTROL)) {
    // The snapshot has to precede the wipe, or there would be no instances left to bring back.
    PhysEditor::UndoTakeSnapshot();
    SetCurrentLevelInstances({});
  }

  const bool ctrl = K::Down(K::KEY_CONTROL);
  if (EdObj* o = currentAdjustObject.get()) {
    // One step serves as world units for the arrows and as degrees for keys 6 and 7.
    const double step = ctrl ? 10 : 1;
    // These are held keys, so the object moves again on each update. With Shift, Control and Right
    // down it goes 10 units per update.
    if (K::Down(K::KEY_SHIFT)) {
      double dx = 0, dy = 0;
      if (K::Down(K::KEY_LEFT)) dx -= step;
      if (K::Down(K::KEY_RIGHT)) dx += step;
      if (K::Down(K::KEY_UP)) dy -= step;
      if (K::Down(K::KEY_DOWN)) dy += step;
      if (K::Down(K::KEY_LEFT) || K::Down(K::KEY_RIGHT) || K::Down(K::KEY_UP) || K::Down(K::KEY_DOWN)) {
        PhysEditor::UndoTakeSnapshot();
        o->x += dx;
        o->y += dy;
      }
    }
    if (K::Down(K::KEY_4)) o->scale -= 0.01;
    if (K::Down(K::KEY_5)) o->scale += 0.01;
    if (K::Down(K::KEY_6) || K::Down(K::KEY_7)) {
      PhysEditor::UndoTakeSnapshot();
      // A NaN turn is read as 0 here. Key 7 with Control then gives 10 degrees rather than another
      // NaN.
      double r = std::isnan(o->rot) ? 0 : o->rot;
      if (K::Down(K::KEY_6)) r -= step;
      if (K::Down(K::KEY_7)) r += step;
      o->rot = r;
    }
    if (K::Pressed(K::KEY_8)) o->typeName = CycleType(o->typeName, -1);
    if (K::Pressed(K::KEY_9)) o->typeName = CycleType(o->typeName, 1);
    if (K::Pressed(K::KEY_I)) {
      PhysEditor::UndoTakeSnapshot();
      CurrentAdjustObject_EnterID();
    }
  }
  // The stamp is not part of the level, so its changes take no undo snapshot.
  if (EdPlacementObj* p = currentPlacementObject.get()) {
    if (K::Down(K::KEY_4)) p->scale -= 0.01;
    if (K::Down(K::KEY_5)) p->scale += 0.01;
    const double step = ctrl ? 10 : 1;
    if (K::Down(K::KEY_6)) p->rot -= step;
    if (K::Down(K::KEY_7)) p->rot += step;
    if (K::Pressed(K::KEY_8)) AddCurrentPlacementObject(-1);
    if (K::Pressed(K::KEY_9)) AddCurrentPlacementObject(1);
  }
}

void EditMode_Adjust::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (subMode == "place_rot" || subMode == "place_change" || subMode == "place_scale" ||
      subMode == "dragrot" || subMode == "dragscale") {
    // Turning, scaling and retyping measure the drag in screen pixels, while "dragpos" below
    // stores world units because its difference is added to the object's position.
    currentAdjustObject_mouseX = mx;
  } else if (subMode == "dragpos") {
    currentAdjustObject_mouseX = mxs;
    currentAdjustObject_mouseY = mys;
  } else if (subMode == "place") {
    PhysEditor::UndoTakeSnapshot();
    EdPlacementObj* p = currentPlacementObject.get();
    auto* list = GetCurrentLevelInstances();
    const PhysObj* def = p ? Definition(p->typeName) : nullptr;
    // A stamp whose type has no definition places nothing.
    if (!p || !list || !def) return;
    SetCurrentPlacementObjectPosition();
    auto o =
        Levels::CreateLevelObjInstanceAt(p->typeName, p->xpos, p->ypos, p->rot, p->scale, "", std::nullopt);
    // The definition's parameters are filled in first. With three names and two defaults, the
    // third is added with no value.
    for (std::size_t i = 0; i < def->instanceParams.size(); i++)
      o->objParameters.Add(def->instanceParams[i],
                           i < def->instanceParamsDefaults.size()
                               ? std::optional<std::string>(def->instanceParamsDefaults[i])
                               : std::nullopt);
    // A stamp that carries parameters replaces the whole set, defaults included. The clone keeps
    // later edits of the placed object out of the stamp.
    if (p->objParameters) o->objParameters = p->objParameters->Clone();
    list->push_back(std::move(o));
  }
}

// Ends the drag in the sub-mode it belongs to. If Control is still held, the next Update goes from
// "edit" back to "dragpos".
void EditMode_Adjust::OnMouseUp(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (subMode == "place_rot" || subMode == "place_change" || subMode == "place_scale")
    SetSubMode("place");
  else if (subMode == "dragpos" || subMode == "dragrot" || subMode == "dragscale")
    SetSubMode("edit");
}

void EditMode_Adjust::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (subMode == "place") SetCurrentPlacementObjectPosition();
  if (!e || !e->buttonDown) return;
  // Pixels since the anchor. The branches reset the anchor after using it, so a drag from 100 to
  // 103 to 105 adds 3 and then 2, not 3 and then 5. "dragpos" has its anchor in world units and
  // does not use this value.
  const std::int32_t dx = mx - currentAdjustObject_mouseX;
  if (EdPlacementObj* p = currentPlacementObject.get()) {
    if (subMode == "place_rot") {
      p->rot += dx;
      currentAdjustObject_mouseX = mx;
    } else if (subMode == "place_change") {
      // The anchor stays put until the pointer is more than 10 pixels away, so slow movement adds
      // up: 10 pixels do nothing, 11 step one type.
      if (std::abs(dx) > 10) {
        AddCurrentPlacementObject(dx < 0 ? -1 : 1);
        currentAdjustObject_mouseX = mx;
      }
    } else if (subMode == "place_scale") {
      // One pixel is a hundredth of scale, so 50 pixels to the right add 0.5.
      p->scale += dx * 0.01;
      currentAdjustObject_mouseX = mx;
    }
  }
  if (EdObj* o = currentAdjustObject.get()) {
    if (subMode == "dragrot") {
      PhysEditor::UndoTakeSnapshot();
      o->rot = (std::isnan(o->rot) ? 0 : o->rot) + dx;
      currentAdjustObject_mouseX = mx;
    } else if (subMode == "dragscale") {
      PhysEditor::UndoTakeSnapshot();
      o->scale += dx * 0.01;
      currentAdjustObject_mouseX = mx;
    } else if (subMode == "dragpos") {
      PhysEditor::UndoTakeSnapshot();
      const double wx = mxs - currentAdjustObject_mouseX, wy = mys - currentAdjustObject_mouseY;
      o->x += wx;
      o->y += wy;
      // Distance joints store their end points as world positions of their own, so they need the
      // same shift to stay on the object.
      if (PhysEditor::editModeObj_Joints)
        PhysEditor::editModeObj_Joints->UpdateJoints_ObjectMoved(o->id, wx, wy);
      currentAdjustObject_mouseX = mxs;
      currentAdjustObject_mouseY = mys;
    }
  }
}

void EditMode_Adjust::OnMouseWheel(std::int32_t delta) {
  // A selected object takes the wheel first, and the return keeps the same turn from reaching the
  // stamp.
  if (EdObj* o = currentAdjustObject.get()) {
    if (delta == 0) return;
    PhysEditor::UndoTakeSnapshot();
    o->typeName = CycleType(o->typeName, delta > 0 ? 1 : -1);
    return;
  }
  EdPlacementObj* p = currentPlacementObject.get();
  if (!p || delta == 0) return;
  // A delta of 2 turns the stamp 90 degrees with Control or adds 0.2 to its scale with Shift.
  // Without either key it steps one type, whatever the size of delta.
  if (K::Down(K::KEY_CONTROL))
    p->rot += delta * 45.0;  // degrees, like every other turn of the stamp
  else if (K::Down(K::KEY_SHIFT))
    p->scale += delta * 0.1;
  else
    AddCurrentPlacementObject(delta < 0 ? -1 : 1);
}

// The stamp is drawn last and so lies over the scene, the grid and the highlight.
void EditMode_Adjust::Render(pf::BitmapData& bmp) {
  PhysEditor::Editor_RenderScene(bmp);
  PhysEditor::Editor_RenderGrid(bmp);
  if ((subMode == "edit" || subMode == "dragpos") && currentAdjustObject)
    currentAdjustObject->RenderHighlighted(EditableObjectBase::HIGHLIGHT_SELECTED);
  const bool placing =
      subMode == "place" || subMode == "place_rot" || subMode == "place_scale" || subMode == "place_change";
  if (placing && currentPlacementObject) {
    const EdPlacementObj& p = *currentPlacementObject;
    const PhysObj* def = Definition(p.typeName);
    const double scale = p.scale * PhysEditor::zoom;
    // Key 4 and leftward drags can bring the scale down to zero, where there is nothing to draw.
    if (def && scale != 0 && std::isfinite(scale)) {
      // The offsets shift this preview; a click places the copy at xpos and ypos alone.
      pf::Point at = PhysEditor::GetMapPos(p.xpos + p.xoff, p.ypos + p.yoff);
      PhysObj::RenderAt(*def, at.x, at.y, p.rot, scale, bmp, &EditorDraw::GetLinesScreen().graphics(), true);
    }
  }
}

double EditMode_Adjust::RenderHud(double x, double y) {
  // Moves y down by the height that AddInfoText answers, so the lines stack and the final y tells
  // the caller where to go on.
  auto line = [&](const std::string& text) { y += PhysEditor::AddInfoText("adjust", x, y, text); };
  line("E: Pick obj to edit");
  line("P: Pick obj to place");
  EdObj* o = currentAdjustObject.get();
  if (subMode == "edit" && o) {
    for (const char* t : {"R: rotate", "S: scale", "F: change type", "D: duplicate", "DEL: delete",
                          "CTRL (hold): drag", "Shift + Arrows: Move Piece"})
      line(t);
    line("6/7: Rotate: " + Num::ToText(o->rot));
    line("4/5: Scale: " + Num::ToText(o->scale));
    line("8/9: Change block type");
    line("C: Copy Parameters");
    line("V: Paste Parameters");
    line("I: Object ID: " + o->id);
    line("Object type: " + o->typeName);
  }
  if (subMode == "place") {
    line("R: rotate");
    line("S: scale");
    line("F: change type");
  }
  // Shown in whatever sub-mode, as long as an object is selected.
  if (o) line("Pos: " + Num::ToText(o->x) + " " + Num::ToText(o->y) + "     Rot: " + Num::ToText(o->rot));
  return y;
}

// Sorting the corners lets the drag run in either direction: x from 50 to 20 gives left 20 and
// width 30.
pf::Rectangle EditMode_Adjust::GetDragRectangle() const {
  const double x0 = std::min(dragRectX0, dragRectX1), y0 = std::min(dragRectY0, dragRectY1);
  return {x0, y0, std::abs(double(dragRectX1 - dragRectX0)), std::abs(double(dragRectY1 - dragRectY0))};
}

void EditMode_Adjust::Editor_RenderObjects_AdjustMode() {
  auto* list = GetCurrentLevelInstances();
  if (!list || !EditorDraw::screenBD) return;
  if (PhysEditor::objectZSortMode) PhysEditor::SortInstancesByZ(*list);
  // The sort above reorders the level's own list. The loop walks a copy of the pointers, so it
  // stays valid if a render function changes that list.
  auto copy = *list;
  for (auto& o : copy) {
    // Bit 2 of the timer is set for two counts out of four, so the selection is drawn at 0 and 1
    // and left out at 2 and 3.
    if (o == currentAdjustObject && (PhysEditor::updateTimer & 2) != 0) continue;
    const PhysObj* def = Definition(o->typeName);
    if (!def) continue;
    // A true answer means the special function has dealt with the object, and the normal drawing
    // is skipped.
    if (def->editorRenderFunctionName &&
        Upcalls::editorRenderSpecial(*def->editorRenderFunctionName, *def, *o))
      continue;
    pf::Point at = PhysEditor::GetMapPos(o->x, o->y);
    PhysObj::RenderAt(*def, at.x, at.y, std::isnan(o->rot) ? 0 : o->rot, o->scale * PhysEditor::zoom,
                      *EditorDraw::screenBD);
  }
}
