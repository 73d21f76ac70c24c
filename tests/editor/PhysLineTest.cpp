// The outline tracer's polyline: the inside and on-line tests, lengths,
// interpolation and the spline, on small point lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/PhysLine.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

// Takes the points by value, so the shared shapes below are copied for each line and a test can
// change its own without touching them.
PhysLine Line(std::vector<pf::Point> pts) {
  PhysLine l;
  l.SetPointArray(std::move(pts));
  return l;
}

const std::vector<pf::Point> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<pf::Point> kDiamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
// The square shifted by 0.9, to tell apart the two parts of the inside test: the box keeps the
// fractions, while the crossing count works on whole numbers.
const std::vector<pf::Point> kOffSquare{{0.9, 0.9}, {10.9, 0.9}, {10.9, 10.9}, {0.9, 10.9}};
const std::vector<pf::Point> kBar{{0, 0}, {10, 0}};
// A U: a notch from the top down to y 6 between x 4 and 6.
const std::vector<pf::Point> kNotch{{0, 0}, {4, 0}, {4, 6}, {6, 6}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};

// A point must first lie in the bounding box, which includes its left and top edges but not its
// right and bottom ones, and then have an odd number of crossings. On the diamond's row 5 two
// edges meet at the vertex and both count, giving an even number and "out"; on row 6 a single edge
// lies to that side, giving "in". Two points make no area, so nearness to the segment decides
// instead, with 2 itself already too far.
TEST(PhysLine, PointInPolyByTheCrossingCount) {
  struct Case {
    const char* what;
    const std::vector<pf::Point>& pts;
    double x, y;
    bool in;
  };
  const Case cases[] = {
      {"square middle", kSquare, 5, 5, true},
      {"square top edge", kSquare, 5, 0, true},
      {"square left edge", kSquare, 0, 5, true},
      {"square right edge is out of the box", kSquare, 10, 5, false},
      {"square bottom edge is out of the box", kSquare, 5, 10, false},
      {"left of the square", kSquare, -1, 5, false},
      {"diamond row through its right vertex counts both edges", kDiamond, 2, 5, false},
      {"diamond below that row", kDiamond, 2, 6, true},
      {"0.9 vertices cross as 0 and 10: right of 10 is out", kOffSquare, 10.5, 5, false},
      {"0.9 vertices: just inside the box's left edge", kOffSquare, 0.95, 5, true},
      {"0.9 vertices: the box still starts at 0.9", kOffSquare, 0.5, 5, false},
      {"notch floor", kNotch, 5, 8, true},
      {"inside the notch", kNotch, 5, 3, false},
      {"beside the notch", kNotch, 2, 3, true},
      {"two points: within 2 of the segment", kBar, 5, 1.5, true},
      {"two points: 2 away", kBar, 5, 2, false},
  };
  for (const Case& c : cases) {
    PhysLine l = Line(c.pts);
    EXPECT_EQ(l.PointInPoly(c.x, c.y), c.in) << c.what;
  }
  // With no points there is no box to test against, and the answer is false.
  EXPECT_FALSE(PhysLine().PointInPoly(0, 0)) << "no points";
}

// The tolerance is a distance to a segment between its ends: (11, 0) is in line with the bar but
// past x 10, so it misses. The side from the last point back to the first is tested as well.
TEST(PhysLine, PointOnLineAndTheConvexSide) {
  PhysLine bar = Line(kBar);
  EXPECT_FALSE(bar.PointOnLine(5, 1.5)) << "default tolerance 1";
  EXPECT_TRUE(bar.PointOnLine(5, 0.9));
  EXPECT_FALSE(bar.PointOnLine(11, 0)) << "past the end";
  PhysLine square = Line(kSquare);
  EXPECT_TRUE(square.PointOnLine(0, 5, 0.5)) << "the closing edge counts";
  EXPECT_FALSE(Line({{3, 3}}).PointOnLine(3, 3, 5)) << "a one-point line has no edge";

  struct Case {
    double x, y;
    bool in;
  };
  // Points on the border count as inside here, such as (10, 5) on the right side, which
  // PointInPoly puts outside for the same square.
  for (const Case& c :
       {Case{5, 5, true}, Case{10, 5, true}, Case{0, 0, true}, Case{11, 5, false}, Case{5, -0.1, false}})
    EXPECT_EQ(square.PointInConvexPoly(c.x, c.y), c.in) << c.x << "," << c.y;
  // One point forms no side that could reject anything, so even a far point passes.
  EXPECT_TRUE(Line({{3, 3}}).PointInConvexPoly(100, 100));
}

// The box begins as a 1 by 1 square at point 0 and is then stretched. For (0,0) and (10,-5) the
// bottom stays at 1 while the top moves to -5, which makes the height 6 and not 5.
TEST(PhysLine, TheBoxStartsOneUnitFromPointZero) {
  PhysLine one = Line({{5, 5}});
  one.CalcBoundingRectangle();
  EXPECT_EQ(*one.boundingRectangle, (pf::Rectangle{5, 5, 1, 1}));
  PhysLine two = Line({{0, 0}, {10, -5}});
  two.CalcBoundingRectangle();
  EXPECT_EQ(*two.boundingRectangle, (pf::Rectangle{0, -5, 10, 6}))
      << "the right edge grows, the top moves out";
  PhysLine none;
  none.CalcBoundingRectangle();
  EXPECT_FALSE(none.boundingRectangle);
}

// The sides are 5 (a 3-4-5 triangle) and 6, together 11. Looping adds the way from (3,10) back to
// (0,0), the root of 9 + 109 - 9, and with it a third segment length.
TEST(PhysLine, LengthsOpenAndLooped) {
  PhysLine l = Line({{0, 0}, {3, 4}, {3, 10}});
  EXPECT_DOUBLE_EQ(l.CalculateLength(), 11);
  EXPECT_EQ(*l.segmentLengths, (std::vector<double>{5, 6}));
  EXPECT_EQ(*l.segmentRatios, (std::vector<double>{5.0 / 11, 6.0 / 11}));
  EXPECT_DOUBLE_EQ(l.CalculateLength(true), 11 + std::sqrt(109.0));
  EXPECT_EQ(l.segmentLengths->size(), 3u);

  PhysLine one = Line({{1, 1}});
  // Below two points there is no segment, so the length is 0 and the two optional lists stay unset
  // rather than empty.
  EXPECT_EQ(one.CalculateLength(), 0);
  EXPECT_FALSE(one.segmentLengths);
  EXPECT_FALSE(one.segmentRatios);
  PhysLine still = Line({{1, 1}, {1, 1}});
  EXPECT_EQ(still.CalculateLength(), 0);
  // Two equal points do make a segment, of length 0, and its ratio is 0 divided by 0. Code that
  // reads the ratios has to expect NaN here.
  EXPECT_TRUE(std::isnan((*still.segmentRatios)[0])) << "no length to share";
}

// By length, t 0.5 of 40 units is 20: the first span uses 10 and the rest leads 10 down the
// second, to (10,10). By index each span gets an equal share of t, so 0.5 of two spans is the
// start of span 1, and 0.5 of the three looped spans is its middle. By length, a t outside 0 to 1
// gives (0,0) and is not clamped to an end.
TEST(PhysLine, InterpolationByLengthAndByIndex) {
  struct Case {
    const char* what;
    double t;
    bool loop, byLength;
    pf::Point want;
  };
  const Case cases[] = {
      {"half the length", 0.5, false, true, {10, 10}},
      {"start", 0, false, true, {0, 0}},
      {"end", 1, false, true, {10, 30}},
      {"past the end", 1.5, false, true, {0, 0}},
      {"before the start", -0.1, false, true, {0, 0}},
      {"index half: span 1 at 0", 0.5, false, false, {10, 0}},
      {"index end", 1, false, false, {10, 30}},
      {"index looped half: span 1 at 0.5", 0.5, true, false, {10, 15}},
      {"index looped start", 0, true, false, {0, 0}},
  };
  for (const Case& c : cases) {
    PhysLine l = Line({{0, 0}, {10, 0}, {10, 30}});
    pf::Point p = c.byLength ? l.GetInterpolatedPoint1(c.t, c.loop) : l.GetInterpolatedPoint(c.t, c.loop);
    EXPECT_NEAR(p.x, c.want.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.want.y, 1e-9) << c.what;
  }
  // Looped by length: 35.81 of 71.62 units lies 25.81 down the second span.
  PhysLine l = Line({{0, 0}, {10, 0}, {10, 30}});
  // The closing side from (10,30) to (0,0) is the root of 1000, about 31.62, on top of the 40 open
  // units.
  double total = 40 + std::sqrt(1000.0);
  pf::Point p = l.GetInterpolatedPoint1(0.5, true);
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, total / 2 - 10, 1e-9);
  EXPECT_EQ(Line({{1, 1}}).GetInterpolatedPoint1(0.5, false), (pf::Point{0, 0}));
  EXPECT_EQ(Line({{1, 1}, {1, 1}}).GetInterpolatedPoint1(0, false), (pf::Point{0, 0})) << "no length";
}

// A span's curve needs the points before and after it, so four points are the least it works with.
// Even unlooped, t 0.25 lands on point 1: t is spread over the four points, not over the three
// open spans.
TEST(PhysLine, CatmullRomThroughFourPointsAndNotFewer) {
  PhysLine sq = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  EXPECT_EQ(sq.GetPointOnCatmullRom(0, true), (pf::Point{0, 0}));
  EXPECT_EQ(sq.GetPointOnCatmullRom(1, true), (pf::Point{0, 0})) << "the loop closes";
  EXPECT_EQ(sq.GetPointOnCatmullRom(1, false), (pf::Point{0, 100}));
  EXPECT_EQ(sq.GetPointOnCatmullRom(0.25, false), (pf::Point{100, 0})) << "each span ends on a point";
  EXPECT_EQ(sq.GetInterpolatedPoint(0.5, true, true), (pf::Point{100, 100})) << "the spline flag";
  // Looped, by symmetry: half way along the top span, bowed outward.
  pf::Point top = sq.GetPointOnCatmullRom(0.125, true);
  EXPECT_DOUBLE_EQ(top.x, 50);
  // The middle of a span is (-p0 + 9 p1 + 9 p2 - p3) / 16. The outer neighbours both have y 100
  // and the inner ones y 0, so y is -200 / 16 = -12.5.
  EXPECT_DOUBLE_EQ(top.y, -12.5);

  // 38 of the 40 sampled pieces: about 95% of the loop, all spans alike.
  sq.CalculateCatmullRomLength();
  double whole = 0;
  pf::Point prev = sq.GetPointOnCatmullRom(0, true);
  // Short chords over 4000 steps serve as a near exact length to measure the coarser sampled one
  // against.
  for (int i = 1; i <= 4000; i++) {
    pf::Point p = sq.GetPointOnCatmullRom(i / 4000.0, true);
    whole += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  EXPECT_NEAR(sq.catmullRomLength / whole, 38.0 / 40, 0.01);

  PhysLine three = Line({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(three.GetPointOnCatmullRom(0.5, true), (pf::Point{0, 0}));
  three.CalculateCatmullRomLength();
  EXPECT_EQ(three.catmullRomLength, 0);
  // A blank of zeros with a non-zero colour, so a single plotted pixel would show in the loop
  // below.
  pf::BitmapData blank(32, 32, true, 0);
  three.DrawCatmullRom(blank, 0xFFFFFFFF, 10, 10);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) ASSERT_EQ(blank.getPixel32(x, y), 0u);
}

TEST(PhysLine, DrawCatmullRomPlotsTheClosedSpline) {
  pf::BitmapData bmp(160, 160, false, 0xFF000000);
  PhysLine sq = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  sq.DrawCatmullRom(bmp, 0xFFFFFF00, 30, 30);
  // Written before the checks, so the picture is there to look at when one of them fails.
  pf::png::Write(bmp, testing_support::OutputDir() + "/physline_spline.png");
  EXPECT_EQ(bmp.getPixel32(30, 30), 0xFFFFFF00u) << "through point 0";
  // The top bow reaches (50, -12.5), and the offset of 30 puts that at (80, 17.5), which is pixel
  // row 17.
  EXPECT_EQ(bmp.getPixel32(80, 17), 0xFFFFFF00u) << "bowed out above the top side";
  EXPECT_EQ(bmp.getPixel32(80, 80), 0xFF000000u) << "nothing inside";
  int lit = 0;
  for (int y = 0; y < 160; y++)
    for (int x = 0; x < 160; x++) lit += bmp.getPixel32(x, y) == 0xFFFFFF00u;
  EXPECT_GT(lit, 300);
  // The upper bound tells an outline from a filled shape: the square alone would cover about 10000
  // pixels.
  EXPECT_LE(lit, 1000);
}

// The place in the list and the measured lengths are left behind, so a clone has to be measured
// again. Points and parameters are copies of their own: the changes made to c below must not show
// in l.
TEST(PhysLine, CloneCopiesTheRecordButNotItsPlace) {
  PhysLine l = Line({{1, 2}, {3, 4}});
  l.index = 7;
  l.id = "rim";
  l.type = 1;
  l.fill = 3;
  l.fixed = false;
  l.CalculateLength();
  PhysLine c = l.Clone();
  EXPECT_EQ(c.index, 0);
  EXPECT_EQ(c.id, "rim");
  EXPECT_EQ(c.type, 1);
  EXPECT_EQ(c.fill, 3);
  EXPECT_FALSE(c.fixed);
  EXPECT_FALSE(c.segmentLengths);
  c.points[0].x = 99;
  c.objParameters.SetParam("editor_layer", "3");
  EXPECT_EQ(l.points[0].x, 1);
  EXPECT_EQ(l.objParameters.GetParam("editor_layer"), "1");

  std::vector<std::string> names;
  for (const ObjParameter& p : PhysLine().objParameters.list) {
    names.push_back(p.name + "=" + p.value);
    EXPECT_EQ(p.value, p.defaultValue);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"line_physmaterial=average", "line_fixed=true",
                                             "line_function=InitGameObjLine_Wood", "line_background_frame=1",
                                             "editor_layer=1"}));
}

}  // namespace
