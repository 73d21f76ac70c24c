#pragma once
// Small steps that several behaviour files of src/objects/ share. Internal to
// the folder: nothing outside it includes this.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/Zones.h"
#include "objects/GameObj.h"

namespace ObjectHelpers {

// Cycles the frame through the first `count` frames of the clip.
inline void LoopFrames(GameObj& o, double count) {
  if (!o.dobj || o.dobj->GetNumFrames() == 0) return;
  count = std::min<double>(count, o.dobj->GetNumFrames());
  o.frame += o.frameVel;
  if (o.frame >= count) o.frame = std::fmod(o.frame, count);
}

// Shows the library clip from its first frame (nothing for a name the
// library lacks).
inline void SetClip(GameObj& o, const std::string& clip) {
  o.dobj = GraphicObjects::GetDisplayObjByName(clip);
  o.frame = 0;
}

// Whether the object shows that library clip.
inline bool ShowsClip(const GameObj& o, const std::string& clip) {
  return o.dobj && o.dobj == GraphicObjects::GetDisplayObjByName(clip);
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

// The zone index at an object's x; 0 while no zones are loaded.
inline std::int32_t ZoneIndexAt(double xpos) {
  return Zones::list.size() < 2 ? 0 : Zones::GetZoneIndexFromXpos(xpos / 100);
}

}  // namespace ObjectHelpers
