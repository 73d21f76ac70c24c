/*
 * Cuts a fixed stage rectangle into cells and uses one filtered list of definitions for drawing,
 * hit testing and paging. A change of filter or grid size rebuilds that list, and the page number
 * is then reset or clamped to fit it. Mouse handlers turn a stage position into a list index
 * through PieceAt. Render and RenderHud walk the cells with the same steps, so pictures and names
 * line up. InitLibraryFilter has to run first, as it sets the rectangle and fills the list.
 */
#include "editor/EditMode_Library.h"

#include <algorithm>
#include <cmath>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "core/Num.h"
#include "editor/EdPlacementObj.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Graphics.h"

namespace {
using K = KeyReader;
}

void EditMode_Library::InitOnce() {
  EditMode_Base::InitOnce();
  InitLibraryFilter();
}

// Each class enters the filter list once, in the order the definitions first show it. The picker
// rectangle must be set before NextLibrarySize, which divides it into cells.
void EditMode_Library::InitLibraryFilter() {
  pickerRectangle = {0, 60, 640, 480 - 80};
  libraryFilters = {""};
  if (Game::objectDefs)
    for (const PhysObj& def : Game::objectDefs->list)
      if (def.displayInLibrary && !DoesLibraryFilterListContain(def.libraryClass))
        libraryFilters.push_back(def.libraryClass);
  // Both Next methods increment before they read, so starting at -1 makes the two calls below land
  // on entry 0.
  libraryFilterIndex = -1;
  librarySizeIndex = -1;
  NextLibraryFilter();
  NextLibrarySize();
}

void EditMode_Library::EnterMode() {
  PhysEditor::CursorText_Show();
  PhysEditor::CursorText_Set("");
}

bool EditMode_Library::DoesLibraryFilterListContain(const std::string& name) const {
  return std::find(libraryFilters.begin(), libraryFilters.end(), name) != libraryFilters.end();
}

// An empty filter lets every class through.
bool EditMode_Library::TestLibraryFilter(const PhysObj& def) const {
  return libraryFilter.empty() || def.libraryClass == libraryFilter;
}

std::int32_t EditMode_Library::CountLibraryPieces() const {
  std::int32_t n = 0;
  if (Game::objectDefs)
    for (const PhysObj& def : Game::objectDefs->list)
      if (def.displayInLibrary && TestLibraryFilter(def)) n++;
  return n;
}

// The pieces point into the list of Game::objectDefs and are not copies, so they hold only while
// its elements stay in place.
void EditMode_Library::GetLibraryPieces() {
  libraryPieces.clear();
  if (Game::objectDefs)
    for (const PhysObj& def : Game::objectDefs->list)
      if (def.displayInLibrary && TestLibraryFilter(def)) libraryPieces.push_back(&def);
}

std::int32_t EditMode_Library::GetNumLibraryPages() const {
  const std::int32_t n = PerPage(), count = std::int32_t(libraryPieces.size());
  if (n <= 0) return 0;
  // Rounds up: 13 pieces at 12 a page give 1 + 1 = 2 pages, while 12 give exactly 1.
  return count / n + (count % n != 0 ? 1 : 0);
}

void EditMode_Library::NextLibraryFilter() {
  libraryFilterIndex++;
  if (libraryFilterIndex >= std::int32_t(libraryFilters.size())) libraryFilterIndex = 0;
  libraryFilter = libraryFilters.empty() ? "" : libraryFilters[std::size_t(libraryFilterIndex)];
  // The old page may not exist in the newly filtered list, so paging starts over.
  library_page = 0;
  GetLibraryPieces();
}

void EditMode_Library::NextLibrarySize() {
  librarySizeIndex++;
  if (librarySizeIndex >= numLibrarySizes) librarySizeIndex = 0;
  const Size s = librarySizes[librarySizeIndex];
  boxNumW = s.columns;
  boxNumH = s.rows;
  // The 5 by 4 grid gives cells of 128 by 100. Other grids, such as 9 columns at 71.11, give
  // fractional sizes.
  boxSizeW = pickerRectangle.width / boxNumW;
  boxSizeH = pickerRectangle.height / boxNumH;
  GetLibraryPieces();
  const std::int32_t pages = GetNumLibraryPages();
  // The page is kept where it still exists. With 30 pieces, page 2 of the 4 by 3 grid becomes page
  // 1 in the 5 by 4 grid, which has two pages. Without pieces it becomes 0.
  if (library_page >= pages) library_page = std::max(0, pages - 1);
}

void EditMode_Library::NextPage() {
  const std::int32_t pages = GetNumLibraryPages();
  // With no pages the wrap-around would have no valid page to land on, so the number is left
  // alone.
  if (pages == 0) return;
  library_page++;
  if (library_page >= pages) library_page = 0;
}

void EditMode_Library::PrevPage() {
  const std::int32_t pages = GetNumLibraryPages();
  if (pages == 0) return;
  library_page--;
  if (library_page < 0) library_page = pages - 1;
}

// At 4 by 3 on page 1, the point (330, 200) falls in column 2 (330 / 160) and row 1 (140 / 133.3),
// so the index is 2 + 1 * 4 + 1 * 12 = 18. The clamp also covers points outside the rectangle, so
// a non-empty list yields a piece for any point.
const PhysObj* EditMode_Library::PieceAt(double x, double y) const {
  if (libraryPieces.empty()) return nullptr;
  const std::int32_t column = ToInt32((x - pickerRectangle.x) / boxSizeW);
  const std::int32_t row = ToInt32((y - pickerRectangle.y) / boxSizeH);
  std::int64_t index = std::int64_t(column) + std::int64_t(row) * std::int32_t(boxNumW) +
                       std::int64_t(library_page) * PerPage();
  index = std::clamp<std::int64_t>(index, 0, std::int64_t(libraryPieces.size()) - 1);
  return libraryPieces[std::size_t(index)];
}

std::string EditMode_Library::Library_GetHoverPieceName(double x, double y) const {
  const PhysObj* def = PieceAt(x, y);
  return def ? def->name : "";
}

void EditMode_Library::Library_PickPiece(double x, double y) {
  const PhysObj* def = PieceAt(x, y);
  if (!def) return;
  auto stamp = std::make_shared<EdPlacementObj>(def->name);
  PhysEditor::SetEditMode(PhysEditor::editMode_Road);
  if (onPiecePicked) onPiecePicked(std::move(stamp));
}

void EditMode_Library::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  Library_PickPiece(e ? e->stageX : MouseControl::x, e ? e->stageY : MouseControl::y);
}

void EditMode_Library::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  library_hoverPieceName =
      Library_GetHoverPieceName(e ? e->stageX : MouseControl::x, e ? e->stageY : MouseControl::y);
}

// One event turns one page, however large the delta; zero does nothing.
void EditMode_Library::OnMouseWheel(std::int32_t delta) {
  if (delta > 0) NextPage();
  if (delta < 0) PrevPage();
}

void EditMode_Library::Update() {
  if (K::Pressed(K::KEY_DOWN)) NextPage();
  if (K::Pressed(K::KEY_UP)) PrevPage();
  if (K::Pressed(K::KEY_1)) NextLibraryFilter();
  if (K::Pressed(K::KEY_2)) NextLibrarySize();
}

void EditMode_Library::Render(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, 640, 480}, 0xFF6040C0);
  pf::Graphics& g = EditorDraw::GetLinesScreen().graphics();
  const double top = pickerRectangle.y, bottom = pickerRectangle.bottom();
  // Truncating each step keeps the lines on whole pixels: nine columns put them at 0, 71, 142 and
  // so on up to 639.
  for (double x = 0; x <= 640; x = std::trunc(x + boxSizeW))
    PhysObj::RenderLine(g, x, top, x, bottom, 0x40C040);
  for (double y = top; y <= bottom; y = std::trunc(y + boxSizeH))
    PhysObj::RenderLine(g, 0, y, 640, y, 0x40C040);
  const std::int32_t n = PerPage(), first = library_page * n;
  double cx = 0, cy = top;
  for (std::int32_t i = 0; i < n && first + i < std::int32_t(libraryPieces.size()); i++) {
    const PhysObj& def = *libraryPieces[std::size_t(first + i)];
    // Leaves 8 pixels free on each side, so a 160 wide cell offers 144.
    pf::Rectangle fit{cx + 8, cy + 8, boxSizeW - 16, boxSizeH - 16};
    PhysObj::RenderAt(def, cx + boxSizeW / 2, cy + boxSizeH / 2, 0, 1, bmp, &g, true, nullptr, &fit);
    cx = std::trunc(cx + boxSizeW);
    // True after the last column of a row, for example i = 3 with four columns.
    if ((i + 1) % std::int32_t(boxNumW) == 0) {
      cx = 0;
      cy += boxSizeH;
    }
  }
}

// The returned y counts only the filter and scale lines. The piece names sit at fixed places in
// the grid and don't advance it.
double EditMode_Library::RenderHud(double x, double y) {
  y += PhysEditor::AddInfoText("library", x, y,
                               "1: Filter [" + libraryFilter + "] " + std::to_string(libraryFilterIndex + 1) +
                                   "/" + std::to_string(libraryFilters.size()));
  y += PhysEditor::AddInfoText(
      "library", x, y,
      "2: Scale " + std::to_string(librarySizeIndex + 1) + "/" + std::to_string(numLibrarySizes));
  const std::int32_t n = PerPage(), first = library_page * n;
  double cx = 0, cy = pickerRectangle.y;
  // Repeats the cell steps of Render; a change to one must go into the other, or names drift away
  // from their pieces.
  for (std::int32_t i = 0; i < n && first + i < std::int32_t(libraryPieces.size()); i++) {
    PhysEditor::AddInfoText("piece", cx + 8, cy + boxSizeH - 16, libraryPieces[std::size_t(first + i)]->name);
    cx = std::trunc(cx + boxSizeW);
    if ((i + 1) % std::int32_t(boxNumW) == 0) {
      cx = 0;
      cy += boxSizeH;
    }
  }
  return y;
}

std::string EditMode_Library::ModeLine() const {
  const std::int32_t pages = GetNumLibraryPages();
  // Pages count from 0 inside and from 1 on display, and an empty list reads 0 / 0.
  return "Library Page " + std::to_string(pages == 0 ? 0 : library_page + 1) + " / " + std::to_string(pages) +
         "     " + library_hoverPieceName;
}
