// The controller's queries on the current level's lines, placed objects and
// map grid (used by the physics levels and the editor, not by play).
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/Levels.h"

// The pointers stay owned by the level's own list, so they are good only as long as those lines
// exist. With no current level the result is an empty vector.
std::vector<EdLine*> Game::GetLineListByType(std::int32_t type) {
  std::vector<EdLine*> out;
  if (Level* l = Levels::GetCurrent())
    for (auto& line : l->lines)
      if (line->type == type) out.push_back(line.get());
  return out;
}

std::int32_t Game::GetNumLinesByType(std::int32_t type) {
  return std::int32_t(GetLineListByType(type).size());
}

std::int32_t Game::GetNearestPathLine(double x, double y) {
  Level* l = Levels::GetCurrent();
  if (!l) return 0;
  double best = 999999;
  std::int32_t found = 0;
  for (std::size_t i = 0; i < l->lines.size(); i++) {
    const EdLine& line = *l->lines[i];
    if (line.type != 1 || line.points.empty()) continue;
    double d = Utils::DistBetweenPoints(x, y, line.points[0].x, line.points[0].y);
    if (d < best) {
      best = d;
      found = std::int32_t(i);
    }
  }
  return found;
}

// Here n counts from 0 among the lines of that type: with types 1, 2, 1, asking for type 1 and n =
// 1 gives index 2. The count moves only on a type match, because && skips seen++ otherwise. A miss
// also gives 0.
std::int32_t Game::GetLineIndexByTypeIndex(std::int32_t type, std::int32_t n) {
  Level* l = Levels::GetCurrent();
  if (!l) return 0;
  std::int32_t seen = 0;
  for (std::size_t i = 0; i < l->lines.size(); i++)
    if (l->lines[i]->type == type && seen++ == n) return std::int32_t(i);
  return 0;
}

EdLine* Game::GetLineByIndex(std::int32_t i) {
  Level* l = Levels::GetCurrent();
  return l ? l->GetLineByIndex(i) : nullptr;
}

bool Game::FindObjInInstances(const Level& level, std::string_view typeName) {
  for (auto& o : level.instances)
    if (o->typeName == typeName) return true;
  return false;
}

std::int32_t Game::GetMapData(std::int32_t x, std::int32_t y) {
  Level* l = Levels::GetCurrent();
  if (!l || l->mapCellW == 0 || l->mapCellH == 0) return 0;
  // 64-bit index arithmetic: the grid's range comes from the document.
  std::int64_t column = std::int64_t(x) / l->mapCellW, row = std::int64_t(y) / l->mapCellH;
  // Both ends of the range are inside the grid, which is why the width below adds 1.
  if (column < l->mapMinX || column > l->mapMaxX || row < l->mapMinY || row > l->mapMaxY) return 0;
  std::int64_t width = std::int64_t(l->mapMaxX) - l->mapMinX + 1;
  // Cells are stored row by row from the minimum corner. With columns -2 to 2 and rows from 0, the
  // width is 5, and column 1, row 2 gives 3 + 2 * 5 = 13.
  std::int64_t index = (column - l->mapMinX) + (row - l->mapMinY) * width;
  if (index < 0 || std::uint64_t(index) >= l->map.size()) return 0;
  return l->map[std::size_t(index)];
}
