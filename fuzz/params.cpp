// Parameter strings and the small text parsers of the level data (colours,
// point lists, map rows) on any text.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Fonts.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz_support::Text(data, size);

  Utils::GetParams(text);
  const auto names = Utils::paramNames;
  const auto values = Utils::paramValues;
  Check(names.size() == values.size(), "one value slot per name");
  std::size_t pieces = text.empty() ? 0 : std::size_t(std::count(text.begin(), text.end(), ',')) + 1;
  Check(names.size() == pieces, "one entry per piece");
  // Look-ups are linear: reading every name of a long text would take the
  // square of its length, so the first few and the last are read.
  for (std::size_t i = 0; i < names.size(); i++) {
    if (i >= 32 && i + 1 < names.size()) continue;
    const std::string& name = names[i];
    Check(name.find_first_of(",=") == std::string::npos, "a name holds no separator");
    Check(!values[i] || values[i]->find_first_of(",=") == std::string::npos, "a value holds no separator");
    Check(Utils::GetParamExists(name), "every name is found");
    // Readers see the first entry of a name.
    std::size_t first = std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
    Check(Utils::GetParam(name, "default") == values[first], "GetParam gives the first value");
    Check(Utils::GetParamString(name, "default") == values[first].value_or(""), "GetParamString");
    double n = Utils::GetParamNumber(name, 12345);
    Check(values[first] ? (std::isnan(n) == std::isnan(Num::Parse(*values[first]))) : std::isnan(n),
          "GetParamNumber");
    Check(Utils::GetParamInt(name, 7) == ToInt32(n), "GetParamInt is the number cut");
    Check(Utils::GetParamBool(name, true) == (values[first] == "true"), "GetParamBool");
  }
  // No name holds a ",".
  Check(Utils::GetParamInt("no,such", 7.9) == 7, "a missing name gives the default");

  // Written out and read again, the set keeps its names; an absent value
  // comes back empty.
  if (!names.empty()) {
    std::string written = Utils::MakeParamString();
    Utils::GetParams(written);
    Check(Utils::paramNames == names, "names survive MakeParamString");
    for (std::size_t i = 0; i < names.size(); i++)
      Check(Utils::paramValues[i] == values[i].value_or(""), "values survive MakeParamString");
    Utils::ChangeParam(names[0], "changed");
    Check(Utils::GetParamString(names[0]) == "changed", "ChangeParam");
  }

  Utils::rgbStringToUint(text);
  auto points = Utils::PointArrayFromString(text);
  std::size_t commas = std::size_t(std::count(text.begin(), text.end(), ','));
  Check(points.size() == ((commas + 1) % 2 == 0 ? (commas + 1) / 2 : 0), "a point per pair of pieces");
  auto cells = Utils::HexArrayFromString(text);
  Check(cells.size() == pf::utf8::Decode(text).size(), "a map cell per character");
  for (std::int32_t c : cells) Check(c >= 0 && c <= 9, "a map cell is a digit");
  return 0;
}
