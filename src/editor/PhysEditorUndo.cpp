// Whole-level undo: snapshots of the lines, placed objects and joints, in
// step with the road mode's own.
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Levels.h"

namespace {

template <class T>
std::vector<std::shared_ptr<T>> Clones(const std::vector<std::shared_ptr<T>>& list) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(list.size());
  for (auto& thing : list) out.push_back(std::make_shared<T>(thing->Clone()));
  return out;
}

}  // namespace

void PhysEditor::UndoTakeSnapshot() {
  if (editModeObj_Road) editModeObj_Road->UndoTakeSnapshot();
  Level* level = GetCurrentLevel();
  if (!level) return;
  undoList.push_back({Clones(level->lines), Clones(level->instances), Clones(level->joints)});
}

void PhysEditor::DoUndo() {
  if (editModeObj_Road) editModeObj_Road->DoUndo();
  Level* level = GetCurrentLevel();
  if (undoList.empty() || !level) return;
  UndoEntry entry = std::move(undoList.back());
  undoList.pop_back();
  level->lines = Clones(entry.lines);
  // A snapshot without placed objects empties the list, so a first
  // placement can be undone.
  level->instances = Clones(entry.objects);
  level->joints = Clones(entry.joints);
  if (editModeObj_Lines) {
    editModeObj_Lines->currentLineIndex = -1;
    editModeObj_Lines->currentPointIndex = -1;
  }
}
