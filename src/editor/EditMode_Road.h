#pragma once
// The level editor's road mode (debug builds only).
#include "editor/EditMode_Base.h"

namespace pf {
class BitmapData;
}

class EditMode_Road : public EditMode_Base {
 public:
  // Its column overlay of road blocks around depth z, drawn into the bitmap.
  void RenderFromGame(pf::BitmapData& bmp, double z);
  void SetCameraZ(double z) { cameraZ_ = z; }

 private:
  double cameraZ_ = 0;
};
