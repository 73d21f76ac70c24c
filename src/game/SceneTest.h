#pragma once
// A look at the scene renderer without a run: the camera at the start, in
// the middle of each zone and high in the sky, with a few critters on the
// play lane and props standing behind it, each view drawn by the frame
// render into the screen bitmap and written as a numbered PNG.
#include <functional>
#include <string>
#include <vector>

namespace pf {
class BitmapData;
}

struct SceneTestView {
  std::string name;     // file name stem, numbered in view order
  double heroX = 0;     // the hero's x (distance x 100)
  double heroY = -330;  // the hero's height (up is negative)
  std::int32_t gameMode = 0;
  std::int32_t moonFrame = 0;
};

struct SceneTest {
  // The views in order: the start, each zone's middle, high in the sky.
  static std::vector<SceneTestView> Views();
  // Sets the scene up for a view (objects, sun or moon, camera) after the
  // game's start-up; the road must be built.
  static void Stage(const SceneTestView& view);
  // Builds the first level's road, then draws each view into screen and
  // hands it over; false when there is no level with a road.
  static bool Run(pf::BitmapData& screen, const std::function<void(const SceneTestView&)>& drawn);
  // The same, writing DIR/NN_name.png; 0 when every picture was written.
  static int WritePictures(const std::string& dir, pf::BitmapData& screen);
};
