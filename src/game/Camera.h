#pragma once
// A camera position: world x, height (positive upward) and depth.
struct Camera {
  static constexpr double noBounds = 12345678;

  double x = 0, y = 0, z = 0;
  double scale = 1;
  double minX = noBounds, maxX = noBounds, minY = noBounds, maxY = noBounds;
  double oldX = 0, oldY = 0, cx = 0, cy = 0, toDX = 0, toDY = 0, toX = 0, toY = 0, savedx = 0, savedy = 0;
};
