/*
 * Places game objects and editor objects into the renderer's strips and draws them when the
 * renderer reaches each strip. The two Add functions turn a depth into a strip index and a scale,
 * then fill a RoadObj that points back at its source object. Connect installs the two draw
 * functions that later follow those pointers, so the source objects must still exist when the
 * strips are drawn. SceneNow separately gathers the background state from the zones, the hero and
 * the moon.
 */
#include "game/RoadObjects.h"

#include <algorithm>
#include <cmath>

#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "road/RoadData.h"

namespace {

const PhysObj* DefinitionOf(const EdObj& o) {
  return Game::objectDefs ? Game::objectDefs->FindByName(o.typeName) : nullptr;
}

// The graphic the editor shows for a definition: its first, else its first
// body's first.
const PhysObj_Graphic* EditorGraphic(const PhysObj* def) {
  if (!def) return nullptr;
  if (!def->graphics.empty()) return &def->graphics.front();
  if (!def->bodies.empty() && !def->bodies.front().graphics.empty())
    return &def->bodies.front().graphics.front();
  return nullptr;
}

}  // namespace

void RoadObjects::AddGameObjects(RoadRender& r, const std::vector<std::unique_ptr<GameObj>>& objs) {
  std::int32_t lap = r.road ? r.road->GetLapLength() : 0;
  // Projects one object into a strip. With xpos 90, a strip cx of 10, scale 0.5 and render_cx 350,
  // the screen x is (90 + 10) * 0.5 + 350 = 400. ypos1 leaves out the object's own height, so it
  // stays on the strip's level.
  auto add = [&](GameObj& g, std::int32_t strip, double zv) {
    RoadDrawSeg& s = r.roadDrawSegs[std::size_t(strip)];
    double sc = RoadRender::ScaleAt(zv);
    RoadObj& o = s.GetNextFreeObj();
    o.type = 0;
    o.xpos = (g.xpos + s.cx) * sc + r.render_cx;
    o.ypos = (s.cy + g.ypos) * sc + r.render_cy;
    o.ypos1 = s.cy * sc + r.render_cy;
    o.zpos = zv;
    o.gameObject = &g;
    o.billboard = nullptr;
    o.scale = 1;
    o.xflip = false;
    o.extendDown = false;
    o.edObj = nullptr;
  };
  for (std::size_t i = 0; i < objs.size(); i++) {
    // PrefetchAhead receives only an index, so it is called only when objs is the shared list that
    // index refers to.
    if (&objs == &GameObjects::objs) GameObjects::PrefetchAhead(i);
    const auto& p = objs[i];
    if (!p || !p->active || !p->is3DObject) continue;
    double zi = std::floor(p->zpos);
    // Written as a negated test so that a NaN depth is skipped as well. It must come before the
    // conversion to an integer, and it keeps the strip index from going below zero.
    if (!(zi >= r.render_z0 && zi < r.render_z1)) continue;
    // The fraction counts for the scale but not for the strip: depth 105.4 with render_z0 at 100
    // goes into strip 5 at 5.4 steps.
    add(*p, std::int32_t(zi) - r.render_z0, (p->zpos - r.render_z0) * r.realZStep + r.ZStepOffset);
    double next = zi + lap;
    if (lap > 0 && next >= r.render_z0 && next < r.render_z1)
      add(*p, std::int32_t(next) - r.render_z0, (next - r.render_z0) * r.realZStep + r.ZStepOffset);
  }
}

void RoadObjects::AddEditorRoadObjects(RoadRender& r, const std::vector<std::unique_ptr<EdObj>>& objs) {
  for (const auto& p : objs) {
    if (!p) continue;
    const PhysObj* def = DefinitionOf(*p);
    double zf = std::trunc(p->z);
    if (!(zf >= r.render_z0 && zf < r.render_z1)) continue;
    std::int32_t strip = std::int32_t(zf) - r.render_z0;
    RoadDrawSeg& s = r.roadDrawSegs[std::size_t(strip)];
    // Editor objects sit exactly on their strip, because the fraction of their depth is dropped
    // here.
    double zv = double(strip) * r.realZStep + r.ZStepOffset;
    double w = s.rs ? s.rs->width : 0;
    V3 pt;
    // The authored x runs from -1000 to 1000 across the road: with w at 400, an x of 500 lands 200
    // to the side of s.cx. A strip without a road segment has w 0, which puts its objects at s.cx.
    pt.FromXYZ(Utils::ScaleTo(-w, w, -1000, 1000, p->x) + s.cx, p->y, zv);
    pt.x1 = pt.x * RoadRender::ScaleAt(zv);
    pt.y1 = pt.y * RoadRender::ScaleAt(zv);
    RoadObj& o = s.GetNextFreeObj();
    o.type = 0;
    o.xpos = pt.x1 + r.render_cx;
    o.ypos = pt.y1 + r.render_cy;
    o.zpos = zv;
    // Kept without render_cy, unlike in AddGameObjects, because DrawEditorObject passes it along
    // beside the strip's own ypos.
    o.ypos1 = pt.y1;
    o.gameObject = nullptr;
    o.billboard = nullptr;
    o.scale = p->scale * (def && !def->graphics.empty() ? def->graphics.front().scale : 1);
    o.xflip = false;
    o.extendDown = false;
    o.edObj = p.get();
  }
}

void RoadObjects::RenderDefault(RoadObj& o, RoadDrawSeg& rds, RoadRender& r) {
  GameObj& g = *o.gameObject;
  // Runs before the object's fields are read, so what it changes there counts in this draw.
  if (g.road_preRenderCallback) g.road_preRenderCallback(o, rds);
  const pf::ColorTransform* ct = g.colorTransform ? &*g.colorTransform : nullptr;
  r.RenderBlockColorTransform(rds, o.zpos, g.dobj, ToInt32(g.frame), o.xpos, o.ypos, 0, g.scale, o.xflip, ct);
  if (!RoadData::renderCollision) return;
  // An object with a definition uses the definition's boxes even when that list is empty;
  // collisionData serves only objects without one.
  const std::vector<SimpleCollision>& boxes = g.physobj ? g.physobj->simpleCollisions : g.collisionData;
  for (const SimpleCollision& box : boxes)
    r.FillBlockRectangle(rds.z, o.xpos, o.ypos, 0, g.scale, box.rect, 0x80DDF55Fu);
}

void RoadObjects::DrawGameObject(RoadObj& o, RoadDrawSeg& rds, RoadRender& r) {
  GameObj& g = *o.gameObject;
  // A render function replaces the default draw entirely, including the pre-render callback and
  // the collision boxes, unless it calls RenderDefault itself.
  if (g.renderFunction)
    g.renderFunction(o, rds, r);
  else
    RenderDefault(o, rds, r);
}

void RoadObjects::DrawEditorObject(RoadObj& o, RoadDrawSeg& rds, RoadRender& r) {
  const PhysObj_Graphic* graphic = EditorGraphic(DefinitionOf(*o.edObj));
  if (!graphic) return;
  r.RenderBlockColorTransform(rds, rds.z, GraphicObjects::GetDisplayObjByName(graphic->graphicName),
                              graphic->frame, o.xpos, rds.ypos, o.ypos1, o.scale, o.xflip, nullptr);
}

RoadRender_SideOn::Scene RoadObjects::SceneNow() {
  RoadRender_SideOn::Scene s;
  // With fewer than two zones the scene keeps its default backgrounds and no zone is looked up.
  if (Zones::list.size() >= 2) {
    const GameObj* hero = Game::goPlayer;
    const double x = hero ? hero->xpos / 100 : 0;
    const Zone& zone = Zones::GetZoneFromXpos_Hacked(x);
    s.bg0 = zone.bg0;
    s.bg1 = zone.bg1;
    s.bg2 = zone.bg2;
    // The zone the hero reaches within about a second's flight, its frames
    // made ready a frame at a time before it shows.
    constexpr double kAheadMetres = 50, kAheadFrames = 50;
    // Backward or non-finite speed counts as 0, so the look-ahead is at least 50 metres. A hero at
    // xpos 30000 with xvel 400 is at 300 metres moving 4 a frame, so the zone at 300 + 50 + 200 =
    // 550 is prepared.
    const double speed = hero && std::isfinite(hero->xvel) ? std::max(0.0, hero->xvel) / 100 : 0;
    const Zone& next = Zones::GetZoneFromXpos_Hacked(x + kAheadMetres + speed * kAheadFrames);
    // Compared by address: while both lookups give the same zone there is nothing to prepare, and
    // the next backgrounds stay at their defaults.
    if (&next != &zone) {
      s.nextBg0 = next.bg0;
      s.nextBg1 = next.bg1;
      s.nextBg2 = next.bg2;
    }
  }
  s.cave = GameVars::gameMode == 3 && GameVars::caveGameActive;
  s.cameraX = Game::camera.x;
  if (const GameObj* moon = GameVars::goMoon) {
    s.moon = true;
    s.moonX = moon->xpos;
    s.moonY = moon->ypos;
    s.moonFrame = GameVars::moonFrame;
  }
  return s;
}

void RoadObjects::Connect() {
  RoadRender::drawGameObject = DrawGameObject;
  RoadRender::drawEditorObject = DrawEditorObject;
}
