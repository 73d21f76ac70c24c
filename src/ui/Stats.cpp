/*
 * Keeps integer totals and maxima by name in one map made on first use; an unknown name reads as
 * 0.
 */
#include "ui/Stats.h"

#include <map>

#include "core/Num.h"

namespace {
std::map<std::string, std::int32_t, std::less<>>& Values() {
  static std::map<std::string, std::int32_t, std::less<>> values;
  return values;
}
}  // namespace

void Stats::InitOnce() { ResetStats(); }
void Stats::ResetStats() { Values().clear(); }
void Stats::Add(std::string_view name, std::int32_t value) {
  auto& v = Values()[std::string(name)];
  // The sum is formed in double, where two 32-bit values add exactly, so it cannot overflow before
  // ToInt32 narrows it.
  v = ToInt32(double(v) + value);
}
void Stats::Test(std::string_view name, std::int32_t value) {
  auto& v = Values()[std::string(name)];
  if (value > v) v = value;
}
std::int32_t Stats::GetValueByName(std::string_view name) {
  auto it = Values().find(name);
  return it == Values().end() ? 0 : it->second;
}
