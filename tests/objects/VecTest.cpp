// The polar vector: building it, its turn into range, the near test that is
// not symmetric and the turning toward a target with its snap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Utils.h"
#include "objects/GameObj.h"
#include "objects/Vec.h"

namespace {

constexpr double kPi = Utils::PI;

TEST(Vec, FromDxDyAndBack) {
  struct Case {
    double dx, dy, speed, rot;
  } cases[] = {{3, 4, 5, std::atan2(4, 3)}, {0, 0, 0, 0}, {-1, 0, 1, kPi}, {0, -2, 2, -kPi / 2}};
  for (const auto& c : cases) {
    Vec v;
    v.SetFromDxDy(c.dx, c.dy);
    EXPECT_DOUBLE_EQ(v.speed, c.speed) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(v.rot, c.rot) << c.dx << "," << c.dy;
    EXPECT_NEAR(v.X(), c.dx, 1e-12);
    EXPECT_NEAR(v.Y(), c.dy, 1e-12);
  }
  Vec a, b;
  a.Set(0, 3);
  b.Set(kPi / 2, 4);
  a.Add(b);
  EXPECT_NEAR(a.speed, 5, 1e-12);
  EXPECT_NEAR(a.rot, std::atan2(4, 3), 1e-12);
  pf::Point t = b.GetUnitTangent();
  EXPECT_NEAR(t.x, -1, 1e-12) << "a quarter turn clockwise from straight down";
  EXPECT_NEAR(t.y, 0, 1e-12);
  EXPECT_NEAR(b.dotRot(kPi / 2), 1, 1e-12);
  EXPECT_NEAR(b.dotRot(0), 0, 1e-12);
}

TEST(Vec, AddRotBringsTheHeadingIntoOneTurn) {
  struct Case {
    double rot, add, want;
  } cases[] = {
      {6.2, 0.2, 6.4 - 2 * kPi},
      {0.1, -0.2, 2 * kPi - 0.1},
      {1, 0, 1},
      {0, 2 * kPi, 2 * kPi},  // both ends of the range are kept
      {0, -8 * kPi - 1, 2 * kPi - 1},
      {1e300, 0, std::fmod(1e300, 2 * kPi)},  // far out: no endless stepping
  };
  for (const auto& c : cases) {
    Vec v;
    v.SetAng(c.rot);
    v.AddRot(c.add);
    EXPECT_NEAR(v.rot, c.want, 1e-9) << c.rot << " + " << c.add;
    EXPECT_GE(v.rot, 0);
    EXPECT_LE(v.rot, 2 * kPi);
  }
  Vec v;
  v.SetAng(NAN);
  v.AddRot(1);
  EXPECT_TRUE(std::isnan(v.rot)) << "no number stays no number, without a hang";
}

// The polar vector's, the object's and the utilities' turns into range give
// the same angle for any input, and all return: far out, one turn taken
// off changes nothing, and stepping would never end.
TEST(Vec, EveryNormalizeRotAgreesAndReturns) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double a : {1e300, -1e300, 1e17, -1e17, 4096.25, 64.1, -3.0, 7.0, 2 * kPi, inf, -inf}) {
    SCOPED_TRACE(testing::Message() << a);
    const double want = Utils::NormalizeRot(a);
    Vec v;
    v.SetAng(a);
    v.NormalizeRot();
    EXPECT_EQ(v.rot, want);
    EXPECT_EQ(GameObj::NormalizeRot(a), want);
    EXPECT_GE(want, 0);
    EXPECT_LE(want, 2 * kPi);
  }
  EXPECT_TRUE(std::isnan(GameObj::NormalizeRot(NAN)));
}

// A difference above pi is taken a turn the other way, one below -pi not.
TEST(Vec, TheNearTestIsNotSymmetric) {
  struct Case {
    double rot, angle, tolerance;
    bool near;
  } cases[] = {
      {6.2, 0.05, 0.15, true},                             // 6.15 apart, taken as about -0.133
      {0.05, 6.2, 0.15, false},                            // -6.15 apart, not wrapped
      {3.0, -3.0, 0.3, true},                              // about 0.283 apart across pi
      {-3.0, 3.0, 0.3, false},  {1.0, 1.2, 0.2, true},     // the tolerance itself counts
      {1.0, 1.25, 0.2, false},  {-kPi, kPi, 0.01, false},  // minus pi and pi: -2 pi apart, not wrapped
      {kPi, -kPi, 0.01, true},
  };
  for (const auto& c : cases) {
    Vec v;
    v.SetAng(c.rot);
    EXPECT_EQ(v.NearRot(c.angle, c.tolerance), c.near) << c.rot << " near " << c.angle;
  }
}

TEST(Vec, TurningStepsTowardTheTargetAndSnapsOntoIt) {
  struct Case {
    double from, rate, target;
    std::vector<double> steps;  // the heading after each call; the last call arrives
  } cases[] = {
      {0.5, 0.25, 1.5, {0.75, 1.0, 1.25, 1.5}},
      {6.2, 0.06, -0.1, {-0.1}},  // arrives at once, outside 0..2 pi
      {1.5, 0.25, 0.5, {1.25, 1.0, 0.75, 0.5}},
      // the short way round across 0, caught once the wrapped difference is near
      {0.1,
       0.25,
       -kPi / 2 + 0.2,
       {0.1 - 0.25 + 2 * kPi, 0.1 - 0.5 + 2 * kPi, 0.1 - 0.75 + 2 * kPi, 0.1 - 1 + 2 * kPi,
        0.1 - 1.25 + 2 * kPi, -kPi / 2 + 0.2}},
      {3.0, 0.2, -kPi, {-kPi}},  // minus pi is near a heading just below pi
  };
  for (const auto& c : cases) {
    Vec v;
    v.SetAng(c.from);
    for (std::size_t i = 0; i < c.steps.size(); i++) {
      bool arrived = v.RotateToRequiredRot(c.rate, c.target);
      EXPECT_NEAR(v.rot, c.steps[i], 1e-9) << c.from << " -> " << c.target << " step " << i;
      EXPECT_EQ(arrived, i + 1 == c.steps.size()) << c.from << " -> " << c.target << " step " << i;
    }
  }
  Vec v;
  v.SetAng(6.2);
  v.RotateToRequiredRot(0.06, -0.1);
  v.AddRot(0);
  EXPECT_NEAR(v.rot, 2 * kPi - 0.1, 1e-12) << "the next AddRot brings it back";
  v.SetAng(0);
  EXPECT_TRUE(v.RotateToRequiredRotDxDy(0.1, 0, 0, 5, 0.1));
  EXPECT_NEAR(v.rot, std::atan2(0.1, 5), 1e-12);
}

}  // namespace
