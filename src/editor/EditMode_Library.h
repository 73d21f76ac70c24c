#pragma once
// The library mode (F2): the definitions marked for the library as a paged
// grid of previews, filtered by class (key 1) in five grid sizes (key 2). A
// click hands the piece under it to the road mode as a stamp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EdPlacementObj;
struct PhysObj;

class EditMode_Library : public EditMode_Base {
 public:
  // Where a pick goes, called after the switch to the road mode with the
  // new stamp (the road mode sets it; unset, a pick only switches modes).
  static inline std::function<void(std::shared_ptr<EdPlacementObj>)> onPiecePicked;

  struct Size {
    std::int32_t columns, rows;
  };
  static constexpr Size librarySizes[] = {{4, 3}, {5, 4}, {7, 5}, {9, 7}, {12, 10}};
  static constexpr std::int32_t numLibrarySizes = 5;

  std::vector<std::string> libraryFilters;
  std::string libraryFilter;
  std::int32_t libraryFilterIndex = -1;
  std::vector<const PhysObj*> libraryPieces;
  std::int32_t librarySizeIndex = -1;
  double boxNumW = 4, boxNumH = 3, boxSizeW = 160, boxSizeH = 400.0 / 3;
  pf::Rectangle pickerRectangle{0, 60, 640, 400};
  std::int32_t library_page = 0;
  std::string library_hoverPieceName;

  void InitOnce() override;
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void OnMouseWheel(std::int32_t delta) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  void InitLibraryFilter();
  // 0 when no piece passes the filter.
  std::int32_t GetNumLibraryPages() const;
  void NextLibraryFilter();
  void NextLibrarySize();
  void NextPage();
  void PrevPage();
  void GetLibraryPieces();
  std::int32_t CountLibraryPieces() const;
  bool TestLibraryFilter(const PhysObj& def) const;
  bool DoesLibraryFilterListContain(const std::string& name) const;
  // The piece of the cell at (x, y) in stage pixels: past the last piece,
  // the last; null without pieces.
  const PhysObj* PieceAt(double x, double y) const;
  // Switches to the road mode and hands it the piece at (x, y); without
  // pieces the click stays in the library.
  void Library_PickPiece(double x, double y);
  std::string Library_GetHoverPieceName(double x, double y) const;
  // The shell's mode line.
  std::string ModeLine() const;

 private:
  std::int32_t PerPage() const { return std::int32_t(boxNumW) * std::int32_t(boxNumH); }
};
