/*
 * Builds a road as a flat array of segments and answers questions about any distance along it. A
 * build sizes the array, lets each usable block write itself once per lap in two passes, then runs
 * a closing step over the blocks. The getters go through SegIndex, which clamps the distance, so
 * they work at any z and even before a road is built. References into the segments last only until
 * the next build or clear.
 */
#include "road/Road.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Num.h"
#include "platform/Trace.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

// ---------------------------------------------------------------- RoadSeg

RoadObj& RoadSeg::AddObj(double x, double y, double z, std::int32_t type_, DisplayObj* graphic,
                         std::int32_t frame, double scale, bool xflip, bool extendDown,
                         const BillboardDef* billboard) {
  // The returned reference points into objs, so another AddObj on the same segment may leave it
  // dangling.
  RoadObj& o = objs.emplace_back();
  o.xpos = x;
  o.ypos = y;
  o.zpos = z;
  o.type = type_;
  o.dobj = graphic;
  o.frame = frame;
  o.scale = scale;
  o.xflip = xflip;
  o.extendDown = extendDown;
  o.billboard = billboard;
  return o;
}

void RoadSeg::Reset() {
  *this = RoadSeg{};
  // A reset segment is wider than a newly made one, whose width is 300.
  width = 500;
}

// ---------------------------------------------------------------- RoadSegHeightRange

std::string RoadSegHeightRange::toString() const {
  return "z: " + std::to_string(z0) + " " + std::to_string(z1) + "   h: " + Num::ToText(h0) + " " +
         Num::ToText(h1);
}

// Adds as doubles because two large 32-bit ends could overflow. The fraction is cut off: 10 and 15
// give 12.
std::int32_t RoadSegHeightRange::GetCentreZ() const { return ToInt32((double(z0) + double(z1)) / 2); }

// Spans from this range's centre to the other's, with both heights 0.
RoadSegHeightRange RoadSegHeightRange::SubdivideTwo(const RoadSegHeightRange& other) const {
  return {GetCentreZ(), other.GetCentreZ(), 0, 0};
}

// Half 0 is the first half, any other value the second. Both use the same centre and mean height,
// so they meet without a step: 0 to 100 rising 0 to 10 splits into 0 to 50 (0 to 5) and 50 to 100
// (5 to 10).
RoadSegHeightRange RoadSegHeightRange::Subdivide(std::int32_t half) const {
  double mid = (h0 + h1) / 2;
  if (half == 0) return {z0, GetCentreZ(), h0, mid};
  return {GetCentreZ(), z1, mid, h1};
}

// ---------------------------------------------------------------- Road

Road::Road() = default;
Road::~Road() = default;

void Road::InitOnce() {
  renderer = std::make_unique<RoadRender_SideOn>();
  // Set before the renderer's set-up runs, so that it can already reach its road.
  renderer->road = this;
  renderer->InitOnce();
}

void Road::InitForLevel(const RoadBlocks& blocks, std::int32_t laps) {
  infoZones.clear();
  CreateRoadFromBlocks(blocks, laps);
}

void Road::CreateRoadFromBlocks(const RoadBlocks& blocks, std::int32_t laps) {
  lapLength = 0;
  // Inactive blocks count here too, so switching one off does not shorten the lap.
  for (const auto& b : blocks) lapLength = std::max(lapLength, b->z1);
  totalLength = ToInt32(double(lapLength) * laps);
  numLaps = laps;
  // One lap more than asked for, reckoned in 64 bits so the limit test sees the true size: a lap
  // of 2000 with 3 laps makes 8000 segments, though totalLength is 6000.
  std::int64_t count = std::int64_t(lapLength) * (std::int64_t(laps) + 1);
  if (count > kMaxSegments) {
    pf::Trace("road: " + std::to_string(count) + " segments is more than a road can have (" +
              std::to_string(kMaxSegments) + "); no road built");
    count = 0;
  }
  absHeightHelpers.clear();
  roadSegs = std::vector<RoadSeg>(std::size_t(std::max<std::int64_t>(count, 0)));
  lastHillAngle = 0;
  lastHillHeight = 0;
  lastAlternateBillboardSide = false;
  // By now the old segments and hill state are gone, so a refused or empty layout leaves no part
  // of the previous road.
  if (roadSegs.empty()) return;

  // Blocks the builder cannot place: a start below 0 or no length.
  std::vector<RoadBlockBase*> built;
  for (const auto& b : blocks) {
    if (!b->active) continue;
    if (b->z0 < 0 || b->z1 <= b->z0) {
      pf::Trace("road: skipped block " + b->GetNameIdString() + " from " + std::to_string(b->z0) + " to " +
                std::to_string(b->z1));
      continue;
    }
    built.push_back(b.get());
  }

  // Moves each block to its place in lap k, runs the pass and moves it back. The blocks belong to
  // the caller, so their positions must come out unchanged.
  auto eachLap = [&](auto pass) {
    for (std::int32_t k = 0; k <= laps; k++) {
      std::int32_t offset = ToInt32(double(k) * lapLength);
      for (RoadBlockBase* b : built) {
        b->z0 += offset;
        b->z1 += offset;
        pass(*b);
        b->z0 -= offset;
        b->z1 -= offset;
      }
    }
  };
  eachLap([&](RoadBlockBase& b) { b.CreateRoadSegment(*this); });
  // Starts only after the first pass has covered every lap, so a block can rely on segments that
  // other blocks wrote, later ones included.
  eachLap([&](RoadBlockBase& b) { b.CreateRoadSegment_SecondPass(*this); });
  RoadBlockBase::ResetFullColumnPostCreate(*this);
  // Runs once per block, at its position in the first lap.
  for (RoadBlockBase* b : built) b->FullColumnPostCreate(*this);
}

std::int32_t Road::SegIndex(double z) const {
  if (roadSegs.empty()) return 0;
  double last = double(roadSegs.size() - 1);
  // Tested before the conversion, since NaN fails every comparison and would slip past the end
  // test.
  if (std::isnan(z) || z < 0) return 0;
  if (z >= last) return std::int32_t(last);
  return ToInt32(z);
}

const RoadSeg& Road::GetRoadSeg(double z) const {
  // Static, so the reference handed out for an empty road stays valid.
  static const RoadSeg kFresh;
  if (roadSegs.empty()) return kFresh;
  return roadSegs[std::size_t(SegIndex(z))];
}

const RoadSurfaceDef* Road::GetRoadSurfaceDef(double z) const {
  return RoadData::GetRoadSurfaceDefByIndex(GetRoadSurfaceIndex(z));
}

const Road_InfoZone_Weather* Road::GetWeatherZone(double z) const {
  // The clamped index is compared, so a distance past the end is answered for the last segment.
  std::int32_t i = SegIndex(z);
  for (const auto& zone : infoZones) {
    auto* w = dynamic_cast<const Road_InfoZone_Weather*>(zone.get());
    if (w && w->z0 <= i && i <= w->z1) return w;
  }
  return nullptr;
}

// Unlike the getters, this does not clamp at the far end: a stretch running past the last segment
// is not straight. A start below 0 is moved to 0, and a count of 0 gives true for any start on the
// road.
bool Road::IsRoadStraight(double z, std::int32_t count) const {
  std::int64_t size = std::int64_t(roadSegs.size());
  if (z >= double(size)) return false;
  std::int64_t i = ToInt32(z);
  if (i < 0) i = 0;
  // Catches a negative z on an empty road, which the first test lets through.
  if (i >= size) return false;
  for (std::int64_t k = i; k < i + count; k++)
    if (k >= size || roadSegs[std::size_t(k)].changeX != 0) return false;
  return true;
}

std::string Road::SegmentsText() const {
  std::ostringstream out;
  out << "# lap " << lapLength << ", laps " << numLaps << ", segments " << roadSegs.size() << "\n";
  out << "# z width changeX changeY surface edgeL edgeR\n";
  for (std::size_t i = 0; i < roadSegs.size(); i++) {
    const RoadSeg& s = roadSegs[i];
    out << i << ' ' << Num::ToText(s.width) << ' ' << Num::ToText(s.changeX) << ' ' << Num::ToText(s.changeY)
        << ' ' << s.surfaceIndex << ' ' << s.edgeIndexL << ' ' << s.edgeIndexR << '\n';
  }
  return out.str();
}
