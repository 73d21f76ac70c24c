/*
 * Drives EngineDebug's timers from a clock set by hand and checks the recorded times, their
 * strings and the two debug drawings. StartTimers empties the lists and opens the entry "total";
 * StartTimer and EndTimer open and close named entries, and StopTimers closes the total. This
 * state is static, so the fixture resets the mode, the strings and the line source before a test
 * runs. Drawing depends on a bit of debugMode: 2 for the timer table, 1 for the level lines.
 */
#include <gtest/gtest.h>

#include "core/EngineDebug.h"
#include "core/GraphicObjects.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"

namespace {

struct Timers : ::testing::Test {
  double now = 0;
  void SetUp() override {
    pf::Clock::SetSource([this] { return now; });
    EngineDebug::InitOnce();
    EngineDebug::debugMode = 0;
    EngineDebug::timerStrings.reset();
    EngineDebug::levelLinesSource = nullptr;
  }
  void TearDown() override {
    // The clock's lambda holds this, so it has to go before the fixture does.
    pf::Clock::SetSource(nullptr);
    EngineDebug::debugMode = 0;
    EngineDebug::levelLinesSource = nullptr;
  }
  static int Count(const pf::BitmapData& b, std::uint32_t argb) {
    int n = 0;
    for (int y = 0; y < b.height(); y++)
      for (int x = 0; x < b.width(); x++) n += b.getPixel32(x, y) == argb;
    return n;
  }
};

TEST_F(Timers, RestartingANameMeasuresEveryEntryToTheLatestEnd) {
  EngineDebug::StartTimers();
  now = 10;
  EngineDebug::StartTimer("sort");
  now = 12;
  EngineDebug::EndTimer("sort");
  now = 15;
  EngineDebug::StartTimer("sort");
  now = 16;
  EngineDebug::EndTimer("sort");
  now = 20.9;  // the clock's fraction is dropped
  EngineDebug::StopTimers();
  ASSERT_EQ(EngineDebug::timerNames, (std::vector<std::string>{"total", "sort", "sort"}));
  // The second EndTimer rewrites both "sort" entries: 16 - 10 = 6 replaces the earlier 2, and the
  // later entry gets 16 - 15 = 1. The two overlap, so their sum isn't the time spent sorting.
  EXPECT_EQ(EngineDebug::timerTimes, (std::vector<std::int32_t>{20, 6, 1}));
  EXPECT_EQ(EngineDebug::timerStartTimes, (std::vector<std::int32_t>{0, 10, 15}));
  // An unended timer keeps its start time as its time.
  now = 30;
  EngineDebug::StartTimers();
  now = 31;
  EngineDebug::StartTimer("render");
  EXPECT_EQ(EngineDebug::timerTimes, (std::vector<std::int32_t>{30, 31}));
}

TEST_F(Timers, Bits) {
  struct Case {
    std::int32_t mode, bit;
    bool set;
  } cases[] = {{0, 1, false}, {0, 2, false}, {1, 1, true}, {1, 2, false},
               {2, 3, true},  {1, 3, true},  {3, 4, false}};
  for (auto& c : cases) {
    EngineDebug::debugMode = c.mode;
    // One shared bit is enough: mode 2 passes for 3, while mode 3 has nothing in common with 4.
    EXPECT_EQ(EngineDebug::IsSet(c.bit), c.set) << c.mode << " & " << c.bit;
  }
}

TEST_F(Timers, TheTableShowsOnlyWithItsBit) {
  GraphicObjects::InitOnce();
  EngineDebug::StartTimers();
  EngineDebug::StartTimer("render");
  EngineDebug::EndTimer("render");
  EngineDebug::StopTimers();  // under a millisecond: 0 %, no division by zero
  pf::BitmapData b(320, 200, true, 0xFF000000);
  EngineDebug::RenderTimers(&b);
  EngineDebug::RenderTimers(nullptr);
  EXPECT_EQ(Count(b, 0xFFFFFFFF), 0);
  EngineDebug::debugMode = 1;
  EngineDebug::RenderTimers(&b);
  EXPECT_EQ(Count(b, 0xFFFFFFFF), 0);
  EngineDebug::debugMode = 2;
  EngineDebug::RenderTimers(&b);
  // Two lines of text from y 100, 15 apart.
  bool line0 = false, line1 = false, below = false;
  int lit = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      if ((b.getPixel32(x, y) & 0xFF) > 0xC0) {
        lit++;
        line0 |= y >= 100 && y < 115;
        line1 |= y >= 118 && y < 130;
        // Also catches light above y 100 or left of x 10, so a stray pixel on those sides fails
        // the test too.
        below |= y >= 135 || y < 100 || x < 10;
      }
  EXPECT_GT(lit, 100);
  EXPECT_TRUE(line0);
  EXPECT_TRUE(line1);
  EXPECT_FALSE(below);
}

TEST_F(Timers, TimerStrings) {
  EXPECT_EQ(EngineDebug::GetTimerString(0), "");
  EngineDebug::StartTimers();
  for (int i = 0; i < 11; i++) EngineDebug::StartTimer(std::string("t").append(std::to_string(i)));
  now = 5;
  EngineDebug::EndTimer("t3");
  EngineDebug::CreateGetTimerStrings();
  // The total and t0 to t10 make twelve entries, which puts t3 at index 4. StopTimers hasn't run,
  // so the total still shows its start time, 0.
  ASSERT_EQ(EngineDebug::timerStrings->size(), 12u);  // ten to start with, grown past them
  EXPECT_EQ(EngineDebug::GetTimerString(0), "total : 0");
  EXPECT_EQ(EngineDebug::GetTimerString(4), "t3 : 5");
  EXPECT_EQ(EngineDebug::GetTimerString(11), "t10 : 0");
  EXPECT_EQ(EngineDebug::GetTimerString(12), "");
  EXPECT_EQ(EngineDebug::GetTimerString(-1), "");
}

TEST_F(Timers, LineOverlayDrawsLevelLinesLessTheCamera) {
  EngineDebug::levelLinesSource = [] {
    EngineDebug::LineOverlay o;
    o.lines = {{{110, 20}, {150, 20}, {150, 40}}, {{0, 0}}};
    o.cameraX = 100;
    o.cameraY = 10;
    return o;
  };
  pf::BitmapData b(64, 64, true, 0);
  EngineDebug::RenderLines(&b);
  EXPECT_EQ(Count(b, 0xFFFFFF00), 0);
  EngineDebug::debugMode = 1;
  EngineDebug::RenderLines(&b);
  // The bit is still set here, so the mode isn't what turns the null target away.
  EngineDebug::RenderLines(nullptr);
  // Level point (110, 20) less the camera's (100, 10) gives (10, 10).
  EXPECT_EQ(b.getPixel32(10, 10), 0xFFFFFF00u);
  EXPECT_EQ(b.getPixel32(30, 10), 0xFFFFFF00u);
  EXPECT_EQ(b.getPixel32(50, 20), 0xFFFFFF00u);
  EXPECT_EQ(b.getPixel32(10, 30), 0u);
  // Dotted along the two segments only, the one-point line drawing nothing.
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++)
      if (b.getPixel32(x, y) == 0xFFFFFF00) {
        EXPECT_TRUE((y == 10 && x >= 10 && x <= 50) || (x == 50 && y >= 10 && y <= 30)) << x << "," << y;
      }
  // The segments cover 41 pixels across and 20 more down, 61 in all; the bound lets two be
  // missing.
  EXPECT_GE(Count(b, 0xFFFFFF00), 59);
}

}  // namespace
