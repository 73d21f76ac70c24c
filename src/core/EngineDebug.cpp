/*
 * Times named stretches of a frame and shows the results as text, and can also draw the level's
 * lines over a bitmap. A frame calls StartTimers, then StartTimer and EndTimer around each
 * stretch, then StopTimers, and only then reads the results. Names, start times and durations sit
 * in three parallel lists that must grow together. StartTimers puts "total" at index 0, and the
 * percentages depend on that.
 */
#include "core/EngineDebug.h"

#include "core/Num.h"
#include "core/TextRenderer.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"

namespace {
std::int32_t Now() { return ToInt32(pf::Clock::Now()); }
}  // namespace

void EngineDebug::InitOnce() {
  timerNames.clear();
  timerStartTimes.clear();
  timerTimes.clear();
}

bool EngineDebug::IsSet(std::int32_t bit) { return (debugMode & bit) != 0; }

void EngineDebug::StartTimers() {
  timerNames = {};
  timerStartTimes = {};
  timerTimes = {};
  StartTimer("total");
}

void EngineDebug::StartTimer(const std::string& name) {
  std::int32_t t = Now();
  timerNames.push_back(name);
  timerStartTimes.push_back(t);
  // Until EndTimer runs, this entry holds the start time and not a duration.
  timerTimes.push_back(t);
}

void EngineDebug::EndTimer(const std::string& name) {
  std::int32_t t = Now();
  // The search doesn't stop at the first match, so a repeated name updates each of its entries:
  // started at 100 and 120 and ended at 150, they get 50 and 30. An unknown name changes nothing.
  for (std::size_t i = 0; i < timerNames.size(); i++)
    if (timerNames[i] == name) timerTimes[i] = t - timerStartTimes[i];
}

void EngineDebug::StopTimers() { EndTimer("total"); }

void EngineDebug::RenderTimers(pf::BitmapData* bitmap) {
  if (!bitmap || !IsSet(kTimerTable) || timerTimes.empty()) return;
  double total = timerTimes[0];
  for (std::size_t i = 0; i < timerNames.size(); i++) {
    // With a total of 16 ms, a timer of 4 ms gives 6.25 * 4 = 25 percent.
    std::int32_t pct = ToInt32((100.0 / total) * timerTimes[i]);
    std::string line =
        "Timer " + timerNames[i] + " : " + std::to_string(timerTimes[i]) + "   (" + std::to_string(pct) + "%";
    TextRenderer::RenderAt(*bitmap, 10, 100 + 15.0 * double(i), line, 0, 1, TextRenderer::JUSTIFY_LEFT);
  }
}

void EngineDebug::RenderLines(pf::BitmapData* bitmap) {
  // Calling an empty std::function would throw, so the source is checked first.
  if (!bitmap || !IsSet(kLevelLines) || !levelLinesSource) return;
  LineOverlay o = levelLinesSource();
  for (auto& line : o.lines)
    for (std::size_t i = 0; i + 1 < line.size(); i++)
      Utils::RenderDotLine(*bitmap, line[i].x - o.cameraX, line[i].y - o.cameraY, line[i + 1].x - o.cameraX,
                           line[i + 1].y - o.cameraY, 1000, 0xFFFFFF00u);
}

// There is one slot, so a nested start overwrites the outer one.
void EngineDebug::StartImmediateTimer() { immediateTime = Now(); }

void EngineDebug::StopImmediateTimer(const std::string& label) {
  Utils::print("Immediate Timer: " + std::to_string(Now() - immediateTime) + " - " + label);
}

// Takes a snapshot that later timer changes don't touch. It has at least 10 entries: 3 timers
// leave 7 blank, and 12 timers give 12.
void EngineDebug::CreateGetTimerStrings() {
  timerStrings = std::vector<std::string>(10);
  for (std::size_t i = 0; i < timerNames.size(); i++) {
    std::string s = timerNames[i] + " : " + std::to_string(timerTimes[i]);
    if (i < timerStrings->size())
      (*timerStrings)[i] = s;
    else
      timerStrings->push_back(s);
  }
}

std::string EngineDebug::GetTimerString(std::int32_t i) {
  if (!timerStrings || i < 0 || i >= std::int32_t(timerStrings->size())) return "";
  return (*timerStrings)[std::size_t(i)];
}

void EngineDebug::RenderNape(pf::BitmapData*) {}
