/*
 * Follows a point with a 640 by 480 view that eases ahead along the velocity, and separately
 * drifts a shake offset shared by all cameras.
 */
#include "game/Camera.h"

#include <algorithm>
#include <cmath>

#include "core/Utils.h"

void Camera::UpdatePosition(double centreX, double centreY, double velX, double velY) {
  oldX = x;
  oldY = y;
  double speed = std::hypot(velX, velY);
  double aheadX = 0, aheadY = 0;
  // Below speed 3 the target is no look-ahead, which also avoids dividing by zero. Speed 6 looks
  // 30 ahead, 10 or more looks 50.
  if (speed >= 3) {
    double reach = 5 * std::clamp(speed, 3.0, 10.0);
    aheadX = velX / speed * reach;
    aheadY = velY / speed * reach;
  }
  toDX += (aheadX - toDX) * 0.1;
  toDY += (aheadY - toDY) * 0.1;
  x = centreX - 320 + toDX;
  y = centreY - 240 + toDY;
  if (minX != noBounds && minY != noBounds) {
    x = Utils::LimitNumber(minX, maxX - 640, x);
    y = Utils::LimitNumber(minY, maxY - 480, y);
  }
  scale = 1;
}

void Camera::UpdateShakeCam(double amount) {
  if (--shakeCamTimer <= 0) {
    shakeCamTimerMax = Utils::RandBetweenInt(5, 20);
    shakeCamTimer = shakeCamTimerMax;
    double reach = 2 + 18 * amount / 30;
    shakeCamToX = Utils::RandBetweenFloat(-reach, reach);
    shakeCamToY = Utils::RandBetweenFloat(-reach, reach);
    // Going from 4 to -6 in 10 ticks takes steps of -1.
    shakeCamDX = (shakeCamToX - shakeCamX) / shakeCamTimerMax;
    shakeCamDY = (shakeCamToY - shakeCamY) / shakeCamTimerMax;
  }
  shakeCamX += shakeCamDX;
  shakeCamY += shakeCamDY;
}
