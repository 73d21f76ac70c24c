#pragma once
// The in-game HUD: the clip "hud" laid over the game screen during a run,
// with the mode's numbers, the speed dial, the rocket bar, the launch gauge,
// the distance meter, the zone flash and the ride overlays; its pause and
// sound buttons and the keys P, R and M.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace pf {
class DisplayObject;
class MovieClip;
class Sprite;
class TextField;
}  // namespace pf

class HudController {
 public:
  // The one HUD, made by the controller's start-up.
  static inline std::unique_ptr<HudController> instance;

  // When false nothing is made and nothing is updated.
  bool enable = true;
  // The HUD clip (none before InitOnce).
  std::shared_ptr<pf::MovieClip> hudMC;
  // The topmost layer of the clip: the distance meter's bar, drawn again
  // only when the zones it shows change, with the best distance's flag and
  // the hero's face as its two children, moved along it.
  std::shared_ptr<pf::Sprite> overlaySpr;
  std::shared_ptr<pf::Sprite> meterFlag, meterFace;

  // The running ride overlay.
  double overlayCounter = 0;
  bool showGoodOverlay = false, showBadOverlay = false;
  // The speed dial's smoothed speed.
  double speedoToSpeed = 0;

  // Makes the clip and wires its buttons (they live as long as the clip).
  void InitOnce();
  // Each level start: the sound button's icon, the more-games button.
  void SetupMuteButtons();
  // Each level start (after one Update): the flash and the overlay.
  void InitForLevel();
  // Each tick of play, and once at the level start.
  void Update();
  void StartZoneChange();
  // A ride's end: the success or the failure overlay; a new one replaces
  // the one running.
  void StartGoodOverlay();
  void StartBadOverlay();
  void StopOverlay();
  void Hide();
  void Show();

  // The pause button and the R key.
  void ButtonPausePressed();
  void ButtonRestartPressed();

  // ---- handlers no button is wired to, and updaters that do nothing
  void ButtonMenuPressed() { ButtonPausePressed(); }
  // The paged help over the HUD; play stops until its OK.
  void helpPressed();
  void logoPressed() {}
  void walkthroughPressed() {}
  void UpdateScore() {}
  void UpdateCannonPower(std::int32_t) {}
  void UpdateMultiplier() {}
  void UpdateTime() {}
  void ShowDriftTime() {}

  // ---- the racing pieces and the tutorial: nothing in play shows them
  // The tutorial: one page of the clip "tutorial" at a time, each shown once
  // a save; its "nextBtn" ends the page.
  void InitTutorial();
  void ShowTutorialPage(std::int32_t page);
  void EndTutorialPage();
  void TutorialNextPressed();
  void UpdateTutorial();
  std::int32_t tutorialPage = 1;
  // The checkpoints' depths, collected at each level start, and their bar.
  void InitProgressBarForLevel();
  void UpdateProgressBar();
  std::vector<double> progressBarCheckpoints;
  // "raceOver" (finished) or "lapComplete" for lapOverlayTicks ticks.
  void StartLapOverlay(bool finished);
  void UpdateLapOverlay();
  void ResetLapOverlay();
  bool lapOverlayFinished = false, lapOverlayActive = false;
  std::int32_t lapOverlayTimer = 0;
  static constexpr std::int32_t lapOverlayTicks = 150;
  // The bend arrow: frame 0 hides it, another shows it for a while.
  void SetBendArrow(std::int32_t frame);
  void UpdateBendArrow();
  std::int32_t bendArrowTimer = 0;
  static constexpr std::int32_t bendArrowTimerMax = 60, bendArrowGrowTicks = 20;
  // The start lights: a frame a tick, three beeps, gone after the last.
  void StartStartLights();
  void UpdateStartLights();
  std::int32_t startLightTimer = 0;
  bool startLightVisible = false;
  // The rev needle "needle_rpm".
  void UpdateTacho();
  double tachoAngle = 0;
  // The start message "start_msg".
  void InitStartPopup();
  void StartPopup();
  std::int32_t startPopupFrame = 1;
  // "extraTime": plays once, hides at its last frame.
  void ShowExtraTime(bool show);
  void UpdateExtraTime();
  // The drift texts.
  void ShowStartDrifting(bool show);
  void ShowFlipIt(bool show);
  void ShowChain(bool show, std::int32_t count);
  // The lap ("lap") and race position ("pos") texts.
  void UpdateLap();
  void UpdatePosition();
  // Hides them all (InitOnce); they stay hidden in play.
  void HideSwitchedOffPieces();
  // The racers in the race, for the position text (the racing layer fills
  // it in; none without it).
  static inline std::function<std::int32_t()> numRacers;

  // A named descendant of the clip ("speedo.pointer"), or null.
  pf::DisplayObject* Child(std::string_view path) const;
  pf::MovieClip* ChildClip(std::string_view path) const;
  pf::TextField* ChildText(std::string_view path) const;

 private:
  // The zone flash's art rasterised this level: a copy of the clip, and
  // the next of its pieces to draw out of sight.
  bool zoneFlashWarm_ = false;
  std::shared_ptr<pf::MovieClip> flashCopy_;
  int flashPiece_ = 0;
  void InitZoneChange();
  void UpdateDebugTexts();
  void UpdateGoodBadOverlays();
  void UpdateSpeedo();
  void UpdateZoneChange();
  void WarmZoneChange();
  void UpdateLauncher();
  void UpdateBombBar();
  void UpdateModePanels();
  void DrawDistanceMeter();
  void ClearDistanceMeter();
  void UpdateKeyPresses();
  // What the meter's pieces were drawn from: the bar's zone ends (x) and
  // the bitmaps of the flag and the face.
  std::vector<double> meterTicks;
  bool meterBarDrawn = false;
  const void* meterFlagArt = nullptr;
  const void* meterFaceArt = nullptr;
};
