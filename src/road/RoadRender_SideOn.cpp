#include <algorithm>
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
  pf::DrawList::Settle();  // a waiting scene reads g
  g.clear();
}

void RoadRender_SideOn::Render() {
  BeginRecording();
  DrawBackdrop();
  for (std::int32_t k = render_count - 1; k >= 1; k--) RenderRDSObjects(roadDrawSegs[std::size_t(k)]);
  EndRecording();
}

std::vector<std::shared_ptr<pf::BitmapData>> RoadRender_SideOn::ZoneFrames(const ZoneKey& zone) {
  std::vector<std::shared_ptr<pf::BitmapData>> out;
  // Only what is cached already: a look-up by name would cache a missing
  // class with margins, which the road's floor must not have.
  auto frame = [&](const char* clip, std::int32_t f) {
    auto it = GraphicObjects::dict.find(clip);
    if (it == GraphicObjects::dict.end() || !it->second || f < 0 || f >= it->second->GetNumFrames()) return;
    if (auto bmp = it->second->GetBitmapData(f)) out.push_back(std::move(bmp));
  };
  frame("bg_gradients", zone[0] - 1);
  frame("bg_clouds", zone[2] - 1);
  frame("bg", zone[1] - 1);
  // The zone's floor pair, as RecordFloor picks it.
  const std::int32_t pair = ToInt32((double(zone[0]) - 1) * 2);
  for (const RoadSurfaceDef* s :
       {RoadData::GetRoadSurfaceDefByIndex(pair), RoadData::GetRoadSurfaceDefByIndex(pair + 1)})
    if (s && s->origBD) out.push_back(s->origBD);
  return out;
}

void RoadRender_SideOn::KeepZoneFrames() {
  const ZoneKey zone{scene.bg0, scene.bg1, scene.bg2};
  ZoneKey next{scene.nextBg0, scene.nextBg1, scene.nextBg2};
  if (next == ZoneKey{0, 0, 0}) next = zone;
  const bool changed = zone != keptZone_ || next != nextZone_;
  if (zone != keptZone_) {
    // A zone that shows without coming near first is unpacked at once.
    for (const auto& bmp : ZoneFrames(zone)) bmp->unpack();
    keptZone_ = zone;
  }
  const std::vector<std::shared_ptr<pf::BitmapData>> coming = ZoneFrames(next);
  if (changed) {
    nextZone_ = next;
    std::vector<std::shared_ptr<pf::BitmapData>> needed = ZoneFrames(zone);
    needed.insert(needed.end(), coming.begin(), coming.end());
    toPack_.clear();
    for (const char* clip : {"bg_gradients", "bg_clouds", "bg", "floor_tex"}) {
      auto it = GraphicObjects::dict.find(clip);
      if (it == GraphicObjects::dict.end() || !it->second) continue;
      for (std::int32_t f = 0; f < it->second->GetNumFrames(); f++) {
        auto bmp = it->second->GetBitmapData(f);
        if (bmp && !bmp->packed() && std::find(needed.begin(), needed.end(), bmp) == needed.end())
          toPack_.push_back(bmp);
      }
    }
  }
  // The coming zone's frames first, then what neither zone shows: one a
  // frame, off the frame that changes zones.
  for (const auto& bmp : coming)
    if (bmp->packed()) {
      bmp->unpack();
      return;
    }
  while (!toPack_.empty()) {
    std::shared_ptr<pf::BitmapData> bmp = toPack_.back().lock();
    toPack_.pop_back();
    if (bmp && !bmp->packed()) {
      bmp->pack();
      break;
    }
  }
}

void RoadRender_SideOn::DrawBackdrop() {
  pf::DrawList::Settle();  // a waiting scene reads g and the frames packed here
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
