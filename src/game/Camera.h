#pragma once
// A camera position: world x, height (positive upward) and depth, with a 2D
// follow and a position save that nothing in this game calls.
#include <cstdint>

struct Camera {
  // In the bounds: no bounds.
  static constexpr double noBounds = 12345678;

  double x = 0, y = 0, z = 0;
  double scale = 1;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double oldX = 0, oldY = 0, cx = 0, cy = 0, toDX = 0, toDY = 0, toX = 0, toY = 0, savedx = 0, savedy = 0;

  // A drifting 2D shake.
  static inline double shakeCamX = 0, shakeCamY = 0, shakeCamToX = 0, shakeCamToY = 0, shakeCamDX = 0,
                       shakeCamDY = 0;
  static inline std::int32_t shakeCamTimer = 50, shakeCamTimerMax = 50;

  Camera() { Reset(); }
  // Every field 0, scale 1.
  void Reset() {
    x = y = z = 0;
    scale = 1;
    minX = maxX = minY = maxY = 0;
    oldX = oldY = cx = cy = toDX = toDY = toX = toY = savedx = savedy = 0;
  }
  void ResetBounds() { minX = maxX = minY = maxY = noBounds; }
  void PushPos() {
    savedx = x;
    savedy = y;
  }
  void PopPos() {
    x = savedx;
    y = savedy;
  }
  // Follows a centre point with a look-ahead along the velocity, held in
  // the bounds unless they are off.
  void UpdatePosition(double centreX, double centreY, double velX, double velY);
  // Every 5 to 20 ticks a new target offset within 2 + 18 amount / 30,
  // glided to in equal steps.
  static void UpdateShakeCam(double amount);
};
