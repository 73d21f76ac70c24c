#pragma once
// One thing drawn in a road draw strip: a billboard placed along the road, a
// game object or an editor road object. On a road segment its place is
// road-relative; in a draw strip it is projected onto the screen.
#include <cstdint>

class DisplayObj;
class GameObj;
class EdObj;
struct BillboardDef;

struct RoadObj {
  double xpos = 0, ypos = 0, ypos1 = 0, zpos = 0;
  double scale = 1;
  std::int32_t type = 0;  // billboard catalogue position
  std::int32_t frame = 0;
  bool xflip = false;
  bool extendDown = false;
  bool active = false;
  bool generator = false;
  std::int32_t generatorIndex = 0;
  DisplayObj* dobj = nullptr;
  GameObj* gameObject = nullptr;
  const BillboardDef* billboard = nullptr;
  const EdObj* edObj = nullptr;

  void Clear() { *this = RoadObj{}; }
};
