#pragma once
// The in-game HUD.
class HudController {
 public:
  void InitOnce() {}
  void SetupMuteButtons() {}
  void Update() {}
  void InitForLevel() {}
  void StartZoneChange() {}
};
