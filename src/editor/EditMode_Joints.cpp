/*
 * Creates, links, moves and deletes joints through click sequences kept in subMode. A key in
 * Update starts a sequence, and each step in OnMouseDown fills one part of currentJoint and names
 * the next sub-mode, until "null" is reached again. selectedJoint is the one that keys and the
 * parameter box act on, while the hovered members serve the highlights. Joints refer to objects by
 * id, so linking, moving and deleting objects all depend on those ids being present and distinct.
 */
#include "editor/EditMode_Joints.h"

#include <cmath>

#include "core/KeyReader.h"
#include "core/Num.h"
#include "editor/EditParams.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"

namespace {

using K = KeyReader;

// A name outside the table gives an empty label.
const char* CursorTextOf(const std::string& mode) {
  static const std::pair<const char*, const char*> texts[] = {
      {"null", ""},
      {"drag", "drag joint"},
      {"newrev", "new revolute joint"},
      {"firstrev", "[REV] first object"},
      {"secondrev", "[REV] second object"},
      {"newdist", "new distance joint"},
      {"firstdist", "first dist point"},
      {"seconddist", "second dist point"},
      {"newprism", "new prismatic joint - first object"},
      {"secondprism", "prism select second object"},
      {"firstprismaxis", "prism select axis point A"},
      {"secondprismaxis", "prism select axis point A"},
      {"new_switch", "new switch joint - first object"},
      {"second_switch", "switch joint - second object"},
  };
  for (auto [name, text] : texts)
    if (mode == name) return text;
  return "";
}

// The record in the level's lists that the pointer names.
template <class T>
std::shared_ptr<EditableObjectBase> Owned(std::vector<std::shared_ptr<T>>* list,
                                          const EditableObjectBase* p) {
  // Turns the bare pointer from a hit test into the shared one that owns the record, so that
  // holding it keeps the record alive. No list or no match gives null.
  if (!list) return nullptr;
  for (auto& thing : *list)
    if (thing.get() == p) return thing;
  return nullptr;
}

}  // namespace

void EditMode_Joints::InitOnce() {
  EditMode_Base::InitOnce();
  copiedParameters.reset();
  hoveredObj.reset();
}

void EditMode_Joints::EnterMode() {
  PhysEditor::CursorText_Show();
  PhysEditor::CursorText_Set("");
  SetSubMode("null");
  selectedJoint.reset();
  hoveredObj.reset();
}

void EditMode_Joints::SetSubMode(const std::string& name) {
  subMode = name;
  PhysEditor::CursorText_Set(CursorTextOf(name));
}

// Where joints overlap, the one earliest in the level's list wins.
std::shared_ptr<EdJoint> EditMode_Joints::GetJointAtPosition(double x, double y) const {
  auto* joints = GetCurrentLevelJoints();
  if (!joints) return nullptr;
  for (auto& j : *joints)
    if (j->HitTest(ToInt32(x), ToInt32(y))) return j;
  return nullptr;
}

std::vector<std::shared_ptr<EdJoint>> EditMode_Joints::HitTestRectangle(const pf::Rectangle& rect) const {
  std::vector<std::shared_ptr<EdJoint>> out;
  if (auto* joints = GetCurrentLevelJoints())
    for (auto& j : *joints)
      if (j->HitTestRectangle(rect)) out.push_back(j);
  return out;
}

void EditMode_Joints::UpdateJoints_ObjectDeleted(const std::string& id) {
  auto* joints = GetCurrentLevelJoints();
  // A joint end that is linked to nothing has an empty name. Without this test, deleting an object
  // with no id would remove such joints as well.
  if (id.empty() || !joints) return;
  std::erase_if(*joints,
                [&](const std::shared_ptr<EdJoint>& j) { return j->obj0Name == id || j->obj1Name == id; });
}

void EditMode_Joints::UpdateJoints_ObjectMoved(const std::string& id, double dx, double dy) {
  auto* joints = GetCurrentLevelJoints();
  if (id.empty() || !joints) return;
  for (auto& j : *joints) {
    // Just the distance joints are shifted, by the end that names the object. If both ends name
    // it, both points move and the joint keeps its length.
    if (j->type != EdJoint::Type_Distance) continue;
    if (j->obj0Name == id) j->dist_pos0 = {j->dist_pos0.x + dx, j->dist_pos0.y + dy};
    if (j->obj1Name == id) j->dist_pos1 = {j->dist_pos1.x + dx, j->dist_pos1.y + dy};
  }
}

// A joint comes back even when there is no current level; it is then in no list. Callers can fill
// it in without a null check.
std::shared_ptr<EdJoint> EditMode_Joints::AddJoint(std::int32_t type) {
  auto j = std::make_shared<EdJoint>();
  j->SetType(type);
  if (auto* joints = GetCurrentLevelJoints()) joints->push_back(j);
  return j;
}

std::shared_ptr<EdJoint> EditMode_Joints::AddRevoluteJoint(double x, double y) {
  auto j = AddJoint(EdJoint::Type_Rev);
  j->rev_pos = {x, y};
  return j;
}

std::shared_ptr<EdJoint> EditMode_Joints::AddPrismaticJoint(double x, double y) {
  auto j = AddJoint(EdJoint::Type_Prismatic);
  // Both axis points begin at the click, and the last two steps of the prismatic sequence set them
  // one by one.
  j->prism_pos = j->prism_pos1 = {x, y};
  return j;
}

std::shared_ptr<EdJoint> EditMode_Joints::AddDistanceJoint() { return AddJoint(EdJoint::Type_Distance); }

std::shared_ptr<EdJoint> EditMode_Joints::AddSwitchJoint() { return AddJoint(EdJoint::Type_Switch); }

void EditMode_Joints::RemoveJoint(const std::shared_ptr<EdJoint>& joint) {
  if (!joint) return;
  auto keep = joint;  // the members below may hold the last references
  // Both references are dropped before the deletion so that Render does not go on highlighting a
  // joint that has left the level.
  if (hoveredJoint == keep) hoveredJoint.reset();
  if (selectedJoint == keep) {
    selectedJoint.reset();
    EditParams::ClearParameterListBox();
  }
  PhysEditor::DeleteJoint(keep.get());
}

void EditMode_Joints::RemoveAllJoints() {
  if (auto* joints = GetCurrentLevelJoints()) joints->clear();
}

void EditMode_Joints::CopyParameters(const EdJoint& joint) { copiedParameters = joint.objParameters.Clone(); }

void EditMode_Joints::PasteParameters(EdJoint& joint) {
  if (copiedParameters) joint.objParameters = copiedParameters->Clone();
}

std::shared_ptr<EditableObjectBase> EditMode_Joints::LinkTarget() {
  EditableObjectBase* hit = PhysEditor::HitTestAnyObjectNoJoints(mxs, mys, mx, my);
  if (!hit) return nullptr;
  // A joint can link by id alone, so an object without one receives a new id here. This writes to
  // the level, which is why hovering does its own hit test instead of calling this.
  if (hit->id.empty()) hit->id = PhysEditor::CreateNewUniqueID();
  // The hit may be an object or a line, and the two live in separate lists.
  if (auto o = Owned(GetCurrentLevelInstances(), hit)) return o;
  return Owned(GetCurrentLevelLines(), hit);
}

// The sequences run newrev, firstrev, secondrev; newdist, seconddist; newprism, secondprism,
// firstprismaxis, secondprismaxis; and new_switch, second_switch. Each ends in "null".
void EditMode_Joints::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  const double x = mxs, y = mys;
  const std::string mode = subMode;
  // This is the joint from before the click. Branches that create one assign currentJoint and must
  // go through that, not through j.
  EdJoint* j = currentJoint.get();
  if (mode == "newrev") {
    PhysEditor::UndoTakeSnapshot();
    currentJoint = AddRevoluteJoint(x, y);
    SetSubMode("firstrev");
  } else if (mode == "firstrev" || mode == "secondrev") {
    auto hit = LinkTarget();
    // A miss leaves the link as it was, and the sequence still moves on.
    if (j && hit) (mode == "firstrev" ? j->obj0Name : j->obj1Name) = hit->id;
    SetSubMode(mode == "firstrev" ? "secondrev" : "null");
  } else if (mode == "newdist") {
    auto hit = LinkTarget();
    if (hit) PhysEditor::UndoTakeSnapshot();
    currentJoint = AddDistanceJoint();
    // Both ends start with the same object and point, and the second click replaces those of the
    // far end.
    currentJoint->obj0Name = currentJoint->obj1Name = hit ? hit->id : "";
    currentJoint->dist_pos0 = currentJoint->dist_pos1 = {x, y};
    SetSubMode("seconddist");
  } else if (mode == "firstdist" || mode == "seconddist") {
    // Unlike the revolute steps, a miss here empties the link, which ties that end to a fixed
    // point of the background.
    auto hit = LinkTarget();
    if (j) {
      const bool first = mode == "firstdist";
      (first ? j->obj0Name : j->obj1Name) = hit ? hit->id : "";
      (first ? j->dist_pos0 : j->dist_pos1) = {x, y};
    }
    SetSubMode(mode == "firstdist" ? "seconddist" : "null");
  } else if (mode == "newprism") {
    PhysEditor::UndoTakeSnapshot();
    auto hit = LinkTarget();
    currentJoint = AddPrismaticJoint(x, y);
    if (hit) currentJoint->obj0Name = hit->id;
    SetSubMode("secondprism");
  } else if (mode == "secondprism") {
    PhysEditor::UndoTakeSnapshot();
    if (auto hit = LinkTarget(); hit && j) j->obj1Name = hit->id;
    SetSubMode("firstprismaxis");
  } else if (mode == "firstprismaxis") {
    if (j) j->prism_pos = {x, y};
    SetSubMode("secondprismaxis");
  } else if (mode == "secondprismaxis") {
    if (j) j->prism_pos1 = {x, y};
    SetSubMode("null");
  } else if (mode == "new_switch") {
    // A miss keeps waiting in the same sub-mode, so no switch joint is made until a first object
    // is hit; the second step waits likewise.
    if (auto hit = LinkTarget()) {
      PhysEditor::UndoTakeSnapshot();
      currentJoint = AddSwitchJoint();
      currentJoint->obj0Name = hit->id;
      SetSubMode("second_switch");
    }
  } else if (mode == "second_switch") {
    if (auto hit = LinkTarget()) {
      PhysEditor::UndoTakeSnapshot();
      if (j) j->obj1Name = hit->id;
      SetSubMode("null");
    }
  } else if (mode == "drag") {
    selectedJoint = currentJoint = GetJointAtPosition(x, y);
    if (selectedJoint) {
      // The anchor is in screen pixels, and OnMouseMove divides by the zoom.
      currentAdjustObject_mouseX = mx;
      currentAdjustObject_mouseY = my;
    }
  } else if (mode == "null") {
    // The click sets both members, so a later E can send currentJoint through the link steps
    // again. A click on empty ground clears them and closes the parameter box.
    selectedJoint = currentJoint = GetJointAtPosition(x, y);
    if (selectedJoint)
      EditParams::AddParameterListBox(&selectedJoint->objParameters, nullptr, selectedJoint);
    else
      EditParams::ClearParameterListBox();
  }
}

void EditMode_Joints::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  // Hover is worked out afresh on each move, so leaving a joint or object drops its highlight.
  hoveredJoint.reset();
  hoveredObj.reset();
  if (e && e->buttonDown) {
    if (subMode == "drag" && selectedJoint) {
      // Screen pixels over the zoom, so the joint stays under the pointer.
      const double dx = (mx - currentAdjustObject_mouseX) / PhysEditor::zoom;
      const double dy = (my - currentAdjustObject_mouseY) / PhysEditor::zoom;
      selectedJoint->MoveBy(dx, dy);
      // Moving the anchor makes the next event add just the new distance. At zoom 2, a move of 10
      // pixels shifts the joint 5 units.
      currentAdjustObject_mouseX = mx;
      currentAdjustObject_mouseY = my;
    }
    return;
  }
  if (subMode == "drag" || subMode == "null") {
    hoveredJoint = GetJointAtPosition(mxs, mys);
    return;
  }
  std::string prefix;
  if (subMode == "newdist" || subMode == "firstdist") prefix = "[DIST] First Object: ";
  if (subMode == "seconddist") prefix = "[DIST] Second Object: ";
  if (subMode == "new_switch") prefix = "[SWITCH] First Object: ";
  if (subMode == "second_switch") prefix = "[SWITCH] Second Object: ";
  if (subMode == "firstrev") prefix = "[REV] First Object: ";
  if (subMode == "secondrev") prefix = "[REV] Second Object: ";
  // Sub-modes without a prefix, such as "newrev" and the axis steps, keep the label that
  // SetSubMode gave them.
  if (prefix.empty()) return;
  EditableObjectBase* hit = PhysEditor::HitTestAnyObjectNoJoints(mxs, mys, mx, my);
  if (hit) {
    hoveredObj = Owned(GetCurrentLevelInstances(), hit);
    if (!hoveredObj) hoveredObj = Owned(GetCurrentLevelLines(), hit);
  }
  // "BG" tells the user that a click here would hit the background and no object.
  PhysEditor::CursorText_Set(prefix + (hit ? hit->GetEditorHoverName() : "BG"));
}

void EditMode_Joints::Update() {
  GetMousePositions();
  // The local copy keeps the joint alive while RemoveJoint clears selectedJoint.
  if (auto j = selectedJoint) {
    // Re-enters the sequence at its first link step, so an existing joint gets new ends instead of
    // a second joint being made.
    if (K::Pressed(K::KEY_E)) {
      if (j->type == EdJoint::Type_Rev) SetSubMode("firstrev");
      if (j->type == EdJoint::Type_Distance) SetSubMode("firstdist");
    } else if (K::Pressed(K::KEY_C)) {
      CopyParameters(*j);
    } else if (K::Pressed(K::KEY_V)) {
      PhysEditor::UndoTakeSnapshot();
      PasteParameters(*j);
    } else if (K::Down(K::KEY_DELETE) || K::Down(K::KEY_SQUIGGLE)) {
      PhysEditor::UndoTakeSnapshot();
      RemoveJoint(j);
    }
  }
  // Starting a sequence replaces the one in progress. If several keys go down together, the first
  // in this chain wins.
  if (K::Pressed(K::KEY_R))
    SetSubMode("newrev");
  else if (K::Pressed(K::KEY_D))
    SetSubMode("newdist");
  else if (K::Pressed(K::KEY_P))
    SetSubMode("newprism");
  else if (K::Pressed(K::KEY_S))
    SetSubMode("new_switch");
  // Control switches between selecting and dragging. The test leaves the sub-modes of a running
  // sequence alone, so Control does not break one off.
  if (subMode == "null" || subMode == "drag") SetSubMode(K::Down(K::KEY_CONTROL) ? "drag" : "null");
  if (K::Pressed(K::KEY_TAB) && K::Down(K::KEY_CONTROL)) {
    PhysEditor::UndoTakeSnapshot();
    RemoveAllJoints();
  }
}

void EditMode_Joints::Render(pf::BitmapData& bmp) {
  PhysEditor::Editor_RenderScene(bmp);
  PhysEditor::Editor_RenderGrid(bmp);
  // The selected joint comes last, so its highlight lies on top when the same joint is also
  // hovered.
  if (hoveredObj) hoveredObj->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  if (hoveredJoint) hoveredJoint->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  if (selectedJoint) selectedJoint->RenderHighlighted(EditableObjectBase::HIGHLIGHT_SELECTED);
}

double EditMode_Joints::RenderHud(double x, double y) {
  for (const char* t : {"R: Add Revolute Joint", "D: Add Distance Joint", "P: Add Prismatic Joint",
                        "DEL: Delete Joint", "C: Copy parameters", "V: Paste parameters"})
    y += PhysEditor::AddInfoText("joints", x, y, t);
  return y;
}
