/*
 * Computes eased values from a progress, by repeated multiplication for the power curves and by a
 * decaying sine for the elastic ones. The spring curves are the elastic ones run from 0 to 1 over
 * a duration of 1, with default amplitude and period. EaseByName picks among them by text, and no
 * state is kept between calls.
 */
#include "core/Ease.h"

#include <cmath>

#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"

namespace {
double PowerOf(double t, double power) {
  // Starting from t means the loop runs one time fewer than the power: power 2 multiplies once,
  // and 2.5 multiplies twice, giving the cube.
  double r = t;
  for (int i = 0; i < power - 1; i++) r *= t;
  return r;
}

bool Given(double v) { return v != 0 && !std::isnan(v); }

// Amplitude and phase shift shared by the three elastic curves.
void Amplitude(double c, double p, double& a, double& s) {
  // An amplitude below the size of the change would put c / a outside the range of asin and give
  // NaN, so it is replaced by c. The shift is then a quarter period: the springs get a = 1 and,
  // with p = 0.3, s = 0.075.
  if (!Given(a) || (c > 0 && a < c) || (c < 0 && a < -c)) {
    a = c;
    s = p / 4;
  } else {
    s = p / Ease::PI2 * std::asin(c / a);
  }
}
}  // namespace

double Ease::Linear(double t) { return t; }

double Ease::Power_In(double t, double power) { return PowerOf(t, power); }

double Ease::Power_Out(double t, double power) { return 1 - PowerOf(1 - t, power); }

double Ease::Power_InOut(double t, double power) {
  if (t < 0.5) return Power_In(t * 2, power) * 0.5;
  return 0.5 + Power_Out((t - 0.5) * 2, power) * 0.5;
}

double Ease::Spring_In(double t) { return easeIn(t, 0, 1, 1); }
double Ease::Spring_Out(double t) { return easeOut(t, 0, 1, 1); }
double Ease::Spring_InOut(double t) { return easeInOut(t, 0, 1, 1); }

double Ease::EaseByName(std::string_view name, double t, double power) {
  if (name == "linear") return Linear(t);
  if (name == "power_in") return Power_In(t, power);
  if (name == "power_out") return Power_Out(t, power);
  if (name == "power_inout") return Power_InOut(t, power);
  if (name == "spring_in") return Spring_In(t);
  if (name == "spring_out") return Spring_Out(t);
  if (name == "spring_inout") return Spring_InOut(t);
  return t;
}

std::string Ease::GetStringNameList() {
  return "linear,power_in,power_out,power_inout,spring_in,spring_out,spring_inout";
}

// The curve must take a single argument, so Power_In needs a wrapper that fixes its power. Height
// is flipped because y grows downwards, and a curve that overshoots 0..1 is plotted outside the
// black box.
void Ease::Render(pf::BitmapData& bmp, double (*curve)(double), int x, int y, int w, int h) {
  bmp.fillRect({double(x), double(y), double(w), double(h)}, 0xFF000000);
  for (double t = 0; t <= 1; t += 0.01)
    bmp.setPixel32(ToInt32(x + w * t), ToInt32(y + h - h * curve(t)), 0xFFFFFFFF);
}

void Ease::DebugOut(std::string_view text) { Utils::print(text); }

double Ease::easeIn(double t, double b, double c, double d, double a, double p) {
  if (t == 0) return b;
  t /= d;
  // The ends are returned exactly, since the sine formula leaves a small remainder at the far end
  // of its decay.
  if (t == 1) return b + c;
  if (!Given(p)) p = d * 0.3;
  double s = 0;
  Amplitude(c, p, a, s);
  t -= 1;
  return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * PI2 / p)) + b;
}

double Ease::easeOut(double t, double b, double c, double d, double a, double p) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  if (!Given(p)) p = d * 0.3;
  double s = 0;
  Amplitude(c, p, a, s);
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * PI2 / p) + c + b;
}

double Ease::easeInOut(double t, double b, double c, double d, double a, double p) {
  if (t == 0) return b;
  // Time now runs from 0 to 2, with the halves joining at 1, where both give b + c / 2.
  t /= d * 0.5;
  if (t == 2) return b + c;
  if (!Given(p)) p = d * (0.3 * 1.5);
  double s = 0;
  Amplitude(c, p, a, s);
  if (t < 1) {
    t -= 1;
    return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * PI2 / p)) + b;
  }
  t -= 1;
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * PI2 / p) * 0.5 + c + b;
}
