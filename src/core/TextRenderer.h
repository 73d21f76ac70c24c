#pragma once
// Text drawn with the bitmap font: one glyph frame per character code, each
// glyph's top-left on the pen, the pen moving by the glyph's width less 3.
// A whole line may turn, scale, take a colour transform and be justified
// about the given point.
#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Geom.h"

struct TextRenderer {
  static inline double stringCharX = 0;
  static inline double stringCharY = 0;
  static inline std::int32_t xspacing_offset = -3;
  static constexpr std::int32_t JUSTIFY_LEFT = 0;
  static constexpr std::int32_t JUSTIFY_CENTRE = 1;
  static constexpr std::int32_t JUSTIFY_RIGHT = 2;
  static inline pf::Matrix m;
  static inline pf::Point p;

  static void RenderAt(pf::BitmapData& target, double x, double y, std::string_view text, double rot = 0,
                       double scale = 1, std::int32_t justify = JUSTIFY_CENTRE,
                       const pf::ColorTransform* ct = nullptr);
  // The unscaled, unturned extent of the text drawn from (0, 0).
  static pf::Rectangle GetStringDimensions(std::string_view text);
  static double GetStringWidth(std::string_view text);
  static std::int32_t GetStringHeight(std::string_view text);
};
