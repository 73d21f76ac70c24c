// Ordered parameter lists from any text, and written back.
#include <string>

#include "core/ObjParameters.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {
const bool kReady = [] {
  fuzz_support::LoadParameterDefinitions();
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kReady;
  std::string_view text = fuzz_support::Text(data, size);
  ObjParameters p;
  p.CreateAllFromString(text);
  std::string written = p.ToString();
  ObjParameters q;
  q.CreateAllFromString(written);
  Check(q.ToString() == written, "a written list reads back the same");

  // A block-like list takes only the names it already has.
  ObjParameters block;
  block.CreateAllFromString("bend_curve=0,width_width=1000");
  block.ValuesFromString(text);
  (void)block.GetValueNumber("bend_curve");
  (void)block.GetValueString("width_width");
  return 0;
}
