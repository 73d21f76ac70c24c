// The statistics: the fixed list, the Add and Test rules, the time texts,
// names the list lacks, and the save section.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/Stats.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

std::vector<std::int32_t> Values() {
  std::vector<std::int32_t> v;
  for (const Stat& s : Stats::statList) v.push_back(s.value);
  return v;
}

TEST(Stats, TheFixedListStartsAtNothing) {
  Stats::statList.clear();
  Stats::InitOnce();
  ASSERT_EQ(Stats::GetCount(), 26);
  struct Case {
    int pos;
    const char* name;
    const char* display;
  } cases[] = {
      {0, "Furthest Distance", ""}, {2, "Longest Time", "time"},           {9, "Total Launches", ""},
      {11, "Total Time", "time"},   {19, "Most Full Blasts In A Row", ""}, {25, "Space Vellup Best", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Stats::statList[c.pos].name, c.name);
    EXPECT_EQ(Stats::statList[c.pos].displayType, c.display) << c.name;
  }
  for (const Stat& s : Stats::statList) {
    EXPECT_EQ(s.value, 0) << s.name;
    EXPECT_EQ(s.type, "highest") << s.name;
    EXPECT_FALSE(s.hasBeenSet || s.newRecordSet || s.displayPopup) << s.name;
  }
  EXPECT_EQ(Stats::GetValueString(2), "0:00:00");
  EXPECT_EQ(Stats::GetString(9), "Total Launches:  0");
}

// Test keeps the best value offered; Add adds and marks, whatever the amount.
TEST(Stats, TestKeepsTheBestAndAddAccumulates) {
  struct Op {
    bool add;
    std::int32_t v;
  };
  struct Case {
    std::vector<Op> ops;
    std::int32_t want;
    bool set;
  } cases[] = {
      {{{false, 700}, {false, 500}}, 700, true},
      {{{false, 700}, {false, 701}}, 701, true},
      {{{false, 700}, {false, 700}}, 700, true},
      {{{false, 0}}, 0, false},
      {{{false, -5}}, 0, false},
      {{{true, 1}}, 1, true},
      {{{true, 0}}, 0, true},
      {{{true, 3}, {false, 2}}, 3, true},
      {{{true, 3}, {true, -1}}, 2, true},
  };
  for (const auto& c : cases) {
    Stats::ResetStats();
    for (const Op& op : c.ops) op.add ? Stats::Add("Most Cash", op.v) : Stats::Test("Most Cash", op.v);
    const Stat& s = Stats::statList[3];
    EXPECT_EQ(s.value, c.want) << c.ops.size() << " ops, first " << c.ops[0].v;
    EXPECT_EQ(s.hasBeenSet, c.set) << c.want;
    EXPECT_EQ(s.newRecordSet, c.set) << c.want;
  }
}

// A statistic of the lowest kind (none of the list is) only goes down, and
// Add leaves it.
TEST(Stats, TheLowestKindOnlyGoesDown) {
  Stats::ResetStats();
  Stats::statList.emplace_back("Quickest Lap", false, "lowest");
  EXPECT_EQ(Stats::GetValueByName("Quickest Lap"), 99999999);
  Stats::Add("Quickest Lap", -5);
  EXPECT_EQ(Stats::GetValueByName("Quickest Lap"), 99999999);
  EXPECT_FALSE(Stats::statList.back().hasBeenSet);
  Stats::Test("Quickest Lap", 400);
  Stats::Test("Quickest Lap", 500);
  EXPECT_EQ(Stats::GetValueByName("Quickest Lap"), 400);
  Stats::ResetStats();
}

// A sum that leaves the 32-bit range stays at its end instead of wrapping
// to the other (a total that turns negative after one more run).
TEST(Stats, SumsStopAtTheThirtyTwoBitEnds) {
  struct Case {
    std::int32_t value, add, want;
  } cases[] = {
      {10, 5, 15},        {-10, 3, -7},     {kMax, 1, kMax},  {kMax - 5, 100, kMax},
      {kMax, kMax, kMax}, {kMin, -1, kMin}, {-5, kMin, kMin}, {kMax, kMin, -1},
  };
  for (const auto& c : cases) {
    Stats::ResetStats();
    Stats::Add("Total Launches", c.value);
    Stats::Add("Total Launches", c.add);
    EXPECT_EQ(Stats::GetValueByName("Total Launches"), c.want) << c.value << " + " << c.add;
  }
}

// The time statistics hold ticks: whole seconds by name, minutes, seconds
// and hundredths as text.
TEST(Stats, TimeStatisticsReadAsSecondsAndAsText) {
  struct Case {
    std::int32_t ticks;
    std::int32_t seconds;
    const char* text;
  } cases[] = {{0, 0, "0:00:00"},     {49, 0, "0:00:98"},    {450, 9, "0:09:00"},
               {3000, 60, "1:00:00"}, {3049, 60, "1:00:98"}, {180025, 3600, "60:00:50"}};
  for (const auto& c : cases) {
    Stats::ResetStats();
    Stats::Add("Total Time", c.ticks);
    Stats::Test("Longest Time", c.ticks);
    EXPECT_EQ(Stats::GetValueByName("Total Time"), c.seconds) << c.ticks;
    EXPECT_EQ(Stats::GetValueByName("Longest Time"), c.seconds) << c.ticks;
    EXPECT_EQ(Stats::GetValueString(11), c.text) << c.ticks;
    EXPECT_EQ(Stats::GetValueString(2), c.text) << c.ticks;
  }
  // 3000 ticks one at a time, as the tick feeds it.
  Stats::ResetStats();
  for (int i = 0; i < 3000; i++) Stats::Add("Total Time", 1);
  EXPECT_EQ(Stats::GetValueByName("Total Time"), 60);
  EXPECT_EQ(Stats::statList[11].value, 3000);
  // A plain statistic reads as it is.
  Stats::Add("Total Distance", 3049);
  EXPECT_EQ(Stats::GetValueByName("Total Distance"), 3049);
  EXPECT_EQ(Stats::GetValueString(10), "3049");
}

// A name the list lacks (names are exact) is refused with a trace line and
// changes nothing: no new statistic, no other one touched.
TEST(Stats, ANameTheListLacksIsRefused) {
  for (const char* name : {"Total launches", "Total Launches ", "Nope", ""}) {
    Stats::ResetStats();
    Stats::Add("Total Launches", 4);
    const std::vector<std::int32_t> before = Values();
    TraceCapture trace;
    Stats::Add(name, 5);
    Stats::Test(name, 9);
    EXPECT_EQ(Stats::GetValueByName(name), 0) << name;
    EXPECT_EQ(Stats::GetCount(), 26) << name;
    EXPECT_EQ(Values(), before) << name;
    EXPECT_EQ(trace.lines(), std::vector<std::string>(2, "ERROR: missing stat: " + std::string(name)));
  }
  for (std::int32_t i : {-1, 26, kMax, kMin}) {
    EXPECT_EQ(Stats::GetValueString(i), "") << i;
    EXPECT_EQ(Stats::GetString(i), "") << i;
  }
}

TEST(Stats, TheListAsText) {
  Stats::ResetStats();
  Stats::Add("Total Time", 3049);
  const std::string names = Stats::GetAllNames(), values = Stats::GetAllValues(),
                    lines = Stats::GetAllString();
  EXPECT_TRUE(names.starts_with("Furthest Distance\nHighest Height\n"));
  EXPECT_TRUE(names.ends_with("Space Vellup Best\n"));
  EXPECT_NE(values.find("\n1:00:98\n"), std::string::npos);
  EXPECT_NE(lines.find("\nTotal Time:  1:00:98\n"), std::string::npos);
  TraceCapture trace;
  Stats::TraceAll();
  ASSERT_EQ(trace.lines().size(), 26u);
  EXPECT_EQ(trace.lines()[11], "STAT Total Time:  3049");
}

// The save section restores by position as far as both lists go; what is
// not a whole number (or true or false) is skipped, the rest ignored.
TEST(Stats, TheSaveSectionComesBackBoundedAndTypeChecked) {
  Stats::ResetStats();
  for (int i = 0; i < 26; i++) Stats::Add(Stats::statList[i].name, 100 + i);
  Stats::statList[5].hasBeenSet = false;
  const SaveValue written = Stats::ToSharedObject();
  ASSERT_EQ(written["values"].size(), 26u);

  auto list = [](std::initializer_list<SaveValue> v) { return SaveValue(v); };
  struct Case {
    const char* what;
    SaveValue section;
    std::vector<std::int32_t> want;  // the first values after the load
    std::int32_t last;               // and the value at position 25
    bool set0;                       // hasBeenSet of position 0
    bool traced;                     // a line said what was not taken
  } cases[] = {
      {"as written", written, {100, 101, 102}, 125, true, false},
      {"short", SaveValue{{"values", list({7, 8})}, {"hasBeenSets", list({true})}}, {7, 8, 0}, 0, true, true},
      {"long",
       SaveValue{{"values", SaveValue(std::vector<std::int32_t>(30, 9))},
                 {"hasBeenSets", SaveValue(std::vector<bool>(30, true))}},
       {9, 9, 9},
       9,
       true,
       true},
      {"wrongly typed",
       SaveValue{{"values", list({"12", 13, 1e12, 2.5, -4})}, {"hasBeenSets", list({1, true})}},
       {0, 13, 0},
       0,
       false,
       true},
      {"values not a list",
       SaveValue{{"values", 5}, {"hasBeenSets", list({true})}},
       {0, 0, 0},
       0,
       false,
       true},
      {"no flags", SaveValue{{"values", list({1, 2})}}, {0, 0, 0}, 0, false, true},
      {"no section", SaveValue(), {0, 0, 0}, 0, false, false},
  };
  for (auto& c : cases) {
    Stats::ResetStats();
    TraceCapture trace;
    const bool present = !c.section.is_null();
    SaveRecord record("stats", present ? &c.section : nullptr);
    Stats::FromSharedObject(record);
    EXPECT_EQ(Stats::GetCount(), 26) << c.what;
    const std::vector<std::int32_t> got = Values();
    EXPECT_EQ(std::vector<std::int32_t>(got.begin(), got.begin() + std::ptrdiff_t(c.want.size())), c.want)
        << c.what;
    EXPECT_EQ(got[25], c.last) << c.what;
    EXPECT_EQ(Stats::statList[0].hasBeenSet, c.set0) << c.what;
    EXPECT_EQ(!trace.lines().empty(), c.traced) << c.what;
  }
  // Written and read back: every value and flag by position.
  Stats::ResetStats();
  Stats::FromSharedObject(SaveRecord("stats", &written));
  for (int i = 0; i < 26; i++) {
    EXPECT_EQ(Stats::statList[i].value, 100 + i) << i;
    EXPECT_EQ(Stats::statList[i].hasBeenSet, i != 5) << i;
  }
  Stats::ResetStats();
}

}  // namespace
