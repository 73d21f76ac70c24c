#pragma once
// The in-game HUD: the clip "hud" laid over the game screen during a run,
// with the mode's numbers, the speed dial, the rocket bar, the launch gauge,
// the distance meter, the zone flash and the ride overlays; its pause and
// sound buttons and the keys P, R and M.
#include <memory>
#include <string_view>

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
  // The topmost layer of the clip, cleared each update; the distance meter.
  std::shared_ptr<pf::Sprite> overlaySpr;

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

  // A named descendant of the clip ("speedo.pointer"), or null.
  pf::DisplayObject* Child(std::string_view path) const;
  pf::MovieClip* ChildClip(std::string_view path) const;
  pf::TextField* ChildText(std::string_view path) const;

 private:
  void InitZoneChange();
  void UpdateDebugTexts();
  void UpdateGoodBadOverlays();
  void UpdateSpeedo();
  void UpdateZoneChange();
  void UpdateLauncher();
  void UpdateBombBar();
  void UpdateModePanels();
  void DrawDistanceMeter();
  void UpdateKeyPresses();
};
