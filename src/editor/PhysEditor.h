#pragma once
// The level editor shell (entered only from a debug key).
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/EditMode_Road.h"
#include "platform/Geom.h"

namespace pf {
class BitmapData;
class Sprite;
}  // namespace pf

class EditableObjectBase;
class EdObj;

struct PhysEditor {
  static inline std::int32_t currentLevel = 0;
  // Made when the editor first enters its road mode.
  static inline std::unique_ptr<EditMode_Road> editModeObj_Road;

  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  static void InitEditor(double x, double y);
  static void UpdateEditor();
  static void InitEditorObjectParameters();
  // Look-ups among the current level's records (none without a level).
  static EdObj* GetInstanceById(std::string_view id);
  // The first record with that id among the joints, then the lines, then
  // the placed objects.
  static EditableObjectBase* GetAnyObjectById(std::string_view id);
  // The same by the id a record was duplicated from.
  static EditableObjectBase* GetAnyObjectByPreviousId(std::string_view id);
};
