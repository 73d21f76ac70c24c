// The shared render slots of depth-drawn objects, and the flat drawing
// relative to the view camera that play never reaches.
#include <cmath>

#include "core/DisplayObj.h"
#include "core/EngineDebug.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"

namespace {

// Flat drawings skip what lies this far beyond the screen's sides.
constexpr double kCullLeft = -200, kCullRight = 640 + 200;

bool Culled(double x) { return x < kCullLeft || x > kCullRight; }

// A draw position to whole screen pixels, less the rounded camera when it is
// given in the world.
void ToScreen(double& x, double& y, bool cameraRelative) {
  x = std::round(x);
  y = std::round(y);
  if (cameraRelative) {
    x -= std::round(Game::camera.x);
    y -= std::round(Game::camera.y);
  }
}

// A frame of the clip at a screen point: turned and scaled (smoothed as
// asked) unless neither is needed, then a plain copy; mirrored either way.
void DrawFrame(DisplayObj& clip, std::int32_t f, pf::BitmapData& bmp, double x, double y, double scale,
               double rot, bool xflip, bool smooth) {
  if (scale != 1 || rot != 0) {
    if (xflip)
      clip.RenderAtRotScaled_Xflip(f, bmp, x, y, scale, rot, nullptr, smooth);
    else
      clip.RenderAtRotScaled(f, bmp, x, y, scale, rot, nullptr, smooth);
  } else if (xflip) {
    clip.RenderAtXFlip(f, bmp, x, y);
  } else {
    clip.RenderAt(f, bmp, x, y);
  }
}

}  // namespace

void GameObj_Base::RenderObjectWithoutShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  renderer.RenderBlockColorTransform(strip, r.zpos, dobj, ToInt32(frame), r.xpos, r.ypos, 0, r.scale * scale,
                                     xflip, &ct, 0, 0, std::nullopt, dir);
}

void GameObj_Base::RenderObjectWithShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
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

void GameObj_Base::Render(pf::BitmapData& bmp) {
  bd = &bmp;
  if (!visible) return;
  // A slot set in the scene form draws nothing here; no flat slot comes
  // back to Render.
  if (renderFunction)
    renderFunction();
  else
    RenderDispObjNormally();
}

void GameObj_Base::RenderShadow(pf::BitmapData& bmp) {
  bd = &bmp;
  if (!visible || !renderShadowFlag || !dobj) return;
  if (renderShadowFunction)
    renderShadowFunction();
  else
    RenderDispObjShadow();
}

void GameObj_Base::RenderDispObjShadow(bool cameraRelative) {
  if (!bd || !dobj) return;
  const double x = cameraRelative ? xpos - Game::camera.x : xpos;
  const double y = cameraRelative ? ypos - Game::camera.y : ypos;
  dobj->RenderAtRotScaled(ToInt32(frame), *bd, x, y, scale, dir, &shadowCT, true);
}

void GameObj_Base::RenderDispObjNormally(bool cameraRelative) {
  if (!bd || !dobj) return;
  const double x = cameraRelative ? xpos - Game::camera.x : std::round(xpos);
  const double y = cameraRelative ? ypos - Game::camera.y : std::round(ypos);
  if (Culled(x)) return;
  DrawFrame(*dobj, ToInt32(frame), *bd, x, y, scale, dir, xflip, renderSmooth);
}

void GameObj_Base::RenderDispObjNormally_Vector(bool cameraRelative) {
  if (!bd || !dobj) return;
  const double x = cameraRelative ? xpos - Game::camera.x : std::round(xpos);
  const double y = cameraRelative ? ypos - Game::camera.y : std::round(ypos);
  if (Culled(x)) return;
  dobj->RenderAtRotScaled_Vector(ToInt32(frame), *bd, x, y, scale, dir);
}

void GameObj_Base::RenderNormallyAlpha() {
  if (alpha == 1) {
    RenderDispObjNormally();
    return;
  }
  if (!bd || !dobj) return;
  const double x = std::round(xpos) - std::round(Game::camera.x);
  const double y = std::round(ypos) - std::round(Game::camera.y);
  if (Culled(x)) return;
  ct.alphaMultiplier = alpha;
  dobj->RenderAtRotScaled(ToInt32(frame), *bd, x, y, scale, dir, &ct, renderSmooth);
}

void GameObj_Base::RenderDispObjAt(double x, double y, DisplayObj* clip, double f, const pf::ColorTransform*,
                                   double rot, double s, bool cameraRelative, bool cull) {
  if (!bd || !clip) return;
  ToScreen(x, y, cameraRelative);
  if (cull && Culled(x)) return;
  DrawFrame(*clip, ToInt32(f), *bd, x, y, s, rot, xflip, renderSmooth);
}

void GameObj_Base::RenderDO_Vector(DisplayObj* clip, double x, double y, double f, double rot, double s,
                                   bool cameraRelative) {
  if (!bd || !clip) return;
  ToScreen(x, y, cameraRelative);
  if (Culled(x)) return;
  clip->RenderAtRotScaled_Vector(ToInt32(f), *bd, x, y, s, rot);
}

void GameObj_Base::RenderDO_VectorSprite(double x, double y, DisplayObj* clip, double f,
                                         const pf::ColorTransform*, double rot, double s,
                                         bool cameraRelative) {
  if (!bd || !clip) return;
  ToScreen(x, y, cameraRelative);
  clip->RenderAtRotScaled_VectorSprite(ToInt32(f), *bd, x, y, s, rot);
}

void GameObj_Base::RenderCollision() {
  if (!bd || !EngineDebug::IsSet(EngineDebug::kLevelLines) || !colFlag_isGoPhysObj) return;
  pf::Sprite circle;
  circle.graphics().lineStyle(1, 0xFFFFFF, 1);
  circle.graphics().drawCircle(xpos - Game::camera.x + colOffsetX, ypos - Game::camera.y + colOffsetY,
                               radius);
  bd->draw(circle);
}

void GameObj_Base::ShowHealthBar() { healthBarTimer = 50; }

void GameObj_Base::RenderHealthBar(double dx, double dy) {
  if (!bd || healthBarTimer <= 0) return;
  const double x = xpos + dx - Game::camera.x, y = ypos + dy - Game::camera.y;
  bd->fillRect({x - 10, y, 20, 3}, 0xFF000000u);
  bd->fillRect({x - 10, y, 20 * health / maxHealth, 3}, 0xFFFF0000u);
}
