// The text-to-number reader on any text, and the printing of any double.
#include "core/Num.h"

#include <cmath>
#include <cstring>
#include <string>

#include "support/FuzzSupport.h"

namespace {

bool SameNumber(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

// The printed text reads back as the same number and has the game's layout:
// plain from 1e-6 to below 1e21, an exponent outside.
void CheckPrinted(double v) {
  std::string t = Num::ToText(v);
  fuzz_support::Check(SameNumber(Num::Parse(t), v), "printed text reads back: " + t);
  if (!std::isfinite(v) || v == 0) return;
  double a = std::fabs(v);
  bool exponent = t.find('e') != std::string::npos;
  fuzz_support::Check(exponent == (a < 1e-6 || a >= 1e21), "plain or exponent layout: " + t);
  fuzz_support::Check(t.find_first_not_of("-+.e0123456789") == std::string::npos, "printed characters: " + t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz_support::Text(data, size);
  double v = Num::Parse(text);
  CheckPrinted(v);
  // Reading is the same whatever blanks stand around the text.
  fuzz_support::Check(SameNumber(Num::Parse(" \t" + std::string(text) + "\n "), v), "blanks around");
  std::int32_t i = ToInt32(v);
  fuzz_support::Check(std::uint32_t(i) == ToUint32(v), "ToInt32 and ToUint32 agree");
  if (std::isfinite(v) && std::fabs(v) < 2147483648.0)
    fuzz_support::Check(i == std::int32_t(std::trunc(v)), "ToInt32 truncates");

  // The first eight bytes as a double: every bit pattern prints and reads back.
  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    CheckPrinted(d);
  }
  return 0;
}
