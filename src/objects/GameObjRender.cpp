// The shared render slots of depth-drawn objects.
#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "objects/GameObj.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"

void GameObj::RenderObjectWithoutShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  renderer.RenderBlockColorTransform(strip, r.zpos, dobj, ToInt32(frame), r.xpos, r.ypos, 0, r.scale * scale,
                                     xflip, &ct, 0, 0, std::nullopt, dir);
}

void GameObj::RenderObjectWithShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  // On the floor full size, a tenth of it 1000 up, none higher or below
  // the floor line.
  if (ypos >= -1000 && ypos <= 0) {
    const double f = 1 + 0.0009 * ypos;
    renderer.RenderBlockColorTransform(strip, r.zpos, GraphicObjects::GetDisplayObjByName("GenericShadow"), 0,
                                       r.xpos, r.ypos1, 0, r.scale * scale * f, xflip, &ct);
  }
  RenderObjectWithoutShadow(r, strip, renderer);
}
