/*
 * Answers geometric questions about a list of points: whether a position is inside or on the
 * outline, how long it is, and where a fraction t along it lies. Boxes, edge distances, lengths
 * and the curve formula are delegated to EdLine, while the inside tests and the choice of segment
 * are worked out here. The box, segment lists and spline length are stored results that do not
 * follow later changes to the points, so the calculating method has to run again after an edit.
 */
#include "editor/PhysLine.h"

#include <cmath>

#include "core/Num.h"
#include "core/Utils.h"
#include "game/EdLine.h"
#include "objects/Collision.h"
#include "platform/Bitmap.h"

namespace {

pf::Point Lerp(pf::Point a, pf::Point b, double u) { return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)}; }

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

PhysLine::PhysLine() {
  for (auto [name, value] : {std::pair{"line_physmaterial", "average"},
                             {"line_fixed", "true"},
                             {"line_function", "InitGameObjLine_Wood"},
                             {"line_background_frame", "1"},
                             {"editor_layer", "1"}})
    objParameters.list.push_back({name, value, value});
}

PhysLine PhysLine::Clone() const {
  PhysLine c;
  CopyLineFields(*this, c);
  return c;
}

void PhysLine::inflateRectByPoint(pf::Rectangle& rect, pf::Point p) { EdLine::inflateRectByPoint(rect, p); }

void PhysLine::CalcBoundingRectangle() { boundingRectangle = EdLine::BoundsOf(points); }

bool PhysLine::PointInPoly(double x, double y) {
  if (points.size() == 2) return PointOnLine(x, y, 2);
  CalcBoundingRectangle();
  if (!boundingRectangle || !boundingRectangle->contains(x, y)) return false;
  bool inside = false;
  for (std::size_t i = 0; i < points.size(); i++) {
    auto [p, q] = Edge(i);
    pf::Point a{std::trunc(p.x), std::trunc(p.y)}, b{std::trunc(q.x), std::trunc(q.y)};
    if (a.y > b.y) std::swap(a, b);
    // Both ends' heights count, so a vertex the row passes through counts
    // for each edge meeting there; a horizontal edge never counts.
    if (a.y == b.y || y < a.y || y > b.y) continue;
    // Counts edges crossed to the right of the point. For an edge from (10, 0) to (20, 10) and y 5
    // the crossing is at x 15, so x 12 flips the result and x 16 does not.
    if (x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

bool PhysLine::PointOnLine(double x, double y, double tolerance) const {
  return EdLine::NearEdges(points, x, y, tolerance);
}

bool PhysLine::PointInConvexPoly(double x, double y) const {
  for (std::size_t i = 0; i < points.size(); i++) {
    auto [a, b] = Edge(i);
    // For the edge (0, 0) to (10, 0), x 12 gives 10 * -2 = -20 and fails. Without points no edge
    // can fail, and the result is true.
    if (Utils::DotProduct(b.x - a.x, b.y - a.y, b.x - x, b.y - y) < 0) return false;
  }
  return true;
}

double PhysLine::CalculateLength(bool loop) {
  return EdLine::EdgeLengths(points, loop, segmentLengths, segmentRatios);
}

pf::Point PhysLine::GetInterpolatedPoint1(double t, bool loop) {
  CalculateLength(loop);
  return segmentRatios ? EdLine::PointAlongEdges(points, *segmentRatios, t) : pf::Point{0, 0};
}

pf::Point PhysLine::GetInterpolatedPoint(double t, bool loop, bool spline) const {
  if (spline) return GetPointOnCatmullRom(t, loop);
  std::size_t n = points.size();
  if (std::isnan(t) || n < (loop ? 1u : 2u)) return {0, 0};
  double spans = double(loop ? n : n - 1);
  t = Clamp(t, 0, 1);
  // Holding k at the last span lets t = 1 end on the final point. With three open points, t 0.75
  // gives k 1 and a fraction of 0.5, halfway between points 1 and 2.
  double k = Clamp(std::floor(spans * t), 0, spans - 1);
  std::size_t i = std::size_t(k);
  return Lerp(points[i], points[(i + 1) % n], (t - k / spans) * spans);
}

pf::Point PhysLine::PointOnCurve(double t, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3) {
  return EdLine::PointOnCurve(t, p0, p1, p2, p3);
}

pf::Point PhysLine::GetPointOnCatmullRom(double t, bool loop) const {
  std::int32_t n = GetNumPoints();
  if (n < 4 || std::isnan(t)) return {0, 0};
  t = Clamp(t, 0, 1);
  double s = double(n) * t;
  // At t = 1 this steps back to the last span, where u then comes out as 1, the end of that span.
  if (s >= double(n)) s = double(n - 1);
  std::int32_t k = std::int32_t(s);
  std::int32_t idx[4];
  for (std::int32_t j = 0; j < 4; j++) {
    std::int32_t i = k - 1 + j;
    // The four control points start one before span k. A loop wraps around the ends, while an open
    // line repeats its end point: k 0 uses points 0, 0, 1, 2.
    idx[j] = loop        ? std::int32_t(Utils::AddIntAndLoop(0, n - 1, k, j - 1))
             : i < 0     ? 0
             : i > n - 1 ? n - 1
                         : i;
  }
  double u = (t - double(k) / double(n)) * double(n);
  return PointOnCurve(u, points[std::size_t(idx[0])], points[std::size_t(idx[1])],
                      points[std::size_t(idx[2])], points[std::size_t(idx[3])]);
}

void PhysLine::DrawCatmullRom(pf::BitmapData& bmp, std::uint32_t argb, double dx, double dy) const {
  if (points.size() < 4) return;
  for (double t = 0; t < 1; t += 0.001) {
    pf::Point p = GetPointOnCatmullRom(t, true);
    bmp.setPixel32(ToInt32(p.x + dx), ToInt32(p.y + dy), argb);
  }
}

void PhysLine::CalculateCatmullRomLength() {
  catmullRomLength = 0;
  if (points.size() < 4) return;
  std::vector<pf::Point> samples;
  for (double t = 0; t < 1; t += 0.025) samples.push_back(GetPointOnCatmullRom(t, true));
  for (std::size_t k = 0; k + 2 < samples.size(); k++)
    catmullRomLength += std::hypot(samples[k + 1].x - samples[k].x, samples[k + 1].y - samples[k].y);
}
