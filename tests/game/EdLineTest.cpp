// Level lines: containment, lengths, interpolation, the spline and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <vector>

#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"

namespace {

// The tests build short lines from point lists and compare EdLine's geometry with values that can
// be worked out by hand. MakeLine goes through SetPointArray, which copies the points, so a line
// never depends on the list it came from. Bounds, segment lengths and the spline length are kept
// in the line and filled by their Calc calls, so a test makes that call before it reads the field.
// The later tests also change shared editor, material and parameter state, and put it back before
// they end.
EdLine MakeLine(const std::vector<pf::Point>& pts) {
  EdLine l;
  l.SetPointArray(pts);
  return l;
}

// The label is needed because a failure is reported at these two lines, whichever call it came
// from.
void ExpectPoint(pf::Point got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-9) << what;
  EXPECT_NEAR(got.y, y, 1e-9) << what;
}

struct InsideCase {
  double x, y;
  bool inside;
};

// Shape and coordinates go into the message, since every row of a table fails at the same source
// line.
void ExpectInside(EdLine& line, const std::vector<InsideCase>& cases, const char* shape) {
  for (const InsideCase& c : cases)
    EXPECT_EQ(line.PointInPoly(c.x, c.y), c.inside) << shape << " at (" << c.x << ", " << c.y << ")";
}

// With only the top and left edges counted, squares laid side by side share no point: (10, 5) is
// outside this one but would be on the left edge of a neighbour starting at x 10.
TEST(EdLineTest, PointInPolyOnASquareCountsTopAndLeftEdgesOnly) {
  EdLine square = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ExpectInside(square,
               {
                   {5, 5, true},
                   {15, 5, false},
                   {5, 0, true},    // top edge
                   {0, 5, true},    // left edge
                   {10, 5, false},  // right edge
                   {5, 10, false},  // bottom edge
                   {0, 0, true},    // top-left corner
                   {-0.1, 5, false},
                   {5, -0.1, false},
               },
               "square");
}

TEST(EdLineTest, PointInPolyOnADiamond) {
  EdLine diamond = MakeLine({{0, -10}, {10, 0}, {0, 10}, {-10, 0}});
  // Inside means |x| + |y| below 10, apart from the corners: (4, 4) sums to 8 and is in, (6, 6)
  // sums to 12 and is out. The row at y 0 meets vertices where two edges join, and counting such a
  // vertex twice would turn (-5, 0) into an outside point.
  ExpectInside(diamond,
               {
                   {0, 0, true},
                   {4, 4, true},
                   {-4, -5, true},
                   {6, 6, false},  // inside the bounds, outside the diamond
                   {-8, 8, false},
                   {0, -9.5, true},
                   // The row through both side vertices.
                   {-5, 0, true},
                   {9.9, 0, true},
                   {10, 0, false},
                   {-10, 0, true},  // left corner
                   {0, 10, false},  // bottom corner
               },
               "diamond");
}

TEST(EdLineTest, PointInPolyCutsTheEdgeEndsToIntegers) {
  // The right edge at 10.9 is crossed as if at 10, the left at -0.9 as if at 0.
  EdLine line = MakeLine({{-0.9, 0}, {10.9, 0}, {10.9, 10}, {-0.9, 10}});
  // The cut is toward zero, so both sides move: (10.5, 5) is within the real shape but right of
  // 10, and (-0.5, 5) is within it but left of 0.
  ExpectInside(line,
               {
                   {9.5, 5, true},
                   {10.5, 5, false},
                   {-0.5, 5, false},
                   {0.5, 5, true},
               },
               "truncated square");
}

TEST(EdLineTest, TwoPointLineIsABandAroundItsSegment) {
  EdLine line = MakeLine({{0, 0}, {10, 0}});
  // Two points enclose no area, so PointInPoly goes by the distance from the segment: 1.9 is in, 2
  // is out. The band does not reach past the ends, so (-0.5, 0) is out although it is only half a
  // unit away.
  ExpectInside(line, {{5, 1.5, true}, {5, 2, false}, {5, -1.9, true}, {11, 0, false}, {-0.5, 0, false}},
               "segment");
  // PointOnLine is narrower than that band: 0.5 away counts, 1 away does not.
  EXPECT_TRUE(line.PointOnLine(5, 0.5));
  EXPECT_FALSE(line.PointOnLine(5, 1));
  EXPECT_TRUE(line.PointOnLine(10, 0));
}

TEST(EdLineTest, PointOnLineIncludesTheClosingEdgeAndSkipsCoincidentEnds) {
  EdLine tri = MakeLine({{0, 0}, {10, 0}, {10, 10}});
  // The closing edge runs from (10, 10) to (0, 0), and the point is about 0.35 from it.
  EXPECT_TRUE(tri.PointOnLine(5, 5.5));  // on the edge back to the start
  // The closing edge of a one-point line joins the point to itself. It has no length and is
  // skipped, so even the point's own position is not on the line.
  EdLine dot = MakeLine({{3, 3}});
  EXPECT_FALSE(dot.PointOnLine(3, 3));
}

TEST(EdLineTest, EmptyAndSinglePointLines) {
  EdLine empty;
  EXPECT_FALSE(empty.PointInPoly(0, 0));
  empty.CalcBoundingRectangle();
  EXPECT_FALSE(empty.boundingRectangle.has_value());
  // With no points the centre is NaN, not the origin, so a caller has to rule out an empty line
  // before using it.
  EXPECT_TRUE(std::isnan(empty.CalculateCentre().x));

  EdLine one = MakeLine({{3, 4}});
  one.CalcBoundingRectangle();
  ASSERT_TRUE(one.boundingRectangle.has_value());
  EXPECT_EQ(one.boundingRectangle->x, 3);
  EXPECT_EQ(one.boundingRectangle->y, 4);
  // A single point still gets a box one unit wide and high. The last check of this test probes
  // inside that box, to show that the box alone does not make a point count as inside.
  EXPECT_EQ(one.boundingRectangle->width, 1);
  EXPECT_EQ(one.boundingRectangle->height, 1);
  EXPECT_FALSE(one.PointInPoly(3.5, 4.5));
}

TEST(EdLineTest, BoundingRectangleReachesTheLeastAndGreatestPoints) {
  // Each side of the box comes from a different point than the first: left and bottom from (-3,
  // 9), top and right from (12, -2). The last point lies within and must change nothing.
  EdLine l = MakeLine({{5, 5}, {-3, 9}, {12, -2}, {5.5, 5.2}});
  l.CalcBoundingRectangle();
  EXPECT_EQ(l.boundingRectangle->left(), -3);
  EXPECT_EQ(l.boundingRectangle->top(), -2);
  EXPECT_EQ(l.boundingRectangle->right(), 12);
  EXPECT_EQ(l.boundingRectangle->bottom(), 9);
  // The first point + 1 holds when no point goes further.
  EdLine near = MakeLine({{0, 0}, {0.5, 0.25}});
  near.CalcBoundingRectangle();
  EXPECT_EQ(near.boundingRectangle->right(), 1);
  EXPECT_EQ(near.boundingRectangle->bottom(), 1);
}

TEST(EdLineTest, LengthsAndInterpolationsOfAnOpenLine) {
  EdLine l = MakeLine({{0, 0}, {10, 0}, {10, 30}});
  EXPECT_DOUBLE_EQ(l.CalculateLength(), 40);
  // CalculateLength also fills the per-segment lists: lengths 10 and 30 of a total of 40 give
  // shares 0.25 and 0.75.
  ASSERT_TRUE(l.segmentRatios.has_value());
  EXPECT_EQ(*l.segmentLengths, (std::vector<double>{10, 30}));
  EXPECT_EQ(*l.segmentRatios, (std::vector<double>{0.25, 0.75}));
  // Closing adds the edge from (10, 30) back to (0, 0), the root of 100 + 900.
  EXPECT_DOUBLE_EQ(l.CalculateLength(true), 40 + std::sqrt(1000.0));

  // Half of the open length is 20: 10 along the first segment, then 10 up the second. The closed
  // length was asked for just before and must not affect this.
  ExpectPoint(l.GetInterpolatedPoint1(0.5, false), 10, 10, "by length, half way");
  ExpectPoint(l.GetInterpolatedPoint1(0, false), 0, 0, "by length, start");
  ExpectPoint(l.GetInterpolatedPoint1(1, false), 10, 30, "by length, end");
  // Here each segment takes an equal share of t whatever its length. With two segments, 0.5 is the
  // start of the second, and 0.75 is half way along it, at (10, 15).
  ExpectPoint(l.GetInterpolatedPoint(0.5, false), 10, 0, "by segment, half way");
  ExpectPoint(l.GetInterpolatedPoint(0.75, false), 10, 15, "by segment, three quarters");
  ExpectPoint(l.GetInterpolatedPoint(1, false), 10, 30, "by segment, end");
}

TEST(EdLineTest, ClosedLineWrapsToItsFirstPoint) {
  EdLine l = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ExpectPoint(l.GetInterpolatedPoint(1, true), 0, 0, "t = 1");
  // A closed line of four points has four segments, so 0.875 * 4 = 3.5 is half way from (0, 10) to
  // (0, 0). The sides are equal, so going by length gives the same point.
  ExpectPoint(l.GetInterpolatedPoint(0.875, true), 0, 5, "on the closing segment");
  ExpectPoint(l.GetInterpolatedPoint1(0.875, true), 0, 5, "by length on the closing segment");
}

TEST(EdLineTest, InterpolationOutsideItsRangeOrWithTooFewPointsIsSafe) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EdLine l = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // An open line holds t at its ends, a closed one wraps it: 1.25 becomes 0.25, which is the
  // second point. NaN fails every comparison, so it could pass through a plain range check; the
  // result must still be a finite point.
  struct Case {
    double t;
    bool closed, spline;
    double x, y;
  } cases[] = {
      {-0.5, false, false, 0, 0},   // held at the start
      {1.5, false, false, 0, 10},   // held at the end
      {1.25, true, false, 10, 0},   // wraps as 0.25
      {-0.25, true, false, 0, 10},  // wraps as 0.75
      {-1, false, true, 0, 0},      // the spline is held too
      {2, false, true, 0, 10},     {nan, false, false, 0, 0}, {nan, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    pf::Point p = l.GetInterpolatedPoint(c.t, c.closed, c.spline);
    EXPECT_NEAR(p.x, c.x, 1e-9) << "t " << c.t << " closed " << c.closed << " spline " << c.spline;
    EXPECT_NEAR(p.y, c.y, 1e-9) << "t " << c.t << " closed " << c.closed << " spline " << c.spline;
  }
  ExpectPoint(l.GetInterpolatedPoint1(-0.1, false), 0, 0, "by length below 0");
  // Going by length does not hold t at the end: 1.1 gives (0, 0), not the last point (0, 10).
  ExpectPoint(l.GetInterpolatedPoint1(1.1, false), 0, 0, "by length above 1");

  // One point is as unusable as none: the answer is (0, 0), not the point (4, 5), so a caller
  // cannot tell it from a real position at the origin.
  for (const std::vector<pf::Point>& pts : {std::vector<pf::Point>{}, std::vector<pf::Point>{{4, 5}}}) {
    EdLine few = MakeLine(pts);
    for (double t : {0.0, 0.5, 1.0}) {
      ExpectPoint(few.GetInterpolatedPoint(t, false), 0, 0, "few points, open");
      ExpectPoint(few.GetInterpolatedPoint(t, true), 0, 0, "few points, closed");
      ExpectPoint(few.GetInterpolatedPoint1(t, true), 0, 0, "few points, by length");
      ExpectPoint(few.GetPointOnCatmullRom(t, false), 0, 0, "few points, spline");
    }
    EXPECT_EQ(few.CalculateLength(), 0);
    EXPECT_FALSE(few.segmentLengths.has_value());
  }
  // The spline needs four points.
  EdLine three = MakeLine({{0, 0}, {10, 0}, {10, 10}});
  ExpectPoint(three.GetInterpolatedPoint(0.5, false, true), 0, 0, "three-point spline");
}

TEST(EdLineTest, ZeroLengthSegmentGivesItsStartPoint) {
  // The first segment has length 0, so dividing by it to find the share along it would give NaN.
  // The total is 10, so half way is 5 past (2, 2).
  EdLine l = MakeLine({{2, 2}, {2, 2}, {12, 2}});
  pf::Point p = l.GetInterpolatedPoint1(0, false);
  ExpectPoint(p, 2, 2, "coincident start");
  ExpectPoint(l.GetInterpolatedPoint1(0.5, false), 7, 2, "half way");
}

TEST(EdLineTest, CatmullRomRunsThroughItsEndPoints) {
  EdLine l = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ExpectPoint(l.GetPointOnCatmullRom(0, false), 0, 0, "open start");
  ExpectPoint(l.GetPointOnCatmullRom(1, false), 0, 10, "open end");
  // On the open spline a quarter of t already reaches the second point, where the straight open
  // line, with its three segments, needs a third.
  ExpectPoint(l.GetPointOnCatmullRom(0.25, false), 10, 0, "second point");
  ExpectPoint(l.GetPointOnCatmullRom(1, true), 0, 0, "closed end");
  // Between points the curve leaves the straight edge.
  pf::Point mid = l.GetPointOnCatmullRom(0.375, true);
  // Symmetry keeps the point at half height. The usual Catmull-Rom weights at mid-span, -1/16 and
  // 9/16, put x at 180/16 = 11.25.
  EXPECT_NEAR(mid.y, 5, 1e-9);
  EXPECT_GT(mid.x, 10);

  l.CalculateCatmullRomLength();
  // Close to a circle through the four corners, short of the last gap.
  EXPECT_GT(l.catmullRomLength, 30);
  // Half the square's diagonal is about 7.07, so this limit is about 44.5; the 30 above is the
  // three straight sides between the points.
  EXPECT_LT(l.catmullRomLength, 2 * 3.1416 * 7.08);
  EdLine three = MakeLine({{0, 0}, {10, 0}, {10, 10}});
  three.CalculateCatmullRomLength();
  EXPECT_EQ(three.catmullRomLength, 0);
}

TEST(EdLineTest, PointListsAreCopiedNotShared) {
  std::vector<pf::Point> pts = {{0, 0}, {10, 0}, {10, 10}};
  EdLine a;
  a.SetPointArray(pts);
  // Changing the caller's list afterwards must not reach the line.
  pts[0].x = 99;
  EXPECT_EQ(a.GetPoint(0).x, 0);
  EdLine b;
  // Filled from another line's own list, so moving b would shift a as well if the two shared
  // storage.
  b.SetPointArray(a.points);
  b.MoveBy(5, 5);
  EXPECT_EQ(a.GetPoint(1).x, 10);

  a.id = "ground";
  a.type = 1;
  a.index = 4;
  a.primitiveType = EdLine::PRIMITIVE_RECTANGLE;
  a.objParameters.SetValueString("editor_layer", "2");
  // Duplicate makes a new line of the same kind: type and primitiveType carry over, while id is
  // emptied and index goes from 4 back to 0. Clone, checked at the end, keeps the id.
  auto dup = a.Duplicate();
  // The result comes as a pointer to a base type, and dup goes on owning it, so copy is valid only
  // while dup lives.
  auto* copy = dynamic_cast<EdLine*>(dup.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->id, "");
  EXPECT_EQ(copy->classType, "line");
  EXPECT_EQ(copy->type, 1);
  EXPECT_EQ(copy->index, 0);
  EXPECT_EQ(copy->primitiveType, "rectangle");
  copy->MoveBy(1, 2);
  copy->objParameters.SetValueString("editor_layer", "3");
  ExpectPoint(a.GetPoint(2), 10, 10, "source after moving the copy");
  ExpectPoint(copy->GetPoint(2), 11, 12, "moved copy");
  EXPECT_EQ(a.objParameters.GetValueString("editor_layer"), "2");
  EXPECT_EQ(a.Clone().id, "ground");
}

TEST(EdLineTest, HitTestRectangleOnVisibleLayersOnly) {
  EdLine l = MakeLine({{0, 0}, {50, 0}});
  pf::Rectangle box{45, -5, 10, 10};
  EXPECT_TRUE(l.HitTestRectangle(box));
  EXPECT_TRUE(l.HitTestRectangle({50, -5, 10, 10}));  // (50, 0) on the left edge
  EXPECT_FALSE(l.HitTestRectangle({51, -5, 10, 10}));
  EXPECT_FALSE(l.HitTestRectangle({20, 0, 20, 10}));   // the segment crosses; no point inside
  EXPECT_FALSE(l.HitTestRectangle({30, -5, 20, 10}));  // (50, 0) on the right edge
  // Layers are numbered from 1 in the parameter text but from 0 in layerVisible, so layer 2 is
  // entry 1.
  l.objParameters.SetValueString("editor_layer", "2");
  EditorDraw::layerVisible[1] = false;
  EXPECT_FALSE(l.HitTestRectangle(box));
  // The flags are shared by all lines, so this also restores them for later tests.
  EditorDraw::layerVisible[1] = true;
  EXPECT_TRUE(l.HitTestRectangle(box));
  EXPECT_EQ(l.GetEditorHoverName(), "LINE: ");
}

TEST(EdLineTest, NewLinesTakeTheFirstMaterialAndRegisterIt) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<data><polymat name="turf" /><polymat name="ice" /></data>)"));
  PolyMaterials::InitOnce(doc);
  // Starting from an empty set proves that the definition found below was registered by making the
  // line. The materials have to be loaded before that, because a new line takes the first one's
  // name as its default.
  Game::objectParameters = ObjectParameters();
  EdLine l;
  EXPECT_EQ(l.objParameters.ToString(), "editor_layer=1,line_material=turf");
  const ObjParam* def = Game::objectParameters.GetObjectParamByName("line_material");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->type, "list");
  EXPECT_EQ(def->defaultValue, "turf");
  EXPECT_EQ(def->valueList, (std::vector<std::string>{"turf", "ice"}));
  EXPECT_EQ(l.GetCurrentPolyMaterial()->name, "turf");

  // Materials and object parameters are shared, so the test's own are dropped and the ordinary
  // parameters loaded again.
  PolyMaterials::list.clear();
  ExternalData::Load(nullptr);
  Game::objectParameters.LoadObjectParams();
}

}  // namespace
