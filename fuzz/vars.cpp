// The variables document reader on any text.
#include "core/Vars.h"

#include <cmath>
#include <string>

#include "core/Num.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Vars::DecodeXML(fuzz_support::Text(data, size));
  for (const Var& v : Vars::list) {
    // A name may occur twice, so the checks below compare with the entry found, not with v.
    const Var* found = Vars::GetVar(v.name);
    Check(found && found->name == v.name, "every variable is found by its name");
    double n = Vars::GetVarAsNumber(v.name);
    double want = Num::Parse(found->valueString);
    // NaN never equals itself, so an unreadable number needs its own comparison.
    Check(std::isnan(want) ? std::isnan(n) : n == want, "GetVarAsNumber reads the first value");
    Check(Vars::GetVarAsInt(v.name) == ToInt32(n), "GetVarAsInt is the number cut");
    Check(Vars::GetVarAsString(v.name) == found->valueString, "GetVarAsString");
  }
  // The input may itself define a variable called "missing"; the default is checked only when it
  // does not.
  if (!Vars::GetVar("missing")) Check(Vars::GetVarAsNumber("missing") == 0, "a missing name reads 0");
  Vars::TraceAll();
  return 0;
}
