#include "core/Vars.h"

#include <map>
#include <string>

#include "core/Num.h"

namespace {
// Until the variables document lands, the few values the engine reads.
const std::map<std::string, std::string, std::less<>> kValues = {{"autoplay_num_steps", "10"}};
}  // namespace

void Vars::InitOnce() {}

double Vars::GetVarAsNumber(std::string_view name) {
  auto it = kValues.find(name);
  return it == kValues.end() ? 0 : Num::Parse(it->second);
}

std::int32_t Vars::GetVarAsInt(std::string_view name) { return ToInt32(GetVarAsNumber(name)); }
