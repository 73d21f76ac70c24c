#include "core/Num.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  // ASCII white space, and the no-break space and byte-order mark in UTF-8.
  for (;;) {
    if (!s.empty() && IsSpace(s.front()))
      s.remove_prefix(1);
    else if (s.starts_with("\xC2\xA0"))
      s.remove_prefix(2);
    else if (s.starts_with("\xEF\xBB\xBF"))
      s.remove_prefix(3);
    else
      break;
  }
  for (;;) {
    if (!s.empty() && IsSpace(s.back()))
      s.remove_suffix(1);
    else if (s.ends_with("\xC2\xA0"))
      s.remove_suffix(2);
    else if (s.ends_with("\xEF\xBB\xBF"))
      s.remove_suffix(3);
    else
      break;
  }
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when s is digits [. digits] or . digits, with an optional exponent.
bool IsDecimal(std::string_view s) {
  std::size_t i = 0, n = s.size();
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(s[i])) i++, intDigits++;
  if (i < n && s[i] == '.') {
    i++;
    while (i < n && IsDigit(s[i])) i++, fracDigits++;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    i++;
    if (i < n && (s[i] == '+' || s[i] == '-')) i++;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) i++, expDigits++;
    if (expDigits == 0) return false;
  }
  return i == n;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsHexPrefixed(std::string_view s) { return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'); }

// Hexadecimal digits as the nearest double (ties to even), however many:
// the first 64 bits are kept exactly and the rest only count as "more".
double ParseHex(std::string_view digits) {
  std::uint64_t bits = 0;
  int taken = 0;
  std::int64_t leftOver = 0;
  bool moreBits = false;
  for (char c : digits) {
    int h = HexValue(c);
    if (h < 0) return kNaN;
    if (taken == 0 && h == 0) continue;  // leading zeros
    if (taken < 16) {
      bits = bits << 4 | std::uint64_t(h);
      taken++;
    } else {
      leftOver++;
      moreBits = moreBits || h != 0;
    }
  }
  int shift = 0;
  while (bits >> 53 >> shift) shift++;  // bits beyond the 53 of a double
  if (shift > 0) {
    std::uint64_t rest = bits & ((std::uint64_t(1) << shift) - 1), half = std::uint64_t(1) << (shift - 1);
    bits >>= shift;
    if (rest > half || (rest == half && (moreBits || (bits & 1)))) bits++;
  }
  // Too many digits for an int exponent are far past the largest double.
  if (leftOver > (1 << 20)) return std::numeric_limits<double>::infinity();
  return std::ldexp(double(bits), shift + 4 * int(leftOver));
}

}  // namespace

double Num::Parse(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return 0;
  double sign = 1;
  std::string_view body = s;
  if (body.front() == '+' || body.front() == '-') {
    if (body.front() == '-') sign = -1;
    body.remove_prefix(1);
  }
  if (body == "Infinity") return sign * std::numeric_limits<double>::infinity();
  // Hexadecimal takes no sign.
  if (IsHexPrefixed(body)) return body.size() == s.size() ? ParseHex(body.substr(2)) : kNaN;
  if (!IsDecimal(body)) return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow without a value: strtod has it.
    v = std::strtod(std::string(body).c_str(), nullptr);
  } else if (ec != std::errc{} || p != body.data() + body.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return sign * v;
}

std::string Num::ToText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";
  // Shortest round-trip digits from the library, laid out by our rules.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, res.ptr - buf);  // [-]d[.ddd]e±XX
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits.push_back(c);
  int exp10 = std::atoi(std::string(sci.substr(e + 1)).c_str());
  int k = int(digits.size());  // digit count
  int n = exp10 + 1;           // the point sits after n digits
  if (k <= n && n <= 21) {
    out += digits;
    out.append(std::size_t(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, n);
    out.push_back('.');
    out += digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(std::size_t(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out.push_back(n - 1 >= 0 ? '+' : '-');
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::uint32_t ToUint32(double v) {
  // Within 32 bits the wrap is a plain cut toward zero (fmod is slow).
  if (v > -2147483648.0 && v < 4294967296.0)
    return v >= 0 ? static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

std::int32_t ToInt32(double v) { return static_cast<std::int32_t>(ToUint32(v)); }

std::int32_t AddSaturated(std::int32_t value, double gain) {
  double sum = std::trunc(double(value) + gain);
  if (std::isnan(sum)) return value;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return std::int32_t(std::clamp(sum, lo, hi));
}
