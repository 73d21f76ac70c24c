/*
 * Fills the game's Upcalls slots with editor functions, so that the game reaches the editor
 * through those slots. Only assignments happen here; the lambdas look at the editor's state when
 * they are called.
 */
#include "editor/EditMode_Road.h"
#include "editor/Editor_GameRenderer.h"
#include "editor/PhysEditor.h"
#include "game/Upcalls.h"

void PhysEditor::ConnectToGame() {
  // The level is set after InitEditor, whose FreshOpening overwrites currentLevel with
  // Levels::currentIndex.
  Upcalls::editorInit = [](double x, double y, std::int32_t level) {
    PhysEditor::InitEditor(x, y);
    PhysEditor::currentLevel = level;
  };
  Upcalls::editorUpdate = PhysEditor::UpdateEditor;
  Upcalls::editorRoadSetCameraZ = [](double z) {
    // The road mode object is made by the first opening, so earlier calls are ignored.
    if (PhysEditor::editModeObj_Road) PhysEditor::editModeObj_Road->SetCameraZ(z);
  };
  Upcalls::editorRoadRenderFromGame = [](pf::BitmapData& bmp, double z) {
    if (PhysEditor::editModeObj_Road) PhysEditor::editModeObj_Road->RenderFromGame(bmp, z);
  };
  Upcalls::editorRenderSpecial = [](const std::string& name, const PhysObj& def, const EdObj& obj) {
    return Editor_GameRenderer::Render(name, def, obj);
  };
  Upcalls::editorInstanceById = PhysEditor::GetInstanceById;
  Upcalls::editorObjectById = PhysEditor::GetAnyObjectById;
  Upcalls::editorObjectByPreviousId = PhysEditor::GetAnyObjectByPreviousId;
}
