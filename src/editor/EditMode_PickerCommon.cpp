/*
 * Shares between the two pickers the way back to the stored mode, the scene drawing and the check
 * on remembered records.
 */
#include "editor/EditMode_Pickers.h"
#include "editor/PhysEditor.h"
#include "game/EditableObjectBase.h"
#include "platform/Bitmap.h"

void ReturnToCaller() {
  PhysEditor::SetEditMode(PhysEditor::oldEditMode, false);
  PhysEditor::CursorText_Set("");
}

namespace PickerDraw {

// Compares addresses without reading through the pointer, so it can be asked about a record
// already destroyed; null answers false.
bool InLevel(const EditableObjectBase* thing) {
  if (!thing) return false;
  for (auto& o : PhysEditor::GetAllObjectsList())
    if (o.get() == thing) return true;
  return false;
}

// The view as both pickers draw it: no joints, no grid.
void View(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, 640, 480}, 0xFF334455);
  PhysEditor::RenderBackground(bmp);
  PhysEditor::Editor_RenderObjects();
  PhysEditor::Editor_RenderPickedObjectsHilight();
  PhysEditor::Editor_RenderMiniMap();
  PhysEditor::Editor_RenderLines1();
}

}  // namespace PickerDraw
