/*
 * Reads one section of the save store field by field, leaving the owner's variable untouched
 * whenever a value does not fit. Field and List find the value, the Convert overloads check its
 * type and range, and Report or Reject trace the outcome. Only Reject and HasLists add to the
 * count that later makes SaveData keep the old file. The record merely points at the section, so
 * the parsed store must outlive it.
 */
#include "core/SaveRecord.h"

#include <cmath>
#include <limits>

#include "platform/Trace.h"

SaveRecord::SaveRecord(std::string section, const SaveValue* value)
    : section_(std::move(section)), value_(value) {}

bool SaveRecord::Convert(const SaveValue& v, std::int32_t& out) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  // Unsigned values come first because the library's is_number_integer is true for them too, and
  // reading a huge one as signed would wrap: 18446744073709551615 would pass as -1.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > std::uint64_t(hi)) return false;
    out = std::int32_t(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return false;
    out = std::int32_t(i);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A float is taken only when it is whole and in range: 3.0 gives 3, 2.5 is refused. The
    // negated range test refuses NaN as well, and it must precede the cast, which is undefined for
    // values out of range.
    if (!(d >= lo && d <= hi) || std::trunc(d) != d) return false;
    out = std::int32_t(d);
    return true;
  }
  return false;
}

bool SaveRecord::Convert(const SaveValue& v, double& out) {
  // Whole numbers are accepted here too, so a double saved as 3 still loads.
  if (!v.is_number()) return false;
  out = v.get<double>();
  return true;
}

bool SaveRecord::Convert(const SaveValue& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool SaveRecord::Convert(const SaveValue& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

void SaveRecord::Report(std::string_view key, std::string_view what) const {
  pf::Trace("save: " + section_ + "." + std::string(key) + " " + std::string(what));
}

void SaveRecord::Reject(std::string_view key, std::string_view what) const {
  // bad_ is mutable because the reads that count their failures are const.
  bad_++;
  Report(key, what);
}

const SaveValue* SaveRecord::Field(std::string_view key) const {
  // Silent, since SaveData::Load has already traced the lacking section.
  if (!value_) return nullptr;
  auto it = value_->find(key);
  if (it == value_->end()) {
    // Reported but not counted: a missing field loses nothing the file held.
    Report(key, "is missing; kept as it was");
    return nullptr;
  }
  return &*it;
}

const SaveValue* SaveRecord::List(std::string_view key) const {
  const SaveValue* v = Field(key);
  if (v && !v->is_array()) {
    Reject(key, "is not a list; kept as it was");
    return nullptr;
  }
  return v;
}

// Only the Get overloads below use this template, so its body can stay in this file.
template <class T>
bool SaveRecord::GetField(std::string_view key, T& out) const {
  const SaveValue* v = Field(key);
  if (!v) return false;
  if (Convert(*v, out)) return true;
  Reject(key, std::string("is not ") + Kind(T{}) + "; kept as it was");
  return false;
}

bool SaveRecord::Get(std::string_view key, std::int32_t& out) const { return GetField(key, out); }
bool SaveRecord::Get(std::string_view key, double& out) const { return GetField(key, out); }
bool SaveRecord::Get(std::string_view key, bool& out) const { return GetField(key, out); }
bool SaveRecord::Get(std::string_view key, std::string& out) const { return GetField(key, out); }

bool SaveRecord::HasLists(std::initializer_list<std::string_view> keys) const {
  if (!value_) return false;
  for (auto key : keys) {
    // A missing list is not counted by List, so the count is raised here if the section holds
    // anything at all. A list of the wrong type is thus counted twice, which is harmless as Load
    // only tests for nonzero.
    if (List(key)) continue;
    // The owner reads none of the lists that are there.
    if (!value_->empty()) bad_++;
    return false;
  }
  return true;
}

std::size_t SaveRecord::ListSize(std::string_view key) const {
  if (!value_) return 0;
  auto it = value_->find(key);
  return it != value_->end() && it->is_array() ? it->size() : 0;
}

// Five entries for three are rejected, as two values go unread; two for three are only reported.
// GetList passes the same number twice, so it gets neither length message.
void SaveRecord::ReportList(std::string_view key, const Skips& skips, const char* kind, std::size_t size,
                            std::size_t count) const {
  if (skips.count)
    Reject(key, std::to_string(skips.count) + " entries skipped, not " + kind + " (the first at " +
                    std::to_string(skips.first) + ")");
  if (size > count)
    Reject(key,
           "has " + std::to_string(size) + " entries for " + std::to_string(count) + "; the rest ignored");
  else if (size < count)
    Report(key, "has " + std::to_string(size) + " entries for " + std::to_string(count) +
                    "; the others kept as they were");
}
