#pragma once
// Bitmap filters: a drop shadow and a colour matrix, applied to a bitmap in
// place or to a display object as it is drawn.
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/Geom.h"

namespace pf {

class BitmapData;

// A blurred, tinted copy of the alpha, offset and put behind the content.
struct DropShadowFilter {
  double distance = 4;
  double angle = 45;  // degrees; 45 is down and to the right
  std::uint32_t color = 0;
  double alpha = 1;
  double blurX = 4;
  double blurY = 4;
  double strength = 1;
  int quality = 1;  // blur passes
  bool operator==(const DropShadowFilter&) const = default;
};

// Four rows of five: each output channel (r, g, b, a) is a weighted sum of
// the unpremultiplied input channels plus an offset (0..255 scale).
struct ColorMatrixFilter {
  std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  bool operator==(const ColorMatrixFilter&) const = default;
};

using BitmapFilter = std::variant<DropShadowFilter, ColorMatrixFilter>;

// Filters the whole bitmap in place; what falls outside is cut off.
void ApplyFilter(BitmapData& bmp, const BitmapFilter& filter);

// How far the filter's output can reach past its input on each side.
struct FilterReach {
  double left = 0, top = 0, right = 0, bottom = 0;
};
FilterReach ReachOf(const BitmapFilter& filter);
// The box grown by what all the filters reach beyond it.
Rectangle GrownByFilters(const Rectangle& box, const std::vector<BitmapFilter>& filters);

}  // namespace pf
