#pragma once
// The tile-map painter: paints the edited level's cell map (small whole
// numbers over a coarse grid of the level's world coordinates) with one of
// four brushes, erases, flood-fills, and grows the map to take in a cell
// painted outside it. Editor mode 10 ("Mapper"); the shell calls the
// operations below as for any mode, and no key enters it. Its state lasts
// for the program once set up.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class BitmapData;
}
struct Level;

class EditMode_Map {
 public:
  using Cell = std::pair<std::int64_t, std::int64_t>;
  static constexpr std::int32_t numValues = 9;
  static constexpr std::int32_t numBrushes = 4;
  // The most cells a side the map may grow to.
  static constexpr std::int64_t maxCellsASide = 1024;

  std::int32_t mapper_currentCell = 1;
  std::int32_t mapper_brushType = 0;
  std::int32_t mapper_transparency = 2;  // the map at alpha level / 5; hidden at 0
  std::array<std::uint32_t, numValues> mapCols{};
  std::array<std::string, numValues> mapColNames;
  std::array<std::vector<Cell>, numBrushes> brushes;

  void InitOnce();
  void EnterMode();
  void ExitMode() {}
  // Paints the current value with the current brush at the pointer (stage
  // position in pixels).
  void OnMouseDown(double x, double y);
  void OnMouseMove(double, double) {}
  void OnMouseUp(double, double) {}
  void OnMouseWheel(std::int32_t delta);
  // 1 held erases at the pointer; 2, 3 the value; 4 fills; 5 the brush;
  // 6 the display level. The pointer is MouseControl's.
  void Update();
  void Render(pf::BitmapData& bmp);
  double RenderHud(double x, double y);

  // The cell under the pointer at (x, y): the fractions cut toward zero,
  // no zoom; none without a level or with a cell size below 1.
  static std::optional<Cell> CellAt(const Level& level, double x, double y);
  // 0 for a cell outside the map or not stored.
  static std::int32_t GetCell(const Level& level, Cell c);
  // Grows the map to take in the cell; false (with a trace line) when it
  // would pass maxCellsASide, the map then unchanged.
  static bool mapper_ExpandMap(Level& level, Cell c);

  void Mapper_PlotCell(std::int32_t value, double x, double y);
  void Mapper_Fill(std::int32_t value, double x, double y);
  // The painted cells on the vector overlay, unless the display level is 0.
  void Mapper_RenderMap(const Level& level);
  // The current brush's outline at the pointer's cell.
  void Mapper_RenderCursor(const Level& level);

  // A flood fill's current and next wave, and the value it replaces.
  std::vector<Cell> fillList, fillList1;
  std::int32_t fillOrigCell = 0;
};
