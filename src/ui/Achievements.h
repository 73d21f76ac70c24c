#pragma once
// Achievements driven by named tests.
struct Achievements {
  static void InitOnce() {}
  static void ClearAll() {}
  static void ResetForLevel() {}
  static void TestAll() {}
  // True while popups are queued.
  static bool UpdateDisplayQueue() { return false; }
};
