/*
 * Cuts an outline into triangles by shrinking a list of point indices, first put into positive
 * winding by the sign of area. Each round offers three neighbouring entries to snip, which refuses
 * them if they turn the wrong way or if insideTriangle finds another remaining corner in them. An
 * accepted middle entry leaves the list, so n points end as n - 2 triangles or, when the search
 * stalls, as no result.
 */
#include "physics/Triangulate.h"

// Shoelace sum, j trailing i from the closing edge: (0,0), (1,0), (1,1) gives 0.5.
double Triangulate::area(const std::vector<pf::Point>& points) {
  const int n = static_cast<int>(points.size());
  double a = 0;
  for (int j = n - 1, i = 0; i < n; j = i++) a += points[j].x * points[i].y - points[i].x * points[j].y;
  return a * 0.5;
}

bool Triangulate::insideTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                 double py) {
  const double cCrossAp = (cx - bx) * (py - by) - (cy - by) * (px - bx);
  const double bCrossCp = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  const double aCrossBp = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
  return cCrossAp >= 0 && bCrossCp >= 0 && aCrossBp >= 0;
}

bool Triangulate::snip(const std::vector<pf::Point>& points, int u, int v, int w, int nv,
                       const std::vector<int>& V) {
  const pf::Point& a = points[V[u]];
  const pf::Point& b = points[V[v]];
  const pf::Point& c = points[V[w]];
  // Twice the triangle's signed area, so reflex and collinear corners are refused.
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < EPSILON) return false;
  for (int p = 0; p < nv; ++p) {
    if (p == u || p == v || p == w) continue;
    const pf::Point& q = points[V[p]];
    if (insideTriangle(a.x, a.y, b.x, b.y, c.x, c.y, q.x, q.y)) return false;
  }
  return true;
}

std::optional<std::vector<const pf::Point*>> Triangulate::process(
    const std::vector<pf::Point>& points) const {
  const int n = static_cast<int>(points.size());
  if (n < 3) return std::nullopt;
  std::vector<int> V(n);
  if (area(points) > 0) {
    for (int i = 0; i < n; ++i) V[i] = i;
  } else {
    for (int i = 0; i < n; ++i) V[i] = n - 1 - i;
  }
  std::vector<const pf::Point*> out;
  int nv = n;
  // Two rounds of the list without a clip mean no ear is left.
  int attempts = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    if (attempts <= 0) return std::nullopt;
    --attempts;
    int u = v;
    if (u >= nv) u = 0;
    v = u + 1;
    if (v >= nv) v = 0;
    int w = v + 1;
    if (w >= nv) w = 0;
    if (snip(points, u, v, w, nv, V)) {
      out.push_back(&points[V[u]]);
      out.push_back(&points[V[v]]);
      out.push_back(&points[V[w]]);
      V.erase(V.begin() + v);
      --nv;
      attempts = 2 * nv;
    }
  }
  return out;
}
