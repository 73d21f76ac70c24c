#pragma once
// A placed object of a level, or a road object of a level's road (then x is
// road-relative, -1000 at the left edge to 1000 at the right, and z is the
// road distance).
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "game/EditableObjectBase.h"

struct PhysObj;

class EdObj : public EditableObjectBase {
 public:
  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

  std::string instanceName;
  std::optional<std::string> initFunctionParams;
  std::string typeName;  // the object definition
  double x = 0, y = 0, z = 0;
  double rot = kUnset;  // degrees
  double scale = 1;
  double sortZ = kUnset, frame = kUnset;
  std::int32_t columnID = 0;  // the road editor's object column

  EdObj() { classType = "obj"; }

  // Same kind, names, place, rotation, scale, id, column and a copy of the
  // parameters; prev_id, offsets and switch name stay fresh.
  EdObj Clone() const;
  std::unique_ptr<EditableObjectBase> Duplicate() const override;
  void MoveBy(double dx, double dy) override {
    x += dx;
    y += dy;
  }
  pf::Point GetCentreHandle() const override { return {x, y}; }
  // Left and top edges count, right and bottom edges do not.
  bool HitTestRectangle(const pf::Rectangle& rect) const override { return rect.contains(x, y); }
  std::string GetEditorHoverName() const override { return "OBJ: " + typeName; }
  // Editor drawing into the editor picture and its vector overlay.
  void Render() override;
  void RenderHighlighted(std::int32_t style) override;

 private:
  void RenderGraphics(const PhysObj& def, const pf::ColorTransform* ct) const;
};
