#pragma once
// Shared collision geometry. The results of a call are static fields, read
// right after it.
#include "platform/Geom.h"

struct Collision {
  // Nearest point on the infinite line through the two ends, and the same
  // point held to the segment.
  static inline double closestInfiniteX = 0, closestInfiniteY = 0;
  static inline double closestX = 0, closestY = 0;

  // The position t of (px, py) projected onto the line from (x0, y0) to
  // (x1, y1): 0 at the first end, 1 at the second, not clamped; NaN when
  // the ends coincide (the points are then NaN too).
  static double ClosestPointOnLine(double x0, double y0, double x1, double y1, double px, double py);

  // Whether (px, py) lies within tolerance of the segment, with the
  // projection inside it; a segment whose ends coincide is never near.
  // With inclusive, a distance equal to the tolerance counts.
  static bool NearSegment(double x0, double y0, double x1, double y1, double px, double py, double tolerance,
                          bool inclusive);
};
