/*
 * Pins the conversions between numbers and text and the wrap to 32-bit integers. Num::Parse must
 * use up the whole trimmed text or gives NaN, with blank text reading as 0. Num::ToText writes the
 * shortest digits that Parse turns back into the same double. ToInt32 and ToUint32 drop the
 * fraction and keep the rest modulo 2^32. The functions are checked from tables with exact
 * comparison, so a result one rounding step away fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Num.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A sign is allowed before a decimal or Infinity but not before hexadecimal, and Infinity must be
// spelled exactly so. Too large a number becomes infinite and too small a one becomes 0, but
// neither is an error.
TEST(NumParse, ReadsTheGameRules) {
  struct Case {
    const char* text;
    double want;  // NaN for "not a number"
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"3", 3},
      {" 3.5 ", 3.5},
      {"-12", -12},
      {"+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"2.5E-2", 0.025},
      {"0x1F", 31},
      {"0XfF", 255},
      {"-0x10", NAN},
      {"Infinity", kInf},
      {"-Infinity", -kInf},
      {"+Infinity", kInf},
      {"\t42\n", 42},
      {"1e400", kInf},
      {"1e-400", 0},
      {"abc", NAN},
      {"1,5", NAN},
      {"12px", NAN},
      {"0x", NAN},
      {"0xG", NAN},
      {"e5", NAN},
      {"1e", NAN},
      {".", NAN},
      {"inf", NAN},
      {"nan", NAN},
      {"infinity", NAN},
      {"--1", NAN},
      {"1 2", NAN},
      {"+0x10", NAN},
  };
  for (const auto& c : cases) {
    double got = Num::Parse(c.text);
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << "'" << c.text << "' gave " << got;
    else
      EXPECT_EQ(got, c.want) << "'" << c.text << "'";
  }
}

// However many digits, hexadecimal reads as the double nearest its value,
// a tie going to the even neighbour.
TEST(NumParse, LongHexReadsAsTheNearestDouble) {
  // With 14 digits in front these make 256 hex digits, or 1024 bits, the width of the largest
  // double.
  const std::string zeros242(242, '0'), f242(242, 'F');
  struct Case {
    std::string digits;
    // A double holds 53 significant bits, so above 2^53 only even integers exist. 2^53 + 1 lies
    // midway between 2^53 and 2^53 + 2 and goes down to the even 2^53; 2^53 + 3 goes up to 2^53 +
    // 4. One nonzero digit far to the right ends such a tie, so no digit may be ignored.
    double want;
  } cases[] = {
      {"1FFFFFFFFFFFFF", 0x1.fffffffffffffp+52},  // 53 bits: exact
      {"20000000000001", 0x1p+53},                // a tie, kept even
      {"20000000000003", 0x1.0000000000002p+53},  // a tie, rounded up to even
      {"20000000000001F", 0x1.0000000000001p+57},
      {"1000000000000080000000000000", 0x1p+108},                // a tie
      {"1000000000000080000000000001", 0x1.0000000000001p+108},  // a later digit breaks it
      {"FFFFFFFFFFFFF7FF", 0x1.fffffffffffffp+63},
      {"FFFFFFFFFFFFFC00", 0x1p+64},
      {std::string(300, '0') + "1F", 31},
      {"FFFFFFFFFFFFF8" + zeros242, 0x1.fffffffffffffp+1023},  // the largest double
      {"FFFFFFFFFFFFFB" + f242, 0x1.fffffffffffffp+1023},      // under half a step past it
      {"FFFFFFFFFFFFFC" + zeros242, kInf},                     // half a step: rounds up, out of range
      {std::string(256, 'F'), kInf},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::Parse("0x" + c.digits), c.want) << c.digits;
}

// Plain digits are used below 1e21 and down to 0.000001; outside that range an exponent is
// written, with its sign. Negative zero loses its sign.
TEST(NumToText, ShortestRoundTripInTheGameLayout) {
  struct Case {
    double v;
    const char* want;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-12, "-12"},
      {3.5, "3.5"},
      {0.07, "0.07"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {5, "5"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1.5e-7, "1.5e-7"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {1.25e-6, "0.00000125"},
      {2.5e22, "2.5e+22"},
      {-1.5e300, "-1.5e+300"},
      {NAN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {4294967295.0, "4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::ToText(c.v), c.want) << c.v;
}

TEST(NumToText, ReadsBackExactly) {
  for (double v : {0.1, 1.0 / 3, 2.0 / 3 * 1e-9, 6.02214076e23, -9.87654321e-300, 1e21, 999999999999999.9})
    EXPECT_EQ(Num::Parse(Num::ToText(v)), v) << Num::ToText(v);
}

TEST(ToInt32, TruncatesAndWraps) {
  struct Case {
    double v;
    // 2147483648 is 2^31 and wraps to the lowest value; 4294967297.5 loses its half, then 2^32,
    // leaving 1. NaN and the infinities give 0. A plain C++ cast is undefined for values out of
    // range, so the wrap has to be worked out.
    std::int32_t want;
  } cases[] = {
      {3.7, 3},
      {-3.7, -3},
      {2147483647.0, 2147483647},
      {2147483648.0, -2147483647 - 1},
      {4294967296.0, 0},
      {4294967297.5, 1},
      {-2147483649.0, 2147483647},
      {1e20, 1661992960},
      {NAN, 0},
      {kInf, 0},
      {-kInf, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt32(c.v), c.want) << c.v;
  // -1 + 2^32 = 4294967295.
  EXPECT_EQ(ToUint32(-1), 4294967295u);
  EXPECT_EQ(ToUint32(4294967296.0 + 5), 5u);
}

}  // namespace
