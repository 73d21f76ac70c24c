// The geometry kit: closest points on segments, side and inside tests,
// crossings, the polygon push-out, and curves through points, on small
// fixtures with collinear, degenerate and closing cases.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/Matrix3.h"
#include "objects/Collision.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"

namespace {

// The return value is how far along the segment the point projects, not clamped: x 15 on a segment
// from 0 to 10 gives 1.5. The other results are left in static members of Collision, so they must
// be read before the next call overwrites them.
TEST(GeometryTest, ClosestPointOnASegment) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1, px, py;
    // cx, cy is the nearest point held within the segment's ends; ix, iy is the projection on the
    // endless line. For the point at x 15 they differ, 10 against 15.
    double t, cx, cy, ix, iy;
  } cases[] = {
      {"past the end", 0, 0, 10, 0, 15, 5, 1.5, 10, 0, 15, 0},
      {"before the start", 0, 0, 10, 0, -5, 3, -0.5, 0, 0, -5, 0},
      {"over the middle", 0, 0, 10, 0, 4, -7, 0.4, 4, 0, 4, 0},
      {"collinear, on it", 0, 0, 10, 10, 5, 5, 0.5, 5, 5, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(Collision::ClosestPointOnLine(c.x0, c.y0, c.x1, c.y1, c.px, c.py), c.t);
    EXPECT_DOUBLE_EQ(Collision::closestX, c.cx);
    EXPECT_DOUBLE_EQ(Collision::closestY, c.cy);
    EXPECT_DOUBLE_EQ(Collision::closestInfiniteX, c.ix);
    EXPECT_DOUBLE_EQ(Collision::closestInfiniteY, c.iy);
  }
  // A segment of no length: every value not-a-number, and nothing is near it.
  EXPECT_TRUE(std::isnan(Collision::ClosestPointOnLine(3, 3, 3, 3, 4, 4)));
  // The last case left 5 here, so a not-a-number shows that the degenerate call overwrites the old
  // result too.
  EXPECT_TRUE(std::isnan(Collision::closestX));
  // The point lies exactly on both ends and the radius is 10, yet the answer is still no.
  EXPECT_FALSE(Collision::NearSegment(3, 3, 3, 3, 3, 3, 10, true));
  // Distance is taken to the nearer end, not the endless line: x 15 is 5 past the end, where the
  // endless line would give 0.
  EXPECT_DOUBLE_EQ(Collision::DistToLine(0, 0, 10, 0, 15, 0), 5);
  EXPECT_DOUBLE_EQ(Collision::Dist2ToLine(0, 0, 10, 0, 4, -3), 9);
}

TEST(GeometryTest, SideAndInsideTests) {
  struct Side {
    double px, py;
    bool ahead;
  } sides[] = {{-1, 50, false}, {0, -50, true}, {10, 0, true}, {-0.001, 0, false}};
  // The boundary runs through the start point, square to the segment, and counts as ahead: x 0
  // passes even 50 above, while x -0.001 does not.
  for (const auto& s : sides) EXPECT_EQ(Collision::SideOfLine(0, 0, 10, 0, s.px, s.py), s.ahead) << s.px;

  Poly square("square", Poly::polytype_WALL, 0, 0);
  square.AddLine(0, 0, 10, 0);
  square.AddLine(10, 0, 10, 10);
  square.AddLine(10, 10, 0, 10);
  square.Finish(true);
  ASSERT_EQ(square.GetNumLines(), 4) << "closing adds the last edge";
  EXPECT_TRUE(square.closed);
  struct Inside {
    double px, py;
    bool in;
  } points[] = {{5, 5, true}, {10, 5, true}, {11, 5, false}, {5, -0.5, false}};
  // A point on an edge counts as inside, as 10,5 on the right edge shows.
  for (const auto& p : points)
    EXPECT_EQ(Collision::PointInConvexPoly(p.px, p.py, square.lineList), p.in) << p.px << "," << p.py;
  // Bounding sizes count both end coordinates, so a span of 0 to 10 is 11 wide.
  EXPECT_EQ(*square.boundingRectangle, (pf::Rectangle{0, 0, 11, 11}));
}

TEST(GeometryTest, ALineKeepsItsDerivedValues) {
  const Line l(5, 2, 1, 7);
  // The ends are given right to left, so the box must take the smaller x as its origin; its width
  // is 5 - 1 + 1 = 5. The length below has no such extra 1.
  EXPECT_EQ(l.boundingRect, (pf::Rectangle{1, 2, 5, 6}));
  EXPECT_DOUBLE_EQ(l.length, std::hypot(4, 5));
  const Line right(0, 0, 10, 0);
  // A fixed tolerance is needed because EXPECT_DOUBLE_EQ against zero would reject even a tiny
  // rounding residue.
  EXPECT_NEAR(right.nx, 0, 1e-12);
  EXPECT_DOUBLE_EQ(right.ny, -1) << "the normal of a segment running right points up the screen";
}

TEST(GeometryTest, SegmentCrossings) {
  struct Case {
    const char* what;
    Line a, b;
    bool cross;
    double x, y;
  } cases[] = {
      {"an X", {0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},
      {"a vertical segment", {0, 0, 10, 10}, {5, -5, 5, 15}, false, 0, 0},
      {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, false, 0, 0},
      {"collinear", {0, 0, 10, 10}, {2, 2, 8, 8}, false, 0, 0},
      {"crossing beyond the ends", {0, 0, 2, 2}, {8, 0, 6, 2}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // These statics outlive a call. Without the reset, the 5, 5 of the first case could show up in
    // a later case that expects no crossing.
    Collision::IntersectionX = Collision::IntersectionY = 0;
    EXPECT_EQ(Collision::LineLineIntersection(c.a, c.b), c.cross);
    EXPECT_DOUBLE_EQ(Collision::IntersectionX, c.x);
    EXPECT_DOUBLE_EQ(Collision::IntersectionY, c.y);
  }
}

// An object sunk into a floor line is pushed back toward where it was
// until clear of the radius.
TEST(GeometryTest, ThePolygonTestPushesTheObjectOut) {
  Poly floor("floor", Poly::polytype_FLOOR, 0, 0);
  floor.AddLine(0, 0, 100, 0);
  floor.AddLine(100, 0, 200, 0);
  GameObj o;
  o.oldxpos = 50;
  o.oldypos = -50;
  // The object came straight down from -50 and now sits 5 above the line, inside the radius of 10
  // passed below.
  o.xpos = 50;
  o.ypos = -5;
  EXPECT_TRUE(Collision::PolyCollision(o, floor, 0, 0, 10));
  EXPECT_EQ(Collision::PolyCollision_LineHit, &floor.lineList[0]) << "the first of equally near lines";
  // The push must end just clear of the radius, between 10 and 12 above the line, so overshooting
  // fails as well.
  EXPECT_LT(o.ypos, -10);
  EXPECT_GT(o.ypos, -12);
  o.ypos = -30;
  EXPECT_FALSE(Collision::PolyCollision(o, floor, 0, 0, 10));
  // The box test is looser than contact: 30 above the line it still passes, though the polygon
  // test has just reported no hit.
  EXPECT_TRUE(Collision::GameObjectInPolyBoundingBox(o, floor));
  o.xpos = 300;
  EXPECT_FALSE(Collision::GameObjectInPolyBoundingBox(o, floor));
}

TEST(GeometryTest, ACurveThroughThePoints) {
  const std::vector<pf::Point> four{{0, 0}, {10, 0}, {20, 10}, {30, 10}};
  Poly curve = Poly::MakeSplineFromPointList(four);
  EXPECT_EQ(curve.GetPointOnCatmullRom(0), four.front());
  EXPECT_EQ(curve.GetPointOnCatmullRom(1), four.back());
  // The parameter runs over the whole curve, so four points make three spans and the second point
  // falls at one third.
  EXPECT_EQ(curve.GetPointOnCatmullRom(1.0 / 3), four[1]);
  EXPECT_GT(curve.GetCatmullRomLength(), 30);
  EXPECT_LT(curve.GetCatmullRomLength(), std::hypot(30, 10) + 10);
  Poly three = Poly::MakeSplineFromPointList({{0, 0}, {10, 0}, {20, 0}});
  // Three points give no usable curve: the length is 0 although the ends are 20 apart, and the
  // midpoint query returns 0,0 instead of 10,0.
  EXPECT_EQ(three.GetCatmullRomLength(), 0);
  EXPECT_EQ(three.GetPointOnCatmullRom(0.5), (pf::Point{0, 0}));
  pf::BitmapData bmp(40, 20, true, 0);
  curve.DrawCatmullRom(bmp, 0xffff0000, 2, 2);
  // The curve starts at 0,0 and is drawn shifted by 2,2; the bitmap began as all zero, so this
  // colour can only come from the drawing.
  EXPECT_EQ(bmp.getPixel32(2, 2), 0xffff0000u);

  std::vector<Poly> list{Poly("a", 1, 0, 0), Poly("b", 2, 0, 0), Poly("c", 1, 0, 0)};
  EXPECT_EQ(Poly::FindIndexByName("c", list), 2);
  EXPECT_EQ(Poly::FindIndexByName("none", list), -1);
  EXPECT_EQ(Poly::FindByName("none", list), nullptr);
  EXPECT_EQ(Poly::FindAllByType(1, list).size(), 2u);
  list[1].AddLine(0, 0, 5, 5);
  // Moving the first point off zero makes the offset visible: it is subtracted from the others, so
  // 5,5 becomes 2,1.
  list[1].pointList[0] = {3, 4};
  list[1].OffsetFromStartPoint();
  EXPECT_EQ(list[1].GetPoint(1), (pf::Point{2, 1}));
}

TEST(GeometryTest, TheMatrixStartsAsTheIdentity) {
  Matrix3 m;
  // Two diagonal entries are spoiled first, so the test fails if Init leaves existing values
  // alone.
  m.x0 = 2;
  m.y1 = 5;
  m.Init();
  const auto p = m.Transform(1, 2, 3);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 3);
  // y0 is the share of the input x that goes into the output y, so 1,0,0 now gives a y of 1.
  m.y0 = 1;  // the x axis leans down
  EXPECT_EQ(m.Transform(1, 0, 0).y, 1);
}

}  // namespace
