#pragma once
// The level editor's line mode. Until its editing lands it holds the state
// the shell draws from and the selections other modes call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EditMode_Lines : public EditMode_Base {
 public:
  std::int32_t currentLineIndex = -1;
  std::int32_t currentPointIndex = -1;
  bool addlineActive = false;
  std::string subMode = "null";

  // The first line on a shown layer whose area holds the point becomes
  // current (-1 when none); on a hit the current point is -1.
  std::int32_t Lines_SelectLineByArea(double x, double y);
  // The first line with a point nearer than 3 becomes current, else -1.
  std::int32_t Lines_SelectLineByPoint(double x, double y);
  // The lines, in order, with a point inside the rectangle on a shown layer.
  std::vector<std::shared_ptr<EdLine>> HitTestRectangle(const pf::Rectangle& rect) const;
};
