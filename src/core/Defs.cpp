/*
 * Fits 640 x 480 to the screen's shorter side: 1920 x 1080, either way round, gives scale 2.25,
 * blank area 480 and offset 240.
 */
#include "core/Defs.h"

#include <algorithm>

void ScreenSize::Calculate(double W, double H) {
  gameStageWidth = W > H ? W : H;
  gameStageHeight = W > H ? H : W;
  double shortSide = H < W ? H : W;
  double longSide = H < W ? W : H;
  fullScreenScale = shortSide / 480;
  fullScreenScaleXOffset = (longSide - 640 * fullScreenScale) / 2;
  fullScreenBlankArea = longSide - 640 * fullScreenScale;
  visibleW = 640 * fullScreenScale;
  visibleH = 480 * fullScreenScale;
}

void ScreenSize::ScaleClip(pf::DisplayObject*) {}
