/*
 * Hands the placed object under a press to the function given to Begin. Both hit tests take mx,
 * my, where the line picker passes mxs, mys.
 */
#include "editor/EditMode_Pickers.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"

namespace PickerDraw {
void View(pf::BitmapData& bmp);
// Whether the record is still one of the level's (an undo replaces them).
bool InLevel(const EditableObjectBase* thing);
}  // namespace PickerDraw

void EditMode_PickPieceForLink::Begin(std::function<void(EdObj*)> onPicked, const std::string& cursorText) {
  auto* picker = dynamic_cast<EditMode_PickPieceForLink*>(PhysEditor::editModeObj_PickPieceForLink.get());
  if (!picker) return;
  picker->returnFunction = std::move(onPicked);
  PhysEditor::oldEditMode = PhysEditor::editMode;
  PhysEditor::SetEditMode(PhysEditor::editMode_PickPieceForLink, false);
  PhysEditor::CursorText_Set(cursorText);
}

void EditMode_PickPieceForLink::EnterMode() {
  PhysEditor::CursorText_Show();
  hoveredObj = nullptr;
  // An object kept from an earlier pick may have been replaced by an undo since.
  pickedObject = nullptr;
}

void EditMode_PickPieceForLink::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  pickedObject = PhysEditor::HitTestPhysObjGraphics(mx, my, true);
  hoveredObj = nullptr;
  // The function may go back through ReturnToCaller, and ExitMode then empties the member while
  // this copy is still running.
  auto fn = returnFunction;  // the call may leave this mode
  if (fn) fn(pickedObject);
}

void EditMode_PickPieceForLink::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  hoveredObj = PhysEditor::HitTestPhysObjGraphics(mx, my);
}

void EditMode_PickPieceForLink::Render(pf::BitmapData& bmp) {
  PickerDraw::View(bmp);
  // The check comes first because the call dereferences the object.
  if (PickerDraw::InLevel(hoveredObj)) hoveredObj->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
}
