/*
 * Projects the road ahead of the camera into draw strips and draws sprites on them in perspective.
 * InitOnce makes the strips; each frame SetupRender stores the target and segments and has
 * BuildDrawSegs fill the strips and copy the billboards into their slots, which RenderRDSObjects
 * then draws. Sprites go through Place, which leaves its result in the shared block members until
 * the next call. They reach the target directly or, while recording, through a list that GetDrawBD
 * or EndRecording passes on.
 */
#include "road/RoadRender.h"

#include <algorithm>
#include <cmath>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/WorkerPool.h"
#include "road/RoadData.h"

namespace {

// Crests found by the projection (reused, so a frame allocates nothing).
struct Crest {
  std::int32_t index;
  double y;
};
std::vector<Crest>& CrestList() {
  static std::vector<Crest> crests;
  return crests;
}

}  // namespace

// ---------------------------------------------------------------- V3, strips

void V3::PerspectiveTransform(double cx, double cy, double fov) {
  z1 = z;
  // z has to be greater than -1 here. With fov 100 a point at z 99 keeps its size and one at z 199
  // is halved.
  double s = fov / (1 + z1);
  x1 = cx + x * s;
  y1 = cy + y * s;
}

void V3::MatrixTransform(const M3& m) {
  // All three sums are finished before FromXYZ overwrites the inputs. The projected x1, y1 and z1
  // are not updated.
  double nx = x * m.x0 + y * m.x1 + z * m.x2;
  double ny = x * m.y0 + y * m.y1 + z * m.y2;
  double nz = x * m.z0 + y * m.z1 + z * m.z2;
  FromXYZ(nx, ny, nz);
}

RoadObj& RoadDrawSeg::GetNextFreeObj() {
  // Reserving every slot at once keeps references handed out earlier valid while more are added. A
  // reused slot still holds an earlier frame's values, so the caller sets the fields that drawing
  // reads.
  if (objs.capacity() < std::size_t(kSlots)) objs.reserve(std::size_t(kSlots));
  if (std::size_t(nextFreeObj) >= objs.size()) objs.emplace_back();
  RoadObj& o = objs[std::size_t(nextFreeObj)];
  o.active = true;
  if (++nextFreeObj > kDrawnSlots) nextFreeObj = kDrawnSlots;
  return o;
}

// ---------------------------------------------------------------- RoadRender

double RoadRender::ScaleAt(double z, double fov) { return Drawable(z) ? fov / (1 + z) : 0; }
// Sprites use this fov and the strips the one given to BuildDrawSegs; SetupRender passes the same
// value, which keeps them lined up.
double RoadRender::ScaleAt(double z) { return ScaleAt(z, RoadData::fov); }

void RoadRender::InitOnce() {
  roadDrawSegs = std::vector<RoadDrawSeg>(std::size_t(std::max(0, RoadData::numSegsToRender) + 1));
}

void RoadRender::SetupRender(pf::BitmapData* target, const std::vector<RoadSeg>& segs) {
  bd = target;
  roadSegs = &segs;
  // x is negated because the road shifts against the camera. The strips keep pointers into segs,
  // so it must outlive their use.
  BuildDrawSegs(-renderXPos, renderYPos, renderZPos, RoadData::fov, std::int32_t(segs.size()));
}

void RoadRender::BuildDrawSegs(double startX, double startY, double camZ, double fov, std::int32_t count) {
  realZStep = RoadData::realZStep;
  numSegsToRender = RoadData::numSegsToRender;
  // Slides the strips between whole segments: at camera z 12.25 with a step of 3 the offset is
  // -0.75, so segment 12 lies at depth -0.75 and segment 13 at 2.25.
  ZStepOffset = -(camZ - std::floor(camZ)) * realZStep;
  std::int32_t first = ToInt32(camZ);
  // No more strips than were made.
  std::int32_t span = std::min(numSegsToRender, std::int32_t(roadDrawSegs.size()));
  std::int32_t end = ToInt32(double(first) + span);
  // The last segment never gets a strip: with 100 segments and the camera at 95, segments 95 to 98
  // are used.
  if (end > count - 1) end = count - 1;
  if (count == 0 || !roadSegs) {
    // Nothing to draw, rather than strips of a road that has gone.
    render_count = 0;
    return;
  }
  if (first < 0) first = 0;
  std::int32_t n = std::max(0, end - first);

  // changeX and changeY alter the slope, not the offset itself, so equal changes make a curve:
  // three changes of 1 put the strips at 0, 1, 3 and 6 from the start.
  double dx = 0, dy = 0, x = startX, y = startY;
  for (std::int32_t k = 0; k < n; k++) {
    std::int32_t i = first + k;
    const RoadSeg& seg = (*roadSegs)[std::size_t(i)];
    RoadDrawSeg& s = roadDrawSegs[std::size_t(k)];
    s.rs = &seg;
    s.surface = seg.surfaceIndex == -1 ? 0 : seg.surfaceIndex;
    s.z = ZStepOffset + double(k) * realZStep;
    s.cx = x;
    s.cy = y;
    s.wz = double(i) * realZStep;
    dx += seg.changeX;
    dy += seg.changeY;
    x += dx;
    y += dy;
  }

  double hx = RoadData::horizonX, hy = RoadData::horizonY;
  for (std::int32_t k = 0; k < n; k++) {
    RoadDrawSeg& s = roadDrawSegs[std::size_t(k)];
    // At or behind the eye the scale is 0 and the strip collapses onto the horizon point;
    // RenderRDSObjects skips it.
    double sc = ScaleAt(s.z, fov);
    s.x0 = (s.cx - s.rs->width) * sc + hx;
    s.x1 = (s.cx + s.rs->width) * sc + hx;
    s.ypos = s.cy * sc + hy;
    s.ClearObjs();
    for (const RoadObj& src : s.rs->objs) {
      RoadObj& o = s.GetNextFreeObj();
      // The slot may still carry a game object from an earlier frame.
      o.gameObject = nullptr;
      o.billboard = src.billboard;
      o.scale = src.scale;
      o.type = src.type;
      o.frame = src.frame;
      o.dobj = src.dobj;
      o.xflip = src.xflip;
      o.extendDown = src.extendDown;
      o.generator = false;
      o.xpos = (s.cx + src.xpos) * sc + hx;
      o.ypos = src.ypos * sc + hy;
      o.ypos1 = src.ypos * sc;
    }
  }

  render_highestY = 99999;
  for (std::int32_t k = 5; k < n; k++) {
    RoadDrawSeg& s = roadDrawSegs[std::size_t(k)];
    s.highestY = 99999;
    if (s.ypos < render_highestY) render_highestY = ToInt32(s.ypos);
  }

  std::vector<Crest>& crests = CrestList();
  crests.clear();
  for (std::int32_t k = 0; k + 2 < n; k++) {
    double a = roadDrawSegs[std::size_t(k)].ypos, b = roadDrawSegs[std::size_t(k) + 1].ypos,
           c = roadDrawSegs[std::size_t(k) + 2].ypos;
    // Screen y grows downwards, so this finds a strip standing higher than both neighbours. The
    // index kept is the nearer neighbour's: 300, 280, 290 from strip 4 on gives index 4 with y
    // 280.
    if (a > b && c > b) crests.push_back({k, b});
  }
  if (!crests.empty()) {
    std::size_t current = 0;
    double h = crests[0].y;
    for (std::int32_t k = n - 1; k >= 0; k--) {
      roadDrawSegs[std::size_t(k)].highestY = h;
      if (current < crests.size() && k < crests[current].index) {
        current++;
        h = current < crests.size() ? crests[current].y : 99999;
      }
    }
  }

  render_count = n;
  render_z0 = first;
  render_z1 = end;
  render_cx = hx;
  render_cy = hy;
}

void RoadRender::RenderRDSObjects(RoadDrawSeg& rds) {
  if (!Drawable(rds.z)) return;
  for (std::int32_t i = 0; i < rds.nextFreeObj; i++) {
    RoadObj& o = rds.objs[std::size_t(i)];
    // A slot is drawn as one kind: billboard first, then editor object, then game object. The last
    // two are passed over while their callback is unset.
    if (const BillboardDef* b = o.billboard) {
      double scale = o.scale * b->origScale;
      RenderBlockColorTransform(rds, rds.z, o.dobj, o.frame, o.xpos, rds.ypos, o.ypos1, scale, o.xflip,
                                &blankCT);
      if (RoadData::renderCollision)
        for (const SimpleCollision& box : b->collisions)
          FillBlockRectangle(rds.z, o.xpos, rds.ypos, o.ypos1, scale, box.rect, 0x10DDFFFFu);
    } else if (o.edObj) {
      if (drawEditorObject) drawEditorObject(o, rds, *this);
    } else if (o.gameObject) {
      if (drawGameObject) drawGameObject(o, rds, *this);
    }
  }
}

bool RoadRender::Place(DisplayObj* dobj, std::int32_t frame, double z, double x, double y, double y1,
                       double scale, bool xflip, double dx, double dy, double rot, bool turnAboutCentre) {
  if (!dobj || !Drawable(z) || scale == 0) return false;
  DisplayObjFrame* fr = dobj->GetFrame(frame);
  if (!fr || !fr->bitmapData) return false;
  double w = fr->bitmapData->width(), h = fr->bitmapData->height();
  double ox = fr->xoffset, oy = fr->yoffset;
  // Mirrors the box about the registration point: a 40 wide bitmap with offset -10 spans -10 to
  // 30, and flipped it gets offset -30 and spans -30 to 10.
  if (xflip) ox = -(w + ox);
  double sw = w * scale, sh = h * scale, sox = ox * scale, soy = oy * scale;
  double s = ScaleAt(z);
  block_p0 = {(sox + dx) * s + x, (soy + dy) * s + y - y1};
  block_p1 = {(sox + sw + dx) * s + x, (soy + sh + dy) * s + y - y1};
  // The added pixel keeps a sprite that has shrunk to almost nothing in the distance visible.
  block_r1 = {block_p0.x, block_p0.y, block_p1.x - block_p0.x + 1, block_p1.y - block_p0.y + 1};
  for (double v : {block_r1.x, block_r1.y, block_r1.width, block_r1.height})
    if (!std::isfinite(v)) return false;
  // Equals box width over bitmap width, so the bitmap fills block_r1: 40 pixels at scale 2 and
  // depth scale 0.5 give a box of 41 and sx 1.025.
  double sx = block_r1.width / sw * scale, sy = block_r1.height / sh * scale;
  block_m.identity();
  // Mirroring puts the sprite left of its origin, so it is pushed back by its width. A flipped
  // sprite ignores rot.
  if (xflip) {
    block_m.scale(sx, sy);
    block_m.scale(-1, 1);
    block_m.translate(block_r1.x, block_r1.y);
    block_m.translate(block_r1.width, 0);
    return true;
  }
  // This turn is about the registration point in bitmap pixels, so it comes before the scaling;
  // the turn about the centre uses the box size and comes after.
  if (rot != 0 && !turnAboutCentre) {
    block_m.translate(fr->xoffset, fr->yoffset);
    block_m.rotate(rot);
    block_m.translate(-fr->xoffset, -fr->yoffset);
  }
  block_m.scale(sx, sy);
  if (rot != 0 && turnAboutCentre) {
    block_m.translate(-block_r1.width / 2, -block_r1.height / 2);
    block_m.rotate(rot);
    block_m.translate(block_r1.width / 2, block_r1.height / 2);
  }
  block_m.translate(block_r1.x, block_r1.y);
  return true;
}

void RoadRender::RenderBlockColorTransform(RoadDrawSeg&, double z, DisplayObj* dobj, std::int32_t frame,
                                           double x, double y, double y1, double scale, bool xflip,
                                           const pf::ColorTransform* ct, double dx, double dy,
                                           std::optional<pf::BlendMode> blend, double rot) {
  if (!bd || !dobj || frame < 0) return;
  if (frame >= dobj->GetNumFrames()) frame = 0;
  if (!Place(dobj, frame, z, x, y, y1, scale, xflip, dx, dy, rot, false)) return;
  const std::shared_ptr<pf::BitmapData>& bmp = dobj->GetFrame(frame)->bitmapData;
  // Most strips' things lie beyond the screen's sides: nothing to draw (a
  // smoothed edge reaches a pixel past the box).
  const pf::Rectangle box = block_m.transformRect({0, 0, double(bmp->width()), double(bmp->height())});
  // Phrased as the negation of being visible, so that a box with NaN in it is skipped as well.
  if (!(box.right() > -2 && box.x < bd->width() + 2 && box.bottom() > -2 && box.y < bd->height() + 2)) return;
  if (recording_)
    recorded_.draw(bmp, block_m, ct, blend.value_or(pf::BlendMode::Normal), true);
  else
    bd->draw(*bmp, &block_m, ct, blend.value_or(pf::BlendMode::Normal), nullptr, true);
}

pf::BitmapData* RoadRender::GetDrawBD() {
  if (recording_ && bd && !recorded_.empty()) {
    recorded_.banded = banded;
    recorded_.playInto(*bd);
  }
  return bd;
}

void RoadRender::EndRecording() {
  // On several threads the scene is painted when its target's pixels are
  // next used: by the stage's compose, in the bands that copy it.
  if (recording_ && bd && !recorded_.empty() && banded && pf::WorkerPool::Threads() > 1) {
    recorded_.banded = true;
    pf::DrawList::Defer(*bd, recorded_);
  }
  // Has to run before recording_ is cleared, because GetDrawBD paints the list only while
  // recording.
  GetDrawBD();
  recording_ = false;
}

pf::Point RoadRender::GetScreenPos(RoadDrawSeg&, double z, DisplayObj* dobj, std::int32_t frame, double x,
                                   double y, double y1, double scale, bool xflip, const pf::ColorTransform*,
                                   double dx, double dy, std::optional<pf::BlendMode>, double rot) {
  // Turns about the centre, where drawing turns about the registration point. For a flipped sprite
  // the x returned is the right edge of the box, not the left.
  if (!Place(dobj, frame, z, x, y, y1, scale, xflip, dx, dy, rot, true)) return {0, 0};
  return {block_m.tx, block_m.ty};
}

void RoadRender::FillBlockRectangle(double z, double x, double y, double y1, double scale,
                                    const pf::Rectangle& rect, std::uint32_t colour) {
  if (!bd || !Drawable(z)) return;
  // Same arithmetic as Place, the added pixel included, so the box lines up with an unflipped
  // sprite drawn with the same values.
  double s = ScaleAt(z);
  pf::Point a{rect.x * scale * s + x, rect.y * scale * s + y - y1};
  pf::Point b{(rect.x + rect.width) * scale * s + x, (rect.y + rect.height) * scale * s + y - y1};
  pf::Rectangle box{a.x, a.y, b.x - a.x + 1, b.y - a.y + 1};
  if (recording_)
    recorded_.fillRect(box, colour);
  else
    bd->fillRect(box, colour);
}
