#pragma once
// The launch gauge: a value swinging between 0 and 1 while the hero waits at
// the launcher, read by the hero when the player fires it. The HUD draws it
// (frame and visibility below); the game owns the value, so the hero never
// reads the screens.
#include <cstdint>

struct LaunchGauge {
  // 0 to 1; the hero sets exactly 1 for a full blast.
  static inline double launcherPos = 0;
  // The step of each update, +0.05 or -0.05.
  static inline double launcherPosVel = 0.05;
  // The gauge's angle: 0 after every update while launching.
  static inline double launcherAngle = 0;
  // From the variables "launch_ang_a" and "launch_ang_b" at each level start.
  static inline double launcherAngleMin = 0, launcherAngleMax = 0;

  // At each level start, after the level start's update: bounds read,
  // position 0, rising.
  static void InitForLevel();
  // Once per gameplay tick where the HUD updates (and once at the level
  // start): while launching one step, turning at either end; afterwards the
  // post-launch timer runs down.
  static void Update();
  // Shown while launching and for the post-launch timer after it.
  static bool IsShown();
  // The 1-based frame of a gauge clip of that many frames for the position.
  static std::int32_t Frame(std::int32_t numFrames);
};
