#pragma once
// A joint between two things: its kind, the two linked names, its anchors
// and, per kind, its limits and motor. Level joints link placed objects or
// lines by id (empty: the fixed world) and keep limits and motor as
// parameters; definition joints link bodies by name and use the fields.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/EditableObjectBase.h"

class EdJoint : public EditableObjectBase {
 public:
  static constexpr std::int32_t Type_Rev = 0;
  static constexpr std::int32_t Type_Distance = 1;
  static constexpr std::int32_t Type_Prismatic = 2;
  static constexpr std::int32_t Type_Mouse = 3;
  static constexpr std::int32_t Type_Pulley = 4;
  static constexpr std::int32_t Type_Switch = 5;

  std::int32_t type = Type_Rev;
  std::string name;  // a level joint's id, a definition joint's name
  std::string obj0Name, obj1Name;
  pf::Point rev_pos;
  bool rev_enableLimit = false;
  double rev_lowerAngle = 0, rev_upperAngle = 0;  // radians
  bool rev_enableMotor = false;
  double rev_motorSpeed = 0, rev_maxMotorTorque = 0;
  pf::Point dist_pos0, dist_pos1;
  pf::Point prism_pos;
  pf::Point prism_pos1;  // the axis runs from prism_pos to here
  double prism_lowerTranslation = 0, prism_upperTranslation = 0;
  bool prism_enableLimit = false, prism_enableMotor = false;
  double prism_motorSpeed = 0, prism_maxMotorForce = 0;
  double prism_axisangle = 0;  // degrees
  // A level joint of a type word the reader does not know: its attributes
  // as read, written back as they were (its id from `name`).
  std::vector<std::pair<std::string, std::string>> keptAttributes;

  EdJoint() { classType = "joint"; }

  // Sets the kind and replaces the parameters with that kind's defaults.
  void SetType(std::int32_t kind);
  // Kind, names, points, limits, motors and a copy of the parameters; id,
  // prev_id, offsets and switch name stay fresh.
  EdJoint Clone() const;
  // After a duplicate: each linked name that a copied record came from is
  // changed to that copy's id. Mouse and pulley joints are left alone.
  bool UpdateLinkages();
  // Whether (px, py) projects inside the segment and lies within tolerance
  // (included) of it; a segment whose ends coincide never hits.
  static bool CollideWithLine(double ax, double ay, double bx, double by, double px, double py,
                              double tolerance);

  std::unique_ptr<EditableObjectBase> Duplicate() const override;
  bool HitTestRectangle(const pf::Rectangle& rect) const override;
  bool HitTest(std::int32_t x, std::int32_t y) const override;
  void MoveBy(double dx, double dy) override;
  std::string GetEditorHoverName() const override;
  void Render() override;
  // Enlarged by 3 pixels hovered, by 1 selected.
  void RenderHighlighted(std::int32_t style) override;

 private:
  void Draw(double enlarge) const;
};
