/*
 * Places a frame's bitmap in a target by plain pixel copy, by matrix draw or as a vector fill. The
 * matrix methods start the static mat afresh, add the offset, turn, scale and position, and hand
 * it to DrawMat. Since mat belongs to the class and not to a frame, a draw must finish before
 * another begins, on whatever frame. The null check on the bitmap sits in the calling methods,
 * because DrawMat dereferences it unchecked.
 */
#include "core/DisplayObjFrame.h"

void DisplayObjFrame::RenderAt(pf::BitmapData& target, double x, double y) {
  // ReUploadBitmap sets the bitmap alone, so after Remove the plain copy stays blank until
  // sourceRect is set again too.
  if (!bitmapData || !sourceRect) return;
  point = pf::Point{x + xoffset, y + yoffset};
  target.copyPixels(*bitmapData, *sourceRect, *point, true);
}

void DisplayObjFrame::RenderAtXFlip(pf::BitmapData& target, double x, double y) {
  if (!bitmapData) return;
  // The offset goes in before the flip and the position after it, so the mirror line is the
  // registration point. With xoffset -10 and x 100, column 0 goes to -10, then 10, then 110, and
  // column 5 lands on 105.
  mat.identity();
  mat.translate(xoffset, yoffset);
  mat.scale(-1, 1);
  mat.translate(x, y);
  DrawMat(target, nullptr, pf::BlendMode::Normal, true);
}

// Leaves mat holding a turn about the registration point and then the scale, with the offset taken
// out again. Callers must still add offset * scale plus the position. With xoffset -10, scale 2,
// no turn and x 100, column 0 lands on 80 and column 10, the registration point, on 100.
void DisplayObjFrame::TurnAndScale(double scale, double rot) {
  mat.identity();
  // Without a turn the two translations would cancel, so they are skipped.
  if (rot != 0) {
    mat.translate(xoffset, yoffset);
    mat.rotate(rot);
    mat.translate(-xoffset, -yoffset);
  }
  mat.scale(scale, scale);
}

// Uses whatever mat holds at the time, so the matrix must be complete before this call. A null ct
// or clip is passed on as it is.
void DisplayObjFrame::DrawMat(pf::BitmapData& target, const pf::ColorTransform* ct, pf::BlendMode blend,
                              bool smooth, const pf::Rectangle* clip) {
  target.draw(*bitmapData, &mat, ct, blend, clip, smooth);
}

void DisplayObjFrame::RenderAtRotScaled(pf::BitmapData& target, double x, double y, double scale, double rot,
                                        const pf::ColorTransform* ct, bool smooth) {
  if (!bitmapData) return;
  TurnAndScale(scale, rot);
  mat.translate(x + xoffset * scale, y + yoffset * scale);
  DrawMat(target, ct, pf::BlendMode::Normal, smooth);
}

void DisplayObjFrame::RenderAtRotScaled_Xflip(pf::BitmapData& target, double x, double y, double scale,
                                              double rot, const pf::ColorTransform* ct, bool smooth) {
  if (!bitmapData) return;
  TurnAndScale(scale, rot);
  // Offset first, flip second, position last: the flip acts on the turned picture, so a given rot
  // appears turned the opposite way from the unflipped draw.
  mat.translate(xoffset * scale, yoffset * scale);
  mat.scale(-1, 1);
  mat.translate(x, y);
  DrawMat(target, ct, pf::BlendMode::Normal, smooth);
}

void DisplayObjFrame::RenderAtRotScaledWithOffset(pf::BitmapData& target, double x, double y, double scale,
                                                  double rot, const pf::ColorTransform* ct, bool smooth,
                                                  double ox, double oy) {
  if (!bitmapData) return;
  mat.identity();
  mat.translate(xoffset, yoffset);
  mat.rotate(rot);
  mat.translate(-xoffset, -yoffset);
  // The shift is added before the scale and removed unscaled after it, which moves the normal
  // rotated draw by ox * (scale - 1). With ox 10 and scale 2 the picture lands 10 pixels further
  // right; at scale 1 the shift has no effect.
  mat.translate(ox, oy);
  mat.scale(scale, scale);
  mat.translate(-ox, -oy);
  mat.translate(x + xoffset * scale, y + yoffset * scale);
  DrawMat(target, ct, pf::BlendMode::Normal, smooth);
}

void DisplayObjFrame::RenderBlended(pf::BitmapData& target, double x, double y, double scale, double rot,
                                    bool smooth, pf::BlendMode blend) {
  if (!bitmapData) return;
  TurnAndScale(scale, rot);
  mat.translate(x + xoffset * scale, y + yoffset * scale);
  DrawMat(target, nullptr, blend, smooth);
}

void DisplayObjFrame::RenderAtRotScaledAdditive(pf::BitmapData& target, double x, double y, double scale,
                                                double rot, const pf::ColorTransform*, bool smooth) {
  RenderBlended(target, x, y, scale, rot, smooth, pf::BlendMode::Add);
}

void DisplayObjFrame::RenderAtRotScaledLayer(pf::BitmapData& target, double x, double y, double scale,
                                             double rot, const pf::ColorTransform*, bool smooth) {
  RenderBlended(target, x, y, scale, rot, smooth, pf::BlendMode::Layer);
}

void DisplayObjFrame::RenderAtRotScaledOverlay(pf::BitmapData& target, double x, double y, double scale,
                                               double rot, const pf::ColorTransform*, bool smooth) {
  RenderBlended(target, x, y, scale, rot, smooth, pf::BlendMode::Overlay);
}

void DisplayObjFrame::RenderAtRotScaled_SourceRect(pf::BitmapData& target, double x, double y, double scale,
                                                   double rot, const pf::ColorTransform* ct, bool smooth,
                                                   pf::Rectangle& clipRect, std::int32_t sx,
                                                   std::int32_t sy) {
  if (!bitmapData) return;
  TurnAndScale(scale, rot);
  // Subtracting sx before scaling puts that clip-local column on x when there is no turn: with sx
  // 30 and scale 2, column 30 lands on x and column 40 on x + 20.
  mat.translate(x + (xoffset - sx) * scale, y + (yoffset - sy) * scale);
  // This changes the caller's rectangle. Its width and height are kept and not scaled, so they
  // count target pixels.
  clipRect.x = x;
  clipRect.y = y;
  DrawMat(target, ct, pf::BlendMode::Normal, smooth, &clipRect);
}

void DisplayObjFrame::RenderAtRotScaled_Graphics(pf::Graphics& surface, double x, double y, double scale,
                                                 double, const pf::ColorTransform*, bool) {
  if (!bitmapData) return;
  double left = x + xoffset * scale, top = y + yoffset * scale;
  double width = bitmapData->width() * scale, height = bitmapData->height() * scale;
  // The fill matrix must use the same left and top as the rectangle drawn below, or the bitmap
  // would be shifted inside it.
  mat.identity();
  mat.scale(scale, scale);
  mat.translate(left, top);
  surface.lineStyle();
  surface.beginBitmapFill(bitmapData, &mat, false, false);
  surface.drawRect(left, top, width, height);
  surface.endFill();
}

// Scale and rotation are not read: the test is made at natural size, unturned.
bool DisplayObjFrame::HitTestRotScaled(pf::BitmapData& target, double x, double y, double, double,
                                       const pf::ColorTransform*, bool) {
  if (!bitmapData) return false;
  return bitmapData->hitTest({x + xoffset, y + yoffset}, 255, target, {0, 0}, 255);
}

// Disposes the bitmap itself, so anyone else sharing the pointer is left with a disposed bitmap.
// The null check makes a second call do nothing.
void DisplayObjFrame::Remove() {
  if (!bitmapData) return;
  bitmapData->dispose();
  bitmapData = nullptr;
  sourceRect.reset();
  point.reset();
}

// Builds a quad with corners in the order top left, top right, bottom left, bottom right, as x, y,
// 1. The two triangles share the edge between corners 1 and 2. The texture coordinates are copied
// here, so u0 to v1 must be set beforehand. Without a sourceRect the quad has no area.
void DisplayObjFrame::MakeVertexBuffer() {
  double w = sourceRect ? sourceRect->width : 0, h = sourceRect ? sourceRect->height : 0;
  vertices = {0, 0, 1, w, 0, 1, 0, h, 1, w, h, 1};
  vertices_extra = {u0, v0, 1, 1, 1, u1, v0, 1, 1, 1, u0, v1, 1, 1, 1, u1, v1, 1, 1, 1};
  indices = {0, 1, 2, 1, 3, 2};
  vertices_transformed.fill(0);
}

void DisplayObjFrame::CreateStandalone(std::shared_ptr<pf::BitmapData> bitmap, double, double, bool) {
  bitmapData = std::move(bitmap);
  xoffset = yoffset = 0;
  // Reads the member because the parameter has been moved from. A null bitmap gives an empty
  // rectangle.
  sourceRect = pf::Rectangle{0, 0, double(bitmapData ? bitmapData->width() : 0),
                             double(bitmapData ? bitmapData->height() : 0)};
  point = pf::Point{0, 0};
}

// Tries 2, 4, 8 and so on up to 4096: 100 gives 128, 128 stays 128, and 1 or less gives 2.
// Anything above 4096 gives 8192.
std::int32_t DisplayObjFrame::NearestSuperiorPow2(std::int32_t n) {
  for (std::int32_t p = 2; p <= 4096; p *= 2)
    if (p >= n) return p;
  return 8192;
}
