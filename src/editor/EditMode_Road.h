#pragma once
// The level editor's road mode (debug builds only). Until the road editor
// lands it has no columns: nothing to snapshot, undo or write back.
#include <cstdint>

#include "editor/EditMode_Base.h"

namespace pf {
class BitmapData;
}

class EditMode_Road : public EditMode_Base {
 public:
  // Its column overlay of road blocks around depth z, drawn into the bitmap.
  void RenderFromGame(pf::BitmapData& bmp, double z);
  void SetCameraZ(double z) { cameraZ_ = z; }

  void UndoTakeSnapshot() {}
  void DoUndo() {}
  // Empties its own undo stack.
  void ClearUndo() {}
  // The level index its columns were loaded from; -1 when none are.
  std::int32_t ColumnsLoadedFrom() const { return -1; }
  // Writes the columns back into the level's road layout and rebuilds the
  // road (nothing without columns).
  void MakeRoadDataFromColumnData() {}

 private:
  double cameraZ_ = 0;
};
