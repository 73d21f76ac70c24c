#pragma once
// A level line: points in world units, used as a polygon (an area with a
// material) or as a path that an object follows. Polygons close from the
// last point back to the first.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/EditableObjectBase.h"

namespace pf {
class BitmapData;
}

class EdLine : public EditableObjectBase {
 public:
  static constexpr const char* PRIMITIVE_LINE = "line";
  static constexpr const char* PRIMITIVE_RECTANGLE = "rectangle";
  static constexpr const char* PRIMITIVE_CIRCLE = "circle";

  std::int32_t index = 0;  // position in its level's list, set by the editor
  std::int32_t type = 0;   // 0 polygon, 1 path
  std::vector<pf::Point> points;
  std::int32_t fill = 0;
  double fillScaleX = 1, fillScaleY = 1;
  double centrex = 0, centrey = 0;  // the body centre of a built polygon
  bool fixed = true;
  std::string primitiveType = PRIMITIVE_LINE;
  // Caches, valid until the points change; the operations that use them
  // recompute them first.
  std::optional<pf::Rectangle> boundingRectangle;
  std::optional<std::vector<double>> segmentLengths, segmentRatios;
  double catmullRomLength = std::numeric_limits<double>::quiet_NaN();

  // Parameters "editor_layer" = "1" and "line_material" = the first polygon
  // material; registers the "line_material" definition (once per run).
  EdLine();

  // Grows rect to take in the point.
  static void inflateRectByPoint(pf::Rectangle& rect, pf::Point p);

  // What every polyline of points shares (the editor's polyline record too):
  // the box round the points, none without points; whether (x, y) lies
  // within tolerance of an edge (the last closing to the first); the edges'
  // lengths and their shares of the total (none under two points); the point
  // a fraction t along the edges by those shares.
  static std::optional<pf::Rectangle> BoundsOf(const std::vector<pf::Point>& points);
  static bool NearEdges(const std::vector<pf::Point>& points, double x, double y, double tolerance);
  static double EdgeLengths(const std::vector<pf::Point>& points, bool closed,
                            std::optional<std::vector<double>>& lengths,
                            std::optional<std::vector<double>>& ratios);
  static pf::Point PointAlongEdges(const std::vector<pf::Point>& points, const std::vector<double>& ratios,
                                   double t);

  // The mean of the points (NaN without points).
  pf::Point CalculateCentre() const;
  void AddPoint(double x, double y) { points.push_back({x, y}); }
  // The line takes its own copy of the list.
  void SetPointArray(const std::vector<pf::Point>& list) { points = list; }
  pf::Point& GetPoint(std::int32_t i) { return points.at(std::size_t(i)); }
  const pf::Point& GetPoint(std::int32_t i) const { return points.at(std::size_t(i)); }
  std::int32_t GetNumPoints() const { return std::int32_t(points.size()); }

  // Same geometry, kind, id, copies of the points and of the parameters;
  // index, prev_id and the caches stay fresh.
  EdLine Clone() const;

  // Left = least x, top = least y, right and bottom the larger of the
  // first point + 1 and the greatest coordinate. Absent without points.
  void CalcBoundingRectangle();
  // Even-odd rule over the edges with their ends cut to integers; a line
  // of two points is a band 2 wide around its segment.
  bool PointInPoly(double x, double y);
  // Within tolerance (strictly) of an edge, the closing edge included.
  bool PointOnLine(double x, double y, double tolerance = 1) const;
  bool PointInConvexPoly(double x, double y) const;

  // Total length of the segments (and the closing one when closed); fills
  // segmentLengths and segmentRatios. Fewer than 2 points: 0, lists absent.
  double CalculateLength(bool closed = false);
  void CalculateCatmullRomLength();
  // The uniform Catmull-Rom segment from p1 to p2.
  static pf::Point PointOnCurve(double t, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3);
  // On the spline through every point, t from 0 to 1 (held there); (0, 0)
  // with fewer than 4 points.
  pf::Point GetPointOnCatmullRom(double t, bool closed) const;
  // Plots the closed spline into the bitmap, offset by (dx, dy).
  void DrawCatmullRom(pf::BitmapData& bmp, std::uint32_t argb, double dx, double dy) const;
  // At fraction t of the length; (0, 0) when t lies outside the line or
  // there are fewer than 2 points.
  pf::Point GetInterpolatedPoint1(double t, bool closed);
  // An equal share of t per segment, or on the spline. An open line holds
  // t in 0..1, a closed one wraps it; (0, 0) with fewer than 2 points.
  pf::Point GetInterpolatedPoint(double t, bool closed, bool spline = false) const;

  // Editor drawing of the line: its outline, its fill and its handles.
  void RenderInner();
  // Outlines a square of 2 size + 1 pixels around the point.
  void RenderHighlightSelectedPoint(std::int32_t index, std::uint32_t colour, double size);

  std::unique_ptr<EditableObjectBase> Duplicate() const override;
  bool HitTestRectangle(const pf::Rectangle& rect) const override;
  void MoveBy(double dx, double dy) override;
  // The polygon filled half transparent: red hovered, white selected.
  void RenderHighlighted(std::int32_t style) override;
  pf::Point GetCentreHandle() const override { return CalculateCentre(); }
  std::string GetEditorHoverName() const override { return "LINE: " + id; }

 private:
  bool LayerVisible() const;
  // The edge from point i to the next, the last closing to the first.
  std::pair<pf::Point, pf::Point> Edge(std::size_t i) const {
    return {points[i], points[(i + 1) % points.size()]};
  }
};

// The fields a polyline record's copy takes, for the level line and the
// editor's polyline record alike: what it is and how it is filled, its
// points and its parameters.
template <class Line>
void CopyLineFields(const Line& from, Line& to) {
  to.id = from.id;
  to.type = from.type;
  to.fill = from.fill;
  to.fillScaleX = from.fillScaleX;
  to.fillScaleY = from.fillScaleY;
  to.centrex = from.centrex;
  to.centrey = from.centrey;
  to.fixed = from.fixed;
  to.primitiveType = from.primitiveType;
  to.points = from.points;
  to.objParameters = from.objParameters.Clone();
}
