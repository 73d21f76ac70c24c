#pragma once
// The launch gauge: the power the hero fires with. The HUD swings it while
// the hero waits in the launcher and draws it; the hero reads the position
// when the player clicks, the launcher for its firing effects.
#include <cstdint>

struct LaunchGauge {
  // 0 to 1; 1 is a full blast.
  static inline double launcherPos = 0;
  // The step of each swing, +0.05 or -0.05.
  static inline double launcherPosVel = 0.05;
  static inline double launcherAngle = 0;
  static inline double launcherAngleMin = 0, launcherAngleMax = 0;

  // Each level start: at 0 rising, the angle at its lower bound.
  static void Init(double angleMin, double angleMax) {
    launcherAngleMin = angleMin;
    launcherAngleMax = angleMax;
    launcherAngle = angleMin;
    launcherPosVel = 0.05;
    launcherPos = 0;
  }
  // One swing step: up to exactly 1 and down to exactly 0, turning at each.
  static void Step() {
    launcherPos += launcherPosVel;
    if (launcherPos >= 1) {
      launcherPos = 1;
      launcherPosVel = -launcherPosVel;
    }
    if (launcherPos <= 0) {
      launcherPos = 0;
      launcherPosVel = -launcherPosVel;
    }
  }
  // The frame of a gauge clip of that many frames showing the position.
  static std::int32_t Frame(std::int32_t numFrames) {
    return std::int32_t(1 + (numFrames - 1) * launcherPos);
  }
};
