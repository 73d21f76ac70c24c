#pragma once
// Small steps that several behaviour files of src/objects/ share. Internal to
// the folder: nothing outside it includes this.
#include <algorithm>
#include <cmath>

#include "core/DisplayObj.h"
#include "game/Game.h"
#include "objects/GameObj.h"

namespace ObjectHelpers {

// Cycles the frame through the first `count` frames of the clip.
inline void LoopFrames(GameObj& o, double count) {
  if (!o.dobj || o.dobj->GetNumFrames() == 0) return;
  count = std::min<double>(count, o.dobj->GetNumFrames());
  o.frame += o.frameVel;
  if (o.frame >= count) o.frame = std::fmod(o.frame, count);
}

// Sets the render slot to the shared draw over a shadow.
inline void DrawWithShadow(GameObj& o) {
  o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { o.RenderObjectWithShadow(r, s, rr); };
}

// Sets the render slot to the shared draw without a shadow.
inline void DrawWithoutShadow(GameObj& o) {
  o.renderFunction = [&o](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) {
    o.RenderObjectWithoutShadow(r, s, rr);
  };
}

// Whether the object has fallen more than `distance` behind the hero.
inline bool Behind(const GameObj& o, double distance) {
  return Game::goPlayer && o.xpos < Game::goPlayer->xpos - distance;
}

// A stand-in that is neither seen nor drawn.
inline void HideStandIn(GameObj& o) {
  o.visible = false;
  o.is3DObject = false;
}

}  // namespace ObjectHelpers
