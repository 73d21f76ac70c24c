#pragma once
// Two-dimensional geometry: closest points, distances, side and inside
// tests, segment crossings and a polygon push-out test, with the segment
// record Line and the polyline record Poly. The results of a call are
// static fields, read right after it. Side-view coordinates: x to the
// right, y downward.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geom.h"

class GameObj;
namespace pf {
class BitmapData;
}

// A segment; every derived value is worked out once, when it is made.
struct Line {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The direction, and the unit normal a quarter turn counter-clockwise on
  // screen from it (up the screen for a segment running right).
  double dir = 0, normalDir = 0, nx = 0, ny = 0;
  double dx = 0, dy = 0, length = 0, udx = 0, udy = 0;
  // Holds both ends with 1 to spare.
  pf::Rectangle boundingRect;

  Line() = default;
  Line(double x0, double y0, double x1, double y1);
};

// A polyline, or a polygon once closed.
struct Poly {
  static constexpr std::int32_t polytype_PATH = 0, polytype_WALL = 1, polytype_TRIGGER = 2, polytype_ZONE = 3,
                                polytype_OVERLAY = 4, polytype_FLOOR = 5, polytype_CEILING = 6;
  std::optional<pf::Rectangle> boundingRectangle;
  bool active = true;
  std::int32_t type = 0;
  std::string name;
  std::vector<Line> lineList;
  // The start point, then each line's end.
  std::vector<pf::Point> pointList;
  void (*hitCallback)(GameObj*) = nullptr;
  std::string param0, param1;
  std::int32_t iparam0 = 0;
  std::string typeName, subTypeName;
  bool closed = false;
  double catmullRomLength = 0;

  Poly(std::string name, std::int32_t type, double x, double y);
  static std::vector<const Poly*> FindAllByType(std::int32_t type, const std::vector<Poly>& list);
  static const Poly* FindByName(const std::string& name, const std::vector<Poly>& list);
  // -1 when there is none.
  static std::int32_t FindIndexByName(const std::string& name, const std::vector<Poly>& list);
  void AddLine(double x0, double y0, double x1, double y1);
  // Closing adds a line from the last end back to the first start.
  void Finish(bool close);
  // Moves every point so the first is (0, 0); derived values stay as they were.
  void OffsetFromStartPoint();
  // An open curve through the points, its length worked out.
  static Poly MakeSplineFromPointList(const std::vector<pf::Point>& points);
  std::int32_t GetNumPoints() const { return std::int32_t(pointList.size()); }
  std::int32_t GetNumLines() const { return std::int32_t(lineList.size()); }
  const Line& GetLine(std::int32_t i) const { return lineList[std::size_t(i)]; }
  pf::Point GetPoint(std::int32_t i) const { return pointList[std::size_t(i)]; }
  pf::Point GetPointNormal(std::int32_t i) const {
    return {lineList[std::size_t(i)].nx, lineList[std::size_t(i)].ny};
  }
  double GetCatmullRomLength() const { return catmullRomLength; }
  // The uniform curve through the points, t from 0 to 1; (0, 0) with fewer
  // than four points.
  pf::Point GetPointOnCatmullRom(double t) const;
  // Sampled at steps of 0.025: the 38 spans between the first 39 samples.
  void CalculateCatmullRomLength();
  // 1000 samples, one pixel each, offset.
  void DrawCatmullRom(pf::BitmapData& target, std::uint32_t argb, double offsetX, double offsetY) const;
};

struct Collision {
  // Nearest point on the infinite line through the two ends, and the same
  // point held to the segment.
  static inline double closestInfiniteX = 0, closestInfiniteY = 0;
  static inline double closestX = 0, closestY = 0;
  static inline double IntersectionX = 0, IntersectionY = 0;
  static inline const Line* PolyCollision_LineHit = nullptr;
  static inline std::int32_t stats_numIntersections = 0, stats_numBBTests = 0,
                             stats_numPolyCollisionTests = 0;

  // The position t of (px, py) projected onto the line from (x0, y0) to
  // (x1, y1): 0 at the first end, 1 at the second, not clamped; NaN when
  // the ends coincide (the points are then NaN too).
  static double ClosestPointOnLine(double x0, double y0, double x1, double y1, double px, double py);

  // Whether (px, py) lies within tolerance of the segment, with the
  // projection inside it; a segment whose ends coincide is never near.
  // With inclusive, a distance equal to the tolerance counts.
  static bool NearSegment(double x0, double y0, double x1, double y1, double px, double py, double tolerance,
                          bool inclusive);

  // To the segment's nearest point (which they leave set).
  static double DistToLine(double x0, double y0, double x1, double y1, double px, double py);
  static double Dist2ToLine(double x0, double y0, double x1, double y1, double px, double py);
  static double DistBetween(const GameObj& a, const GameObj& b);
  static double Dist2Between(const GameObj& a, const GameObj& b);
  static double DistBetweenPoints(double x0, double y0, double x1, double y1);
  static double Dist2BetweenPoints(double x0, double y0, double x1, double y1);
  static double DotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  // Whether the point projects onto the line at or ahead of the start (not a
  // left-or-right test).
  static bool SideOfLine(double x0, double y0, double x1, double y1, double px, double py);
  static bool SideOfLine1(const Line& line, double px, double py);
  // Inside or on an edge of a convex polygon whose points run clockwise on
  // screen: on no edge's normal side.
  static bool PointInConvexPoly(double px, double py, const std::vector<Line>& lines);
  static bool GameObjectInPolyBoundingBox(const GameObj& o, const Poly& poly);
  // The crossing of the two lines in slope form, when inside both boxes
  // (then kept in IntersectionX, IntersectionY); a vertical or parallel
  // segment never crosses.
  static bool LineLineIntersection(const Line& a, const Line& b);
  // The nearest line of the polygon within radius that the point lies
  // ahead of pushes the object back out; true when one did.
  static bool PolyCollision(GameObj& o, const Poly& poly, double offsetX, double offsetY, double radius);
  static void Intersected(GameObj& o, const Line& line, double contactX, double contactY, double offsetX,
                          double offsetY, double radius);
  // The uniform Catmull-Rom curve's point at u (0 to 1) between p1 and p2.
  static pf::Point CatmullRomPoint(double u, pf::Point p0, pf::Point p1, pf::Point p2, pf::Point p3);

  // Touch tests of physics levels, whose player objects are named "bug"
  // (CollisionTests.cpp; no path in play calls them).
  static constexpr double kSwitchReach = 30;
  // The balls and the physics objects, in slot order, that MakeLists found.
  static inline std::vector<GameObj*> projectileList, goPhysObjList;
  // Each player object near a pickup (closer than 10 + its radius) given to
  // the pickup's hit slot.
  static void PlayerPickupCollision();
  // A player object coming within reach of a switch presses it (once until
  // it leaves the reach again); a press that takes switches the level.
  static void PlayerSwitchCollision();
  // Each ball within 20 + an object's radius of a physics object given to
  // the object's hit slot.
  static void ProjectileGoPhysObjCollision();
  static void MakeLists();
  // Clears the counters, timed as "collision".
  static void Update();
};
