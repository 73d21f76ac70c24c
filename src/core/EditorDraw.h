#pragma once
// The editor's drawing: the view (zoom, scroll, layers), the editor picture
// and the vector overlay that level records, road blocks and the editor draw
// into. Knows nothing of the game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geom.h"

namespace pf {
class BitmapData;
class Sprite;
}  // namespace pf

struct EditorDraw {
  static inline double zoom = 1;
  static inline double scrollX = 0;
  static inline double scrollY = 0;
  // Whether each of the editor layers "Layer 1" to "Layer 4" is shown.
  static inline std::array<bool, 4> layerVisible{true, true, true, true};

  // Line type flags.
  static constexpr std::uint32_t LM_FILL = 1;
  static constexpr std::uint32_t LM_LINK = 2;
  static constexpr std::uint32_t LM_NORMALS = 4;

  // The editor's picture (1200 x 480) and the vector overlay that every
  // drawing primitive below draws into; the overlay is cleared at the start
  // of an editor frame and drawn into the picture after the mode's render.
  static inline std::shared_ptr<pf::BitmapData> screenBD;
  static inline std::shared_ptr<pf::Sprite> linesScreen;
  // Both are made on first use.
  static pf::BitmapData& GetScreenBD();
  static pf::Sprite& GetLinesScreen();
  static void ClearLinesScreen();
  static void DrawLinesScreen();

  static pf::Point GetMapPos(double x, double y);
  static pf::Point GetMapPosPoint(pf::Point p);
  static std::vector<pf::Point> GetMapPosPoints(const std::vector<pf::Point>& points);

  // Drawing primitives, in editor view pixels; colours are 0xRRGGBB (any
  // alpha byte is ignored). A line with both ends beyond one edge of the
  // view, or a rectangle wholly beyond one, is not drawn; tick adds a
  // 5-pixel stroke from the line's middle, turned 90 degrees back from it.
  static void RenderLine(double x0, double y0, double x1, double y1, std::uint32_t colour,
                         double thickness = 1, double alpha = 1, bool tick = false);
  static void RenderCircle(double x, double y, double radius, std::uint32_t colour, double thickness = 1,
                           double alpha = 1);
  // The fifth argument is not read.
  static void FillCircle(double x, double y, double radius, std::uint32_t colour, double unused = 1,
                         double alpha = 1);
  // Nothing for 2 points or fewer.
  static void FillPoly(const std::vector<pf::Point>& points, std::uint32_t colour, double alpha);
  // Filled with the bitmap repeated, not smoothed.
  static void FillPolyBitmap(std::shared_ptr<pf::BitmapData> bitmap, const std::vector<pf::Point>& points);
  static void RenderRectangle(const pf::Rectangle& rect, std::uint32_t colour, double thickness = 1,
                              double alpha = 1);

  // Type 0 "polygon": filled, linked, with normals, white; type 1 "path":
  // no flags, blue; other types: no flags, white.
  static std::uint32_t GetLineTypeMode(std::int32_t type);
  static std::uint32_t GetLineTypeColor(std::int32_t type);
  // "polygon", "path", else "UNDEFINED".
  static std::string GetLineTypeString(std::int32_t type);

  // Layers 0 to 3; a layer number outside them counts as shown.
  static bool IsLayerVisible(std::int32_t index);

  // Back to the first view, with the picture and overlay dropped (a test aid).
  static void Reset();
};
