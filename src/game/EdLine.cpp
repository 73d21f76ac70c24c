/*
 * Holds the geometry and editor drawing of a point list used as a closed outline or a path. The
 * static helpers take a list as argument, and the members pass them their own points. Cached
 * bounds and segment shares are not refreshed when points change, so the queries that read them
 * rebuild them first. A position along the line is found by share of length, by equal share per
 * segment or on a Catmull-Rom spline. Drawing maps the points through EditorDraw and takes its
 * look from the line's type and named material.
 */
#include "game/EdLine.h"

#include <cmath>

#include "core/EditorDraw.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"
#include "objects/Collision.h"
#include "platform/Bitmap.h"

namespace {

pf::Point Lerp(pf::Point a, pf::Point b, double u) { return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)}; }

}  // namespace

// The base constructor has already added "editor_layer". Material names come from PolyMaterials,
// which Game::InitOnceA sets up before levels load; it also replaces Game::objectParameters
// earlier in that chain, which would drop a definition registered before then.
EdLine::EdLine() {
  classType = "line";
  std::string first = PolyMaterials::GetNameByIndex(0);
  objParameters.Add("line_material", first);
  Game::objectParameters.AddParam("line_material", "list", first, PolyMaterials::GetMaterialNameList());
}

// Moving the left or top edge must also widen the size, or the opposite edge would shift. With x
// 10 and width 1, a point at 4 gives d = -6, so x becomes 4 and width 7, and the right edge stays
// at 11.
void EdLine::inflateRectByPoint(pf::Rectangle& rect, pf::Point p) {
  double d = p.x - rect.x;
  if (d < 0) {
    rect.x = p.x;
    rect.width -= d;
  } else if (d > rect.width) {
    rect.width = d;
  }
  d = p.y - rect.y;
  if (d < 0) {
    rect.y = p.y;
    rect.height -= d;
  } else if (d > rect.height) {
    rect.height = d;
  }
}

// Averages the vertices, not the area, so crowded points pull the centre: a 10 by 10 square at the
// origin gives (5, 5), but an extra point at (5, 0) makes it (5, 4).
pf::Point EdLine::CalculateCentre() const {
  double sx = 0, sy = 0;
  for (const pf::Point& p : points) {
    sx += p.x;
    sy += p.y;
  }
  double n = double(points.size());
  return {sx / n, sy / n};
}

EdLine EdLine::Clone() const {
  EdLine c;
  c.classType = classType;
  CopyLineFields(*this, c);
  return c;
}

// Clone keeps the id; CopyBaseToDuplicate must run after it to blank the id and carry over the
// offsets and switch name.
std::unique_ptr<EditableObjectBase> EdLine::Duplicate() const {
  auto copy = std::make_unique<EdLine>(Clone());
  CopyBaseToDuplicate(*copy);
  return copy;
}

std::optional<pf::Rectangle> EdLine::BoundsOf(const std::vector<pf::Point>& points) {
  if (points.empty()) return std::nullopt;
  // Starting 1 by 1 keeps the box from having zero size when the points coincide or lie on a
  // horizontal or vertical line.
  pf::Rectangle r{points[0].x, points[0].y, 1, 1};
  for (const pf::Point& p : points) inflateRectByPoint(r, p);
  return r;
}

bool EdLine::NearEdges(const std::vector<pf::Point>& points, double x, double y, double tolerance) {
  for (std::size_t i = 0; i < points.size(); i++) {
    const pf::Point &a = points[i], &b = points[(i + 1) % points.size()];
    if (Collision::NearSegment(a.x, a.y, b.x, b.y, x, y, tolerance, false)) return true;
  }
  return false;
}

double EdLine::EdgeLengths(const std::vector<pf::Point>& points, bool closed,
                           std::optional<std::vector<double>>& segmentLengths,
                           std::optional<std::vector<double>>& segmentRatios) {
  // Cleared before the early return, so a list that shrank below two points cannot leave old
  // shares behind.
  segmentLengths.reset();
  segmentRatios.reset();
  if (points.size() < 2) return 0;
  std::size_t count = closed ? points.size() : points.size() - 1;
  std::vector<double> lengths;
  double total = 0;
  for (std::size_t i = 0; i < count; i++) {
    const pf::Point &a = points[i], &b = points[(i + 1) % points.size()];
    lengths.push_back(std::hypot(b.x - a.x, b.y - a.y));
    total += lengths.back();
  }
  std::vector<double> ratios;
  // If all points coincide, total is 0 and the shares are NaN; PointAlongEdges then matches no
  // segment and returns (0, 0).
  for (double l : lengths) ratios.push_back(l / total);
  segmentLengths = std::move(lengths);
  segmentRatios = std::move(ratios);
  return total;
}

// Walks the shares with s as the sum of those passed. For shares 0.25 and 0.75, t = 0.625 falls in
// the second segment at (0.625 - 0.25) / 0.75 = 0.5, its midpoint. A t on a shared vertex is taken
// by the earlier segment.
pf::Point EdLine::PointAlongEdges(const std::vector<pf::Point>& points, const std::vector<double>& ratios,
                                  double t) {
  double s = 0;
  for (std::size_t i = 0; i < ratios.size(); i++) {
    double ratio = ratios[i];
    if (t >= s && t <= s + ratio) {
      const pf::Point &a = points[i], &b = points[(i + 1) % points.size()];
      // A segment of no length is its start point.
      return Lerp(a, b, ratio > 0 ? (t - s) / ratio : 0);
    }
    s += ratio;
  }
  return {0, 0};
}

void EdLine::CalcBoundingRectangle() { boundingRectangle = BoundsOf(points); }

// Counts the edges crossed to the right of the point; an odd count means inside. For (5, 5) in a
// square from 0 to 10, only the edge at x = 10 is crossed.
bool EdLine::PointInPoly(double x, double y) {
  if (points.size() == 2) return PointOnLine(x, y, 2);
  CalcBoundingRectangle();
  if (!boundingRectangle || !boundingRectangle->contains(x, y)) return false;
  bool inside = false;
  for (std::size_t i = 0; i < points.size(); i++) {
    auto [p, q] = Edge(i);
    pf::Point a{double(ToInt32(p.x)), double(ToInt32(p.y))};
    pf::Point b{double(ToInt32(q.x)), double(ToInt32(q.y))};
    // Puts the smaller y in a, as the span test below expects. That test fails for equal heights
    // before its division by b.y - a.y is reached.
    if (a.y > b.y) std::swap(a, b);
    // Each edge spans its lower end's height but not its upper end's, so a
    // vertex the row passes through is crossed once, not twice; a
    // horizontal edge is never crossed.
    if (y >= a.y && y < b.y && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

bool EdLine::PointOnLine(double x, double y, double tolerance) const {
  return NearEdges(points, x, y, tolerance);
}

bool EdLine::PointInConvexPoly(double x, double y) const {
  for (std::size_t i = 0; i < points.size(); i++) {
    auto [a, b] = Edge(i);
    if ((b.x - a.x) * (b.x - x) + (b.y - a.y) * (b.y - y) < 0) return false;
  }
  return true;
}

double EdLine::CalculateLength(bool closed) {
  return EdgeLengths(points, closed, segmentLengths, segmentRatios);
}

pf::Point EdLine::GetInterpolatedPoint1(double t, bool closed) {
  // Rebuilds the shares on each call, because points or the closed choice may differ from last
  // time.
  CalculateLength(closed);
  return segmentRatios ? PointAlongEdges(points, *segmentRatios, t) : pf::Point{0, 0};
}

pf::Point EdLine::GetInterpolatedPoint(double t, bool closed, bool spline) const {
  if (points.size() < 2 || !std::isfinite(t)) return {0, 0};
  // The spline path leaves before the wrapping below, so it clamps t even on a closed line.
  if (spline) return GetPointOnCatmullRom(t, closed);
  std::int64_t n = std::int64_t(points.size());
  if (closed) {
    // Wraps t into one lap, so -0.25 becomes 0.75. With 4 points, t = 0.625 gives i = 2 and u =
    // 0.5, halfway from point 2 to point 3. Rounding can leave t at exactly 1, which the modulo on
    // i turns into point 0.
    t -= std::floor(t);
    std::int64_t i = std::int64_t(std::floor(double(n) * t));
    double u = (t - double(i) / double(n)) * double(n);
    return Lerp(points[std::size_t(i % n)], points[std::size_t((i + 1) % n)], u);
  }
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double segs = double(n - 1);
  // At t = 1, i is the last point and u is 0, so the wrapped second index only stays in range and
  // adds nothing.
  std::int64_t i = std::int64_t(std::floor(segs * t));
  double u = (t - double(i) / segs) * segs;
  return Lerp(points[std::size_t(i)], points[std::size_t((i + 1) % n)], u);
}

pf::Point EdLine::PointOnCurve(double t, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3) {
  return Collision::CatmullRomPoint(t, p0, p1, p2, p3);
}

// Gives each point an equal share of t and blends four neighbours around it. With 4 points, t =
// 0.625 gives k = 2, u = 0.5 and indices 1, 2, 3, 4; the 4 becomes 0 when closed and 3 when open.
pf::Point EdLine::GetPointOnCatmullRom(double t, bool closed) const {
  std::int64_t n = std::int64_t(points.size());
  if (n < 4 || std::isnan(t)) return {0, 0};
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double f = double(n) * t;
  // At t = 1, k would be n; stepping back to the last share makes u equal 1, the end of that
  // share.
  if (f >= double(n)) f = double(n - 1);
  std::int64_t k = std::int64_t(f);
  std::int64_t idx[4] = {k - 1, k, k + 1, k + 2};
  for (std::int64_t& i : idx) {
    if (closed) {
      if (i < 0) i += n;
      if (i >= n) i -= n;
    } else {
      i = i < 0 ? 0 : i > n - 1 ? n - 1 : i;
    }
  }
  double u = (t - double(k) / double(n)) / (double(k + 1) / double(n) - double(k) / double(n));
  return PointOnCurve(u, points[std::size_t(idx[0])], points[std::size_t(idx[1])],
                      points[std::size_t(idx[2])], points[std::size_t(idx[3])]);
}

// Approximates the closed spline's length by straight chords between samples 0.025 apart in t;
// under four points the result is 0, not the initial NaN.
void EdLine::CalculateCatmullRomLength() {
  catmullRomLength = 0;
  if (points.size() < 4) return;
  std::vector<pf::Point> samples;
  for (double t = 0; t < 1; t += 0.025) samples.push_back(GetPointOnCatmullRom(t, true));
  for (std::size_t k = 0; k + 2 < samples.size(); k++)
    catmullRomLength += std::hypot(samples[k + 1].x - samples[k].x, samples[k + 1].y - samples[k].y);
}

void EdLine::DrawCatmullRom(pf::BitmapData& bmp, std::uint32_t argb, double dx, double dy) const {
  if (points.size() < 4) return;
  // Plots separate pixels at a fixed step in t, so their spacing grows with the curve's size.
  for (double t = 0; t < 1; t += 0.001) {
    pf::Point p = GetPointOnCatmullRom(t, true);
    bmp.setPixel32(ToInt32(p.x + dx), ToInt32(p.y + dy), argb);
  }
}

bool EdLine::LayerVisible() const { return EditorDraw::IsLayerVisible(GetCurrentLayer()); }

// Tests the points only: an edge crossing the rectangle with no point inside it does not count.
bool EdLine::HitTestRectangle(const pf::Rectangle& rect) const {
  if (!LayerVisible()) return false;
  for (const pf::Point& p : points)
    if (rect.contains(p.x, p.y)) return true;
  return false;
}

// Leaves the caches as they were; call CalcBoundingRectangle or CalculateLength before reading
// those fields directly after a move.
void EdLine::MoveBy(double dx, double dy) {
  for (pf::Point& p : points) {
    p.x += dx;
    p.y += dy;
  }
}

void EdLine::RenderInner() {
  if (!LayerVisible()) return;
  const PolyMaterial blank;
  const PolyMaterial* found = GetCurrentPolyMaterial();
  // A line without a known material still gets its outline and handles, using the default
  // material's fields.
  const PolyMaterial& mat = found ? *found : blank;
  std::vector<pf::Point> map = EditorDraw::GetMapPosPoints(points);
  std::uint32_t colour = EditorDraw::GetLineTypeColor(type);
  std::uint32_t mode = EditorDraw::GetLineTypeMode(type);
  bool surface = mat.initType == "surface";
  if (map.size() >= 2) {
    // A surface is drawn as an open strip, without the closing edge; other materials close the
    // outline.
    std::size_t segments = surface ? map.size() - 1 : map.size();
    for (std::size_t i = 0; i < segments; i++) {
      const pf::Point& a = map[i];
      const pf::Point& b = map[(i + 1) % map.size()];
      EditorDraw::RenderLine(a.x, a.y, b.x, b.y, colour, 1, 1, (mode & EditorDraw::LM_LINK) != 0);
    }
  }
  if (!surface) {
    if (DisplayObj* clip = GraphicObjects::GetDisplayObjByName(mat.graphicName))
      EditorDraw::FillPolyBitmap(clip->GetBitmapData(mat.fillFrame), map);
    if (mode & EditorDraw::LM_FILL) EditorDraw::FillPoly(map, colour, 0.1);
  }
  for (std::size_t i = 0; i < map.size(); i++) {
    bool handle =
        primitiveType == PRIMITIVE_LINE || (primitiveType == PRIMITIVE_RECTANGLE && (i == 0 || i == 2));
    if (handle) EditorDraw::RenderRectangle({map[i].x - 2, map[i].y - 2, 4, 4}, 0xFF0000);
  }
}

void EdLine::RenderHighlighted(std::int32_t style) {
  if (style != HIGHLIGHT_HOVER && style != HIGHLIGHT_SELECTED) return;
  EditorDraw::FillPoly(EditorDraw::GetMapPosPoints(points), style == HIGHLIGHT_HOVER ? 0xFF0000 : 0xFFFFFF,
                       0.5);
}

void EdLine::RenderHighlightSelectedPoint(std::int32_t i, std::uint32_t colour, double size) {
  // The range check lets callers pass -1 for no point. A size of 3 draws a square 7 wide, centred
  // on the point.
  if (!LayerVisible() || primitiveType != PRIMITIVE_LINE || i < 0 || i >= GetNumPoints()) return;
  pf::Point p = EditorDraw::GetMapPos(points[std::size_t(i)].x, points[std::size_t(i)].y);
  EditorDraw::RenderRectangle({p.x - size, p.y - size, 2 * size + 1, 2 * size + 1}, colour);
}
