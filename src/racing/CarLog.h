#pragma once
// A car's telemetry over a race (speed, boost, sideways force, position),
// kept every third call, and its line graph. Only the empty start-up log is
// made in this game.
#include <cstdint>
#include <vector>

#include "platform/Geom.h"

namespace pf {
class Graphics;
}

struct CarLogData {
  double speed = 0;
  double turboSpeed = 0;
  double lateralG = 0;
  std::int32_t position = 0;
};

struct CarLogGraphOptions {
  double width = 350, height = 180;
  double lineWidth = 3;
  double step = 1;
  std::int32_t start = 0;
  bool showPosition = true, showSpeed = true, showBoost = true, showLateral = true;
};

// What the graph draws: the grid's rows and the lines that are on, in
// drawing order, each with its colour and points.
struct CarLogGraph {
  struct Line {
    std::uint32_t colour = 0;
    std::vector<pf::Point> points;
  };
  std::vector<double> gridRows;
  std::vector<Line> lines;
};

struct CarLog {
  static inline std::vector<CarLogData> carLogData;
  static inline std::int32_t logSkipCount = 0;

  static void InitOnce() { carLogData = {}; }
  static void InitForLevel() {
    carLogData = {};
    logSkipCount = 0;
  }
  static void LogCarData(std::int32_t carIndex, double speed, double turboSpeed, double lateralG,
                         std::int32_t position);
  // Empty below 5 samples.
  static CarLogGraph MakeGraph(const CarLogGraphOptions& options = {});
  // Clears the drawing, then draws the graph into it.
  static void DrawCarLogMC(pf::Graphics& target, const CarLogGraphOptions& options = {});
};
