/*
 * Turns road blocks into per-segment values, billboards and weather zones on a Road, and draws the
 * blocks' glyphs in the editor. A block is created by its kind name, filled from XML, and then
 * asked to write itself into the road. Build order matters: where two blocks set the same field of
 * a segment the later one wins, and the height, angle and width kinds start from what earlier
 * blocks left on the road. Absolute heights need one more pass over the finished road, which
 * smooths the junction windows they queued.
 */
#include "road/RoadBlocks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/DisplayObj.h"
#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/ObjectParameters.h"
#include "core/TextRenderer.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Trace.h"
#include "road/Road.h"
#include "road/RoadData.h"

namespace {

// The names are looked up again by the same spelling in the kind's other methods, so renaming one
// means changing it there and in RoadBlock_RegisterSchema too.
void Init(RoadBlockBase& b, const char* type, std::initializer_list<const char*> params) {
  b.type = type;
  for (const char* p : params) b.objParameters.Add(p);
}

// Calls fn(segment, k) for every segment of the block's range that lies on
// the road, k counting from z0.
template <class Fn>
void ForRange(const RoadBlockBase& b, Road& road, Fn fn) {
  // Clipping does not restart k. A block from -5 to 10 visits segments 0 to 9 with k from 5 to 14,
  // so a ramp cut off by the start of the road keeps its slope.
  std::int64_t first = std::max<std::int64_t>(b.z0, 0);
  std::int64_t end = std::min<std::int64_t>(b.z1, std::int64_t(road.roadSegs.size()));
  for (std::int64_t i = first; i < end; i++) fn(road.roadSegs[std::size_t(i)], double(i - b.z0));
}

// This is the full range, including what ForRange clips away. For an empty block it is 0, but the
// steps divided by it go unused because ForRange then visits no segment.
double Length(const RoadBlockBase& b) { return double(b.z1) - double(b.z0); }

double RandSign(double v) { return Utils::RandBetweenInt(0, 100) < 50 ? -v : v; }

// The number moved by a random amount of at most `by` either way.
void Nudge(ObjParameters& p, const char* name, double by) {
  p.SetValueNumber(name, p.GetValueNumber(name) + Utils::RandBetweenFloat(-by, by));
}

// Which sides a side text names: "left", "right", anything else both.
struct Sides {
  bool left, right;
  explicit Sides(const std::string& side) : left(side != "right"), right(side != "left") {}
};

}  // namespace

// ---------------------------------------------------------------- bend

RoadBlock_Bend::RoadBlock_Bend() { Init(*this, "bend", {"bend_curve"}); }

// Each segment gets the same change, so the bend is constant over the block, with no easing in or
// out.
void RoadBlock_Bend::CreateRoadSegment(Road& road) {
  double change = objParameters.GetValueNumber("bend_curve") * RoadData::globalCurve;
  ForRange(*this, road, [&](RoadSeg& s, double) { s.changeX = change; });
}

// The size is at least 1 before the sign is chosen, so a random bend is not nearly straight.
void RoadBlock_Bend::SetRandomSettings() {
  objParameters.SetValueNumber("bend_curve", RandSign(Utils::RandBetweenFloat(1, 2.5)));
}

void RoadBlock_Bend::SetRandomOffset() { Nudge(objParameters, "bend_curve", 0.5); }

// ---------------------------------------------------------------- absheight

RoadBlock_Absheight::RoadBlock_Absheight() { Init(*this, "absheight", {"hill_absheight", "hill_absblend"}); }

// Heights are stored negated, so a positive hill_absheight gives a negative absY. The ramp begins
// at the height the previous absheight block aimed for and stops one step short of its own: from 0
// to height 1 over 100 segments the step is -0.01 and the last segment gets -0.99. The next such
// block then starts at -1.
void RoadBlock_Absheight::CreateRoadSegment(Road& road) {
  double target = -objParameters.GetValueNumber("hill_absheight");
  double blend = Utils::LimitNumber(0.1, 0.9, objParameters.GetValueNumber("hill_absblend"));
  double n = Length(*this);
  double from = road.lastHillHeight;
  double step = (target - from) / n;
  ForRange(*this, road, [&](RoadSeg& s, double k) { s.absY = from + k * step; });

  AbsHeightJunction j;
  // The window to smooth is centred on the block's end, and its full width is the blend share of
  // the block's length. A block from 0 to 1000 with a blend of 0.2 gives 900 to 1100, so the
  // window reaches into whatever follows.
  j.markerPosA = ToInt32(double(z1) - n * blend * 0.5);
  j.markerPosB = ToInt32(double(z1) + n * blend * 0.5);
  std::int32_t last = std::int32_t(road.roadSegs.size()) - 1;
  if (j.markerPosB > last) j.markerPosB = last;
  if (j.markerPosA < 0) j.markerPosA = 0;
  road.absHeightHelpers.push_back(j);
  // The target is recorded even when part of the block lies off the road, so the next ramp does
  // not depend on clipping.
  road.lastHillHeight = target;
}

void RoadBlock_Absheight::FullColumnPostCreate(Road& road) {
  // One run handles the windows of all absheight blocks, and a second would smooth heights that
  // are already smoothed. The flag is shared by all blocks, so ResetFullColumnPostCreate has to
  // clear it before another build.
  if (donePostCreate) return;
  donePostCreate = true;
  std::vector<RoadSeg>& segs = road.roadSegs;
  if (segs.empty()) return;
  std::int32_t last = std::int32_t(segs.size()) - 1;
  auto at = [&](std::int32_t i) -> RoadSeg& { return segs[std::size_t(std::clamp(i, 0, last))]; };

  // Smooth the heights over each junction window by repeated subdivision
  // and averaging.
  std::vector<std::int32_t> points, finer;
  std::vector<double> heights, averaged;
  for (const AbsHeightJunction& j : road.absHeightHelpers) {
    // The markers were each limited at one end only when they were queued, so both are brought
    // fully into the road here.
    std::int32_t a = std::clamp(j.markerPosA, 0, last), b = std::clamp(j.markerPosB, 0, last);
    // Three points grow to 5, 9, 17 and so on, up to 129 after the sixth round. Early rounds move
    // heights over long distances and later ones round off the detail.
    points = {a, std::int32_t((std::int64_t(a) + b) / 2), b};
    for (int iteration = 0; iteration < 6; iteration++) {
      finer.clear();
      for (std::size_t i = 0; i + 1 < points.size(); i++) {
        finer.push_back(points[i]);
        finer.push_back(std::int32_t((std::int64_t(points[i]) + points[i + 1]) / 2));
      }
      // The loop adds each point and the midpoint after it, so the final point has to be added
      // separately.
      finer.push_back(points.back());
      points.swap(finer);

      heights.clear();
      for (std::int32_t p : points) heights.push_back(at(p).absY);
      // The averages are written to a copy, so each one uses its neighbours' heights from before
      // this round: 0, 6 and 3 give 3 for the middle point. The first and last points are left out
      // and keep their heights, which joins the window to the road outside without a jump.
      averaged = heights;
      for (std::size_t i = 1; i + 1 < heights.size(); i++)
        averaged[i] = (heights[i - 1] + heights[i] + heights[i + 1]) / 3;

      // Writes straight lines between the averaged points back to the road, because the next round
      // samples its heights from there. In a short window several points can fall on the same
      // segment; then r - p is 0, the inner loop does not run and nothing is divided by zero.
      for (std::size_t i = 0; i + 1 < points.size(); i++) {
        std::int32_t p = points[i], r = points[i + 1];
        for (std::int32_t t = 0; t < r - p; t++)
          at(p + t).absY = averaged[i] + (averaged[i + 1] - averaged[i]) * t / (r - p);
      }
    }
  }

  // Clears the whole road, not just the windows, so changeY values written by abshill blocks are
  // dropped as soon as one absheight block runs this pass.
  for (RoadSeg& s : segs) {
    s.changeY = 0;
    s.slopeY = 0;
  }
  // Each window bends the drawn road by the change of slope across it.
  for (const AbsHeightJunction& j : road.absHeightHelpers) {
    std::int32_t a = std::clamp(j.markerPosA, 0, last), b = std::clamp(j.markerPosB, 0, last);
    // A window clipped down to a single segment has no length to spread a change over, and the
    // division below would be by zero.
    if (b <= a) continue;
    // Each slope is the mean rise per segment over the ten segments leading up to the marker. A
    // window that starts at segment 0 gets a slopeA of 0, since at() clamps both indexes to the
    // same segment.
    double slopeA = (at(a).absY - at(a - 10).absY) / 10;
    double slopeB = (at(b).absY - at(b - 10).absY) / 10;
    // Spreads the change evenly. Going from a slope of 0.01 to -0.01 over 200 segments gives
    // -0.0001 for each, before the global factor.
    double change = (slopeB - slopeA) / (b - a) * RoadData::globalAbsHeight;
    // Assigned, not added: where two windows overlap, the one queued later decides.
    for (std::int32_t i = a; i < b; i++) at(i).changeY = change;
  }
  // The running sum turns the per-segment changes into the angle reached at each segment, counting
  // from 0 at the start of the road. It has to come after all windows have written their changeY.
  double sum = 0;
  for (RoadSeg& s : segs) {
    sum += s.changeY;
    s.absHillAng = sum;
  }
}

void RoadBlock_Absheight::SetRandomSettings() {
  objParameters.SetValueNumber("hill_absheight", Utils::RandBetweenFloat(-0.5, 0.5));
  objParameters.SetValueNumber("hill_absblend", 0.5);
}

void RoadBlock_Absheight::SetRandomOffset() { Nudge(objParameters, "hill_absheight", 0.1); }

// ---------------------------------------------------------------- abshill

RoadBlock_Abshill::RoadBlock_Abshill() { Init(*this, "abshill", {"hill_angle"}); }

// Moves evenly from the angle left on the road to the block's own. The step is added before it is
// stored, so going from 0 to 10 over 100 segments gives 0.1 on the first and 10 on the last.
// Unlike the absheight ramp, lastHillAngle advances only for segments visited, so a clipped block
// hands on the angle it really reached.
void RoadBlock_Abshill::CreateRoadSegment(Road& road) {
  double step = (objParameters.GetValueNumber("hill_angle") - road.lastHillAngle) / Length(*this);
  ForRange(*this, road, [&](RoadSeg& s, double) {
    s.changeY = step * RoadData::globalHill;
    road.lastHillAngle += step;
    s.abshill = road.lastHillAngle;
  });
}

void RoadBlock_Abshill::SetRandomSettings() {
  objParameters.SetValueNumber("hill_angle", RandSign(Utils::RandBetweenFloat(0, 45)));
}

void RoadBlock_Abshill::SetRandomOffset() { Nudge(objParameters, "hill_angle", 0.5); }

// ---------------------------------------------------------------- width

RoadBlock_Width::RoadBlock_Width() { Init(*this, "width", {"width_width", "width_changeDist"}); }

void RoadBlock_Width::CreateRoadSegment(Road& road) {
  double width = objParameters.GetValueNumber("width_width");
  ForRange(*this, road, [&](RoadSeg& s, double) { s.width = width; });

  // Ramp from the width before the block up to the block's own.
  std::int32_t s = ToInt32(double(z0) - objParameters.GetValueNumber("width_changeDist"));
  if (s < 0) s = 0;
  std::int32_t e = z0;
  // There is no ramp when the distance is zero or negative, when the block starts at or before
  // segment 0, or when it starts past the end of the road, where there is no width to aim for.
  if (s >= e || std::size_t(e) >= road.roadSegs.size()) return;
  double a = road.roadSegs[std::size_t(s)].width;
  double b = road.roadSegs[std::size_t(e)].width;
  double d = (b - a) / (e - s);
  for (std::int32_t i = s; i < e; i++) road.roadSegs[std::size_t(i)].width = a + (i - s) * d;
}

void RoadBlock_Width::SetRandomSettings() {
  objParameters.SetValueInt("width_width", Utils::RandBetweenInt(800, 1250));
}

void RoadBlock_Width::SetRandomOffset() {
  objParameters.SetValueInt(
      "width_width", ToInt32(objParameters.GetValueNumber("width_width") + Utils::RandBetweenInt(-50, 50)));
}

// ---------------------------------------------------------------- surface

RoadBlock_Surface::RoadBlock_Surface() { Init(*this, "surface", {"surface_type"}); }

void RoadBlock_Surface::CreateRoadSegment(Road& road) {
  std::int32_t index = RoadData::GetRoadSurfaceIndexByName(objParameters.GetValueString("surface_type"));
  ForRange(*this, road, [&](RoadSeg& s, double) { s.surfaceIndex = index; });
}

// ---------------------------------------------------------------- edge

RoadBlock_Edge::RoadBlock_Edge() { Init(*this, "edge", {"edge_side", "edge_type", "edge_splash"}); }

void RoadBlock_Edge::CreateRoadSegment(Road& road) {
  std::string name = objParameters.GetValueString("edge_type");
  // An unknown type leaves the segments with the edges that earlier blocks gave them.
  if (!RoadData::GetEdgeDefByName(name)) return;
  std::int32_t index = RoadData::GetEdgeDefIndexByName(name);
  Sides sides(objParameters.GetValueString("edge_side"));
  ForRange(*this, road, [&](RoadSeg& s, double) {
    if (sides.left) {
      s.edgeIndexL = index;
      s.colL = 0xFFFFFFFF;
    }
    if (sides.right) {
      s.edgeIndexR = index;
      s.colR = 0xFFFFFFFF;
    }
  });
}

// ---------------------------------------------------------------- wall

RoadBlock_Wall::RoadBlock_Wall() { Init(*this, "wall", {"wall_side", "wall_type", "wall_height"}); }

void RoadBlock_Wall::CreateRoadSegment(Road& road) {
  std::string name = objParameters.GetValueString("wall_type");
  // Walls are looked up among the edge definitions, so wall_type takes an edge name. An unknown
  // one leaves existing walls as they are.
  if (!RoadData::GetEdgeDefByName(name)) return;
  std::int32_t index = RoadData::GetEdgeDefIndexByName(name);
  double height = objParameters.GetValueNumber("wall_height");
  Sides sides(objParameters.GetValueString("wall_side"));
  ForRange(*this, road, [&](RoadSeg& s, double) {
    if (sides.left) {
      s.wallIndexL = index;
      s.wallHeightL = height;
    }
    if (sides.right) {
      s.wallIndexR = index;
      s.wallHeightR = height;
    }
  });
}

// ---------------------------------------------------------------- weather

RoadBlock_Weather::RoadBlock_Weather() { Init(*this, "weather", {"weather_type", "weather_strength"}); }

// Writes no segments; the road takes ownership of a zone that readers match by position. The range
// is copied without clipping, so it may reach past the road, and a weather type of "none" adds a
// zone as well.
void RoadBlock_Weather::CreateRoadSegment(Road& road) {
  auto zone = std::make_unique<Road_InfoZone_Weather>();
  zone->z0 = z0;
  zone->z1 = z1;
  zone->weatherType = objParameters.GetValueString("weather_type");
  zone->weatherStrength = objParameters.GetValueNumber("weather_strength");
  road.infoZones.push_back(std::move(zone));
}

// ---------------------------------------------------------------- billboard

RoadBlock_Billboard::RoadBlock_Billboard() {
  Init(*this, "billboard",
       {"bb_side", "bb_grouporder", "bb_freq", "bb_zoffset", "bb_scale", "bb_scalerand", "bb_zrand", "bb_x0",
        "bb_x1", "bb_y0", "bb_y1", "bb_type"});
}

// Walks the shifted range in steps of bb_freq and puts one billboard, or a pair, at each stop.
// With z0 100, z1 400, an offset of 20 and a frequency of 100 the stops are 120, 220 and 320; 420
// is the exclusive end.
void RoadBlock_Billboard::CreateRoadSegment(Road& road) {
  const ObjParameters& p = objParameters;
  std::int32_t freq = p.GetValueInt("bb_freq");
  std::int32_t zrand = p.GetValueInt("bb_zrand");
  std::int32_t zoffset = p.GetValueInt("bb_zoffset");
  double scale = p.GetValueNumber("bb_scale"), scaleRand = p.GetValueNumber("bb_scalerand");
  double x0 = p.GetValueNumber("bb_x0"), x1 = p.GetValueNumber("bb_x1");
  double y0 = p.GetValueNumber("bb_y0"), y1 = p.GetValueNumber("bb_y1");
  std::string side = p.GetValueString("bb_side");
  bool sequential = p.GetValueString("bb_grouporder") == "sequential";

  const BillboardGroup* group = RoadData::GetBillboardGroupByName(p.GetValueString("bb_type"));
  // A frequency of zero or less would never move on.
  if (!group || group->billboards.empty() || side == "none" || freq <= 0) return;
  const std::vector<std::string>& members = group->billboards;

  // The sums are made in 64 bits so that a large offset cannot overflow. If the shifted start is
  // negative, the stops are counted from segment 0.
  std::int64_t start = std::max<std::int64_t>(0, std::int64_t(z0) + zoffset);
  std::int64_t end = std::int64_t(z1) + zoffset;
  std::int64_t count = std::int64_t(road.roadSegs.size());
  // Starts at zero for every call, so a sequential group begins with its first member in each
  // block.
  std::size_t next = 0;
  for (std::int64_t at = start; at < end; at += freq) {
    const std::string* name = &members[0];
    if (members.size() > 1) {
      if (sequential) {
        name = &members[next];
        next = (next + 1) % members.size();
      } else {
        name = &members[std::size_t(Utils::RandBetweenInt(0, std::int32_t(members.size()) - 1))];
      }
    }
    const BillboardDef* def = RoadData::GetBillboardByName(*name);
    // One missing definition ends the whole block, though billboards placed at earlier stops stay.
    if (!def) {
      pf::Trace("cant find billboard " + *name);
      return;
    }
    std::int32_t type = RoadData::GetBillboardIndexByName(*name);

    std::int64_t q = at;
    // Scatter only moves a billboard forward, and not beyond the last segment of the shifted
    // range. The stops themselves keep their even spacing because at is not changed.
    if (zrand != 0) q = std::clamp<std::int64_t>(q + Utils::RandBetweenInt(0, zrand), start, end - 1);
    double s = 0, x = 0, y = 0;
    auto draw = [&] {
      s = scale + (scaleRand != 0 ? Utils::RandBetweenFloat(-scaleRand, scaleRand) : 0);
      x = Utils::RandBetweenFloat(x0, x1);
      y = Utils::RandBetweenFloat(y0, y1);
    };
    // This draw comes before the end-of-road check, so stops beyond the road use up random numbers
    // too. Moving it below the check would change how many are used.
    draw();
    // Past the last segment there is nowhere to put it.
    if (q >= count) continue;
    RoadSeg& seg = road.roadSegs[std::size_t(q)];
    double w = seg.width;
    double z = double(at);
    // Here x is the distance outward from the road's edge: with a width of 1000 and x at 200 the
    // billboard stands at 1200 on the right or -1200 on the left. Only the left one can be
    // mirrored, if its definition asks for it.
    auto place = [&](bool left) {
      if (left)
        seg.AddObj(-w - x, y, z, type, def->dobj, def->frame, s, def->useXFlip, false, def);
      else
        seg.AddObj(w + x, y, z, type, def->dobj, def->frame, s, false, false, def);
    };
    // In the centre x counts from the middle of the road, and the width plays no part. A side text
    // that matches none of these branches places nothing.
    if (side == "centre") {
      seg.AddObj(x, y, z, type, def->dobj, def->frame, s, false, false, def);
    } else if (side == "right") {
      place(false);
    } else if (side == "left") {
      place(true);
    } else if (side == "alternate") {
      // The flag lives on the road, so the alternation carries on from one block to the next.
      // While it is false the billboard goes left. Stops past the end of the road do not flip it.
      place(!road.lastAlternateBillboardSide);
      road.lastAlternateBillboardSide = !road.lastAlternateBillboardSide;
    } else if (side == "both") {
      place(false);
      // A second draw gives the left billboard its own scale and offsets, so the pair is not an
      // exact mirror image.
      draw();
      place(true);
    }
  }
}

void RoadBlock_Billboard::SetRandomSettings() {
  objParameters.SetValueInt("bb_freq", Utils::RandBetweenInt(100, 300));
}

void RoadBlock_Billboard::SetRandomOffset() {
  objParameters.SetValueInt(
      "bb_freq", ToInt32(double(objParameters.GetValueInt("bb_freq")) + Utils::RandBetweenInt(-10, 10)));
}

// ---------------------------------------------------------------- aizone

RoadBlock_Aizone::RoadBlock_Aizone() {
  Init(*this, "aizone", {"ai_max", "ai_group", "ai_density", "ai_xpos"});
}

// ------------------------------------------------------------ editor glyphs
// Drawn inside a block's bar of the road editor, on the editor's vector
// overlay or into its picture.

namespace {

pf::Graphics& Overlay() { return EditorDraw::GetLinesScreen().graphics(); }

// A line of the given length through or from a point, at an angle in degrees.
void OverlayLine(double x0, double y0, double x1, double y1, std::uint32_t rgb) {
  pf::Graphics& g = Overlay();
  g.lineStyle(1, rgb, 1);
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
}

// The rectangle filled with a bitmap, tiled from the overlay's origin.
void OverlayTiled(const pf::Rectangle& rect, std::shared_ptr<pf::BitmapData> bmp) {
  // With no bitmap, or one without area, there is nothing to tile and the bar stays unfilled.
  if (!bmp || bmp->width() == 0 || bmp->height() == 0) return;
  pf::Graphics& g = Overlay();
  // Called without arguments, it switches off the line style that OverlayLine leaves set;
  // otherwise the tiled bar would get an outline.
  g.lineStyle();
  g.beginBitmapFill(std::move(bmp), nullptr, true, false);
  g.drawRect(rect.x, rect.y, rect.width, rect.height);
  g.endFill();
}

void EdgeGlyph(const pf::Rectangle& rect, const std::string& edgeName) {
  const RoadEdgeDef* edge = RoadData::GetEdgeDefByName(edgeName);
  if (edge) OverlayTiled(rect, edge->editorBitmapData);
}

}  // namespace

void RoadBlock_Bend::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData& bmp) {
  double cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
  double curve = objParameters.GetValueNumber("bend_curve");
  TextRenderer::RenderAt(bmp, cx - 50, cy - 10, Num::ToText(curve));
  // A low bar shows only the number, which goes into the picture; the line goes onto the overlay.
  if (rect.height < 20) return;
  // Taking off 90 degrees makes a curve of zero point straight up, as y grows downward. A positive
  // curve leans to the right.
  double angle = Utils::DegToRad(Utils::ScaleTo(-10, 10, -3, 3, curve) - 90);
  double x0 = cx, y0 = rect.y + rect.height;
  OverlayLine(x0, y0, x0 + std::cos(angle) * 18, y0 + std::sin(angle) * 18, 0xFF0000);
}

void RoadBlock_Abshill::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData&) {
  if (rect.height < 10) return;
  double cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
  double angle = Utils::DegToRad(objParameters.GetValueNumber("hill_angle"));
  // The line passes through the middle of the bar with a small margin at the sides. As y grows
  // downward, a positive angle puts its right end lower.
  double half = (rect.width - 3) / 2;
  double dx = std::cos(angle) * half, dy = std::sin(angle) * half;
  OverlayLine(cx - dx, cy - dy, cx + dx, cy + dy, 0xFFFFFF);
}

void RoadBlock_Surface::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData&) {
  const RoadSurfaceDef* surface =
      RoadData::GetRoadSurfaceByName(objParameters.GetValueString("surface_type"));
  if (!surface) return;
  DisplayObj* dobj = GraphicObjects::GetDisplayObjByName(surface->mcName);
  // The frame number comes from the surface data and may not exist in the graphic, so it is
  // checked before the bitmap is asked for.
  if (!dobj || surface->frame < 0 || surface->frame >= dobj->GetNumFrames()) return;
  OverlayTiled(rect, dobj->GetBitmapData(surface->frame));
}

void RoadBlock_Edge::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData&) {
  EdgeGlyph(rect, objParameters.GetValueString("edge_type"));
}

void RoadBlock_Wall::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData&) {
  EdgeGlyph(rect, objParameters.GetValueString("wall_type"));
}

void RoadBlock_Billboard::RenderBlockExtra(const pf::Rectangle& rect, pf::BitmapData&) {
  if (rect.height < 10) return;
  const BillboardGroup* group = RoadData::GetBillboardGroupByName(objParameters.GetValueString("bb_type"));
  if (!group || group->billboards.empty()) return;
  // The first member stands for the whole group, whichever order the road uses.
  const BillboardDef* bb = RoadData::GetBillboardByName(group->billboards.front());
  if (!bb || !bb->dobj || bb->frame < 0 || bb->frame >= bb->dobj->GetNumFrames()) return;
  double w = bb->dobj->GetWidth(bb->frame);
  // Written this way round, the test also turns away a width that is not a number, before it is
  // divided by below. The scale brings every glyph to 10 wide: a graphic 50 wide is drawn at 0.2.
  if (!(w > 0)) return;
  bb->dobj->RenderAtRotScaled_Graphics(bb->frame, Overlay(), rect.x + rect.width / 2,
                                       rect.y + rect.height / 2, 10 / w);
}

// The names are the same ones the constructors store as type and the XML keeps in btype. A new
// kind must be listed here, or its blocks will be skipped on loading. "base" gives a block that
// changes nothing on the road.
std::unique_ptr<RoadBlockBase> RoadBlock_Create(std::string_view name) {
  if (name == "bend") return std::make_unique<RoadBlock_Bend>();
  if (name == "absheight") return std::make_unique<RoadBlock_Absheight>();
  if (name == "abshill") return std::make_unique<RoadBlock_Abshill>();
  if (name == "billboard") return std::make_unique<RoadBlock_Billboard>();
  if (name == "surface") return std::make_unique<RoadBlock_Surface>();
  if (name == "aizone") return std::make_unique<RoadBlock_Aizone>();
  if (name == "edge") return std::make_unique<RoadBlock_Edge>();
  if (name == "width") return std::make_unique<RoadBlock_Width>();
  if (name == "weather") return std::make_unique<RoadBlock_Weather>();
  if (name == "wall") return std::make_unique<RoadBlock_Wall>();
  if (name == "base") return std::make_unique<RoadBlockBase>();
  pf::Trace("Error: CreateRoadBlockFromTypeName, undefined type: " + std::string(name));
  return nullptr;
}

// The kind is read first because it decides which class, and so which parameters, FromXML will
// fill. Blocks already in the list stay in front, and the new ones follow in document order.
void RoadBlock_AppendFromXML(pugi::xml_node road, RoadBlocks& blocks) {
  for (pugi::xml_node e : road.children("block")) {
    std::string kind = XmlHelper::GetAttrString(e.attribute("btype"));
    auto block = RoadBlock_Create(kind);
    if (!block) {
      pf::Trace("roadlayout from XML: missing block type " + kind);
      continue;
    }
    block->FromXML(e);
    blocks.push_back(std::move(block));
  }
}

// An empty optional means no default or no list of choices. The billboard, edge and surface
// choices are fetched from RoadData during this call, so those definitions should be loaded
// beforehand to appear in them.
void RoadBlock_RegisterSchema(ObjectParameters& r) {
  const std::optional<std::string> none;
  auto add = [&](const char* name, const char* type, std::optional<std::string> def,
                 std::optional<std::string> values) { r.AddParam(name, type, std::move(def), values); };
  add("weather_type", "list", "none", "none,rain,snow,tunnel");
  add("weather_strength", "number", "1", none);
  add("hill_absheight", "number", "0", none);
  add("hill_absblend", "number", "0.2", none);
  add("hill_angle", "number", "0", none);
  add("ai_max", "number", "0", none);
  add("ai_group", "list", none, "aicars1,aicars2,aicars3,aicars4");
  add("ai_density", "number", "0", none);
  add("ai_xpos", "number", "0", none);
  add("bend_curve", "number", "0", none);
  add("bend_inout_dist", "number", "300", none);
  add("bb_side", "list", none, "none,both,left,centre,right,alternate");
  add("bb_grouporder", "list", "random", "random,sequential");
  add("bb_freq", "number", "0", none);
  add("bb_zoffset", "number", "0", none);
  add("bb_scale", "number", "1", none);
  add("bb_scalerand", "number", "0", none);
  add("bb_zrand", "number", "0", none);
  add("bb_x0", "number", "0", none);
  add("bb_x1", "number", "0", none);
  add("bb_y0", "number", "0", none);
  add("bb_y1", "number", "0", none);
  add("bb_type", "billboardlist", none, RoadData::GetBillboardGroupListString());
  add("edge_side", "list", none, "both,left,right");
  add("edge_type", "list", none, RoadData::GetEdgeSegmentListString());
  add("edge_splash", "list", none, "splash_none,splash_water,splash_earth");
  add("surface_type", "list", none, RoadData::GetRoadSurfaceListString());
  add("width_width", "number", "1000", none);
  add("width_changeDist", "number", "100", none);
}
