#pragma once
// The collision outline tracer: one object definition drawn at the middle of
// the view, with polylines traced over it by hand; P puts the first
// outline's points, relative to the definition's origin, on the clipboard as
// a polygon shape's "vertices" text. The outlines belong to the tracer alone
// and go whenever it is entered or the definition changes. Editor mode 9;
// the shell calls the operations below as for any mode, and no key enters it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/PhysLine.h"

namespace pf {
class BitmapData;
}

class EditMode_ObjCol {
 public:
  static constexpr double centreX = 320, centreY = 240;  // the definition's origin, world units

  std::vector<std::shared_ptr<PhysLine>> objLines;
  std::int32_t currentLineIndex = -1;
  std::int32_t currentPointIndex = -1;
  std::string subMode = "null";
  bool addlineActive = false;
  std::int32_t newLineType = 0;
  double scaleCentreX = 0, scaleCentreY = 0;
  std::vector<pf::Point> scalePositions;
  // The pointer: on the screen (mx, my), the scroll (sx, sy) and in world
  // units (mxs, mys), taken at each mouse call.
  double mx = 0, my = 0, sx = 0, sy = 0;
  std::int32_t mxs = 0, mys = 0;

  void InitOnce();
  // Empties the outlines and scrolls to (0, 0).
  void EnterMode();
  void ExitMode() {}
  // The pointer's position on the stage, in pixels.
  void OnMouseDown(double x, double y);
  void OnMouseMove(double x, double y);
  void OnMouseUp(double x, double y);
  void OnMouseWheel(std::int32_t) {}
  // The held keys choose the sub-mode; then 9, 8, R, I, [ ], 1, 2 and P.
  void Update();
  void Render(pf::BitmapData& bmp);
  // The definition of the one current piece, its origin at the tracer's.
  void RenderCurrentPiece(pf::BitmapData& bmp);
  // The outlines at zoom 1 less the scroll, with their point markers.
  void Editor_RenderObjectCollisionLines();
  // The traced definition's origin, world units.
  static pf::Point ObjCol_GetCentrePos() { return {centreX, centreY}; }
  // The outline list emptied, for a fresh definition.
  void GetObjectLines();
  // Answers the y below its last line.
  double RenderHud(double x, double y);

  // The outline the index names, or null.
  PhysLine* CurrentLine();
  // Every current piece to the previous (1) or next (2) definition, wrapping,
  // and the outlines emptied; nothing without definitions.
  void DecCurrentPiece();
  void IncCurrentPiece();
  // The text P puts on the clipboard ("" with no outline: nothing written).
  std::string PrintOut();

  // Present with the line mode's rules; no key reaches them.
  void Lines_SelectLineByPoint(double x, double y);
  void Lines_MovePoints(double x, double y);
  void Lines_Subdivide(double x, double y);
  void PreviousPiece();
  void NextPiece();

 private:
  bool buttonDown_ = false;

  void SetSubMode(const std::string& name);
  void GetMousePositions(double x, double y);
  void ApplyScale();
  void StepPieces(std::int32_t step);
  // Index of the first outline with an edge within 2 of the cursor, or -1.
  std::int32_t EdgeHit() const;
};
