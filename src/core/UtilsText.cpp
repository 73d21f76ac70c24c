// The text half of Utils: parameter strings, time and number texts, parsers,
// dotted-pixel drawing and trace.
#include <cmath>

#include "core/BuildFlags.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Fonts.h"
#include "platform/Trace.h"

// Text holding n separators gives n + 1 pieces, empty ones included: "a,,b" at ',' gives "a", ""
// and "b". The pieces are views into the caller's text and hold no copy, so that text must outlive
// them.
std::vector<std::string_view> Utils::Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = text.find(sep, start);
    if (p == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    // After a separator at the very end, start equals the size; find then fails and substr still
    // accepts that position, which yields the closing empty piece.
    start = p + 1;
  }
}

// ------------------------------------------------------------ parameter strings

void Utils::GetParams(std::string_view text) {
  // Both lists are emptied before the empty-text return, so parameters from an earlier call never
  // survive. From here on each pair adds one entry to each list, which keeps a name and its value
  // at the same index.
  paramNames = {};
  paramValues = {};
  if (text.empty()) return;
  for (std::string_view piece : Split(text, ',')) {
    // Only the first two parts are used: "a=b=c" stores b under a, while "a=" stores an empty
    // value, which differs from the absent value of a bare "a".
    auto parts = Split(piece, '=');
    paramNames.emplace_back(parts[0]);
    if (parts.size() > 1)
      paramValues.emplace_back(std::string(parts[1]));
    else
      paramValues.emplace_back(std::nullopt);
  }
}

void Utils::GetParams(const char* text) { GetParams(std::string_view(text ? text : "")); }

namespace {
// Index of the first entry of that name, or -1.
int FindParam(std::string_view name) {
  for (std::size_t i = 0; i < Utils::paramNames.size(); i++)
    if (Utils::paramNames[i] == name) return int(i);
  return -1;
}

// Gives nullopt both for a pair without "=" and for an index outside paramValues; the lists are
// public, so their lengths are not taken for granted.
std::optional<std::string> ValueAt(int i) {
  if (i < 0 || std::size_t(i) >= Utils::paramValues.size()) return std::nullopt;
  return Utils::paramValues[i];
}
}  // namespace

bool Utils::GetParamExists(std::string_view name) { return FindParam(name) >= 0; }

// The default stands in only for a name that is not in the list. A name present without "=" gives
// nullopt, not def.
std::optional<std::string> Utils::GetParam(std::string_view name, std::optional<std::string> def) {
  int i = FindParam(name);
  if (i < 0) return def;
  return ValueAt(i);
}

std::string Utils::GetParamString(std::string_view name, const std::string& def) {
  int i = FindParam(name);
  if (i < 0) return def;
  return ValueAt(i).value_or("");
}

// Three outcomes: def for an unknown name, NaN for a name without "=", otherwise the parsed text.
// GetParamInt gives 0 in the second case.
double Utils::GetParamNumber(std::string_view name, double def) {
  int i = FindParam(name);
  if (i < 0) return def;
  auto v = ValueAt(i);
  if (!v) return std::nan("");
  return Num::Parse(*v);
}

std::int32_t Utils::GetParamInt(std::string_view name, double def) {
  int i = FindParam(name);
  if (i < 0) return ToInt32(def);
  auto v = ValueAt(i);
  if (!v) return 0;
  return ToInt32(Num::Parse(*v));
}

// Only the exact text "true" counts as true; "1", "TRUE" or a bare name read as false whatever def
// is.
bool Utils::GetParamBool(std::string_view name, bool def) {
  int i = FindParam(name);
  if (i < 0) return def;
  auto v = ValueAt(i);
  return v && *v == "true";
}

// Changes the first entry of that name and adds nothing when the name is unknown.
void Utils::ChangeParam(std::string_view name, const std::string& value) {
  int i = FindParam(name);
  if (i < 0 || std::size_t(i) >= paramValues.size()) return;
  paramValues[i] = value;
}

// An "=" is written even for an absent value, so "a,b=1" comes back as "a=,b=1", and parsing that
// again gives a an empty value instead of none.
std::string Utils::MakeParamString() {
  std::string out;
  for (std::size_t i = 0; i < paramNames.size(); i++) {
    if (i) out += ",";
    out += paramNames[i];
    out += "=";
    if (i < paramValues.size() && paramValues[i]) out += *paramValues[i];
  }
  return out;
}

void Utils::PrintParams() {
  for (std::size_t i = 0; i < paramNames.size(); i++) {
    std::string v = i < paramValues.size() && paramValues[i] ? *paramValues[i] : "";
    trace(paramNames[i] + " " + v);
  }
}

// ------------------------------------------------------------ time texts

namespace {
constexpr int kFps = 50;

std::string Two(int v) {
  std::string out(v < 10 ? "0" : "");
  out += std::to_string(v);
  return out;
}
}  // namespace

std::string Utils::CounterToMinutesSecondsMilisecondsString(std::int32_t frames) {
  // One frame at 50 a second lasts two hundredths. 3275 frames are 65 s and 25 frames over, giving
  // "1:05:50"; the three parts also stay in the static strings until the next call.
  int hundredths = 2 * (frames % kFps);
  int s = frames / kFps;
  int minutes = s / 60;
  int seconds = s % 60;
  minutesString = std::to_string(minutes);
  secondsString = Two(seconds);
  miliString = Two(hundredths);
  return minutesString + ":" + secondsString + ":" + miliString;
}

std::string Utils::CounterToMinutesSecondsString(std::int32_t frames) {
  int s = frames / kFps;
  return std::to_string(s / 60) + ":" + std::to_string(s % 60);
}

std::string Utils::CounterToClockString(std::int32_t frames) {
  int s = frames / kFps;
  return std::to_string(s / 60) + ":" + Two(s % 60);
}

// Neither part is padded: 52 frames give "1:4", one second and four hundredths.
std::string Utils::CounterToSecondsString(std::int32_t frames) {
  return std::to_string(frames / kFps) + ":" + std::to_string(2 * (frames % kFps));
}

// ------------------------------------------------------------ numbers

double Utils::DP2(double x) { return std::ceil(x * 100) / 100; }

double Utils::DP1(double x) { return std::ceil(x * 10) / 10; }

// DP2 rounds up, so 1.234 becomes 1.24. The text is then filled to two decimals: 3 gives "3.00"
// and 1.5 gives "1.50".
std::string Utils::NumberToString2DP(double x) {
  std::string s = Num::ToText(DP2(x));
  std::size_t dot = s.find('.');
  if (dot == std::string::npos)
    s += ".00";
  else if (s.size() - dot - 1 == 1)
    s += "0";
  return s;
}

std::string Utils::AddLeadingZeroes(double value, int /*digits*/) {
  std::string out(value < 10 ? "0" : "");
  out += Num::ToText(value);
  return out;
}

std::string Utils::GetPlacePostfixString(std::int32_t index) {
  // The index counts from zero; clamping it keeps place within 1 to 40.
  if (index < 0) index = 0;
  if (index > 39) index = 39;
  int place = index + 1;
  switch (place % 10) {
    // 11, 12 and 13 end in 1, 2 and 3 but take "th", hence the test in each of these cases.
    case 1: return place == 11 ? "th" : "st";
    case 2: return place == 12 ? "th" : "nd";
    case 3: return place == 13 ? "th" : "rd";
    default: return "th";
  }
}

std::string Utils::GetCardinalString(std::int32_t index) {
  return Num::ToText(double(index) + 1) + GetPlacePostfixString(index);
}

// ------------------------------------------------------------ parsers

std::uint32_t Utils::rgbStringToUint(std::string_view text) {
  auto parts = Split(text, ',');
  // A missing piece counts as 0, so "255,128" gives 0xFF8000.
  auto piece = [&](std::size_t i) { return i < parts.size() ? ToUint32(Num::Parse(parts[i])) : 0u; };
  return (piece(0) << 16) | (piece(1) << 8) | piece(2);
}

std::string Utils::rgbToHex(std::uint32_t colour) {
  static const char* kHex = "0123456789ABCDEF";
  std::string hex;
  // The body runs at least once so that colour 0 still yields a digit.
  do {
    hex.insert(hex.begin(), kHex[colour & 0xF]);
    colour >>= 4;
  } while (colour);
  // Five zeros are enough because hex has at least one digit. 0x00FF00 gives "FF00", padded to
  // "00000FF00", of which the last six are "00FF00".
  std::string padded = "00000" + hex;
  return padded.substr(padded.size() - 6);
}

std::vector<pf::Point> Utils::PointArrayFromString(std::string_view text) {
  auto parts = Split(text, ',');
  std::vector<pf::Point> out;
  // An odd count of numbers gives no points at all, not a shortened list.
  if (parts.size() < 2 || parts.size() % 2 != 0) return out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    out.push_back({Num::Parse(parts[i]), Num::Parse(parts[i + 1])});
  return out;
}

std::vector<std::int32_t> Utils::HexArrayFromString(std::string_view text) {
  std::vector<std::int32_t> out;
  // One cell per character, not per byte of its UTF-8.
  for (char32_t c : pf::utf8::Decode(text)) out.push_back(c >= '0' && c <= '9' ? std::int32_t(c - '0') : 0);
  return out;
}

std::string Utils::RemoveWhiteSpace(std::string_view text) {
  std::string s(text);
  std::size_t p = s.find(' ');
  if (p != std::string::npos) s.erase(p, 1);
  return s;
}

// ------------------------------------------------------------ dotted pixels

void Utils::RenderDotLine(pf::BitmapData& bmp, double x0, double y0, double x1, double y1, int steps,
                          std::uint32_t argb) {
  double x = x0, y = y0;
  // The start is drawn before steps is checked, so zero steps leave a single dot and never reach
  // the division. Otherwise steps + 1 dots are set, both ends included.
  bmp.setPixel32(ToInt32(x), ToInt32(y), argb);
  if (steps <= 0) return;
  double dx = (x1 - x0) / steps, dy = (y1 - y0) / steps;
  for (int i = 0; i < steps; i++) {
    x += dx;
    y += dy;
    bmp.setPixel32(ToInt32(x), ToInt32(y), argb);
  }
}

void Utils::RenderRectangle(pf::BitmapData& bmp, const pf::Rectangle& r, std::uint32_t argb) {
  double l = r.x, t = r.y, rt = r.x + r.width, b = r.y + r.height;
  // Each side gets 101 dots whatever its length, so sides well over 100 pixels show gaps.
  RenderDotLine(bmp, l, t, rt, t, 100, argb);
  RenderDotLine(bmp, l, b, rt, b, 100, argb);
  RenderDotLine(bmp, l, t, l, b, 100, argb);
  RenderDotLine(bmp, rt, t, rt, b, 100, argb);
}

void Utils::RenderCircle(pf::BitmapData& bmp, double cx, double cy, double r, std::uint32_t argb) {
  for (int i = 0; i < 50; i++) {
    // Fifty dots stand 7.2 degrees apart, so their spacing grows with the radius.
    double a = PI2 * i / 50;
    bmp.setPixel32(ToInt32(cx + std::cos(a) * r), ToInt32(cy + std::sin(a) * r), argb);
  }
}

// ------------------------------------------------------------ trace

void Utils::trace(std::string_view text) {
  if (BuildFlags::debugPrint) pf::Trace(text);
}
