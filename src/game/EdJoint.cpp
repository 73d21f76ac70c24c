/*
 * Implements the editor's joints: their default parameters, copying, relinking, hit tests and
 * drawing. Nearly every operation branches on the kind, because revolute, distance and prismatic
 * joints have anchor points of their own while a switch joint exists only between its two linked
 * objects. Links are stored as names and looked up at each use, so a name that finds nothing
 * leaves out that part of the test or drawing. Duplicating takes two steps: Duplicate copies the
 * joint with its old links, and UpdateLinkages redirects them once the other copies exist.
 */
#include "game/EdJoint.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/EditorDraw.h"
#include "game/EdObj.h"
#include "game/Upcalls.h"
#include "objects/Collision.h"

namespace {

struct Default {
  const char* name;
  const char* value;
};
// Defaults are text, as the parameters hold them, and are added in this order.
const std::vector<Default> kRevParams = {
    {"rev_enablelimit", "false"},
    {"rev_lowerangle", "0"},
    {"rev_upperangle", "0"},
    {"rev_enablemotor", "false"},
    {"rev_motorspeed", "0"},
    {"rev_maxmotortorque", "0"},
    {"joint_initfunction", "InitGameObjJoint_Null"},
};
const std::vector<Default> kDistParams = {{"joint_initfunction", "InitGameObjJoint_Null"}};
const std::vector<Default> kPrismParams = {
    {"prismatic_enablelimit", "false"},
    {"prismatic_lowertranslation", "0"},
    {"prismatic_uppertranslation", "0"},
    {"prismatic_enablemotor", "false"},
    {"prismatic_motorspeed", "0"},
    {"prismatic_maxmotorforce", "0"},
    {"joint_initfunction", "InitGameObjJoint_Null"},
};

// The radius itself is excluded: a point exactly r away misses.
bool Within(pf::Point a, double x, double y, double r) { return std::hypot(x - a.x, y - a.y) < r; }

// The placed object a linked name names, or null for an empty name.
const EdObj* Linked(const std::string& id) { return id.empty() ? nullptr : Upcalls::editorInstanceById(id); }

}  // namespace

// Attributes kept from an unknown type word and the old kind's parameters are cleared first, so
// nothing of the former kind remains. Mouse, pulley and switch joints end up with no parameters.
void EdJoint::SetType(std::int32_t kind) {
  type = kind;
  keptAttributes.clear();
  objParameters.ClearAll();
  const std::vector<Default>* params = kind == Type_Rev         ? &kRevParams
                                       : kind == Type_Distance  ? &kDistParams
                                       : kind == Type_Prismatic ? &kPrismParams
                                                                : nullptr;
  if (params)
    for (const Default& d : *params) objParameters.Add(d.name, d.value);
}

// Copies field by field, so a field added to the class must be added here too or duplicates will
// lose it.
EdJoint EdJoint::Clone() const {
  EdJoint c;
  c.classType = classType;
  c.objParameters = objParameters.Clone();
  c.type = type;
  c.name = name;
  c.obj0Name = obj0Name;
  c.obj1Name = obj1Name;
  c.rev_pos = rev_pos;
  c.rev_enableLimit = rev_enableLimit;
  c.rev_lowerAngle = rev_lowerAngle;
  c.rev_upperAngle = rev_upperAngle;
  c.rev_enableMotor = rev_enableMotor;
  c.rev_motorSpeed = rev_motorSpeed;
  c.rev_maxMotorTorque = rev_maxMotorTorque;
  c.dist_pos0 = dist_pos0;
  c.dist_pos1 = dist_pos1;
  c.prism_pos = prism_pos;
  c.prism_pos1 = prism_pos1;
  c.keptAttributes = keptAttributes;
  c.prism_lowerTranslation = prism_lowerTranslation;
  c.prism_upperTranslation = prism_upperTranslation;
  c.prism_enableLimit = prism_enableLimit;
  c.prism_enableMotor = prism_enableMotor;
  c.prism_motorSpeed = prism_motorSpeed;
  c.prism_maxMotorForce = prism_maxMotorForce;
  c.prism_axisangle = prism_axisangle;
  return c;
}

std::unique_ptr<EditableObjectBase> EdJoint::Duplicate() const {
  auto copy = std::make_unique<EdJoint>(Clone());
  // Clone leaves the base class's placement and identity fields fresh; this call deals with the
  // base part of the copy.
  CopyBaseToDuplicate(*copy);
  return copy;
}

// A link whose target was not duplicated finds no copy and stays as it is. With links "a" and "b"
// and only "a" copied, as "a2", the joint ends up between "a2" and "b". The result is false even
// when a link changed.
bool EdJoint::UpdateLinkages() {
  if (type == Type_Mouse || type == Type_Pulley) return false;
  for (std::string* link : {&obj0Name, &obj1Name}) {
    if (link->empty()) continue;
    if (const EditableObjectBase* copy = Upcalls::editorObjectByPreviousId(*link)) *link = copy->id;
  }
  return false;
}

bool EdJoint::CollideWithLine(double ax, double ay, double bx, double by, double px, double py,
                              double tolerance) {
  return Collision::NearSegment(ax, ay, bx, by, px, py, tolerance, true);
}

// Tests points, not lines: a distance or prismatic joint that crosses the rectangle with both ends
// outside is not caught. A revolute joint is also caught through either linked object.
bool EdJoint::HitTestRectangle(const pf::Rectangle& rect) const {
  auto in = [&rect](pf::Point p) { return rect.contains(p.x, p.y); };
  auto objIn = [&rect](const std::string& id) {
    const EdObj* o = Linked(id);
    return o && rect.contains(o->x, o->y);
  };
  switch (type) {
    case Type_Rev: return in(rev_pos) || objIn(obj0Name) || objIn(obj1Name);
    case Type_Distance: return in(dist_pos0) || in(dist_pos1);
    case Type_Prismatic: return in(prism_pos) || in(prism_pos1);
    case Type_Switch: return objIn(obj0Name) || objIn(obj1Name);
    default: return false;
  }
}

// Anchors are hit within 10 units and lines within 2. A prismatic joint has no anchor radius, only
// its line, so it cannot be hit while its two points coincide.
bool EdJoint::HitTest(std::int32_t xi, std::int32_t yi) const {
  double x = xi, y = yi;
  auto along = [x, y](pf::Point a, pf::Point b) { return CollideWithLine(a.x, a.y, b.x, b.y, x, y, 2); };
  switch (type) {
    case Type_Rev: {
      if (Within(rev_pos, x, y, 10)) return true;
      // Each linked object has its own line from the pivot; an empty name has none, which leaves
      // the pivot as the only target.
      for (const std::string* link : {&obj0Name, &obj1Name})
        if (const EdObj* o = Linked(*link); o && along(rev_pos, {o->x, o->y})) return true;
      return false;
    }
    case Type_Distance:
      return Within(dist_pos0, x, y, 10) || Within(dist_pos1, x, y, 10) || along(dist_pos0, dist_pos1);
    case Type_Prismatic: return along(prism_pos, prism_pos1);
    case Type_Switch: {
      const EdObj* a = Linked(obj0Name);
      const EdObj* b = Linked(obj1Name);
      return a && b && along({a->x, a->y}, {b->x, b->y});
    }
    default: return false;
  }
}

// Moves every anchor whatever the kind, so the unused ones shift along. A switch joint has no
// anchor in use and its line moves only with its objects.
void EdJoint::MoveBy(double dx, double dy) {
  for (pf::Point* p : {&prism_pos, &prism_pos1, &rev_pos, &dist_pos0, &dist_pos1}) {
    p->x += dx;
    p->y += dy;
  }
}

std::string EdJoint::GetEditorHoverName() const {
  static const char* const kNames[] = {"rev", "dist", "prims", "mouse", "pulley", "switch"};
  // The names follow the order of the Type_ constants. A kind outside 0 to 5 gives the bare prefix
  // instead of reading past the table.
  return std::string("JNT: ") + (type >= 0 && type < 6 ? kNames[type] : "");
}

namespace {

// Where a linked record is drawn: its centre handle in the editor view.
std::optional<pf::Point> LinkedPos(const std::string& id) {
  if (id.empty()) return std::nullopt;
  const EditableObjectBase* r = Upcalls::editorObjectById(id);
  if (!r) return std::nullopt;
  // The result is already in view coordinates, so Draw must not map it again.
  return EditorDraw::GetMapPosPoint(r->GetCentreHandle());
}

}  // namespace

// e is added to radii and line widths alike: a revolute pivot of radius 6 is drawn at 9 when
// hovered and 7 when selected.
void EdJoint::Draw(double e) const {
  switch (type) {
    case Type_Rev: {
      pf::Point a = EditorDraw::GetMapPos(rev_pos.x, rev_pos.y);
      EditorDraw::FillCircle(a.x, a.y, 6 + e, 0xFF0000);
      EditorDraw::RenderCircle(a.x, a.y, 6 + e, 0x000000, 2);
      for (const std::string* link : {&obj0Name, &obj1Name}) {
        std::optional<pf::Point> p = LinkedPos(*link);
        // A link that is empty or not found loses only its own line; the pivot and the other link
        // are still drawn.
        if (!p) continue;
        EditorDraw::RenderLine(a.x, a.y, p->x, p->y, 0xFF0000, 2 + e);
        // Drawn after the line so that the dot covers its end.
        EditorDraw::FillCircle(p->x, p->y, 3 + e, 0xFFFFFF);
      }
      break;
    }
    case Type_Distance: {
      pf::Point a = EditorDraw::GetMapPos(dist_pos0.x, dist_pos0.y);
      pf::Point b = EditorDraw::GetMapPos(dist_pos1.x, dist_pos1.y);
      EditorDraw::RenderLine(a.x, a.y, b.x, b.y, 0x00FFFF, 2 + e);
      EditorDraw::FillCircle(a.x, a.y, 5 + e, 0x00CCCC);
      EditorDraw::FillCircle(b.x, b.y, 5 + e, 0x00CCCC);
      break;
    }
    case Type_Prismatic: {
      pf::Point a = EditorDraw::GetMapPos(prism_pos.x, prism_pos.y);
      pf::Point b = EditorDraw::GetMapPos(prism_pos1.x, prism_pos1.y);
      EditorDraw::RenderLine(a.x, a.y, b.x, b.y, 0xFFFFFF, 2 + e);
      break;
    }
    case Type_Switch: {
      if (obj0Name.empty() || obj1Name.empty()) break;
      std::optional<pf::Point> a = LinkedPos(obj0Name), b = LinkedPos(obj1Name);
      // With one end missing there is nothing to draw between, so the whole joint stays invisible.
      if (!a || !b) break;
      EditorDraw::FillCircle(a->x, a->y, 3 + e, 0xFF00FF);
      EditorDraw::FillCircle(b->x, b->y, 3 + e, 0xFF00FF);
      EditorDraw::RenderLine(a->x, a->y, b->x, b->y, 0xFF00FF, 2 + e);
      break;
    }
    default: break;
  }
}

void EdJoint::Render() { Draw(0); }

// A style other than these two draws nothing, not even the plain joint.
void EdJoint::RenderHighlighted(std::int32_t style) {
  if (style == HIGHLIGHT_HOVER)
    Draw(3);
  else if (style == HIGHLIGHT_SELECTED)
    Draw(1);
}
