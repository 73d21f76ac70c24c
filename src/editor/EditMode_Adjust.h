#pragma once
// The object mode (F5): pick a placed object to edit (E) and move, turn,
// scale, retype, name, duplicate or delete it, copy and paste its
// parameters; or pick one as a stamp (P) and place copies of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "editor/EdPlacementObj.h"
#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EdObj;

class EditMode_Adjust : public EditMode_Base {
 public:
  std::shared_ptr<EdObj> currentAdjustObject;
  std::shared_ptr<EdPlacementObj> currentPlacementObject;
  std::int32_t currentAdjustObject_mouseX = 0, currentAdjustObject_mouseY = 0;
  std::int32_t currentAdjustObjectParam = 0;
  std::optional<ObjParameters> copiedParameters;
  std::string subMode = "null";
  std::vector<EditSubModeData> keypressModes;
  std::int32_t dragRectX0 = 0, dragRectX1 = 0, dragRectY0 = 0, dragRectY1 = 0;

  void InitOnce() override;
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseUp(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void OnMouseWheel(std::int32_t delta) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  void SelectEditObject(std::shared_ptr<EdObj> object);
  void PickObject();
  void PickEditPiece();
  void DuplicateEditObject();
  void DeleteEditObject();
  void CopyParameters();
  void PasteParameters();
  void CurrentAdjustObject_EnterID();
  void AddCurrentPlacementObject(std::int32_t step);
  void SetSubMode(const std::string& name);
  void SetCurrentPlacementObjectPosition();

  // Not called: the four drag corners as a rectangle, and the instances
  // drawn with the selection blinking.
  pf::Rectangle GetDragRectangle() const;
  void Editor_RenderObjects_AdjustMode();

  // The definition name step places from name in the definitions list
  // (wrapping; a name not in the list counts as index 0); name itself when
  // there are no definitions.
  static std::string CycleType(const std::string& name, std::int32_t step);

 private:
  void InitKeypressModes();
  // Whether the row's key was pressed this frame; if so, its text and
  // sub-mode are shown and the action runs.
  bool HandleKeypress(const std::string& row, const std::function<void()>& action = nullptr);
  bool HandleKeypressModifier(const std::string& row, const std::function<void()>& action = nullptr);
  void HandleKeypressModifierNotHeld(const std::string& row, const std::string& next);
  const EditSubModeData* Row(const std::string& name) const;
  void EnterRow(const EditSubModeData& row);
  std::shared_ptr<EdObj> ObjectUnderCursor();
};
