#pragma once
// The in-game HUD.
#include <memory>

namespace pf {
class DisplayObject;
}

class HudController {
 public:
  // The one HUD, made by the controller's start-up.
  static inline std::unique_ptr<HudController> instance;

  // The HUD clip, laid over the game screen (none yet).
  std::shared_ptr<pf::DisplayObject> hudMC;

  void InitOnce() {}
  void SetupMuteButtons() {}
  // Reads the keys R (restart the run) and M (sound effects on or off).
  void Update();
  void InitForLevel() {}
  void StartZoneChange() {}
};
