#include "objects/Collision.h"

#include <cmath>
#include <limits>

double Collision::ClosestPointOnLine(double x0, double y0, double x1, double y1, double px, double py) {
  double dx = x1 - x0, dy = y1 - y0;
  double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? std::numeric_limits<double>::quiet_NaN() : ((px - x0) * dx + (py - y0) * dy) / len2;
  closestInfiniteX = x0 + t * dx;
  closestInfiniteY = y0 + t * dy;
  double c = t < 0 ? 0 : t > 1 ? 1 : t;
  if (std::isnan(t)) c = t;
  closestX = x0 + c * dx;
  closestY = y0 + c * dy;
  return t;
}

bool Collision::NearSegment(double x0, double y0, double x1, double y1, double px, double py,
                            double tolerance, bool inclusive) {
  double t = ClosestPointOnLine(x0, y0, x1, y1, px, py);
  if (!(t >= 0 && t <= 1)) return false;
  double d = std::hypot(px - closestInfiniteX, py - closestInfiniteY);
  return inclusive ? d <= tolerance : d < tolerance;
}
