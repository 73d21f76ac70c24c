/*
 * Turns a press into one call of the stored function with the line under the pointer. Begin stores
 * that function and the mode to go back to, then switches modes. Moving the pointer only updates
 * the hovered line, which Render highlights after checking that it is still in the level.
 */
#include "editor/EditMode_Pickers.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"

namespace PickerDraw {
void View(pf::BitmapData& bmp);
// Whether the record is still one of the level's (an undo replaces them).
bool InLevel(const EditableObjectBase* thing);
}  // namespace PickerDraw

void EditMode_PickLineForLink::Begin(std::function<void(EdLine*)> onPicked, const std::string& cursorText) {
  auto* picker = dynamic_cast<EditMode_PickLineForLink*>(PhysEditor::editModeObj_PickLineForLink.get());
  if (!picker) return;
  picker->returnFunction = std::move(onPicked);
  // Saved before the switch; afterwards ReturnToCaller would lead back to the picker itself.
  PhysEditor::oldEditMode = PhysEditor::editMode;
  PhysEditor::SetEditMode(PhysEditor::editMode_PickLineForLink, false);
  PhysEditor::CursorText_Set(cursorText);
}

void EditMode_PickLineForLink::EnterMode() {
  PhysEditor::CursorText_Show();
  hoveredLine = nullptr;
}

void EditMode_PickLineForLink::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  if (PhysEditor::editModeObj_Lines) PhysEditor::editModeObj_Lines->currentLineIndex = -1;
  pickedLine = PhysEditor::HitTestLineArea(mxs, mys);
  hoveredLine = nullptr;
  // ExitMode clears returnFunction, so running a copy keeps the callable alive until it returns.
  auto fn = returnFunction;  // the call may leave this mode
  if (fn) fn(pickedLine);
}

void EditMode_PickLineForLink::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  hoveredLine = PhysEditor::HitTestLineArea(mxs, mys);
}

void EditMode_PickLineForLink::Render(pf::BitmapData& bmp) {
  PickerDraw::View(bmp);
  if (PickerDraw::InLevel(hoveredLine)) PhysEditor::HighlightLinePoly(hoveredLine);
}
