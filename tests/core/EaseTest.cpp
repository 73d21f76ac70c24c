// Easing curves.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ease.h"
#include "platform/Bitmap.h"

namespace {

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  // The power curves have a second, defaulted argument, which a plain function pointer can't
  // carry, hence the lambdas.
  double (*curves[])(double) = {Ease::Linear,
                                [](double t) { return Ease::Power_In(t); },
                                [](double t) { return Ease::Power_Out(t); },
                                [](double t) { return Ease::Power_InOut(t); },
                                Ease::Spring_In,
                                Ease::Spring_Out,
                                Ease::Spring_InOut};
  for (auto* curve : curves) {
    EXPECT_DOUBLE_EQ(curve(0), 0);
    // The spring-out formula checked further down doesn't end on 1: at t = 1 it gives 1 + 0.5 /
    // 1024, about 1.0005. This comparison is tight enough to reject that, so the end point must be
    // exact.
    EXPECT_DOUBLE_EQ(curve(1), 1);
  }
}

// Power_In is t to the power, Power_Out is 1 - (1 - t)^p, and in-out joins two half-size curves:
// 0.25 gives (2 * 0.25)^2 / 2 = 0.125. The default power is 2 and t isn't clamped, so Power_In(2)
// is 4 and Power_Out(2) is 1 - (-1)^2 = 0.
TEST(Ease, PowerCurves) {
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"in-out at the middle", Ease::Power_InOut(0.5), 0.5},
      {"in-out quarter", Ease::Power_InOut(0.25, 2), 0.125},
      {"in-out three quarters", Ease::Power_InOut(0.75, 2), 0.875},
      {"2.5 is cubed", Ease::Power_In(0.5, 2.5), 0.125},
      {"power 0 is linear", Ease::Power_In(0.3, 0), 0.3},
      {"power 1 is linear", Ease::Power_In(0.3, 1), 0.3},
      {"power 3", Ease::Power_In(0.5, 3), 0.125},
      {"out of range in", Ease::Power_In(2), 4},
      {"out of range out", Ease::Power_Out(2), 0},
      {"out power 3", Ease::Power_Out(0.5, 3), 0.875},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
}

TEST(Ease, SpringsOvershootAndSettle) {
  // The spring-out's first peak is about 1.37 near t = 0.135.
  double peak = 0, at = 0;
  for (double t = 0.001; t < 0.5; t += 0.001) {
    double v = Ease::Spring_Out(t);
    if (v > peak) peak = v, at = t;
  }
  EXPECT_NEAR(peak, 1.37, 0.01);
  EXPECT_NEAR(at, 0.135, 0.01);
  EXPECT_NEAR(Ease::Spring_In(0.5), -Ease::Spring_Out(0.5) + 1, 1e-12) << "mirror image";
  // The 0.075 is a quarter of the period 0.3, the phase shift at amplitude 1. In general it is
  // period / PI2 * asin(1 / amplitude), hence the asin(0.5) for amplitude 2 below.
  EXPECT_NEAR(Ease::Spring_Out(0.5), std::pow(2, -5) * std::sin((0.5 - 0.075) * Ease::PI2 / 0.3) + 1, 1e-12);
  // In-out: small swings into the middle, the mirror out of it.
  EXPECT_NEAR(Ease::Spring_InOut(0.5), 0.5, 1e-12);
  // A given amplitude and period are used.
  EXPECT_NEAR(Ease::easeOut(0.5, 0, 1, 1, 2, 0.4),
              2 * std::pow(2, -5) * std::sin((0.5 - 0.4 / Ease::PI2 * std::asin(0.5)) * Ease::PI2 / 0.4) + 1,
              1e-12);
}

TEST(Ease, ByName) {
  EXPECT_DOUBLE_EQ(Ease::EaseByName("power_in", 0.5, 3), 0.125);
  EXPECT_DOUBLE_EQ(Ease::EaseByName("spring_out", 1, 0), 1);
  EXPECT_DOUBLE_EQ(Ease::EaseByName("linear", 0.3, 5), 0.3);
  // A name that isn't in the list falls back to linear, which returns t whatever the power.
  EXPECT_DOUBLE_EQ(Ease::EaseByName("wobble", 0.3, 2), 0.3);
  EXPECT_DOUBLE_EQ(Ease::EaseByName("", 0.7, 2), 0.7);
  EXPECT_EQ(Ease::GetStringNameList(),
            "linear,power_in,power_out,power_inout,spring_in,spring_out,spring_inout");
}

TEST(Ease, PlotDrawsOnBlack) {
  pf::BitmapData bmp(50, 50, true, 0);
  Ease::Render(bmp, Ease::Linear, 0, 0);
  // The bitmap starts clear, so black here is the plot's own background; the rising line stays
  // away from this lower right corner.
  EXPECT_EQ(bmp.getPixel32(44, 44), 0xFF000000u);
  EXPECT_EQ(bmp.getPixel32(0, 45), 0xFFFFFFFFu) << "t = 0 lands on the bottom edge";
  EXPECT_EQ(bmp.getPixel32(49, 0), 0u) << "nothing outside the box";
}

}  // namespace
