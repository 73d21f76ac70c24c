#pragma once
// The common base of the level records (placed objects, lines, joints): an
// id, the parameters and the operations the level editor calls on any kind.
#include <cstdint>
#include <memory>
#include <string>

#include "core/ObjParameters.h"
#include "platform/Geom.h"

struct PolyMaterial;

class EditableObjectBase {
 public:
  static constexpr std::int32_t HIGHLIGHT_HOVER = 0;
  static constexpr std::int32_t HIGHLIGHT_SELECTED = 1;

  std::string prev_id;  // the record this one was duplicated from
  std::string id;
  ObjParameters objParameters;
  double xoff = 0, yoff = 0;
  std::string switchName;
  std::string classType = "base";

  EditableObjectBase();
  EditableObjectBase(const EditableObjectBase&) = default;
  EditableObjectBase& operator=(const EditableObjectBase&) = default;
  EditableObjectBase(EditableObjectBase&&) = default;
  EditableObjectBase& operator=(EditableObjectBase&&) = default;
  virtual ~EditableObjectBase() = default;

  virtual std::unique_ptr<EditableObjectBase> Duplicate() const { return nullptr; }
  virtual bool HitTestRectangle(const pf::Rectangle&) const { return false; }
  virtual bool HitTest(std::int32_t, std::int32_t) const { return false; }
  virtual void MoveBy(double, double) {}
  virtual void Render() {}
  virtual void RenderHighlighted(std::int32_t) {}
  virtual pf::Point GetCentreHandle() const { return {0, 0}; }
  virtual std::string GetEditorHoverName() const { return id; }

  // The material named by "line_material"; null when the parameter is
  // missing or names no material.
  const PolyMaterial* GetCurrentPolyMaterial() const;
  // The 0-based editor layer: "editor_layer" - 1, or 0 when it is empty or
  // missing.
  std::int32_t GetCurrentLayer() const;
  // Hands a fresh copy the base fields, with an empty id.
  void CopyBaseToDuplicate(EditableObjectBase& copy) const;
};
