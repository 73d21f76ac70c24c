// The numeric half of Utils: random numbers, ranges, geometry.
#include "core/Utils.h"

#include <algorithm>
#include <cmath>

#include "core/Num.h"
#include "platform/Random.h"

std::uint32_t SeededRandom::GetInt() {
  seed = std::uint32_t((std::uint64_t(seed) * 16807u) % 2147483647u);
  return seed;
}

double SeededRandom::GetNumber() { return double(GetInt()) / 2147483647.0; }

double Utils::RandBetweenFloat(double a, double b) { return pf::Random::Next() * (b - a) + a; }

std::int32_t Utils::RandBetweenInt(std::int32_t a, std::int32_t b) {
  double span = double(b) - double(a) + 1;
  return ToInt32(double(ToInt32(pf::Random::Next() * span)) + a);
}

bool Utils::RandBool() { return RandBetweenInt(0, 99) < 50; }

double Utils::RandCircle() { return pf::Random::Next() * PI2; }

pf::Point Utils::RandCirclePosition(double r) {
  double angle = pf::Random::Next() * PI2;
  double x = std::cos(angle) * RandBetweenFloat(0, r);
  double y = std::sin(angle) * RandBetweenFloat(0, r);
  return {x, y};
}

std::vector<std::int32_t>& Utils::ShuffleIntList(std::vector<std::int32_t>& list, int swaps) {
  return RandomiseArray(list, swaps);
}

std::vector<std::string>& Utils::ShuffleStringList(std::vector<std::string>& list, int swaps) {
  return RandomiseArray(list, swaps);
}

void Utils::RandSetSeed(std::int32_t seed) { SeededRandom::SetSeed(std::uint32_t(seed)); }

double Utils::RandBetweenFloat_Seeded(double a, double b) { return SeededRandom::GetNumber() * (b - a) + a; }

std::int32_t Utils::RandBetweenInt_Seeded(std::int32_t a, std::int32_t b) {
  double span = double(b) - double(a) + 1;
  return ToInt32(double(ToInt32(SeededRandom::GetNumber() * span)) + a);
}

double Utils::ScaleTo(double outA, double outB, double inA, double inB, double v) {
  double t = (1 / (inB - inA)) * (v - inA);
  return (outB - outA) * t + outA;
}

double Utils::ScaleToPreLimit(double outA, double outB, double inA, double inB, double v) {
  if (v < inA) v = inA;
  if (v > inB) v = inB;
  return ScaleTo(outA, outB, inA, inB, v);
}

double Utils::ScaleToAndLimit(double outA, double outB, double inA, double inB, double v) {
  double r = ScaleTo(outA, outB, inA, inB, v);
  if (r < outA) r = outA;
  if (r > outB) r = outB;
  return r;
}

double Utils::ScaleBetween(double a, double b, double t) { return a + (b - a) * t; }

double Utils::LimitNumber(double min, double max, double v) {
  if (v < min) v = min;
  if (v > max) v = max;
  return v;
}

double Utils::LoopNumber(double min, double max, double v) {
  double size = ToInt32(max - min + 1);
  if (v < min) v += size;
  if (v > max) v -= size;
  return v;
}

double Utils::AddIntAndLoop(std::int32_t min, std::int32_t max, std::int32_t value, std::int32_t add) {
  double v = double(value) + add;
  double size = double(max) - min + 1;
  if (v > max) v -= size;
  if (v < min) v += size;
  return v;
}

double Utils::DistBetweenPoints(double x0, double y0, double x1, double y1) {
  return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

double Utils::LineLength(double x0, double y0, double x1, double y1) {
  return DistBetweenPoints(x0, y0, x1, y1);
}

double Utils::Dist2BetweenPoints(double x0, double y0, double x1, double y1) {
  return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

double Utils::GetLength(double x, double y) { return x * x + y * y; }

double Utils::DegToRad(double d) { return (PI2 / 360) * d; }

double Utils::RadToDeg(double r) { return (360 / PI2) * r; }

namespace {

// m after m -= 2pi, rounded at each step, repeated until m is at most
// `floor`: exactly what the steps one by one give, without taking them one
// by one. Within one power of two every step after the first takes off the
// same amount, so a run of them is taken at once, kept clear of the bottom
// of that range (below it the steps round differently).
double StepDownByTurns(double m, double floor) {
  constexpr double turn = Utils::PI2;
  while (m > floor) {
    double bottom = std::ldexp(1.0, std::ilogb(m));
    double a = m - turn;
    if (a < bottom || a <= floor) {
      m = a;
      continue;
    }
    double b = a - turn;
    if (b < bottom || b <= floor) {
      m = b;
      continue;
    }
    double step = a - b;
    double room = b - std::max(bottom, floor) - turn - 2 * step;
    m = room > 0 ? b - std::floor(room / step) * step : b;
  }
  return m;
}

}  // namespace

double Utils::NormalizeRot(double r) {
  if (std::isnan(r)) return r;
  if (std::isinf(r)) return 0;
  double m = std::fabs(r);
  if (m - PI2 == m) {
    // So large that a turn changes nothing: the steps would never end.
    r = std::fmod(r, PI2);
  } else if (m > 64) {
    // Far from the circle: the same result the steps below would reach (a
    // turn added to a negative angle rounds as one taken off its size does).
    r = std::copysign(StepDownByTurns(m, 64), r);
  }
  while (r < 0) r += PI2;
  while (r > PI2) r -= PI2;
  return r;
}

double Utils::DotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

double Utils::CrossProduct(double ax, double ay, double bx, double by) { return ax * by - bx * ay; }

double Utils::DotProductAng(double a, double b) {
  return std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b);
}

double Utils::CrossProductAng(double a, double b) {
  return CrossProduct(std::cos(a), std::sin(a), std::cos(b), std::sin(b));
}

bool Utils::SideOfLine(double x0, double y0, double x1, double y1, double px, double py) {
  return !(CrossProduct(x1 - x0, y1 - y0, px - x0, py - y0) < 0);
}

std::optional<pf::ColorTransform> Utils::CopyColorTransform(const std::optional<pf::ColorTransform>& ct) {
  return ct;
}

void Utils::qsort(std::vector<double>& list, int lo, int hi) {
  if (lo < 0 || hi >= int(list.size()) || hi - lo <= 4) return;
  int mid = (lo + hi) >> 1;
  if (list[lo] > list[mid]) std::swap(list[lo], list[mid]);
  if (list[lo] > list[hi]) std::swap(list[lo], list[hi]);
  if (list[mid] > list[hi]) std::swap(list[mid], list[hi]);
  std::swap(list[mid], list[hi - 1]);
  double p = list[hi - 1];
  int i = lo, j = hi - 1;
  for (;;) {
    while (list[++i] < p) {
    }
    while (list[--j] > p) {
    }
    if (j < i) break;
    std::swap(list[i], list[j]);
  }
  std::swap(list[i], list[hi - 1]);
  qsort(list, lo, j);
  qsort(list, i + 1, hi);
}

double Utils::fastRandom() {
  if (!fastSeeded_) {
    fastState_ = std::uint32_t(pf::Random::Next() * 4294967295.0);
    fastSeeded_ = true;
  }
  fastState_ ^= fastState_ << 21;
  fastState_ ^= fastState_ >> 3;
  fastState_ ^= fastState_ << 4;
  return fastState_ / 4294967295.0;
}
