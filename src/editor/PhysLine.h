#pragma once
// The outline tracer's polyline: an ordered list of points in editor world
// units (x right, y down) with a kind, an id, a line type and parameters,
// and its geometry: box, inside and on-line tests, lengths, interpolation
// and a uniform Catmull-Rom spline. "loop" joins the last point to the first.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "platform/Geom.h"

namespace pf {
class BitmapData;
}

class PhysLine {
 public:
  static constexpr const char* PRIMITIVE_LINE = "line";
  static constexpr const char* PRIMITIVE_RECTANGLE = "rectangle";
  static constexpr const char* PRIMITIVE_CIRCLE = "circle";

  std::int32_t index = 0;  // for callers; not copied
  std::string id;
  std::int32_t type = 0;
  std::vector<pf::Point> points;
  std::int32_t fill = 0;
  double fillScaleX = 1, fillScaleY = 1;
  double centrex = 0, centrey = 0;
  bool fixed = true;
  std::string primitiveType = PRIMITIVE_LINE;
  ObjParameters objParameters;
  // Set by the operations named after them.
  std::optional<pf::Rectangle> boundingRectangle;
  double catmullRomLength = std::numeric_limits<double>::quiet_NaN();
  std::optional<std::vector<double>> segmentLengths, segmentRatios;

  // Physical material, fixed, init function, background frame and layer.
  PhysLine();

  void AddPoint(double x, double y) { points.push_back({x, y}); }
  void SetPointArray(std::vector<pf::Point> list) { points = std::move(list); }
  pf::Point& GetPoint(std::int32_t i) { return points.at(std::size_t(i)); }
  std::int32_t GetNumPoints() const { return std::int32_t(points.size()); }

  // Fields, points and parameters copied; index and the computed fields not.
  PhysLine Clone() const;

  // Left and top move out to the point; right and bottom grow to it.
  static void inflateRectByPoint(pf::Rectangle& rect, pf::Point p);
  // From (point 0, 1 x 1) grown by every point; none without points.
  void CalcBoundingRectangle();

  // Even-odd count over the edges, their ends cut to integers and both
  // ends' heights counting; outside the box (right and bottom edges out)
  // is out. A two-point line: within 2 of its segment.
  bool PointInPoly(double x, double y);
  // Strictly within tolerance of an edge, the closing edge included.
  bool PointOnLine(double x, double y, double tolerance = 1) const;
  // No edge with p beyond the perpendicular through its end.
  bool PointInConvexPoly(double x, double y) const;

  // Sum of the segment lengths; fills segmentLengths and segmentRatios.
  // Fewer than 2 points: 0 with both lists absent.
  double CalculateLength(bool loop = false);
  // At fraction t of the length; (0, 0) when no segment takes t.
  pf::Point GetInterpolatedPoint1(double t, bool loop);
  // An equal share of t for each segment, or on the spline; t is held in
  // its domain (0..1, below 1 with loop).
  pf::Point GetInterpolatedPoint(double t, bool loop, bool spline = false) const;

  // The uniform Catmull-Rom segment from p1 (t 0) to p2 (t 1).
  static pf::Point PointOnCurve(double t, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3);
  // n equal spans over t in 0..1 (held there); (0, 0) below 4 points.
  pf::Point GetPointOnCatmullRom(double t, bool loop) const;
  // 1000 pixels of the looped spline, offset by (dx, dy).
  void DrawCatmullRom(pf::BitmapData& bmp, std::uint32_t argb, double dx, double dy) const;
  // The looped spline's length from 40 samples, less the last two pieces.
  void CalculateCatmullRomLength();

 private:
  std::pair<pf::Point, pf::Point> Edge(std::size_t i) const {
    return {points[i], points[(i + 1) % points.size()]};
  }
};
