#pragma once
// Easing curves over a progress t, normally 0..1 (not clamped).
#include <string>
#include <string_view>

namespace pf {
class BitmapData;
}

struct Ease {
  static constexpr double PI2 = 6.283185307179586;

  static double Linear(double t);
  // t to the whole power max(1, ceil(power)), by repeated multiplication.
  static double Power_In(double t, double power = 2);
  static double Power_Out(double t, double power = 2);
  static double Power_InOut(double t, double power = 2);
  static double Spring_In(double t);
  static double Spring_Out(double t);
  static double Spring_InOut(double t);
  // "linear", "power_in", ... ; any other name gives t.
  static double EaseByName(std::string_view name, double t, double power);
  static std::string GetStringNameList();
  // Plots a curve on black for inspection.
  static void Render(pf::BitmapData& bmp, double (*curve)(double), int x, int y, int w = 45, int h = 45);
  static void DebugOut(std::string_view text);

  // Elastic curves: time t, start b, change c, duration d, amplitude a and
  // period p (0 or NaN: not given).
  static double easeIn(double t, double b, double c, double d, double a = 0, double p = 0);
  static double easeOut(double t, double b, double c, double d, double a = 0, double p = 0);
  static double easeInOut(double t, double b, double c, double d, double a = 0, double p = 0);
};
