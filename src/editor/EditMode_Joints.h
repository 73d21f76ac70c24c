#pragma once
// The joint mode (F7): revolute, distance, prismatic and switch joints made
// by short click sequences; a joint selected, dragged (CTRL), re-linked (E),
// given copied parameters or deleted. Its joint services serve the shell's
// hit tests and the object mode.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "editor/EditMode_Base.h"
#include "platform/Geom.h"

class EditableObjectBase;

class EditMode_Joints : public EditMode_Base {
 public:
  std::string subMode = "null";
  std::shared_ptr<EdJoint> currentJoint, selectedJoint, hoveredJoint;
  std::shared_ptr<EditableObjectBase> hoveredObj;
  std::optional<ObjParameters> copiedParameters;
  std::int32_t currentAdjustObject_mouseX = 0, currentAdjustObject_mouseY = 0;
  bool addlineActive = false;
  std::int32_t newLineType = 0;

  void InitOnce() override;
  void EnterMode() override;
  void OnMouseDown(const pf::MouseEvent* e) override;
  void OnMouseMove(const pf::MouseEvent* e) override;
  void Update() override;
  void Render(pf::BitmapData& bmp) override;
  double RenderHud(double x, double y) override;

  // World coordinates.
  std::shared_ptr<EdJoint> GetJointAtPosition(double x, double y) const;
  std::vector<std::shared_ptr<EdJoint>> HitTestRectangle(const pf::Rectangle& rect) const;
  void UpdateJoints_ObjectDeleted(const std::string& id);
  void UpdateJoints_ObjectMoved(const std::string& id, double dx, double dy);

  std::shared_ptr<EdJoint> AddRevoluteJoint(double x, double y);
  std::shared_ptr<EdJoint> AddPrismaticJoint(double x, double y);
  std::shared_ptr<EdJoint> AddDistanceJoint();
  std::shared_ptr<EdJoint> AddSwitchJoint();
  void RemoveJoint(const std::shared_ptr<EdJoint>& joint);
  void RemoveAllJoints();
  void CopyParameters(const EdJoint& joint);
  void PasteParameters(EdJoint& joint);
  void SetSubMode(const std::string& name);

 private:
  std::shared_ptr<EdJoint> AddJoint(std::int32_t type);
  // The object under the cursor (no joints), given an id when it has none.
  std::shared_ptr<EditableObjectBase> LinkTarget();
};
