#include "game/Stats.h"

#include "core/Num.h"
#include "core/Utils.h"

namespace {
Stat* Find(std::string_view name) {
  for (Stat& s : Stats::statList)
    if (s.name == name) return &s;
  Utils::traceerror("ERROR: missing stat: " + std::string(name));
  return nullptr;
}
}  // namespace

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
  for (const char* n : kNames) statList.push_back(Stat{n, 0, false, ""});
  Find("Longest Time")->displayType = "time";
  Find("Total Time")->displayType = "time";
}

void Stats::Add(std::string_view name, std::int32_t value) {
  if (Stat* s = Find(name)) {
    s->value = AddSaturated(s->value, value);
    s->hasBeenSet = true;
  }
}

void Stats::Test(std::string_view name, std::int32_t value) {
  Stat* s = Find(name);
  if (s && value > s->value) {
    s->value = value;
    s->hasBeenSet = true;
  }
}

std::int32_t Stats::GetValueByName(std::string_view name) {
  for (const Stat& s : statList)
    if (s.name == name) return s.displayType == "time" ? s.value / 50 : s.value;
  return 0;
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
  std::size_t n = statList.size();
  record.GetEach<std::int32_t>("values", n, [](std::size_t i, std::int32_t v) { statList[i].value = v; });
  record.GetEach<bool>("hasBeenSets", n, [](std::size_t i, bool v) { statList[i].hasBeenSet = v; });
}
