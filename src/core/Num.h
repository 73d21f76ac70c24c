#pragma once
// The game's one reading and printing of numbers in text, and its one way of
// turning a real into a 32-bit integer (and one of adding to one).
//
// Reading: white space around the text is ignored, empty text is 0, a decimal
// with sign, fraction and exponent reads as usual, "0x" without a sign reads
// hexadecimal (as the nearest double, however long), Infinity (with a sign) is
// infinite, anything else is NaN.
// Printing: the shortest text that reads back as the same double; whole
// numbers without a point; plain notation from 1e-6 to below 1e21, an
// exponent ("1e+21", "1.5e-7") outside; "NaN", "Infinity", "-Infinity".
#include <cstdint>
#include <string>
#include <string_view>

struct Num {
  static double Parse(std::string_view text);
  static std::string ToText(double v);
};

// Truncates toward zero and wraps modulo 2^32; NaN and the infinities give 0.
std::int32_t ToInt32(double v);
std::uint32_t ToUint32(double v);

// value + gain, cut toward zero, held inside the 32-bit range (sums that
// must not wrap: cash, statistics); a gain that is not a number changes
// nothing.
std::int32_t AddSaturated(std::int32_t value, double gain);
