/*
 * Works out where points lie relative to segments and polygons, pushes objects back out of lines
 * they have come too close to, and evaluates curves through points. Distances to a line go through
 * ClosestPointOnLine, which leaves its answer in static fields that the next such call overwrites.
 * PolyCollision gathers the lines in reach, settles on the nearest, refreshes those fields for it
 * and has Intersected walk the object back. A Line derives its direction, normal and box on
 * construction, and a Poly grows its own box from those as lines are added.
 */
#include "objects/Collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "objects/GameObj.h"
#include "platform/Bitmap.h"

namespace {

// The left and top edges count, the right and bottom ones do not. A NaN coordinate fails the
// comparisons and gives false.
bool Holds(const pf::Rectangle& r, double x, double y) {
  return r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height;
}

pf::Rectangle Union(const pf::Rectangle& a, const pf::Rectangle& b) {
  const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  const double r = std::max(a.x + a.width, b.x + b.width), btm = std::max(a.y + a.height, b.y + b.height);
  return {l, t, r - l, btm - t};
}

}  // namespace

// ---------------------------------------------------------------- Line

Line::Line(double ax0, double ay0, double ax1, double ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {
  // With coinciding ends atan2 gives 0, so the segment has length 0 but still a unit direction and
  // normal.
  dir = std::atan2(y1 - y0, x1 - x0);
  normalDir = dir - std::numbers::pi / 2;
  nx = std::cos(normalDir);
  ny = std::sin(normalDir);
  dx = x1 - x0;
  dy = y1 - y0;
  length = std::sqrt(dx * dx + dy * dy);
  udx = std::cos(dir);
  udy = std::sin(dir);
  // The extra 1 keeps flat segments from having an empty box: (0, 5) to (10, 5) gets 11 by 1, so
  // Holds accepts its points, the far end included.
  boundingRect = {std::min(x0, x1), std::min(y0, y1), std::abs(dx) + 1, std::abs(dy) + 1};
}

// ---------------------------------------------------------------- Poly

Poly::Poly(std::string n, std::int32_t t, double x, double y) : type(t), name(std::move(n)) {
  pointList.push_back({x, y});
}

// The pointers refer into the caller's list and go stale if that vector reallocates or is
// destroyed.
std::vector<const Poly*> Poly::FindAllByType(std::int32_t t, const std::vector<Poly>& list) {
  std::vector<const Poly*> out;
  for (const Poly& p : list)
    if (p.type == t) out.push_back(&p);
  return out;
}

const Poly* Poly::FindByName(const std::string& n, const std::vector<Poly>& list) {
  const std::int32_t i = FindIndexByName(n, list);
  return i < 0 ? nullptr : &list[std::size_t(i)];
}

// The first match wins when names repeat.
std::int32_t Poly::FindIndexByName(const std::string& n, const std::vector<Poly>& list) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == n) return std::int32_t(i);
  return -1;
}

// The start is not checked against the previous end. Callers must pass that end again, or
// pointList and lineList no longer describe the same path.
void Poly::AddLine(double x0, double y0, double x1, double y1) {
  lineList.emplace_back(x0, y0, x1, y1);
  pointList.push_back({x1, y1});
  const pf::Rectangle& box = lineList.back().boundingRect;
  boundingRectangle = boundingRectangle ? Union(*boundingRectangle, box) : box;
}

void Poly::Finish(bool close) {
  // The closing line adds no point, so a closed polygon has as many points as lines, while an open
  // one has one point more.
  if (close && !lineList.empty()) {
    const Line& last = lineList.back();
    const Line& first = lineList.front();
    lineList.emplace_back(last.x1, last.y1, first.x0, first.y0);
    boundingRectangle = Union(*boundingRectangle, lineList.back().boundingRect);
  }
  closed = close;
}

void Poly::OffsetFromStartPoint() {
  // A copy is needed because the loop turns the first point itself into (0, 0). The constructor
  // always adds a point, so front() has one to read.
  const pf::Point o = pointList.front();
  for (pf::Point& p : pointList) p = p - o;
  for (Line& l : lineList) {
    l.x0 -= o.x;
    l.y0 -= o.y;
    l.x1 -= o.x;
    l.y1 -= o.y;
  }
}

// An empty list gives a single point at (0, 0) and no lines.
Poly Poly::MakeSplineFromPointList(const std::vector<pf::Point>& points) {
  Poly p("", 0, points.empty() ? 0 : points[0].x, points.empty() ? 0 : points[0].y);
  for (std::size_t i = 1; i < points.size(); i++)
    p.AddLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  p.Finish(false);
  p.CalculateCatmullRomLength();
  return p;
}

pf::Point Poly::GetPointOnCatmullRom(double t) const {
  const std::int64_t n = std::int64_t(pointList.size());
  if (n < 4) return {0, 0};
  // The whole part of f picks the span and the fraction is the place within it. Five points at t =
  // 0.6 give f = 2.4, which is 0.4 of the way from point 2 to point 3. Clamping repeats the end
  // points where a neighbour would fall outside the list.
  const double f = double(n - 1) * t;
  const auto i = std::int64_t(f);
  auto at = [&](std::int64_t k) { return pointList[std::size_t(std::clamp<std::int64_t>(k, 0, n - 1))]; };
  return Collision::CatmullRomPoint(f - double(i), at(i - 1), at(i), at(i + 1), at(i + 2));
}

void Poly::CalculateCatmullRomLength() {
  catmullRomLength = 0;
  if (pointList.size() < 4) return;
  std::vector<pf::Point> samples;
  for (double t = 0; t < 1; t += 0.025) samples.push_back(GetPointOnCatmullRom(t));
  // Straight chords stand in for the curve, so bends come out slightly short.
  for (std::size_t i = 1; i + 1 < samples.size(); i++)
    catmullRomLength += (samples[i] - samples[i - 1]).length();
}

void Poly::DrawCatmullRom(pf::BitmapData& target, std::uint32_t argb, double offsetX, double offsetY) const {
  if (pointList.size() < 4) return;
  // The number of samples is fixed, so a long curve shows as separate dots.
  for (int k = 0; k < 1000; k++) {
    const pf::Point p = GetPointOnCatmullRom(k * 0.001);
    target.setPixel32(int(p.x + offsetX), int(p.y + offsetY), argb);
  }
}

// ---------------------------------------------------------------- Collision

double Collision::ClosestPointOnLine(double x0, double y0, double x1, double y1, double px, double py) {
  double dx = x1 - x0, dy = y1 - y0;
  double len2 = dx * dx + dy * dy;
  // For (0, 0) to (10, 0) and the point (15, 3), t is 1.5: the infinite line's nearest point is
  // (15, 0), the segment's is (10, 0).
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
  // Written as a negation so that a NaN t is rejected too. Once t is within 0 to 1, the infinite
  // line's nearest point is also the segment's.
  if (!(t >= 0 && t <= 1)) return false;
  double d = std::hypot(px - closestInfiniteX, py - closestInfiniteY);
  return inclusive ? d <= tolerance : d < tolerance;
}

// Staying squared spares the square root when callers only compare against a squared radius.
double Collision::Dist2ToLine(double x0, double y0, double x1, double y1, double px, double py) {
  ClosestPointOnLine(x0, y0, x1, y1, px, py);
  return Dist2BetweenPoints(px, py, closestX, closestY);
}

double Collision::DistToLine(double x0, double y0, double x1, double y1, double px, double py) {
  return std::sqrt(Dist2ToLine(x0, y0, x1, y1, px, py));
}

double Collision::Dist2BetweenPoints(double x0, double y0, double x1, double y1) {
  return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

double Collision::DistBetweenPoints(double x0, double y0, double x1, double y1) {
  return std::sqrt(Dist2BetweenPoints(x0, y0, x1, y1));
}

// Uses xpos and ypos only; depth does not count.
double Collision::Dist2Between(const GameObj& a, const GameObj& b) {
  return Dist2BetweenPoints(a.xpos, a.ypos, b.xpos, b.ypos);
}

double Collision::DistBetween(const GameObj& a, const GameObj& b) { return std::sqrt(Dist2Between(a, b)); }

// For (0, 0) to (10, 0), the point (-1, 0) gives -10 and fails, while (0, 7) gives 0 and passes.
bool Collision::SideOfLine(double x0, double y0, double x1, double y1, double px, double py) {
  return DotProduct(x1 - x0, y1 - y0, px - x0, py - y0) >= 0;
}

bool Collision::SideOfLine1(const Line& l, double px, double py) {
  return SideOfLine(l.x0, l.y0, l.x1, l.y1, px, py);
}

// A negative product puts the point on the edge's outer side. For a top edge at y = 0 with normal
// (0, -1), a point at y = 5 gives 5 and one at y = -5 gives -5. An empty list returns true.
bool Collision::PointInConvexPoly(double px, double py, const std::vector<Line>& lines) {
  for (const Line& l : lines)
    if (DotProduct(l.x0 - px, l.y0 - py, l.nx, l.ny) < 0) return false;
  return true;
}

// A coarse filter with a margin of the object's radius plus 50. A polygon without lines has no box
// and is not counted as a test.
bool Collision::GameObjectInPolyBoundingBox(const GameObj& o, const Poly& poly) {
  if (!poly.boundingRectangle) return false;
  stats_numBBTests += 1;
  const pf::Rectangle& r = *poly.boundingRectangle;
  const double m = o.radius + 50;
  return !(o.xpos < r.x - m || o.xpos > r.x + r.width + m || o.ypos < r.y - m || o.ypos > r.y + r.height + m);
}

bool Collision::LineLineIntersection(const Line& a, const Line& b) {
  // A vertical segment divides by zero, and the infinity or NaN ends in an x that Holds refuses.
  // For y = x and y = 10 - x, x is (0 - 10) / (-1 - 1) = 5 and y is 5.
  const double ma = (a.y1 - a.y0) / (a.x1 - a.x0), mb = (b.y1 - b.y0) / (b.x1 - b.x0);
  const double ca = a.y0 - ma * a.x0, cb = b.y0 - mb * b.x0;
  const double x = (ca - cb) / (mb - ma);
  const double y = ma * (cb - ca) / (ma - mb) + ca;
  if (!Holds(a.boundingRect, x, y) || !Holds(b.boundingRect, x, y)) return false;
  IntersectionX = x;
  IntersectionY = y;
  return true;
}

bool Collision::PolyCollision(GameObj& o, const Poly& poly, double offsetX, double offsetY, double radius) {
  stats_numPolyCollisionTests += 1;
  const double px = o.xpos + offsetX, py = o.ypos + offsetY;
  struct Near {
    const Line* line;
    double d2;
  };
  std::vector<Near> near;
  for (const Line& l : poly.lineList) {
    if (!SideOfLine1(l, px, py)) continue;
    const double d2 = Dist2ToLine(l.x0, l.y0, l.x1, l.y1, px, py);
    // A segment with coinciding ends has a NaN distance and is left out here.
    if (d2 < radius * radius) near.push_back({&l, d2});
  }
  // An exchange sort that swaps only on a strictly smaller distance.
  for (std::size_t i = 0; i < near.size(); i++)
    for (std::size_t j = i + 1; j < near.size(); j++)
      if (near[j].d2 < near[i].d2) std::swap(near[i], near[j]);
  if (near.empty()) return false;
  const Line& hit = *near.front().line;
  stats_numIntersections += 1;
  // Repeated for the chosen line, because the loop left the static fields holding the last line
  // measured.
  ClosestPointOnLine(hit.x0, hit.y0, hit.x1, hit.y1, px, py);
  Intersected(o, hit, closestX, closestY, offsetX, offsetY, radius);
  // This points into the polygon's own lineList, so it lasts only as long as that does. A miss
  // leaves the earlier value in place.
  PolyCollision_LineHit = &hit;
  return true;
}

void Collision::Intersected(GameObj& o, const Line& line, double contactX, double contactY, double offsetX,
                            double offsetY, double radius) {
  // Each step is a fiftieth of the way from the contact to the old position. With a line at y = 0,
  // an old y of -100, a current y of -5 and radius 20, steps of -2 clear it at -21 after eight. If
  // 50 steps are not enough, the object stays where it was.
  const double sx = (o.oldxpos + offsetX - contactX) / 50, sy = (o.oldypos + offsetY - contactY) / 50;
  double px = o.xpos + offsetX, py = o.ypos + offsetY;
  for (int i = 0; i < 50; i++) {
    px += sx;
    py += sy;
    if (Dist2ToLine(line.x0, line.y0, line.x1, line.y1, px, py) > radius * radius) {
      o.xpos = px - offsetX;
      o.ypos = py - offsetY;
      return;
    }
  }
}

pf::Point Collision::CatmullRomPoint(double u, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3) {
  // One axis of the curve: u = 0 gives exactly b and u = 1 exactly c, so neighbouring spans join.
  auto c = [u](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u +
                  (-a + 3 * b - 3 * c + d) * u * u * u);
  };
  return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y)};
}
