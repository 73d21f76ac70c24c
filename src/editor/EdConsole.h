#pragma once
// The editor's message console: each message goes to the trace channel and
// stays active for a count of frames; nothing draws the lists.
#include <cstdint>
#include <string>
#include <vector>

struct EdConsoleItem {
  std::string text;
  std::int32_t timer = 50;  // frames
};

struct EdConsole {
  static inline std::vector<EdConsoleItem> lineList;    // every message, for the run
  static inline std::vector<EdConsoleItem> activeList;  // those still counting

  static void InitOnce();
  static void Add(const std::string& text);
  // One frame off every active item; those run out leave the list.
  static void UpdateOncePerFrame();
};
