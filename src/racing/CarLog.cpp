/*
 * Thins a car's telemetry into one shared log and turns it into line graphs. MakeGraph computes
 * rows and points without drawing, and DrawCarLogMC strokes that result, so the geometry can be
 * had without a drawing surface.
 */
#include "racing/CarLog.h"

#include <algorithm>

#include "core/Num.h"
#include "platform/Graphics.h"
#include "racing/Racing.h"

void CarLog::LogCarData(std::int32_t, double speed, double turboSpeed, double lateralG,
                        std::int32_t position) {
  // From a count of 0 the first call is stored, then the fourth and the seventh.
  if (--logSkipCount > 0) return;
  logSkipCount = 3;
  carLogData.push_back({speed, turboSpeed, lateralG, position});
}

CarLogGraph CarLog::MakeGraph(const CarLogGraphOptions& o) {
  CarLogGraph graph;
  if (carLogData.size() < 5) return graph;
  const std::int32_t lastIndex = std::int32_t(carLogData.size()) - 1;
  const std::int32_t start = std::clamp(o.start, 0, lastIndex);
  // A height of 180 gives steps of 36: rows at 5, 41, 77, 113 and 149.
  for (std::int32_t y = 5; y < o.height; y += ToInt32(o.height / 5)) {
    graph.gridRows.push_back(y);
    if (ToInt32(o.height / 5) <= 0) break;
  }
  // The end is exclusive: 100 samples from start 0 at width 350 plot indices 0 to 98.
  const std::int32_t end = std::clamp(ToInt32(start + o.width), 0, lastIndex);

  const double baseline = o.height - 10;
  // At height 180 the baseline is 170, and a combined speed of 22 rises 160 pixels to y 10.
  const double speedScale = (o.height - 20) / 22, boostScale = (o.height - 20) * 0.3;
  const double lateralScale = o.height / 2 * 0.007;
  const double positionScale = o.height / (Game_Skelvane3D::numAIRacers + 3);
  auto sample = [&](std::int32_t i) -> const CarLogData& {
    // A step of 2 reads sample 20 for i = 10; past the end the last sample repeats.
    return carLogData[std::size_t(std::clamp(ToInt32(i * o.step), 0, lastIndex))];
  };
  auto addLine = [&](bool on, std::uint32_t colour, auto yOf) {
    if (!on) return;
    CarLogGraph::Line line{colour, {}};
    for (std::int32_t i = start; i < end; i++) line.points.push_back({double(i - start), yOf(sample(i))});
    graph.lines.push_back(std::move(line));
  };
  // Later lines are drawn over earlier ones. Position is measured down from the top, so lower
  // numbers sit higher.
  addLine(o.showPosition, 0x65FFFF, [&](const CarLogData& d) { return d.position * positionScale; });
  addLine(o.showSpeed, 0x006699,
          [&](const CarLogData& d) { return baseline - (d.speed + d.turboSpeed) * speedScale; });
  addLine(o.showBoost, 0xFFFFFF, [&](const CarLogData& d) { return baseline - d.turboSpeed * boostScale; });
  addLine(o.showLateral, 0x339966,
          [&](const CarLogData& d) { return o.height / 2 - d.lateralG * lateralScale; });
  return graph;
}

void CarLog::DrawCarLogMC(pf::Graphics& g, const CarLogGraphOptions& o) {
  g.clear();
  const CarLogGraph graph = MakeGraph(o);
  g.lineStyle(0, 0xFFFFFF, 0.3);
  for (double y : graph.gridRows) {
    g.moveTo(0, y);
    g.lineTo(o.width, y);
  }
  for (const CarLogGraph::Line& line : graph.lines) {
    if (line.points.empty()) continue;
    g.lineStyle(o.lineWidth, line.colour, 1);
    g.moveTo(line.points.front().x, line.points.front().y);
    for (std::size_t i = 1; i < line.points.size(); i++) g.lineTo(line.points[i].x, line.points[i].y);
  }
}
