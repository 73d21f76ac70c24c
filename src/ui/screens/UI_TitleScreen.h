#pragma once
// The title screen, whose handlers no button calls are reached from here.
#include <cstdint>
#include <memory>

#include "ui/UI.h"

namespace pf {
class MovieClip;
}

// The main menu: Play (the first time through the start movie), the bonus
// modes, achievements, credits, clearing the save and the help overlay,
// with the top bar (its home button hidden) and the sponsor's buttons.
class UI_TitleScreen : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;

  static void buttonContinuePressed(pf::MouseEvent&);
  static void buttonBonusPressed(pf::MouseEvent&) { UI::StartTransition("bonusmodes"); }
  static void buttonAchievementsPressed(pf::MouseEvent&) {
    UI::StartTransition("achievements", nullptr, "title");
  }
  static void buttonCreditsPressed(pf::MouseEvent&) { UI::StartTransition("credits"); }
  static void buttonClearDataPopupPressed(pf::MouseEvent&) { UI::StartTransition("areyousure_cleardata"); }
  void buttonHelpPressed(pf::MouseEvent&);
  static void buttonAutoPlayPressed(pf::MouseEvent&) { StartRun(0, true, "gamescreen"); }
  static void buttonShopPressed(pf::MouseEvent&);

  // No button or event reaches these.
  void buttonHardModePressed(pf::MouseEvent&);
  void UpdateHardModeButton();
  void buttonEndMoviePressed(pf::MouseEvent&);
  void buttonUseLocalMusic(pf::MouseEvent&);
  void ButtonPlayLocalMp3_Complete();
  static void buttonUseGameMusic(pf::MouseEvent&);
  static void buttonTimetrialPressed(pf::MouseEvent&) { StartRun(1, false, "gamescreen"); }
  static void buttonCreatureCrashPressed(pf::MouseEvent&) { StartRun(2, false, "gamescreen"); }
  static void buttonCaveGamePressed(pf::MouseEvent&) { StartRun(3, false, "gamescreen"); }
  static void buttonUnlimitedGamePressed(pf::MouseEvent&) { StartRun(4, false, "gamescreen"); }
  void SetPlayerName();
  void enterframe(pf::Event&);

  // Nothing sets it.
  bool endMovieAvailable = false;

 private:
  pf::MovieClip* Child(const char* name) const;
  void TransitionComplete();
  static void StartRun(std::int32_t mode, bool autoPlay, const char* screen);

  std::shared_ptr<pf::MovieClip> mc_;
};
