#include "editor/PhysEditor.h"

#include <optional>
#include <string>

#include "core/Num.h"
#include "game/Game.h"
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
