// Random numbers, ranges and geometry of the shared utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/Utils.h"
#include "platform/Random.h"

namespace {

constexpr double kPi = Utils::PI;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The arguments run outA, outB, inA, inB, value. ScaleTo(0, 1, 10, 0, 5) is (5 - 10) / (0 - 10) =
// 0.5 of the way from 0 to 1. The pre-limit form holds the value to the input range before
// scaling: with the input range 5 to 1, the value 0 becomes 1, the end that maps to outB, 7. In
// the last looping case 0 + 7 = 7 passes the top of 0 to 4 and loses the range's five values once,
// which leaves 2.
TEST(Ranges, MapsOutputFirstInputSecondValueLast) {
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"reversed input range", Utils::ScaleTo(0, 1, 10, 0, 5), 0.5},
      {"no clamp", Utils::ScaleTo(0, 10, 0, 1, 2), 20},
      {"pre-limit clamps the value", Utils::ScaleToPreLimit(0, 10, 0, 1, 2), 10},
      {"pre-limit below", Utils::ScaleToPreLimit(0, 10, 0, 1, -3), 0},
      {"pre-limit reversed input gives outB", Utils::ScaleToPreLimit(3, 7, 5, 1, 0), 7},
      {"and-limit clamps the result", Utils::ScaleToAndLimit(0, 10, 0, 1, 2), 10},
      {"scale between", Utils::ScaleBetween(2, 4, 0.25), 2.5},
      {"limit min above max", Utils::LimitNumber(5, 3, 4), 3},
      {"limit below", Utils::LimitNumber(0, 1, -1), 0},
      {"loop up", Utils::LoopNumber(0, 4, -1), 4},
      {"loop down", Utils::LoopNumber(0, 4, 5), 0},
      {"add and loop past max", Utils::AddIntAndLoop(0, 4, 4, 1), 0},
      {"add and loop below min", Utils::AddIntAndLoop(0, 4, 0, -1), 4},
      {"add and loop wraps once only", Utils::AddIntAndLoop(0, 4, 0, 7), 2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;

  // The scaling divides by the width of the input range, here 0: 0 / 0 is NaN and 1 / 0 is
  // infinity. When the output range is empty too, infinity times 0 gives NaN again.
  EXPECT_TRUE(std::isnan(Utils::ScaleTo(0, 1, 2, 2, 2))) << "an empty input range at its value";
  EXPECT_TRUE(std::isinf(Utils::ScaleTo(0, 1, 2, 2, 3)));
  EXPECT_TRUE(std::isnan(Utils::ScaleTo(1, 1, 2, 2, 3)));
  // NaN compares false with both limits, so it passes through unchanged.
  EXPECT_TRUE(std::isnan(Utils::LimitNumber(0, 1, kNaN)));
}

// Normalised angles lie between 0 and 2pi with both ends allowed, so 2pi stays 2pi and is not
// turned into 0. GetLength gives the squared length, 3 * 3 + 4 * 4 = 25, like Dist2BetweenPoints.
// The cross product is 1 * 4 - 2 * 3 = -2.
TEST(Geometry, AnglesDistancesAndProducts) {
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"normalize -pi", Utils::NormalizeRot(-kPi), kPi},
      {"normalize 2pi stays", Utils::NormalizeRot(2 * kPi), 2 * kPi},
      {"normalize 5pi", Utils::NormalizeRot(5 * kPi), kPi},
      {"normalize 0", Utils::NormalizeRot(0), 0},
      {"normalize infinity returns", Utils::NormalizeRot(kInf), 0},
      {"normalize -infinity returns", Utils::NormalizeRot(-kInf), 0},
      {"deg to rad", Utils::DegToRad(180), kPi},
      {"rad to deg", Utils::RadToDeg(kPi / 2), 90},
      {"distance", Utils::DistBetweenPoints(1, 1, 4, 5), 5},
      {"squared distance", Utils::Dist2BetweenPoints(1, 1, 4, 5), 25},
      {"squared length", Utils::GetLength(3, 4), 25},
      {"dot", Utils::DotProduct(1, 2, 3, 4), 11},
      {"cross", Utils::CrossProduct(1, 2, 3, 4), -2},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;
  // NaN stays NaN, unlike the infinities above, which come back as 0.
  EXPECT_TRUE(std::isnan(Utils::NormalizeRot(kNaN)));
  EXPECT_TRUE(Utils::SideOfLine(0, 0, 1, 0, 0.5, 0)) << "a point on the line";
  EXPECT_FALSE(Utils::SideOfLine(0, 0, 1, 0, 0.5, -1));
}

// Far from the circle the turns are not taken one at a time, yet the result
// is, to the bit, what taking them one at a time gives.
TEST(Geometry, FarAnglesComeBackExactlyAsTurnByTurn) {
  // The reference result. Each addition or subtraction rounds, so the last bits depend on the
  // turns having been taken singly; one division or remainder over the whole angle could end in
  // different bits.
  auto turnByTurn = [](double r) {
    while (r < 0) r += 2 * kPi;
    while (r > 2 * kPi) r -= 2 * kPi;
    return r;
  };
  // Both signs, and values at and just beside powers of two, where the spacing between
  // neighbouring doubles changes. The largest, 2e8, already costs the reference loop about 32
  // million turns.
  std::vector<double> angles = {
      64,   65,         -64,         -65,       1000 * 2 * kPi, -1000 * 2 * kPi,  1e5,
      -1e5, 123456.789, -98765.4321, 0x1p20,    0x1p20 - 1e-9,  0x1p20 + 2 * kPi, -0x1p24 - kPi,
      3e7,  -3e7,       2e8,         -2e8 + 0.5};
  // A fixed seed makes the random angles below the same on each run.
  pf::Random::Seed(11);
  // The factor lies between 1 and 2, so exponent e covers 2^e up to 2^(e + 1): 128 to 256 for e =
  // 7, and up to about 67 million for e = 25.
  for (int e = 7; e <= 25; e++)
    for (int sign : {1, -1}) angles.push_back(sign * std::ldexp(1 + Utils::RandBetweenFloat(0, 1), e));
  for (double a : angles) {
    double want = turnByTurn(a), got = Utils::NormalizeRot(a);
    EXPECT_EQ(got, want) << std::hexfloat << a << " gave " << got << ", turn by turn " << want;
    // The equality above takes 0.0 and -0.0 as the same, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << std::hexfloat << a;
  }
  // Where a turn no longer changes the angle, the turns would never end:
  // such angles still come back onto the circle.
  for (double a : {0x1p56, -0x1p56, 1e17, 1e300, -1e300, std::numeric_limits<double>::max()}) {
    // At 1e17 neighbouring doubles are 16 apart, so taking off 6.28 rounds back to the same
    // number. The reference loop would hang there, which is why only the range is checked.
    double got = Utils::NormalizeRot(a);
    EXPECT_GE(got, 0) << a;
    EXPECT_LE(got, 2 * kPi) << a;
  }
}

TEST(RandomNumbers, IntegerRangesIncludeBothEnds) {
  pf::Random::Seed(7);
  std::set<int> seen;
  // With 2000 draws over five values, the chance that one of them never turns up is negligible.
  for (int i = 0; i < 2000; i++) {
    int v = Utils::RandBetweenInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  for (int i = 0; i < 100; i++) {
    EXPECT_EQ(Utils::RandBetweenInt(3, 3), 3);
    EXPECT_EQ(Utils::RandBetweenFloat(2, 2), 2);
    EXPECT_EQ(Utils::RandBetweenInt(0, -1), 0) << "an empty range gives its start";
    double f = Utils::RandBetweenFloat(1, 2);
    EXPECT_GE(f, 1);
    EXPECT_LT(f, 2);
    double a = Utils::RandCircle();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * kPi);
    // The bound checked is the distance to the corner of a square of half side 10, about 14.14,
    // and not the radius itself.
    pf::Point p = Utils::RandCirclePosition(10);
    EXPECT_LT(std::hypot(p.x, p.y), 10 * std::sqrt(2.0));
  }
  // b below a: the results run from b + 2 up to a.
  std::set<int> back;
  // The count b - a + 1 is 1 - 5 + 1 = -3 here, which leaves the three results 5, 4 and 3. The set
  // is sorted, so its first and last elements are the lowest and highest results.
  for (int i = 0; i < 2000; i++) back.insert(Utils::RandBetweenInt(5, 1));
  EXPECT_EQ(*back.begin(), 3);
  EXPECT_EQ(*back.rbegin(), 5);
  // Extreme ends never overflow.
  int wide = Utils::RandBetweenInt(-2147483647 - 1, 2147483647);
  (void)wide;
}

TEST(RandomNumbers, SeedingThePlatformSourceRepeats) {
  pf::Random::Seed(42);
  std::vector<double> first;
  for (int i = 0; i < 10; i++) first.push_back(Utils::RandBetweenFloat(0, 1));
  // Setting the same seed again restarts the sequence, so the draws must be equal to the last bit.
  pf::Random::Seed(42);
  for (int i = 0; i < 10; i++) EXPECT_EQ(Utils::RandBetweenFloat(0, 1), first[i]);
}

// The multiset ignores order but keeps duplicates, so the check holds for whatever order the
// shuffle gives and fails if an element is lost or repeated.
TEST(RandomNumbers, ShufflesKeepTheElements) {
  std::vector<int> empty;
  EXPECT_TRUE(Utils::ShuffleIntList(empty).empty());
  std::vector<std::string> one{"x"};
  EXPECT_EQ(Utils::ShuffleStringList(one), std::vector<std::string>{"x"});
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  Utils::RandomiseArray(list);
  std::multiset<int> after(list.begin(), list.end());
  EXPECT_EQ(after, (std::multiset<int>{1, 2, 3, 4, 5, 6}));
}

TEST(SeededRandom, MinimalStandardSequence) {
  // Each step is seed * 16807 mod 2147483647. From 1 the second value is 16807 * 16807 =
  // 282475249, still below the modulus; the third is the first one that wraps.
  SeededRandom::SetSeed(1);
  EXPECT_EQ(SeededRandom::GetInt(), 16807u);
  EXPECT_EQ(SeededRandom::GetInt(), 282475249u);
  EXPECT_EQ(SeededRandom::GetInt(), 1622650073u);

  // The seed is kept unsigned, so -1 becomes 4294967295. The product with 16807 needs 64 bits,
  // hence the ull in the expected value.
  Utils::RandSetSeed(-1);
  EXPECT_EQ(SeededRandom::seed, 4294967295u);
  EXPECT_EQ(SeededRandom::GetInt(), std::uint32_t(4294967295ull * 16807 % 2147483647));

  // Both seeds are 0 modulo 2147483647, and 0 times the factor stays 0, so the generator never
  // leaves 0.
  for (std::uint32_t dead : {0u, 2147483647u}) {
    SeededRandom::SetSeed(dead);
    for (int i = 0; i < 3; i++) EXPECT_EQ(SeededRandom::GetNumber(), 0) << dead;
  }

  // A seeded shuffle repeats after the same seed.
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  Utils::RandSetSeed(99);
  Utils::RandomiseArray_Seeded(a);
  // The first shuffle has moved the seed on, so it must be set again before the second.
  Utils::RandSetSeed(99);
  Utils::RandomiseArray_Seeded(b);
  EXPECT_EQ(a, b);
  Utils::RandSetSeed(5);
  for (int i = 0; i < 200; i++) {
    int v = Utils::RandBetweenInt_Seeded(1, 3);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
  }
  // The seed is static and outlives this test, so it is put back to a fixed value.
  SeededRandom::SetSeed(1);
}

// The bounds are both inclusive, so 0 to 4 covers five elements. Runs that short are not sorted,
// so callers get an array that is only nearly in order.
TEST(QuickSort, SortsUpToShortRuns) {
  std::vector<double> small{5, 4, 3, 2, 1};
  Utils::qsort(small, 0, 4);
  EXPECT_EQ(small, (std::vector<double>{5, 4, 3, 2, 1})) << "five elements are left as they are";

  std::vector<double> v;
  // 211 is prime and does not divide 7919, so these are 200 distinct values in a scrambled order.
  for (int i = 0; i < 200; i++) v.push_back(std::fmod(i * 7919.0, 211));
  std::vector<double> before = v;
  Utils::qsort(v, 0, int(v.size()) - 1);
  // The sort may only move elements: the same values must be there before and after.
  std::multiset<double> a(before.begin(), before.end()), b(v.begin(), v.end());
  EXPECT_EQ(a, b);
  // Out of order only inside runs of at most five.
  for (std::size_t i = 0; i + 5 < v.size(); i++) EXPECT_LE(v[i], v[i + 5]) << i;
}

}  // namespace
