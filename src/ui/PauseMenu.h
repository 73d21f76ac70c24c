#pragma once
// The pause menu.
struct PauseMenu {
  static void InitOnce();
  static bool IsPaused();
  static void Unpause();

 private:
  static inline bool paused_ = false;
};
