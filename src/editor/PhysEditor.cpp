#include "editor/PhysEditor.h"

#include <optional>
#include <string>

#include "core/Num.h"
#include "game/Game.h"
#include "game/Levels.h"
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
