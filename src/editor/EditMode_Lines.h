#pragma once
// The level editor's line mode: draws polylines point by point and
// rectangles by dragging, selects, drags, scales and rotates lines, edits
// points, ids, types and parameters, and exports a line's points relative
// to a picked object as a shape's vertices text. Its selections are also
// the shell's line hit tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EditMode_Lines : public EditMode_Base {
 public:
  std::int32_t currentLineIndex = -1;
  std::int32_t currentPointIndex = -1;
  bool addlineActive = false;
  std::string subMode = "null";
  std::int32_t newLineType = 0;
  std::int32_t lastLineSelectedIndex = -1;
  std::optional<ObjParameters> copiedParameters;
  std::int32_t hoveredLineIndex = -1, hoveredPointIndex = -1, hoveredPointLineIndex = -1;
  pf::Point dragPoint{0, 0};
  double scaleCentreX = 0, scaleCentreY = 0;
  std::vector<pf::Point> scalePositions;
  double rotateCentreX = 0, rotateCentreY = 0;
  std::vector<pf::Point> rotatePositions;
  bool mouseDown = false;

  void InitOnce() override;
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent* e) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;
  void SetSubMode(const std::string& name);

  // The first line on a shown layer whose area holds the point becomes
  // current (-1 when none); on a hit the current point is -1.
  std::int32_t Lines_SelectLineByArea(double x, double y);
  // The first line with a point nearer than 3 becomes current, else -1.
  std::int32_t Lines_SelectLineByPoint(double x, double y);
  // The first line, on any layer, with an edge within 2 of the point.
  std::int32_t Lines_SelectLine(double x, double y);
  // The first point near the cursor makes its line and point current.
  void Lines_SelectPoint(double x, double y);
  // The lines, in order, with a point inside the rectangle on a shown layer.
  std::vector<std::shared_ptr<EdLine>> HitTestRectangle(const pf::Rectangle& rect) const;

  void Lines_NewLine();
  void Lines_NewRect(double x, double y);
  void Lines_AddPoint(double x, double y);
  void Lines_InsertPointAtMousePos(double x, double y);
  void Lines_InsertPoint(double x, double y);
  void Lines_DeletePoint(double x, double y);
  void DeleteCurrentLine();
  void DuplicateCurrentLine();
  void ReverseCurrentLine();
  void ChangeCurrentLineType();
  void EditCurrentLineId();
  // The export's pick hand-off: called by the piece picker with the placed
  // object clicked, or null; switches back to the mode it came from.
  void PickObjectForObjColReturnFunction(EdObj* object);
  void StartVerticesExport();
  // The line's points less the object's place, cut to whole units.
  static std::string CreateObjLineCollision(const EdLine& line, const EdObj& object);
  // Nothing reaches these two.
  void Lines_MovePoints(double x, double y);
  void Lines_Subdivide(double x, double y);

  EdLine* CurrentLine() const;

 private:
  void UpdateHover();
  void ApplyScale();
  void ApplyRotate();
  bool StepOneKeys();
};
