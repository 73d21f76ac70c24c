#pragma once
// The shared utility class: random numbers, ranges, plane geometry, the
// parameter strings, time and number texts, small parsers, dotted-pixel
// drawing and the trace hooks.
//
// The range functions take the output range first, the input range second
// and the value last; LimitNumber takes its bounds first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Geom.h"

namespace pf {
class BitmapData;
}

// The one seeded generator of the program: minimal-standard Lehmer,
// state = state * 16807 mod (2^31 - 1).
struct SeededRandom {
  static inline std::uint32_t seed = 1;
  static void SetSeed(std::uint32_t s) { seed = s; }
  static std::uint32_t GetInt();
  static double GetNumber();  // the next state / 2147483647
};

struct Utils {
  static constexpr double PI = 3.141592653589793;
  static constexpr double PI2 = 2 * PI;

  // ---- random numbers from the platform source
  static double RandBetweenFloat(double a, double b);
  static std::int32_t RandBetweenInt(std::int32_t a, std::int32_t b);
  static bool RandBool();
  static double RandCircle();
  static pf::Point RandCirclePosition(double r);
  template <class T>
  static std::vector<T>& RandomiseArray(std::vector<T>& list, int swaps = 100);
  static std::vector<std::int32_t>& ShuffleIntList(std::vector<std::int32_t>& list, int swaps = 100);
  static std::vector<std::string>& ShuffleStringList(std::vector<std::string>& list, int swaps = 1000);

  // ---- seeded random numbers
  static void RandSetSeed(std::int32_t seed);
  static double RandBetweenFloat_Seeded(double a, double b);
  static std::int32_t RandBetweenInt_Seeded(std::int32_t a, std::int32_t b);
  template <class T>
  static std::vector<T>& RandomiseArray_Seeded(std::vector<T>& list, int swaps = 100);

  // ---- ranges
  static double ScaleTo(double outA, double outB, double inA, double inB, double v);
  static double ScaleToPreLimit(double outA, double outB, double inA, double inB, double v);
  static double ScaleToAndLimit(double outA, double outB, double inA, double inB, double v);
  static double ScaleBetween(double a, double b, double t);
  static double LimitNumber(double min, double max, double v);
  static double LoopNumber(double min, double max, double v);
  static double AddIntAndLoop(std::int32_t min, std::int32_t max, std::int32_t value, std::int32_t add);

  // ---- geometry
  static double DistBetweenPoints(double x0, double y0, double x1, double y1);
  static double LineLength(double x0, double y0, double x1, double y1);
  static double Dist2BetweenPoints(double x0, double y0, double x1, double y1);
  static double GetLength(double x, double y);
  static double DegToRad(double d);
  static double RadToDeg(double r);
  // Into [0, 2pi]; NaN stays NaN and an infinite angle gives 0.
  static double NormalizeRot(double r);
  static double DotProduct(double ax, double ay, double bx, double by);
  static double CrossProduct(double ax, double ay, double bx, double by);
  static double DotProductAng(double a, double b);
  static double CrossProductAng(double a, double b);
  static bool SideOfLine(double x0, double y0, double x1, double y1, double px, double py);

  // ---- other
  static std::optional<pf::ColorTransform> CopyColorTransform(const std::optional<pf::ColorTransform>& ct);
  // Quicksort of lo..hi (inclusive) that leaves runs of up to five unsorted.
  static void qsort(std::vector<double>& list, int lo, int hi);
  // The xorshift generator of a Utils instance.
  double fastRandom();

  // ---- parameter strings: name=value pairs joined by ","
  // A value is absent (nullopt) when its pair had no "=".
  static inline std::vector<std::string> paramNames;
  static inline std::vector<std::optional<std::string>> paramValues;
  static void GetParams(std::string_view text);
  static void GetParams(const char* text);  // null is empty
  static bool GetParamExists(std::string_view name);
  static std::optional<std::string> GetParam(std::string_view name,
                                             std::optional<std::string> def = std::string());
  // As GetParam; an absent value reads as "".
  static std::string GetParamString(std::string_view name, const std::string& def = "");
  static double GetParamNumber(std::string_view name, double def = 0);
  static std::int32_t GetParamInt(std::string_view name, double def = 0);
  static bool GetParamBool(std::string_view name, bool def = false);
  static void ChangeParam(std::string_view name, const std::string& value);
  static std::string MakeParamString();
  static void PrintParams();

  // ---- time texts (50 frames a second)
  static inline std::string minutesString, secondsString, miliString;
  static std::string CounterToMinutesSecondsMilisecondsString(std::int32_t frames);
  // "1:5" for 65 s: the old unpadded form, which no text a player reads uses.
  static std::string CounterToMinutesSecondsString(std::int32_t frames);
  // "1:05" for 65 s: every clock a player reads.
  static std::string CounterToClockString(std::int32_t frames);
  static std::string CounterToSecondsString(std::int32_t frames);

  // ---- numbers
  static double DP2(double x);
  static double DP1(double x);
  static std::string NumberToString2DP(double x);
  static std::string AddLeadingZeroes(double value, int digits);
  static std::string GetCardinalString(std::int32_t index);
  static std::string GetPlacePostfixString(std::int32_t index);

  // ---- parsers and colour text
  static std::uint32_t rgbStringToUint(std::string_view text);
  static std::string rgbToHex(std::uint32_t colour);
  static std::vector<pf::Point> PointArrayFromString(std::string_view text);
  static std::vector<std::int32_t> HexArrayFromString(std::string_view text);
  static std::string RemoveWhiteSpace(std::string_view text);

  // ---- dotted-pixel drawing (replaces pixels, no blending)
  static void RenderDotLine(pf::BitmapData& bmp, double x0, double y0, double x1, double y1, int steps,
                            std::uint32_t argb);
  static void RenderRectangle(pf::BitmapData& bmp, const pf::Rectangle& rect, std::uint32_t argb);
  static void RenderCircle(pf::BitmapData& bmp, double cx, double cy, double r, std::uint32_t argb);

  // ---- trace hooks
  // To the trace channel only while BuildFlags::debugPrint is on.
  static void trace(std::string_view text);
  // The general debug print and the error print: both output nothing.
  static void print(std::string_view) {}
  static void traceerror(std::string_view) {}

  // Splits text at every occurrence of sep ("" gives one empty piece).
  static std::vector<std::string_view> Split(std::string_view text, char sep);

 private:
  std::uint32_t fastState_ = 0;
  bool fastSeeded_ = false;
};

template <class T>
std::vector<T>& Utils::RandomiseArray(std::vector<T>& list, int swaps) {
  if (list.empty()) return list;
  std::int32_t n = std::int32_t(list.size());
  for (int k = 0; k < swaps; k++) {
    std::int32_t i = RandBetweenInt(0, n - 1);
    std::int32_t j = RandBetweenInt(0, n - 1);
    std::swap(list[i], list[j]);
  }
  return list;
}

template <class T>
std::vector<T>& Utils::RandomiseArray_Seeded(std::vector<T>& list, int swaps) {
  if (list.empty()) return list;
  std::int32_t n = std::int32_t(list.size());
  for (int k = 0; k < swaps; k++) {
    std::int32_t i = RandBetweenInt_Seeded(0, n - 1);
    std::int32_t j = RandBetweenInt_Seeded(0, n - 1);
    std::swap(list[i], list[j]);
  }
  return list;
}
