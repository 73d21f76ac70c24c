// The tile-map painter on the edited level's cell map: painting and growing,
// erasing, the flood fill, its limits and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "editor/EditMode_Map.h"
#include "editor/EditToolShell.h"
#include "editor/PhysEditor.h"
#include "game/Levels.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

using K = KeyReader;
using Cell = EditMode_Map::Cell;

// Drives the tile painter against a single level in the static Levels::list, calling its mouse
// handlers directly and feeding keys through Frame. Results are read back from the level's bounds
// and cells, from the recorded info text or from rendered pixels. Scroll, pointer, keys and shell
// hooks are static state shared by the whole program, so SetUp puts them in a known state before
// InitOnce and EnterMode.
class MapTest : public ::testing::Test {
 protected:
  EditMode_Map mode;
  std::vector<std::string> hud;

  void SetUp() override {
    EditToolShell::Reset();
    EditToolShell::addInfoText = [this](double, double, const std::string& t) {
      hud.push_back(t);
      return 12.0;
    };
    Levels::list.assign(1, Level());
    PhysEditor::currentLevel = 0;
    K::Reset();
    EditorDraw::Reset();
    MouseControl::x = MouseControl::y = 0;
    mode.InitOnce();
    mode.EnterMode();
  }
  void TearDown() override {
    Levels::list.clear();
    // The addInfoText lambda captures this, so it must not be called once the fixture is
    // destroyed.
    EditToolShell::Reset();
    K::Reset();
    EditorDraw::Reset();
  }
  Level& L() { return Levels::list[0]; }
  // A cell outside the bounds also reads as 0, so a 0 here does not tell an erased cell from one
  // the map does not have; tests check the bounds as well.
  std::int32_t At(std::int64_t cx, std::int64_t cy) { return EditMode_Map::GetCell(L(), {cx, cy}); }
  // The cells holding anything but 0.
  std::set<Cell> Painted() {
    std::set<Cell> out;
    // The bounds are inclusive: -1 to 3 is five columns.
    for (std::int64_t y = L().mapMinY; y <= L().mapMaxY; y++)
      for (std::int64_t x = L().mapMinX; x <= L().mapMaxX; x++)
        if (At(x, y) != 0) out.insert({x, y});
    return out;
  }
  // A map of the rows given, from cell (0, 0).
  void MapOf(std::initializer_list<std::vector<std::int32_t>> rows) {
    // Cells are stored row after row. Only the first row sets the width, so the others must be
    // just as long and the list must not be empty.
    L().mapMinX = L().mapMinY = 0;
    L().mapMaxX = std::int32_t(rows.begin()->size()) - 1;
    L().mapMaxY = std::int32_t(rows.size()) - 1;
    L().map.clear();
    for (const auto& r : rows) L().map.insert(L().map.end(), r.begin(), r.end());
  }
  // Keys missing from the list are released first and only new ones are pressed, so naming a key
  // in two frames running holds it down, while an empty Frame between them makes the second a
  // fresh press.
  void Frame(std::initializer_list<int> down = {}) {
    for (int k : held_)
      if (std::find(down.begin(), down.end(), k) == down.end()) K::OnKeyUp(k);
    for (int k : down)
      if (std::find(held_.begin(), held_.end(), k) == held_.end()) K::OnKeyDown(k);
    held_.assign(down.begin(), down.end());
    // The key events must be taken in before Update, which reads the key state of this frame.
    K::UpdateOncePerFrame();
    mode.Update();
  }

 private:
  std::vector<int> held_;
};

TEST_F(MapTest, PaintingOutsideGrowsTheMap) {
  // A level without a map: bounds 0, nothing stored.
  mode.OnMouseDown(50, 40);
  // With cells of 16 pixels, 50 / 16 gives column 3 and 40 / 16 gives row 2. The map grows from
  // cell (0, 0) to include that cell, 4 by 3, which is 12 cells.
  EXPECT_EQ(L().mapMinX, 0);
  EXPECT_EQ(L().mapMaxX, 3);
  EXPECT_EQ(L().mapMinY, 0);
  EXPECT_EQ(L().mapMaxY, 2);
  EXPECT_EQ(L().map.size(), 12u);
  EXPECT_EQ(Painted(), (std::set<Cell>{{3, 2}}));
  EXPECT_EQ(At(3, 2), 1);

  // Growing left and up keeps every cell where it was.
  mode.mapper_currentCell = 2;
  // -20 / 16 cuts to column -1 and -40 / 16 to row -2. Columns -1 to 3 and rows -2 to 2 make 5 by
  // 5, so the stored cells must be moved to new indexes to keep their coordinates.
  mode.OnMouseDown(-20, -40);
  EXPECT_EQ(L().mapMinX, -1);
  EXPECT_EQ(L().mapMinY, -2);
  EXPECT_EQ(Painted(), (std::set<Cell>{{3, 2}, {-1, -2}}));
  EXPECT_EQ(At(-1, -2), 2);
  EXPECT_EQ(L().map.size(), 5u * 5u);
  mode.OnMouseMove(100, 100);
  EXPECT_EQ(Painted().size(), 2u) << "a move with the button held paints nothing";
}

TEST_F(MapTest, TheCellUnderThePointerCutsTowardZero) {
  struct Case {
    double x, scroll;
    std::int64_t column;
  };
  // The scroll is added before the division: 10 + 100 = 110, and 110 / 16 = 6.9 gives 6. Since the
  // cut is toward zero, column 0 takes everything from just above -16 to just below 16, twice the
  // width of any other column.
  const Case cases[] = {
      {-10, 0, 0},    {10, 0, 0},   {15.9, 0, 0}, {16, 0, 1},     {-16, 0, -1},
      {-31.9, 0, -1}, {-32, 0, -2}, {10, 100, 6}, {-110, 100, 0}, {0, -16.5, -1},
  };
  for (const Case& c : cases) {
    EditorDraw::scrollX = c.scroll;
    EXPECT_EQ(EditMode_Map::CellAt(L(), c.x, 0)->first, c.column) << "x " << c.x << " scroll " << c.scroll;
  }
  EditorDraw::scrollX = 0;
  // 40 / 16 gives 2; dividing by the zoom first would give 20 / 16, which is cell 1.
  EditorDraw::zoom = 2;
  EXPECT_EQ(EditMode_Map::CellAt(L(), 40, 40), (Cell{2, 2})) << "no zoom";
}

TEST_F(MapTest, EachBrushPaintsItsCells) {
  // Cells are relative to the one clicked: a single cell, a 2 by 2 block to the right and down, a
  // cross, and a 3 by 3 block. The last two reach -1, so they also make the map grow left and up.
  const std::set<Cell> want[] = {
      {{0, 0}},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
      {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}},
      {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
  };
  for (std::int32_t b = 0; b < 4; b++) {
    // A fresh level for each brush, or Painted would still hold the cells of the one before.
    Levels::list.assign(1, Level());
    mode.mapper_brushType = b;
    mode.OnMouseDown(8, 8);
    EXPECT_EQ(Painted(), want[b]) << "brush " << b + 1;
  }
}

TEST_F(MapTest, FloodFillFollowsFourWayNeighboursInsideTheMap) {
  MapOf({{0, 0, 2, 0, 0},  //
         {0, 0, 2, 0, 0},
         {2, 2, 0, 0, 0}});
  mode.mapper_currentCell = 3;
  mode.Mapper_Fill(3, 0, 0);
  EXPECT_EQ(L().map, (std::vector<std::int32_t>{3, 3, 2, 0, 0, 3, 3, 2, 0, 0, 2, 2, 0, 0, 0}))
      << "the diagonal gap at (1,1)-(2,2) lets nothing through";
  // Pixel (64, 32) is cell (4, 2). The fill goes up the two right-hand columns and left to (2, 2),
  // seven cells in all.
  mode.Mapper_Fill(5, 64, 32);
  EXPECT_EQ(L().map, (std::vector<std::int32_t>{3, 3, 2, 5, 5, 3, 3, 2, 5, 5, 2, 2, 5, 5, 5}));

  std::vector<std::int32_t> before = L().map;
  mode.Mapper_Fill(5, 64, 32);
  EXPECT_EQ(L().map, before) << "the value already there";
  mode.Mapper_Fill(1, 200, 8);
  // -16 is the nearest whole pixel that lies outside on the left; -15 would still cut to column 0.
  mode.Mapper_Fill(1, -16, 8);
  EXPECT_EQ(L().map, before) << "from outside the map";
  EXPECT_EQ(L().mapMaxX, 4) << "a fill never grows the map";
  EXPECT_EQ(L().mapMinX, 0);

  // Key 4 fills from under the pointer with the current value.
  MouseControl::x = 0;
  MouseControl::y = 40;
  mode.mapper_currentCell = 7;
  // The pointer is on cell (0, 2), which holds 2. Its right neighbour matches, but the 2 at (2, 1)
  // touches only by a corner and keeps its value.
  Frame({K::KEY_4});
  EXPECT_EQ(At(0, 2), 7);
  EXPECT_EQ(At(1, 2), 7);
  EXPECT_EQ(At(0, 0), 3);
}

TEST_F(MapTest, ErasingWhileHeldGrowsWithZeros) {
  MapOf({{1, 1}});
  MouseControl::x = 8;
  MouseControl::y = 8;
  Frame({K::KEY_1});
  EXPECT_EQ(At(0, 0), 0);
  MouseControl::x = 40;
  MouseControl::y = 40;
  // The key is not pressed anew here, so the erase at cell (2, 2) shows that it acts in every
  // frame the key is down. The map grows to 3 by 3 and only the old 1 at (1, 0) is left.
  Frame({K::KEY_1});  // still held
  EXPECT_EQ(L().mapMaxX, 2);
  EXPECT_EQ(L().mapMaxY, 2);
  EXPECT_EQ(Painted(), (std::set<Cell>{{1, 0}}));
  MouseControl::x = 100;
  Frame();
  EXPECT_EQ(L().mapMaxX, 2) << "released";
}

TEST_F(MapTest, GrowthStopsAt1024CellsASide) {
  testing_support::TraceCapture trace;
  mode.OnMouseDown(1023 * 16, 0);
  EXPECT_EQ(L().mapMaxX, 1023) << "1024 wide";
  EXPECT_TRUE(trace.lines().empty());
  mode.OnMouseDown(1024 * 16, 0);
  EXPECT_EQ(L().mapMaxX, 1023);
  EXPECT_EQ(At(1024, 0), 0);
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_NE(trace.lines()[0].find("1024 cells a side"), std::string::npos) << trace.lines()[0];

  // A brush over the edge paints the cells that fit.
  mode.mapper_brushType = 1;
  mode.mapper_currentCell = 4;
  // This brush covers columns 1023 and 1024 and rows 0 and 1. Column 1024 is dropped cell by cell,
  // while row 1 still makes the map taller.
  mode.OnMouseDown(1023 * 16, 0);
  EXPECT_EQ(At(1023, 0), 4);
  EXPECT_EQ(At(1023, 1), 4);
  EXPECT_EQ(L().mapMaxX, 1023);
  EXPECT_EQ(L().mapMaxY, 1);

  // -2e12 / 16 is -1.25e11, too large for the 32-bit bounds, so the limit has to be tested on the
  // wider cell coordinate.
  mode.OnMouseDown(0, -2e12);
  EXPECT_EQ(L().mapMinY, 0) << "far away: refused, not overflowed";
  // 1e300 fits no integer type, and C++ leaves such a conversion undefined, so it must be refused
  // while still a double.
  mode.OnMouseDown(1e300, 0);
  EXPECT_EQ(L().mapMaxX, 1023);
}

TEST_F(MapTest, CellsSmallerThanOnePaintNothing) {
  for (std::int32_t size : {0, -16}) {
    Levels::list.assign(1, Level());
    L().mapCellW = size;
    mode.OnMouseDown(50, 40);
    MouseControl::x = 50;
    Frame({K::KEY_1});
    Frame({K::KEY_4});
    // Lets go of key 4, so the next size starts with no key held.
    Frame();
    EXPECT_EQ(L().mapMaxX, 0) << size;
    EXPECT_TRUE(L().map.empty()) << size;
    pf::BitmapData bmp(640, 480, false, 0);
    EditorDraw::ClearLinesScreen();
    mode.Render(bmp);
    // The bitmap was created with a fill of 0, so this background colour can only come from
    // Render.
    EXPECT_EQ(bmp.getPixel32(50, 40), 0xFF445566u);
  }
  // currentLevel is still 0 here, an index past the end of the empty list.
  Levels::list.clear();
  mode.OnMouseDown(50, 40);  // no level: nothing
  Frame({K::KEY_4});
  EXPECT_EQ(mode.RenderHud(10, 0), 8 * 12);
}

TEST_F(MapTest, ValueBrushAndDisplayKeysWrap) {
  struct Case {
    const char* what;
    // A pointer to member lets one table cover the value, the brush and the display level.
    std::int32_t EditMode_Map::*field;
    std::int32_t from;
    int key;  // 0: the wheel
    std::int32_t wheel, to;
  };
  // The ranges are 0 to 8, 0 to 3 and 0 to 5. The wheel counts by its sign alone: -3 from 0 gives
  // 8, one step back, where three steps would give 6.
  const Case cases[] = {
      {"wheel up from 8", &EditMode_Map::mapper_currentCell, 8, 0, 1, 0},
      {"wheel down from 0", &EditMode_Map::mapper_currentCell, 0, 0, -3, 8},
      {"wheel still", &EditMode_Map::mapper_currentCell, 4, 0, 0, 4},
      {"2 from 0", &EditMode_Map::mapper_currentCell, 0, K::KEY_2, 0, 8},
      {"3 from 8", &EditMode_Map::mapper_currentCell, 8, K::KEY_3, 0, 0},
      {"5 from brush 4", &EditMode_Map::mapper_brushType, 3, K::KEY_5, 0, 0},
      {"5 from brush 1", &EditMode_Map::mapper_brushType, 0, K::KEY_5, 0, 1},
      {"6 from 5", &EditMode_Map::mapper_transparency, 5, K::KEY_6, 0, 0},
      {"6 from 2", &EditMode_Map::mapper_transparency, 2, K::KEY_6, 0, 3},
  };
  for (const Case& c : cases) {
    mode.*c.field = c.from;
    if (c.key) {
      Frame({c.key});
      // Releases the key, since the next row may use the same one and needs a new press.
      Frame();
    } else {
      mode.OnMouseWheel(c.wheel);
    }
    EXPECT_EQ(mode.*c.field, c.to) << c.what;
  }
}

TEST_F(MapTest, InfoLines) {
  EditorDraw::scrollX = 10.5;
  EditorDraw::scrollY = -2.5;
  MouseControl::x = 5;
  MouseControl::y = 7;
  MapOf({{0, 0, 0}, {0, 0, 0}});
  // Moves the columns to -1 to 1 but keeps three of them, so the stored cells still match the
  // bounds.
  L().mapMinX = -1;
  L().mapMaxX = 1;
  mode.mapper_currentCell = 2;
  EXPECT_EQ(mode.RenderHud(10, 30), 30 + 8 * 12);
  // The scroll is rounded, with halves going up: 10.5 gives 11 and -2.5 gives -2. The cursor is
  // cut instead: 5 + 10.5 = 15.5 gives 15 and 7 - 2.5 = 4.5 gives 4. Piece and brush are counted
  // from 1 on screen.
  EXPECT_EQ(hud, (std::vector<std::string>{"ScrollPos: 11 -2", "CursorPos: 15 4", "Offset / Size: -1,0   3,2",
                                           "1: Erase cell(s)", "2/3: Current Piece: 3 / 9  (water)   ",
                                           "4: Fill ", "5: Brush: 1 / 4", "6: Display : 2 / 5"}));
}

struct Rgb {
  int r, g, b;
};
Rgb Px(const pf::BitmapData& bmp, int x, int y) {
  std::uint32_t c = bmp.getPixel32(x, y);
  return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

TEST_F(MapTest, DrawsTheCellsAtTheDisplayLevelAndTheBrushAlways) {
  L().mapCellW = L().mapCellH = 32;
  MapOf({{1, 2, 3, 0}, {4, 0, 7, 8}});
  // A negative scroll moves the map right and down: cell (0, 0) starts at screen pixel (64, 32)
  // and the columns at 64, 96, 128 and 160.
  EditorDraw::scrollX = -64;
  EditorDraw::scrollY = -32;
  mode.mapper_brushType = 3;
  // (300 - 64) / 32 is column 7 and (200 - 32) / 32 is row 5, so the 3 by 3 brush lies clear of
  // the map and its pixels cannot be mistaken for cells.
  MouseControl::x = 300;
  MouseControl::y = 200;
  pf::BitmapData& bmp = EditorDraw::GetScreenBD();
  // The line layer is emptied before Render and drawn onto the screen bitmap after it. Without the
  // last step the brush outline would not reach the pixels checked below.
  auto draw = [&](std::int32_t level, const char* name) {
    mode.mapper_transparency = level;
    EditorDraw::ClearLinesScreen();
    mode.Render(bmp);
    EditorDraw::DrawLinesScreen();
    pf::png::Write(bmp, testing_support::OutputDir() + "/" + name);
  };
  draw(5, "mapper_level5.png");
  Rgb rough = Px(bmp, 64 + 10, 32 + 10), water = Px(bmp, 96 + 10, 32 + 10),
      cliff = Px(bmp, 128 + 10, 32 + 10);
  EXPECT_TRUE(rough.r == 255 && rough.g == 255 && rough.b == 0);
  EXPECT_TRUE(water.r == 255 && water.g == 0 && water.b == 255);
  EXPECT_TRUE(cliff.r == 0 && cliff.g == 255 && cliff.b == 255);
  EXPECT_EQ(bmp.getPixel32(160 + 10, 32 + 10), 0xFF445566u) << "value 0 is not drawn";
  EXPECT_EQ(bmp.getPixel32(64 + 31, 32 + 10), 0xFF445566u) << "a pixel's gap between cells";
  Rgb brush = Px(bmp, 300, 160);  // the brush's top edge: cell row 4 begins at y 160
  EXPECT_TRUE(brush.r > 200 && brush.g > 100 && brush.g < 160) << brush.r << "," << brush.g << "," << brush.b;

  draw(2, "mapper_level2.png");
  Rgb faint = Px(bmp, 64 + 10, 32 + 10);
  // Level 2 of 5 is an opacity of 0.4: red is 68 + 187 * 0.4 = 142.8, and blue, absent from the
  // yellow cell, falls to 102 * 0.6 = 61.2. The tolerance of 3 leaves room for rounding in the
  // blend.
  EXPECT_NEAR(faint.r, 0x44 + (255 - 0x44) * 0.4, 3) << "40% over the background";
  EXPECT_NEAR(faint.b, 0x66 * 0.6, 3);

  draw(0, "mapper_level0.png");
  EXPECT_EQ(bmp.getPixel32(64 + 10, 32 + 10), 0xFF445566u) << "the map hidden";
  brush = Px(bmp, 300, 160);
  EXPECT_TRUE(brush.r > 200 && brush.g > 100 && brush.g < 160) << "the brush still drawn";
}

}  // namespace
