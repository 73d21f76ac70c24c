// The road mode's position markers (guide lines at road positions the road
// data names) and the pointer snap to block ends and marker positions.
#include <cmath>
#include <cstdlib>

#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/Utils.h"
#include "editor/EditMode_Road.h"
#include "platform/Trace.h"

// An absent attribute falls back to a default: an active, repeating white marker with alpha 1,
// width 10 and pos 100. A type other than "absolute" or "relative" is kept here, and Positions
// then gives no lines for it.
void ED_PosMarker::FromXML(pugi::xml_node node) {
  active = XmlHelper::GetAttrBoolean(node.attribute("active"), true);
  type = XmlHelper::GetAttrString(node.attribute("type"));
  color = Utils::rgbStringToUint(XmlHelper::GetAttrString(node.attribute("color"), "255,255,255"));
  alpha = XmlHelper::GetAttrNumber(node.attribute("alpha"), 1);
  width = XmlHelper::GetAttrInt(node.attribute("width"), 10);
  pos = XmlHelper::GetAttrNumber(node.attribute("pos"), 100);
  repeat = XmlHelper::GetAttrBoolean(node.attribute("repeat"), true);
}

// h is the road's highest z. For "absolute", pos is a distance in road units; for "relative" it is
// a fraction of h, so 0.25 on a road of 1000 repeats at 0, 250, 500, 750 and 1000.
std::vector<std::int32_t> ED_PosMarker::Positions(std::int32_t h) const {
  std::vector<std::int32_t> out;
  if (!active) return out;
  auto cut = [](double v) { return std::int32_t(std::trunc(v)); };
  if (type == "absolute") {
    if (!repeat) return {cut(pos)};
    std::int32_t step = cut(pos);
    // The step is tested after truncation: a pos of 0.5 becomes 0, and the loop below would never
    // advance.
    if (step <= 0) {
      pf::Trace("road editor: marker step " + std::to_string(pos) + " is not positive, no lines");
      return out;
    }
    for (std::int32_t z = 0; z <= h; z += step) out.push_back(z);
  } else if (type == "relative") {
    if (!repeat) return {cut(pos * h)};
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(pos > 0)) {
      pf::Trace("road editor: marker step " + std::to_string(pos) + " is not positive, no lines");
      return out;
    }
    for (double f = 0; f <= 1; f += pos) out.push_back(cut(f * h));
  }
  return out;
}

void EditMode_Road::RenderPosMarker(const ED_PosMarker& marker, std::int32_t z) const {
  if (columns.empty()) return;
  auto [left, right] = ColumnSpan();
  double row = columns.front()->GetScreenYpos(cameraZPos, visibleArea, z);
  EditorDraw::RenderLine(left - marker.width, row, right + marker.width, row, marker.color, 1, marker.alpha);
}

void EditMode_Road::RenderPosMarkers() const {
  std::int32_t h = columns.empty() ? 0 : columns.front()->GetHighestZ();
  for (const auto& marker : posMarkers)
    for (std::int32_t z : marker.Positions(h)) RenderPosMarker(marker, z);
}

// Takes and returns a screen row, but measures distance in road units. On a tie the earlier
// candidate wins, so block ends come before markers.
std::int32_t EditMode_Road::SnapY(double row) const {
  if (!useSnap || columns.empty()) return std::int32_t(row);
  std::vector<std::int32_t> candidates;
  auto add = [&](std::int32_t z) {
    for (std::int32_t c : candidates)
      if (c == z) return;
    candidates.push_back(z);
  };
  for (auto& col : columns)
    for (auto& b : col->blocks) {
      add(b->z0);
      add(b->z1);
    }
  std::int32_t h = columns.front()->GetHighestZ();
  // Repeated positions can go in unchecked, since an equal distance never replaces the best one.
  for (const auto& marker : posMarkers)
    for (std::int32_t z : marker.Positions(h)) candidates.push_back(z);
  if (candidates.empty()) return std::int32_t(row);
  std::int32_t z = ScreenPosToRoadPos(row);
  std::int32_t best = candidates.front();
  for (std::int32_t c : candidates)
    if (std::abs(c - z) < std::abs(best - z)) best = c;
  return columns.front()->GetScreenYpos(cameraZPos, visibleArea, best);
}
