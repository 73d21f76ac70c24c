#pragma once
// One thing drawn in a road draw strip: a billboard placed along the road, a
// game object or an editor road object.
#include <cstdint>

class DisplayObj;
class GameObj;
class EdObj;
struct BillboardDef;

struct RoadObj {
  double xpos = 0, ypos = 0, ypos1 = 0, zpos = 0;
  std::int32_t type = 0;  // billboard catalogue position
  DisplayObj* dobj = nullptr;
  std::int32_t frame = 0;
  double scale = 1;
  bool xflip = false;
  bool extendDown = false;
  bool generator = false;
  const BillboardDef* billboard = nullptr;
  GameObj* gameObject = nullptr;
  EdObj* edObj = nullptr;
};
