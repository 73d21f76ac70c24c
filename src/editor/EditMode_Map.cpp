/*
 * Turns pointer positions into cells of the edited level's map, then paints, fills and draws those
 * cells. CellAt finds the cell, Mapper_PlotCell and Mapper_Fill decide which cells change, and
 * SetCell writes them into the level's flat vector, stored row by row from mapMinX, mapMinY. That
 * vector may be shorter than the bounds imply, so reads go through GetCell, which takes an
 * unstored cell as 0. InitOnce has to run before painting or drawing, since it fills the brush,
 * colour and name tables. The level is fetched anew for each operation and may be null.
 */
#include "editor/EditMode_Map.h"

#include <algorithm>
#include <cmath>

#include "core/Defs.h"
#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "editor/EditToolShell.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Trace.h"

namespace {

using K = KeyReader;

constexpr std::uint32_t kBackground = 0xFF445566;
constexpr std::uint32_t kBrushColour = 0xFFFF8080;

std::string Whole(double v) {
  if (!std::isfinite(v)) return "0";
  // Converting a double outside the 64-bit range is undefined, so the value is held within 9e18
  // first.
  return std::to_string(std::int64_t(std::clamp(v, -9e18, 9e18)));
}

// Both bounds belong to the map, hence the + 1: -3 to 4 is 8 cells. Widening before the
// subtraction keeps extreme 32-bit bounds from overflowing.
std::int64_t Width(const Level& l) { return std::int64_t(l.mapMaxX) - l.mapMinX + 1; }
std::int64_t Height(const Level& l) { return std::int64_t(l.mapMaxY) - l.mapMinY + 1; }

bool Inside(const Level& l, EditMode_Map::Cell c) {
  return c.first >= l.mapMinX && c.first <= l.mapMaxX && c.second >= l.mapMinY && c.second <= l.mapMaxY;
}

// Needs a cell inside the map; one column too far would land in the next row. With mapMinX -2,
// mapMinY -1 and a width of 5, cell (0, 1) is at 2 + 2 * 5 = 12.
std::int64_t IndexOf(const Level& l, EditMode_Map::Cell c) {
  return (c.first - l.mapMinX) + (c.second - l.mapMinY) * Width(l);
}

// Stores the value of a cell inside the map, filling in the cells not yet
// stored; a map read with more than the painter's limit a side stores
// only within what it holds.
void SetCell(Level& l, EditMode_Map::Cell c, std::int32_t value) {
  std::int64_t i = IndexOf(l, c);
  if (std::size_t(i) >= l.map.size()) {
    if (Width(l) > EditMode_Map::maxCellsASide || Height(l) > EditMode_Map::maxCellsASide) return;
    // Growing at the end keeps the stored cells at their indexes, because the bounds, and with
    // them the row length, do not change here.
    l.map.resize(std::size_t(Width(l) * Height(l)), 0);
  }
  l.map[std::size_t(i)] = value;
}

Level* EditedLevel() { return EditToolShell::CurrentLevel(); }

}  // namespace

void EditMode_Map::InitOnce() {
  mapper_currentCell = 1;
  mapper_brushType = 0;
  mapper_transparency = 2;
  mapCols = {0x000000, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x0000FF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0xFF0000};
  mapColNames = {"blank",     "rough01",   "water",     "cliff",    "undefined",
                 "undefined", "undefined", "undefined", "undefined"};
  // Offsets from the pointer's cell: one cell, a 2 x 2 block with the pointer at its top left, a
  // plus, and a 3 x 3 block around the pointer.
  brushes = {{
      {{0, 0}},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
      {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}},
      {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, -1}, {0, -1}, {1, -1}},
  }};
}

void EditMode_Map::EnterMode() {
  EditToolShell::ShowCursorText(false);
  EditToolShell::SetCursorText("");
}

std::optional<EditMode_Map::Cell> EditMode_Map::CellAt(const Level& level, double x, double y) {
  // Guards the divisions below against a zero cell size.
  if (level.mapCellW < 1 || level.mapCellH < 1) return std::nullopt;
  double wx = std::trunc(x + EditorDraw::scrollX), wy = std::trunc(y + EditorDraw::scrollY);
  // Far beyond any map that could be grown to; kept clear of overflow.
  constexpr double kFar = 1e15;
  // Written as "not less than" so that NaN, which fails every comparison, is turned away too.
  if (!(std::abs(wx) < kFar) || !(std::abs(wy) < kFar)) return std::nullopt;
  return Cell{std::int64_t(wx) / level.mapCellW, std::int64_t(wy) / level.mapCellH};
}

std::int32_t EditMode_Map::GetCell(const Level& level, Cell c) {
  if (!Inside(level, c)) return 0;
  std::int64_t i = IndexOf(level, c);
  return std::size_t(i) < level.map.size() ? level.map[std::size_t(i)] : 0;
}

// The new bounds are the smallest that hold both the old map and the cell. A map already past the
// limit can't grow at all, as the new bounds are never smaller than the old.
bool EditMode_Map::mapper_ExpandMap(Level& level, Cell c) {
  std::int64_t minX = std::min<std::int64_t>(level.mapMinX, c.first);
  std::int64_t maxX = std::max<std::int64_t>(level.mapMaxX, c.first);
  std::int64_t minY = std::min<std::int64_t>(level.mapMinY, c.second);
  std::int64_t maxY = std::max<std::int64_t>(level.mapMaxY, c.second);
  std::int64_t w = maxX - minX + 1, h = maxY - minY + 1;
  if (w > maxCellsASide || h > maxCellsASide) {
    pf::Trace("Mapper: the map stays " + std::to_string(Width(level)) + " x " +
              std::to_string(Height(level)) + "; cell " + std::to_string(c.first) + "," +
              std::to_string(c.second) + " would grow it past " + std::to_string(maxCellsASide) +
              " cells a side");
    return false;
  }
  std::vector<std::int32_t> cells(std::size_t(w * h), 0);
  // The copy has to come before the bounds are changed, because GetCell finds the old values
  // through them. If columns 0 to 3 grow to take in -2, the width becomes 6 and old column 0 moves
  // to column 2.
  for (std::int64_t cy = level.mapMinY; cy <= level.mapMaxY; cy++)
    for (std::int64_t cx = level.mapMinX; cx <= level.mapMaxX; cx++)
      cells[std::size_t((cx - minX) + (cy - minY) * w)] = GetCell(level, {cx, cy});
  level.mapMinX = std::int32_t(minX);
  level.mapMaxX = std::int32_t(maxX);
  level.mapMinY = std::int32_t(minY);
  level.mapMaxY = std::int32_t(maxY);
  level.map = std::move(cells);
  return true;
}

void EditMode_Map::Mapper_PlotCell(std::int32_t value, double x, double y) {
  Level* level = EditedLevel();
  if (!level) return;
  std::optional<Cell> at = CellAt(*level, x, y);
  if (!at) return;
  for (const Cell& off : brushes[std::size_t(mapper_brushType)]) {
    Cell c{at->first + off.first, at->second + off.second};
    // Each brush cell is judged alone: one that would grow the map too far is skipped and the rest
    // are still painted. Growing shifts indexes but not cell coordinates, so c stays valid.
    if (!Inside(*level, c) && !mapper_ExpandMap(*level, c)) continue;
    SetCell(*level, c, value);
  }
}

void EditMode_Map::Mapper_Fill(std::int32_t value, double x, double y) {
  Level* level = EditedLevel();
  if (!level) return;
  std::optional<Cell> start = CellAt(*level, x, y);
  // Filling with the value already there must stop here: filled cells would still match
  // fillOrigCell and be queued without end.
  if (!start || !Inside(*level, *start) || GetCell(*level, *start) == value) return;
  fillOrigCell = GetCell(*level, *start);
  SetCell(*level, *start, value);
  fillList = {*start};
  // Spreads in waves to the four side neighbours, never diagonally and never outside the map.
  // Cells are written when queued, so a stored cell no longer matches and joins only one wave.
  while (!fillList.empty()) {
    fillList1.clear();
    for (const Cell& c : fillList)
      for (Cell n : {Cell{c.first - 1, c.second}, Cell{c.first + 1, c.second}, Cell{c.first, c.second - 1},
                     Cell{c.first, c.second + 1}})
        if (Inside(*level, n) && GetCell(*level, n) == fillOrigCell) {
          SetCell(*level, n, value);
          // A cell the map could not store would be taken again and again.
          if (GetCell(*level, n) == value) fillList1.push_back(n);
        }
    std::swap(fillList, fillList1);
  }
}

void EditMode_Map::OnMouseDown(double x, double y) { Mapper_PlotCell(mapper_currentCell, x, y); }

void EditMode_Map::OnMouseWheel(std::int32_t delta) {
  if (delta > 0) mapper_currentCell = (mapper_currentCell + 1) % numValues;
  // Adding numValues first keeps the remainder from going negative, so 0 steps back to 8.
  if (delta < 0) mapper_currentCell = (mapper_currentCell + numValues - 1) % numValues;
}

void EditMode_Map::Update() {
  double x = MouseControl::x, y = MouseControl::y;
  if (K::Down(K::KEY_1)) Mapper_PlotCell(0, x, y);
  if (K::Pressed(K::KEY_2)) OnMouseWheel(-1);
  if (K::Pressed(K::KEY_3)) OnMouseWheel(1);
  if (K::Pressed(K::KEY_4)) Mapper_Fill(mapper_currentCell, x, y);
  if (K::Pressed(K::KEY_5)) mapper_brushType = (mapper_brushType + 1) % numBrushes;
  if (K::Pressed(K::KEY_6)) mapper_transparency = (mapper_transparency + 1) % 6;
}

namespace {
pf::Rectangle CellRect(const Level& level, EditMode_Map::Cell c) {
  const double w = level.mapCellW, h = level.mapCellH;
  // One less than the cell size leaves a gap between neighbours. Cell 3 at width 32 and scroll 50
  // starts at 96 - 50 = 46 and is 31 wide.
  return {double(c.first) * w - EditorDraw::scrollX, double(c.second) * h - EditorDraw::scrollY, w - 1,
          h - 1};
}
}  // namespace

void EditMode_Map::Render(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, Defs::displayarea_w, Defs::displayarea_h}, kBackground);
  EditToolShell::RenderLevel(bmp);
  Level* level = EditedLevel();
  if (!level || level->mapCellW < 1 || level->mapCellH < 1) return;
  Mapper_RenderMap(*level);
  Mapper_RenderCursor(*level);
}

void EditMode_Map::Mapper_RenderMap(const Level& level) {
  if (mapper_transparency <= 0) return;
  const pf::Rectangle area = Defs::editorScreenRect;
  for (std::int64_t cy = level.mapMinY; cy <= level.mapMaxY; cy++)
    for (std::int64_t cx = level.mapMinX; cx <= level.mapMaxX; cx++) {
      std::int32_t v = GetCell(level, {cx, cy});
      // Values outside the table (a hand-edited map) have no colour.
      if (v <= 0 || v >= numValues) continue;
      pf::Rectangle r = CellRect(level, {cx, cy});
      // Skips cells wholly off the view, after the cheaper value test has dropped the blank ones.
      if (r.x > area.right() || r.right() < 0 || r.y > area.bottom() || r.bottom() < 0) continue;
      EditorDraw::FillPoly({{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}},
                           mapCols[std::size_t(v)], mapper_transparency / 5.0);
    }
}

void EditMode_Map::Mapper_RenderCursor(const Level& level) {
  // CellAt does not check the map's bounds, so the outline also shows where painting would grow
  // the map.
  if (std::optional<Cell> at = CellAt(level, MouseControl::x, MouseControl::y))
    for (const Cell& off : brushes[std::size_t(mapper_brushType)])
      EditorDraw::RenderRectangle(CellRect(level, {at->first + off.first, at->second + off.second}),
                                  kBrushColour, 2);
}

double EditMode_Map::RenderHud(double x, double y) {
  Level* level = EditedLevel();
  std::string offsetSize = "Offset / Size: ";
  if (level)
    offsetSize += std::to_string(level->mapMinX) + "," + std::to_string(level->mapMinY) + "   " +
                  std::to_string(Width(*level)) + "," + std::to_string(Height(*level));
  // Piece and brush are counted from 1 here but from 0 in the fields. The scroll is rounded, while
  // the cursor is cut toward zero just as CellAt does it.
  const std::string lines[] = {
      "ScrollPos: " + Whole(std::floor(EditorDraw::scrollX + 0.5)) + " " +
          Whole(std::floor(EditorDraw::scrollY + 0.5)),
      "CursorPos: " + Whole(std::trunc(MouseControl::x + EditorDraw::scrollX)) + " " +
          Whole(std::trunc(MouseControl::y + EditorDraw::scrollY)),
      offsetSize,
      "1: Erase cell(s)",
      "2/3: Current Piece: " + std::to_string(mapper_currentCell + 1) + " / " + std::to_string(numValues) +
          "  (" + mapColNames[std::size_t(mapper_currentCell)] + ")   ",
      "4: Fill ",
      "5: Brush: " + std::to_string(mapper_brushType + 1) + " / " + std::to_string(numBrushes),
      "6: Display : " + std::to_string(mapper_transparency) + " / 5",
  };
  for (const std::string& text : lines) y += EditToolShell::AddInfoText(x, y, text);
  return y;
}
