#pragma once
// The multi-select mode (F1): placed objects, lines and joints selected by
// clicks or a box (SHIFT), then dragged (CTRL), duplicated (D) with their
// joints relinked to the copies, or deleted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EditableObjectBase;

class EditMode_Multi : public EditMode_Base {
 public:
  // Shared with the level's lists, so an undo that replaces them leaves
  // nothing dangling.
  std::vector<std::shared_ptr<EditableObjectBase>> selectedObjects;
  std::shared_ptr<EditableObjectBase> hoveredObj;
  std::string subMode = "null";
  std::int32_t dragRectX0 = 0, dragRectY0 = 0, dragRectX1 = 0, dragRectY1 = 0;
  double drag_mouseX = 0, drag_mouseY = 0;

  void InitOnce() override;
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  void ClearSelected() { selectedObjects.clear(); }
  void AddToSelected(const std::shared_ptr<EditableObjectBase>& thing);
  void RemoveFromSelected(const EditableObjectBase* thing);
  bool IsInSelectedList(const EditableObjectBase* thing) const;
  void ToggleSelected(const std::shared_ptr<EditableObjectBase>& thing);
  void SelectInDragBox();
  pf::Rectangle GetDragRectangle() const;
  void DeleteSelectedObjects();
  void DuplicateSelectedObjects();
  void SetSubMode(const std::string& name);
  static std::string getClass(const EditableObjectBase& thing);

 private:
  std::shared_ptr<EditableObjectBase> ObjectUnderCursor() const;
};
