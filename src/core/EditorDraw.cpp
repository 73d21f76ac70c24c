/*
 * Converts level positions to view pixels and draws lines, circles and polygons into a vector
 * overlay that is later composited onto the editor picture. The primitives do no conversion, so
 * level positions go through the GetMapPos functions first. View, picture and overlay are static
 * and thus shared by all callers. The order within a frame is ClearLinesScreen, then the
 * primitives, then DrawLinesScreen.
 */
#include "core/EditorDraw.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/Defs.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"

// Converts to integers before scroll and zoom, so positions snap to whole level units.
// GetMapPosPoint keeps fractions: at zoom 2 with scrollX 100, x 150.5 gives 101 there.
pf::Point EditorDraw::GetMapPos(double x, double y) {
  return GetMapPosPoint({double(ToInt32(x)), double(ToInt32(y))});
}

pf::Point EditorDraw::GetMapPosPoint(pf::Point p) { return {(p.x - scrollX) * zoom, (p.y - scrollY) * zoom}; }

std::vector<pf::Point> EditorDraw::GetMapPosPoints(const std::vector<pf::Point>& points) {
  std::vector<pf::Point> out;
  out.reserve(points.size());
  for (const pf::Point& p : points) out.push_back(GetMapPos(p.x, p.y));
  return out;
}

bool EditorDraw::IsLayerVisible(std::int32_t index) {
  if (index < 0 || index >= std::int32_t(layerVisible.size())) return true;
  return layerVisible[std::size_t(index)];
}

namespace {

constexpr double kViewW = Defs::editor_total_w, kViewH = Defs::displayarea_h;

pf::Graphics& Lines() { return EditorDraw::GetLinesScreen().graphics(); }

// Needs at least one point and a fill already begun by the caller. The closing edge is not drawn,
// as ending the fill closes the shape.
void Outline(pf::Graphics& g, const std::vector<pf::Point>& points) {
  g.moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); i++) g.lineTo(points[i].x, points[i].y);
  g.endFill();
}

}  // namespace

pf::BitmapData& EditorDraw::GetScreenBD() {
  if (!screenBD)
    screenBD = std::make_shared<pf::BitmapData>(Defs::editor_total_w, Defs::displayarea_h, true, 0);
  return *screenBD;
}

pf::Sprite& EditorDraw::GetLinesScreen() {
  if (!linesScreen) linesScreen = std::make_shared<pf::Sprite>();
  return *linesScreen;
}

void EditorDraw::ClearLinesScreen() { Lines().clear(); }

// Draws on top of what the picture already holds and clears neither of the two, so an overlay left
// uncleared would be drawn again next time.
void EditorDraw::DrawLinesScreen() { GetScreenBD().draw(GetLinesScreen()); }

void EditorDraw::RenderLine(double x0, double y0, double x1, double y1, std::uint32_t colour,
                            double thickness, double alpha, bool tick) {
  // A cheap test against one edge at a time. A line that passes outside a corner, such as (-10, 5)
  // to (5, -10), is still handed on.
  if ((x0 < 0 && x1 < 0) || (x0 > kViewW && x1 > kViewW) || (y0 < 0 && y1 < 0) ||
      (y0 > kViewH && y1 > kViewH))
    return;
  pf::Graphics& g = Lines();
  g.lineStyle(thickness, colour & 0xFFFFFF, alpha);
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
  if (tick) {
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // The tick shows which way the line runs: from (0, 0) to (100, 0) it goes from (50, 0) up to
    // (50, -5), and with the ends swapped it points down.
    double a = std::atan2(y1 - y0, x1 - x0) - Utils::PI / 2;
    g.moveTo(mx, my);
    g.lineTo(mx + 5 * std::cos(a), my + 5 * std::sin(a));
  }
  // Turns the stroke off so that later shapes on the shared overlay don't inherit it.
  g.lineStyle();
}

void EditorDraw::RenderCircle(double x, double y, double radius, std::uint32_t colour, double thickness,
                              double alpha) {
  pf::Graphics& g = Lines();
  g.lineStyle(thickness, colour & 0xFFFFFF, alpha);
  g.drawCircle(x, y, radius);
  g.lineStyle();
}

void EditorDraw::FillCircle(double x, double y, double radius, std::uint32_t colour, double, double alpha) {
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginFill(colour & 0xFFFFFF, alpha);
  g.drawCircle(x, y, radius);
  g.endFill();
}

void EditorDraw::FillPoly(const std::vector<pf::Point>& points, std::uint32_t colour, double alpha) {
  // Also protects Outline, which reads the first point without checking.
  if (points.size() <= 2) return;
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginFill(colour & 0xFFFFFF, alpha);
  Outline(g, points);
}

void EditorDraw::FillPolyBitmap(std::shared_ptr<pf::BitmapData> bitmap,
                                const std::vector<pf::Point>& points) {
  if (points.size() <= 2 || !bitmap) return;
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginBitmapFill(std::move(bitmap), nullptr, true, false);
  Outline(g, points);
}

// Each side is culled again by RenderLine. A rectangle from x -50 to 50 loses its left side and
// keeps the right one.
void EditorDraw::RenderRectangle(const pf::Rectangle& r, std::uint32_t colour, double thickness,
                                 double alpha) {
  if (r.right() < 0 || r.x > kViewW || r.bottom() < 0 || r.y > kViewH) return;
  RenderLine(r.x, r.y, r.right(), r.y, colour, thickness, alpha);
  RenderLine(r.right(), r.y, r.right(), r.bottom(), colour, thickness, alpha);
  RenderLine(r.right(), r.bottom(), r.x, r.bottom(), colour, thickness, alpha);
  RenderLine(r.x, r.bottom(), r.x, r.y, colour, thickness, alpha);
}

namespace {
// The line types, by a line's type: name, colour and mode bits.
constexpr std::array<std::string_view, 2> lineTypes = {"polygon", "path"};
constexpr std::array<std::uint32_t, 2> lineColors = {0xFFFFFF, 0x2020FF};
// Names, colours and modes are indexed by the same type number, and KnownType checks against the
// names alone, so a new type needs an entry in all three arrays.
constexpr std::array<std::uint32_t, 2> lineModes = {
    EditorDraw::LM_FILL | EditorDraw::LM_LINK | EditorDraw::LM_NORMALS, 0};
// The sign is tested before the cast, which would turn a negative type into a huge index.
bool KnownType(std::int32_t type) { return type >= 0 && std::size_t(type) < lineTypes.size(); }
}  // namespace

std::uint32_t EditorDraw::GetLineTypeMode(std::int32_t type) {
  return KnownType(type) ? lineModes[std::size_t(type)] : 0;
}

std::uint32_t EditorDraw::GetLineTypeColor(std::int32_t type) {
  return KnownType(type) ? lineColors[std::size_t(type)] : 0xFFFFFF;
}

std::string EditorDraw::GetLineTypeString(std::int32_t type) {
  return KnownType(type) ? std::string(lineTypes[std::size_t(type)]) : "UNDEFINED";
}

// References obtained earlier from GetScreenBD or GetLinesScreen may dangle after this; fetch them
// again, which makes new objects.
void EditorDraw::Reset() {
  zoom = 1;
  scrollX = scrollY = 0;
  layerVisible = {true, true, true, true};
  screenBD.reset();
  linesScreen.reset();
}
