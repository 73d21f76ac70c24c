// Ear clipping: the triangles of a few outlines, and the outlines that give
// none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "physics/Triangulate.h"

namespace {

// Checks ear clipping by the properties of its result rather than by one fixed list of triangles.
// Each outline goes through process, and the corners that come back, three to a triangle, are
// tested for count, positive winding and no other outline point inside. Cross gives twice the
// signed area of a triangle, and its sign serves both the winding and the inside test.
double Cross(const pf::Point* a, const pf::Point* b, const pf::Point* c) {
  return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

struct Case {
  std::string name;
  std::vector<pf::Point> points;
  std::optional<int> triangles;  // none: the outline gives none
};

class TriangulateCases : public ::testing::TestWithParam<Case> {};

TEST_P(TriangulateCases, CountWindingAndNoPointInside) {
  const Case& c = GetParam();
  const auto out = Triangulate().process(c.points);
  ASSERT_EQ(out.has_value(), c.triangles.has_value());
  if (!out) return;
  ASSERT_EQ(static_cast<int>(out->size()), 3 * *c.triangles);
  for (std::size_t t = 0; t < out->size(); t += 3) {
    const pf::Point* a = (*out)[t];
    const pf::Point* b = (*out)[t + 1];
    const pf::Point* d = (*out)[t + 2];
    EXPECT_GE(Cross(a, b, d), Triangulate::EPSILON) << "triangle " << t / 3;
    for (const pf::Point& p : c.points) {
      // Corners are told apart by address, which works because process returns pointers into the
      // outline it was given.
      if (&p == a || &p == b || &p == d) continue;
      // Strictly inside: on the far side of no edge by a margin.
      const bool inside = Cross(a, b, &p) > 1e-9 && Cross(b, d, &p) > 1e-9 && Cross(d, a, &p) > 1e-9;
      EXPECT_FALSE(inside) << "triangle " << t / 3 << " holds (" << p.x << ", " << p.y << ")";
    }
  }
}

// A simple outline of n points gives n - 2 triangles, so the six of the L give 4. The bow tie's
// lobes cancel to a signed area of 0.
INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateCases,
    ::testing::Values(Case{"Triangle", {{0, 0}, {10, 0}, {0, 10}}, 1},
                      Case{"SquareOneWay", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
                      Case{"SquareOtherWay", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2},
                      Case{"Collinear", {{0, 0}, {5, 0}, {10, 0}}, std::nullopt},
                      Case{"BowTie", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, std::nullopt},
                      Case{"LShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4},
                      Case{"TwoPoints", {{0, 0}, {10, 0}}, std::nullopt}, Case{"Empty", {}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The triangle comes back as itself, pointing at the given points, in the
// positive winding: (0, 10), (0, 0), (10, 0).
TEST(TriangulateTest, TriangleYieldsItselfFromTheGivenPoints) {
  // The result points into this vector, so it has to outlive the result and stay unchanged.
  const std::vector<pf::Point> pts{{0, 0}, {10, 0}, {0, 10}};
  const auto out = Triangulate().process(pts);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), 3u);
  EXPECT_EQ((*out)[0], &pts[2]);
  EXPECT_EQ((*out)[1], &pts[0]);
  EXPECT_EQ((*out)[2], &pts[1]);
}

TEST(TriangulateTest, AreaIsSignedByWinding) {
  const std::vector<pf::Point> one{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<pf::Point> other{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
  // The edge terms are 0, 100, 100 and 0; half their sum is 100, and the reversed order negates
  // it.
  EXPECT_DOUBLE_EQ(Triangulate::area(one), 100);
  EXPECT_DOUBLE_EQ(Triangulate::area(other), -100);
}

}  // namespace
