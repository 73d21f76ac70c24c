#include "editor/PhysEditor.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/Defs.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "road/RoadData.h"

void PhysEditor::InitEditor(double x, double y) {
  scrollX = x;
  scrollY = y;
}

void PhysEditor::UpdateEditor() {}

void PhysEditor::InitEditorObjectParameters() {
  ObjectParameters& r = Game::objectParameters;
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

pf::Point PhysEditor::GetMapPos(double x, double y) {
  return GetMapPosPoint({double(ToInt32(x)), double(ToInt32(y))});
}

pf::Point PhysEditor::GetMapPosPoint(pf::Point p) { return {(p.x - scrollX) * zoom, (p.y - scrollY) * zoom}; }

std::vector<pf::Point> PhysEditor::GetMapPosPoints(const std::vector<pf::Point>& points) {
  std::vector<pf::Point> out;
  out.reserve(points.size());
  for (const pf::Point& p : points) out.push_back(GetMapPos(p.x, p.y));
  return out;
}

bool PhysEditor::IsLayerVisible(std::int32_t index) {
  if (index < 0 || index >= std::int32_t(layerVisible.size())) return true;
  return layerVisible[std::size_t(index)];
}

namespace {

Level* EditedLevel() {
  std::int32_t i = PhysEditor::currentLevel;
  if (i < 0 || std::size_t(i) >= Levels::list.size()) return nullptr;
  return &Levels::list[std::size_t(i)];
}

EditableObjectBase* FindRecord(std::string_view key, std::string EditableObjectBase::*field) {
  Level* level = EditedLevel();
  if (!level) return nullptr;
  for (auto& j : level->joints)
    if ((*j).*field == key) return j.get();
  for (auto& l : level->lines)
    if ((*l).*field == key) return l.get();
  for (auto& o : level->instances)
    if ((*o).*field == key) return o.get();
  return nullptr;
}

}  // namespace

EdObj* PhysEditor::GetInstanceById(std::string_view id) {
  Level* level = EditedLevel();
  if (!level) return nullptr;
  for (auto& o : level->instances)
    if (o->id == id) return o.get();
  return nullptr;
}

EditableObjectBase* PhysEditor::GetAnyObjectById(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::id);
}

EditableObjectBase* PhysEditor::GetAnyObjectByPreviousId(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::prev_id);
}

namespace {

constexpr double kViewW = Defs::editor_total_w, kViewH = Defs::displayarea_h;

pf::Graphics& Lines() { return PhysEditor::GetLinesScreen().graphics(); }

void Outline(pf::Graphics& g, const std::vector<pf::Point>& points) {
  g.moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); i++) g.lineTo(points[i].x, points[i].y);
  g.endFill();
}

}  // namespace

pf::BitmapData& PhysEditor::GetScreenBD() {
  if (!screenBD)
    screenBD = std::make_shared<pf::BitmapData>(Defs::editor_total_w, Defs::displayarea_h, true, 0);
  return *screenBD;
}

pf::Sprite& PhysEditor::GetLinesScreen() {
  if (!linesScreen) linesScreen = std::make_shared<pf::Sprite>();
  return *linesScreen;
}

void PhysEditor::ClearLinesScreen() { Lines().clear(); }

void PhysEditor::DrawLinesScreen() { GetScreenBD().draw(GetLinesScreen()); }

void PhysEditor::RenderLine(double x0, double y0, double x1, double y1, std::uint32_t colour,
                            double thickness, double alpha, bool tick) {
  if ((x0 < 0 && x1 < 0) || (x0 > kViewW && x1 > kViewW) || (y0 < 0 && y1 < 0) ||
      (y0 > kViewH && y1 > kViewH))
    return;
  pf::Graphics& g = Lines();
  g.lineStyle(thickness, colour & 0xFFFFFF, alpha);
  g.moveTo(x0, y0);
  g.lineTo(x1, y1);
  if (tick) {
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    double a = std::atan2(y1 - y0, x1 - x0) - Utils::PI / 2;
    g.moveTo(mx, my);
    g.lineTo(mx + 5 * std::cos(a), my + 5 * std::sin(a));
  }
  g.lineStyle();
}

void PhysEditor::RenderCircle(double x, double y, double radius, std::uint32_t colour, double thickness,
                              double alpha) {
  pf::Graphics& g = Lines();
  g.lineStyle(thickness, colour & 0xFFFFFF, alpha);
  g.drawCircle(x, y, radius);
  g.lineStyle();
}

void PhysEditor::FillCircle(double x, double y, double radius, std::uint32_t colour, double, double alpha) {
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginFill(colour & 0xFFFFFF, alpha);
  g.drawCircle(x, y, radius);
  g.endFill();
}

void PhysEditor::FillPoly(const std::vector<pf::Point>& points, std::uint32_t colour, double alpha) {
  if (points.size() <= 2) return;
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginFill(colour & 0xFFFFFF, alpha);
  Outline(g, points);
}

void PhysEditor::FillPolyBitmap(std::shared_ptr<pf::BitmapData> bitmap,
                                const std::vector<pf::Point>& points) {
  if (points.size() <= 2 || !bitmap) return;
  pf::Graphics& g = Lines();
  g.lineStyle();
  g.beginBitmapFill(std::move(bitmap), nullptr, true, false);
  Outline(g, points);
}

void PhysEditor::RenderRectangle(const pf::Rectangle& r, std::uint32_t colour, double thickness,
                                 double alpha) {
  if (r.right() < 0 || r.x > kViewW || r.bottom() < 0 || r.y > kViewH) return;
  RenderLine(r.x, r.y, r.right(), r.y, colour, thickness, alpha);
  RenderLine(r.right(), r.y, r.right(), r.bottom(), colour, thickness, alpha);
  RenderLine(r.right(), r.bottom(), r.x, r.bottom(), colour, thickness, alpha);
  RenderLine(r.x, r.bottom(), r.x, r.y, colour, thickness, alpha);
}

std::uint32_t PhysEditor::GetLineTypeMode(std::int32_t type) {
  return type == 0 ? (LM_FILL | LM_NORMALS | LM_LINK) : 0;
}

std::uint32_t PhysEditor::GetLineTypeColor(std::int32_t type) { return type == 1 ? 0x2020FF : 0xFFFFFF; }
