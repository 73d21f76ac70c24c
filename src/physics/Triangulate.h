#pragma once
// Ear clipping of a simple polygon into triangles of positive winding.
#include <optional>
#include <vector>

#include "platform/Geom.h"

class Triangulate {
 public:
  static constexpr double EPSILON = 1e-10;

  // Three corners per triangle, pointing at the given points; none when there
  // are fewer than three points or no ear can be found (a degenerate or
  // self-crossing outline).
  std::optional<std::vector<const pf::Point*>> process(const std::vector<pf::Point>& points) const;
  // Signed area: positive for the winding the triangles come out in.
  static double area(const std::vector<pf::Point>& points);
  // Whether p lies inside (or on an edge of) the positively wound a, b, c.
  static bool insideTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                             double py);

 private:
  static bool snip(const std::vector<pf::Point>& points, int u, int v, int w, int nv,
                   const std::vector<int>& V);
};
