// Markers: the best-distance marker, which stands at the best distance ever
// flown and, moved to a new best, falls back onto the floor from high up;
// and the fire-marker points the hero reads from a marker clip.
#include <algorithm>
#include <cmath>

#include "core/Utils.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"
#include "platform/Library.h"

using ObjectHelpers::DrawWithoutShadow;

void GameObj::InitBestDistanceMarker() {
  name = "best_distance_marker";
  is3DObject = true;
  updateFunction = [this] { UpdateBestDistanceMarker(); };
  DrawWithoutShadow(*this);
  zpos = GameVars::actionZpos + 5;
  xpos = GameVars::bestDistance;
  ypos = 0;
  scale = 3;
}

void GameObj::UpdateBestDistanceMarker() {
  // Moves first and speeds up after. From -5000 with a speed of 10, the marker reaches the floor
  // on the 32nd tick. The speed goes on growing while it rests, so
  // BestDistanceMarker_SetNewDistance has to set it anew.
  ypos += yvel;
  yvel += 10;
  if (ypos >= 0) ypos = 0;
  CycleAnimation();
}

void GameObj::BestDistanceMarker_SetNewDistance(double x) {
  xpos = x;
  ypos = -5000;
  yvel = 10;
}

// Both lists grow together, so one index names a point and its mirror image, and GetRandomPoint
// can take its range from points for either side.
void WheelMarker::AddPoint(double x, double y) {
  points.push_back({x, y});
  points_xflip.push_back({-x, y});
}

pf::Point WheelMarker::GetPoint(std::int32_t index, bool flip) const {
  const auto& list = flip ? points_xflip : points;
  // The negative test comes before the cast, which would turn -1 into a huge index. A bad index
  // yields a default point.
  if (index < 0 || std::size_t(index) >= list.size()) return {};
  return list[std::size_t(index)];
}

pf::Point WheelMarker::GetRandomPoint(bool flip) const {
  if (points.empty()) return {};
  return GetPoint(Utils::RandBetweenInt(0, std::int32_t(points.size()) - 1), flip);
}

void GameObj::GetVellupMarkers(std::string_view clipName) {
  // Cleared before loading, so a clip that can't be made leaves an empty list and not the previous
  // clip's markers.
  vellup_markers.clear();
  auto clip = pf::Library::Create(clipName);
  if (!clip) return;
  // Clip frames count from 1 and the list from 0, so frame f is stored at f - 1.
  for (int f = 1; f <= clip->totalFrames(); f++) {
    clip->gotoAndStop(f);
    WheelMarker& set = vellup_markers.emplace_back();
    for (int i = 0; i < clip->numChildren(); i++)
      if (const pf::DisplayObject* child = clip->getChildAt(i)) set.AddPoint(child->x(), child->y());
  }
}

const WheelMarker* GameObj::GetVellupMarkersAt(double frameIndex) const {
  if (vellup_markers.empty()) return nullptr;
  const double last = double(vellup_markers.size() - 1);
  // Fractions round down, values outside the list take its nearest end, and a non-finite value
  // takes the first entry. The returned pointer holds only until the markers are read again.
  const double i = std::isfinite(frameIndex) ? std::clamp(std::floor(frameIndex), 0.0, last) : 0;
  return &vellup_markers[std::size_t(i)];
}
