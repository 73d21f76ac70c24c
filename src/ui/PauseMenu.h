#pragma once
// The pause menu: the clip "Screen_Pause" over everything while a run is
// held, with Continue, Replay, Main menu and the paged help.
#include <memory>

namespace pf {
class MovieClip;
struct MouseEvent;
}  // namespace pf

struct PauseMenu {
  static void InitOnce();
  // Opens the menu (callers check IsPaused first).
  static void Pause();
  // While open the tick and the frame render do nothing.
  static bool IsPaused();
  // Closes it; no key held meanwhile counts as pressed afterwards.
  static void Unpause();

  static void pressed_buttonContinue(pf::MouseEvent& e);
  // A new run on the same screen, the old run's sounds stopped.
  static void pressed_buttonRestartLevel(pf::MouseEvent& e);
  static void pressed_buttonQuit(pf::MouseEvent& e);
  // The paged help inside the menu's clip; the menu stays open.
  static void pressed_buttonHelp(pf::MouseEvent& e);

  // The open menu's clip, or null.
  static pf::MovieClip* Clip();

 private:
  static inline bool active_ = false;
  static inline std::shared_ptr<pf::MovieClip> pauseMC;
};
