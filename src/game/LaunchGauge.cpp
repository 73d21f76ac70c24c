/*
 * Moves one static position back and forth by a signed step while launching, counts a timer down
 * afterwards, and converts the position to a clip frame for drawing.
 */
#include "game/LaunchGauge.h"

#include <algorithm>

#include "core/Vars.h"
#include "game/GameVars.h"

void LaunchGauge::InitForLevel() {
  launcherAngleMin = Vars::GetVarAsNumber("launch_ang_a");
  launcherAngleMax = Vars::GetVarAsNumber("launch_ang_b");
  launcherAngle = launcherAngleMin;
  launcherPosVel = 0.05;
  launcherPos = 0;
}

void LaunchGauge::Update() {
  if (!GameVars::isLaunching) {
    GameVars::postLaunchTimer -= 1;
    return;
  }
  launcherAngle = 0;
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

bool LaunchGauge::IsShown() { return GameVars::isLaunching || GameVars::postLaunchTimer > 0; }

std::int32_t LaunchGauge::Frame(std::int32_t numFrames) {
  if (numFrames < 1) return 1;
  // The fraction is cut off, so the last frame needs position 1: with 11 frames, 0.55 gives 6.5
  // and so frame 6.
  return std::clamp(std::int32_t(1 + (numFrames - 1) * launcherPos), 1, numFrames);
}
