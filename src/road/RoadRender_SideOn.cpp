#include <cmath>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "platform/Bitmap.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

constexpr double kScreenW = 640, kScreenH = 480;

// The bitmap of a frame of a registry clip; null when the clip or the frame
// is missing.
std::shared_ptr<pf::BitmapData> Frame(const char* clip, std::int32_t frame) {
  DisplayObj* d = GraphicObjects::GetDisplayObjByName(clip);
  return d ? d->GetBitmapData(frame) : nullptr;
}

// A real cut toward zero to a screen row; non-finite gives 0 and values
// beyond the 32-bit range stay at its ends.
std::int32_t Row(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return std::int32_t(v);
}

// x mod m keeping the sign of x, cut toward zero.
std::int32_t Offset(double x, double m) { return ToInt32(-std::fmod(x, m)); }

}  // namespace

void RoadRender_SideOn::InitOnce() {
  RoadRender::InitOnce();
  g.clear();
}

void RoadRender_SideOn::Render() {
  BeginRecording();
  DrawBackdrop();
  for (std::int32_t k = render_count - 1; k >= 1; k--) RenderRDSObjects(roadDrawSegs[std::size_t(k)]);
  EndRecording();
}

void RoadRender_SideOn::KeepZoneFrames() {
  const std::array<std::int32_t, 3> zone{scene.bg0, scene.bg1, scene.bg2};
  if (zone == keptZone_) {
    // What the last zone showed is packed one frame a time, off the frame
    // that changed zones.
    while (!toPack_.empty()) {
      std::shared_ptr<pf::BitmapData> bmp = toPack_.back().lock();
      toPack_.pop_back();
      if (bmp && !bmp->packed()) {
        bmp->pack();
        break;
      }
    }
    return;
  }
  keptZone_ = zone;
  toPack_.clear();
  // Only what is cached already: a look-up by name would cache a missing
  // class with margins, which the road's floor must not have.
  auto keep = [&](const char* clip, auto shown) {
    auto it = GraphicObjects::dict.find(clip);
    if (it == GraphicObjects::dict.end() || !it->second) return;
    DisplayObj* d = it->second.get();
    for (std::int32_t f = 0; f < d->GetNumFrames(); f++) {
      auto bmp = d->GetBitmapData(f);
      if (!bmp) continue;
      if (shown(f, bmp.get()))
        bmp->unpack();
      else if (!bmp->packed())
        toPack_.push_back(bmp);
    }
  };
  keep("bg_gradients", [&](std::int32_t f, auto*) { return f == scene.bg0 - 1; });
  keep("bg_clouds", [&](std::int32_t f, auto*) { return f == scene.bg2 - 1; });
  keep("bg", [&](std::int32_t f, auto*) { return f == scene.bg1 - 1; });
  // The zone's floor pair, as RecordFloor picks it.
  const std::int32_t pair = ToInt32((double(scene.bg0) - 1) * 2);
  const RoadSurfaceDef* a = RoadData::GetRoadSurfaceDefByIndex(pair);
  const RoadSurfaceDef* b = RoadData::GetRoadSurfaceDefByIndex(pair + 1);
  keep("floor_tex", [&](std::int32_t, const pf::BitmapData* bmp) {
    return (a && a->origBD.get() == bmp) || (b && b->origBD.get() == bmp);
  });
}

void RoadRender_SideOn::DrawBackdrop() {
  KeepZoneFrames();
  g.clear();
  RecordBackgrounds();
  if (!scene.cave) RecordFloor(ToInt32((double(scene.bg0) - 1) * 2));
  if (!bd) return;
  if (recording_)
    recorded_.fills(g);
  else
    g.drawInto(*bd);
}

void RoadRender_SideOn::RecordBackgrounds() {
  const bool cave = scene.cave;
  auto plain = [&](const std::shared_ptr<pf::BitmapData>& bmp, double x, double y, double w, double h) {
    if (!bmp) return;
    pf::Matrix m;
    m.translate(x, y);
    g.add({x, y, w, h}, bmp, m, false, false);
  };
  // A layer standing on the farthest floor line, wrapping sideways.
  auto layer = [&](const std::shared_ptr<pf::BitmapData>& bmp, double parallax) {
    if (!bmp || bmp->width() == 0) return;
    double h = bmp->height(), top = double(render_highestY) - h;
    pf::Matrix m;
    m.translate(Offset(scene.cameraX * parallax, bmp->width()), top);
    g.add({0, top, kScreenW, h}, bmp, m, true, false);
  };

  if (cave)
    plain(Frame("bg_cave", 0), 0, 0, kScreenW, kScreenH);
  else
    plain(Frame("bg_gradients", scene.bg0 - 1), 0, 0, kScreenW, kScreenH);

  if (scene.moon) {
    auto sun = Frame("scenery_sunmoon", scene.moonFrame);
    if (sun) plain(sun, scene.moonX, scene.moonY, sun->width(), sun->height());
  }
  if (cave) return;

  double depth = double(RoadData::numSegsToRender) * RoadData::realZStep;
  layer(Frame("bg_clouds", scene.bg2 - 1), RoadData::fov / (1 + depth * 8));
  layer(Frame("bg", scene.bg1 - 1), RoadData::fov / (1 + depth));
}

void RoadRender_SideOn::RecordFloor(std::int32_t surfaceShift) {
  for (std::int32_t k = render_count - 1; k >= 1; k--) {
    const RoadDrawSeg& far = roadDrawSegs[std::size_t(k)];
    const RoadDrawSeg& near = roadDrawSegs[std::size_t(k) - 1];
    // A strip behind the eye bounds no floor band.
    if (!Drawable(near.z) || !Drawable(far.z)) continue;
    std::int32_t top = Row(far.ypos), bottom = Row(near.ypos);
    std::int64_t rows = std::int64_t(bottom) - top;
    if (rows <= 0 || !(far.ypos < far.highestY)) continue;
    double leftStep = (near.x0 - far.x0) / double(rows), rightStep = (near.x1 - far.x1) / double(rows);
    double left = far.x0, right = far.x1;
    if (bottom > kScreenH) bottom = std::int32_t(kScreenH);
    if (top < 0) top = 0;
    const RoadSurfaceDef* surface =
        RoadData::GetRoadSurfaceDefByIndex(ToInt32(double(far.surface) + surfaceShift));
    if (!surface || !surface->origBD || surface->origBD->width() == 0) continue;
    const std::shared_ptr<pf::BitmapData>& tex = surface->origBD;
    std::int32_t v = ToInt32(far.wz) & 255;
    for (std::int32_t y = top; y < bottom; y++) {
      double su = (right - left) / tex->width();
      if (su != 0 && std::isfinite(su)) {
        pf::Matrix m;
        m.scale(su, 1);
        m.translate(std::fmod(left, 256 * su), double(y) - v);
        g.add({0, double(y), kScreenW, 1}, tex, m, true, true);
      }
      left += leftStep;
      right += rightStep;
    }
  }
}
