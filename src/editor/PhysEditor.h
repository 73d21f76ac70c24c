#pragma once
// The level editor shell (entered only from a debug key).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Geom.h"

class EditableObjectBase;
class EdObj;

struct PhysEditor {
  static inline double zoom = 1;
  static inline double scrollX = 0;
  static inline double scrollY = 0;
  static inline std::int32_t currentLevel = 0;
  // Whether each of the editor layers "Layer 1" to "Layer 4" is shown.
  static inline std::array<bool, 4> layerVisible{true, true, true, true};

  static void InitEditor(double x, double y);
  static void UpdateEditor();
  static void InitEditorObjectParameters();
  static pf::Point GetMapPos(double x, double y);
  static pf::Point GetMapPosPoint(pf::Point p);
  static std::vector<pf::Point> GetMapPosPoints(const std::vector<pf::Point>& points);

  // Layers 0 to 3; a layer number outside them counts as shown.
  static bool IsLayerVisible(std::int32_t index);

  // Look-ups among the current level's records (none without a level).
  static EdObj* GetInstanceById(std::string_view id);
  // The first record with that id among the joints, then the lines, then
  // the placed objects.
  static EditableObjectBase* GetAnyObjectById(std::string_view id);
  // The same by the id a record was duplicated from.
  static EditableObjectBase* GetAnyObjectByPreviousId(std::string_view id);
};
