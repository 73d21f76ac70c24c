#pragma once
// The level editor shell (entered only from a debug key).
#include <cstdint>

#include "platform/Geom.h"

struct PhysEditor {
  static inline double zoom = 1;
  static inline double scrollX = 0;
  static inline double scrollY = 0;
  static inline std::int32_t currentLevel = 0;

  static void InitEditor(double x, double y);
  static void UpdateEditor();
  static void InitEditorObjectParameters();
  static pf::Point GetMapPos(double x, double y);
  static pf::Point GetMapPosPoint(pf::Point p);
};
