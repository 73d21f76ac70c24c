/*
 * Supplies what the edit modes share: the pointer in screen and world units, and access to the
 * current level's lists. The list getters answer null when there is no current level, so callers
 * check before use.
 */
#include "editor/EditMode_Base.h"

#include <cmath>

#include "core/MouseControl.h"
#include "core/Num.h"
#include "editor/PhysEditor.h"
#include "game/Levels.h"
#include "platform/Events.h"

void EditMode_Base::EnterMode() {
  PhysEditor::CursorText_Hide();
  PhysEditor::CursorText_Set("");
  editSubMode = 0;
}

void EditMode_Base::GetMousePositions(const pf::MouseEvent* e) {
  double px = e ? e->stageX : MouseControl::x;
  double py = e ? e->stageY : MouseControl::y;
  double scrollX = PhysEditor::scrollX, scrollY = PhysEditor::scrollY;
  // Pointer and scroll are snapped separately, before the world position is worked out from them.
  if (PhysEditor::gridMode_active) {
    px = PhysEditor::Snap(px);
    py = PhysEditor::Snap(py);
    scrollX = PhysEditor::Snap(scrollX);
    scrollY = PhysEditor::Snap(scrollY);
  }
  mx = ToInt32(px);
  my = ToInt32(py);
  sx = scrollX;
  sy = scrollY;
  // Screen to world: at zoom 2 with scroll 30, pixel 100 becomes 100 / 2 + 30 = 80.
  mxs = ToInt32(mx * (1 / PhysEditor::zoom) + sx);
  mys = ToInt32(my * (1 / PhysEditor::zoom) + sy);
}

Level* EditMode_Base::GetCurrentLevel() { return PhysEditor::GetCurrentLevel(); }

std::vector<std::shared_ptr<EdJoint>>* EditMode_Base::GetCurrentLevelJoints() {
  Level* level = GetCurrentLevel();
  return level ? &level->joints : nullptr;
}

std::vector<std::shared_ptr<EdObj>>* EditMode_Base::GetCurrentLevelInstances() {
  Level* level = GetCurrentLevel();
  return level ? &level->instances : nullptr;
}

std::vector<std::shared_ptr<EdLine>>* EditMode_Base::GetCurrentLevelLines() {
  Level* level = GetCurrentLevel();
  return level ? &level->lines : nullptr;
}

// Without a current level the list is dropped.
void EditMode_Base::SetCurrentLevelInstances(std::vector<std::shared_ptr<EdObj>> list) {
  if (Level* level = GetCurrentLevel()) level->instances = std::move(list);
}
