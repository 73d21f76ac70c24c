/*
 * Keeps the statistics in one shared vector, which ResetStats has to fill before the other calls
 * can find anything. Add and Test look a statistic up by name and change its value, while the text
 * getters read by position. The save pair writes values and flags as two parallel lists without
 * names, so reordering the statistics would hand old saved values to the wrong ones.
 */
#include "game/Stats.h"

#include <utility>

#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Trace.h"

namespace {

// Starts a "lowest" statistic so high that the first smaller value offered counts as better.
constexpr std::int32_t kLowestStart = 99999999;

// The statistic of exactly that name; a name the list lacks is refused with
// a trace line.
Stat* Find(std::string_view name) {
  // The pointer handed back leads into statList, so it is valid only until ResetStats clears the
  // vector.
  for (Stat& s : Stats::statList)
    if (s.name == name) return &s;
  pf::Trace("ERROR: missing stat: " + std::string(name));
  return nullptr;
}

const Stat* At(std::int32_t index) {
  if (index < 0 || index >= Stats::GetCount()) return nullptr;
  return &Stats::statList[std::size_t(index)];
}

}  // namespace

// Members are initialised in the order the class declares them, so value compares kind before type
// moves it away. Declaring type ahead of value would break that comparison.
Stat::Stat(std::string statName, bool popup, std::string kind)
    : name(std::move(statName)),
      value(kind == "lowest" ? kLowestStart : 0),
      type(std::move(kind)),
      displayPopup(popup) {}

void Stats::ResetStats() {
  static constexpr const char* kNames[] = {
      "Furthest Distance",      "Highest Height",
      "Longest Time",           "Most Cash",
      "Total Animals Hit",      "Total Special Animals Hit",
      "Total Biscuits Hit",     "Total Shuttle Rides",
      "Total Cash Collected",   "Total Launches",
      "Total Distance",         "Total Time",
      "Most Animals Hit",       "Most Special Animals Hit",
      "Most Biscuits Hit",      "Total Bounces",
      "Total Rockets Used",     "Most Rockets Used",
      "Total Full Blasts",      "Most Full Blasts In A Row",
      "Same Creature In A Row", "Baddies In A Row",
      "Smoke Generated",        "Creature Crash Best",
      "TimeTrial Best",         "Space Vellup Best",
  };
  statList.clear();
  for (const char* n : kNames) statList.emplace_back(n);
  // "TimeTrial Best" is not matched here, so it is shown as a plain number.
  for (Stat& s : statList)
    if (s.name == "Longest Time" || s.name == "Total Time") s.displayType = "time";
}

// An amount of 0 leaves the value alone but still sets both flags.
void Stats::Add(std::string_view name, std::int32_t amount) {
  Stat* s = Find(name);
  if (!s || s->type != "highest") return;
  s->value = AddSaturated(s->value, amount);
  s->newRecordSet = s->hasBeenSet = true;
}

void Stats::Test(std::string_view name, std::int32_t value) {
  Stat* s = Find(name);
  if (!s) return;
  // A tie is no new best: 0 offered to a fresh "highest" statistic changes neither its value nor
  // its flags.
  const bool better = s->type == "lowest" ? value < s->value : value > s->value;
  if (!better) return;
  s->value = value;
  s->newRecordSet = s->hasBeenSet = true;
}

std::int32_t Stats::GetValueByName(std::string_view name) {
  // Whole-number division drops the part second, so 149 ticks give 2. An unlisted name leaves no
  // trace line here, unlike in Find.
  for (const Stat& s : statList)
    if (s.name == name) return s.displayType == "time" ? s.value / 50 : s.value;
  return 0;
}

std::string Stats::GetValueString(std::int32_t index) {
  const Stat* s = At(index);
  if (!s) return "";
  return s->displayType == "time" ? Utils::CounterToMinutesSecondsMilisecondsString(s->value)
                                  : std::to_string(s->value);
}

std::string Stats::GetString(std::int32_t index) {
  const Stat* s = At(index);
  return s ? s->name + ":  " + GetValueString(index) : "";
}

std::string Stats::GetAllNames() {
  std::string out;
  for (const Stat& s : statList) out += s.name + "\n";
  return out;
}

std::string Stats::GetAllValues() {
  std::string out;
  for (std::int32_t i = 0; i < GetCount(); i++) out += GetValueString(i) + "\n";
  return out;
}

std::string Stats::GetAllString() {
  std::string out;
  for (std::int32_t i = 0; i < GetCount(); i++) out += GetString(i) + "\n";
  return out;
}

void Stats::TraceAll() {
  // Prints the stored value, so a "time" statistic appears in ticks.
  for (const Stat& s : statList) pf::Trace("STAT " + s.name + ":  " + std::to_string(s.value));
}

SaveValue Stats::ToSharedObject() {
  SaveValue values = SaveValue::array(), flags = SaveValue::array();
  for (const Stat& s : statList) {
    values.push_back(s.value);
    flags.push_back(s.hasBeenSet);
  }
  SaveValue r = SaveValue::object();
  r["values"] = values;
  r["hasBeenSets"] = flags;
  return r;
}

void Stats::FromSharedObject(const SaveRecord& record) {
  if (!record.HasLists({"values", "hasBeenSets"})) return;
  const std::size_t n = statList.size();
  // Assigns directly instead of going through Test, so a saved value also replaces a higher
  // current one. newRecordSet is not part of the save and stays as it is.
  record.GetEach<std::int32_t>("values", n, [](std::size_t i, std::int32_t v) { statList[i].value = v; });
  record.GetEach<bool>("hasBeenSets", n, [](std::size_t i, bool v) { statList[i].hasBeenSet = v; });
}
