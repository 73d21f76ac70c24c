#include "editor/EditMode_Lines.h"

#include <cmath>

#include "core/EditorDraw.h"
#include "game/EdLine.h"

std::int32_t EditMode_Lines::Lines_SelectLineByArea(double x, double y) {
  currentLineIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return -1;
  for (std::size_t i = 0; i < lines->size(); i++) {
    EdLine& line = *(*lines)[i];
    if (line.points.empty() || !EditorDraw::IsLayerVisible(line.GetCurrentLayer())) continue;
    if (line.PointInPoly(x, y)) {
      currentLineIndex = std::int32_t(i);
      currentPointIndex = -1;
      break;
    }
  }
  return currentLineIndex;
}

std::int32_t EditMode_Lines::Lines_SelectLineByPoint(double x, double y) {
  currentLineIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return -1;
  for (std::size_t i = 0; i < lines->size() && currentLineIndex < 0; i++)
    for (const pf::Point& p : (*lines)[i]->points)
      if (std::hypot(p.x - x, p.y - y) < 3) {
        currentLineIndex = std::int32_t(i);
        currentPointIndex = -1;
        break;
      }
  return currentLineIndex;
}

std::vector<std::shared_ptr<EdLine>> EditMode_Lines::HitTestRectangle(const pf::Rectangle& rect) const {
  std::vector<std::shared_ptr<EdLine>> out;
  if (auto* lines = GetCurrentLevelLines())
    for (auto& line : *lines)
      if (line->HitTestRectangle(rect)) out.push_back(line);
  return out;
}
