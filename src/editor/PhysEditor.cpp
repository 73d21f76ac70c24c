#include "editor/PhysEditor.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/Defs.h"
#include "core/EditorDraw.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "road/RoadBlocks.h"
#include "road/RoadData.h"

void PhysEditor::InitEditor(double x, double y) {
  EditorDraw::scrollX = x;
  EditorDraw::scrollY = y;
}

void PhysEditor::UpdateEditor() {}

void PhysEditor::InitEditorObjectParameters() { RoadBlock_RegisterSchema(Game::objectParameters); }

namespace {

Level* EditedLevel() {
  std::int32_t i = PhysEditor::currentLevel;
  if (i < 0 || std::size_t(i) >= Levels::list.size()) return nullptr;
  return &Levels::list[std::size_t(i)];
}

EditableObjectBase* FindRecord(std::string_view key, std::string EditableObjectBase::*field) {
  Level* level = EditedLevel();
  if (!level) return nullptr;
  for (auto& j : level->joints)
    if ((*j).*field == key) return j.get();
  for (auto& l : level->lines)
    if ((*l).*field == key) return l.get();
  for (auto& o : level->instances)
    if ((*o).*field == key) return o.get();
  return nullptr;
}

}  // namespace

EdObj* PhysEditor::GetInstanceById(std::string_view id) {
  Level* level = EditedLevel();
  if (!level) return nullptr;
  for (auto& o : level->instances)
    if (o->id == id) return o.get();
  return nullptr;
}

EditableObjectBase* PhysEditor::GetAnyObjectById(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::id);
}

EditableObjectBase* PhysEditor::GetAnyObjectByPreviousId(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::prev_id);
}
