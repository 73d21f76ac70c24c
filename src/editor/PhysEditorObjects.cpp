// The level's things as the edit modes reach them: lists and look-ups,
// identifiers, hit tests, deleting, and the guides of the placement snap.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Defs.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Trace.h"

namespace {

// The definition is looked up by type name on each call. Null means that no definitions are loaded
// or that none has this name; the callers here then pass over the object, so it can be neither hit
// nor a source of guides.
const PhysObj* DefinitionOf(const EdObj& o) {
  return Game::objectDefs ? Game::objectDefs->FindByName(o.typeName) : nullptr;
}

// The member pointer lets one walk serve both the id and the prev_id look-ups. The key is compared
// as it stands, so an empty key matches the first record whose field is empty. The level keeps
// ownership of the answer.
EditableObjectBase* FindRecord(std::string_view key, std::string EditableObjectBase::*field) {
  Level* level = PhysEditor::GetCurrentLevel();
  if (!level) return nullptr;
  for (auto& j : level->joints)
    if ((*j).*field == key) return j.get();
  for (auto& l : level->lines)
    if ((*l).*field == key) return l.get();
  for (auto& o : level->instances)
    if ((*o).*field == key) return o.get();
  return nullptr;
}

// Every polygon vertex of the object's definition, turned by its rotation
// and moved to its place plus the body's.
std::vector<pf::Point> Vertices(const EdObj& o, const PhysObj& def) {
  std::vector<pf::Point> out;
  // A rotation that is not a number counts as 0, since it would otherwise spoil every vertex. With
  // rot 90 the cosine is about 0 and the sine 1, so a point (10, 0) turns to (0, 10) before the
  // offsets are added.
  double a = (std::isnan(o.rot) ? 0 : o.rot) * Utils::PI / 180;
  double c = std::cos(a), s = std::sin(a);
  for (const PhysObj_Body& b : def.bodies)
    for (const PhysObj_Shape& shape : b.shapes) {
      // Only polygons have vertices to line up, so a definition without one yields an empty list
      // and no guides.
      if (shape.type != PhysObj_Shape::Type_Poly) continue;
      for (const pf::Point& p : shape.poly_points)
        out.push_back({p.x * c - p.y * s + o.x + b.pos.x, p.x * s + p.y * c + o.y + b.pos.y});
    }
  return out;
}

// Matches by address, not by id, and keeps the order of the rest. Erasing drops the level's share
// of the record, so the caller's raw pointer may dangle afterwards.
template <class T>
void EraseRecord(std::vector<std::shared_ptr<T>>* list, const T* thing) {
  if (!list || !thing) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == thing; });
  if (it != list->end()) list->erase(it);
}

}  // namespace

// The meaning of a, b and c depends on the type: a and b are the ends along the line, c the
// coordinate both ends share. Type 1 with 50, 250, 80 runs from (80, 50) to (80, 250).
PhysEditor::PhysEd_GuideLine::PhysEd_GuideLine(double a, double b, double c, std::int32_t type, bool level)
    : type(type), level(level) {
  if (type == 0) {
    x0 = a;
    x1 = b;
    y0 = y1 = c;
  } else {
    y0 = a;
    y1 = b;
    x0 = x1 = c;
  }
}

// Every level is read whole at start-up, so the list entry is the level.
Level* PhysEditor::GetCurrentLevel() { return Levels::GetLevelLight(currentLevel); }

// The vector is a fresh one but shares the records, so a caller can change them through it, or
// delete from the level while walking it.
std::vector<std::shared_ptr<EditableObjectBase>> PhysEditor::GetAllObjectsList() {
  std::vector<std::shared_ptr<EditableObjectBase>> out;
  Level* level = GetCurrentLevel();
  if (!level) return out;
  out.insert(out.end(), level->joints.begin(), level->joints.end());
  out.insert(out.end(), level->lines.begin(), level->lines.end());
  out.insert(out.end(), level->instances.begin(), level->instances.end());
  return out;
}

EdObj* PhysEditor::GetInstanceById(std::string_view id) {
  Level* level = GetCurrentLevel();
  if (!level) return nullptr;
  for (auto& o : level->instances)
    if (o->id == id) return o.get();
  return nullptr;
}

EditableObjectBase* PhysEditor::GetAnyObjectById(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::id);
}

EditableObjectBase* PhysEditor::GetAnyObjectByPreviousId(std::string_view id) {
  return FindRecord(id, &EditableObjectBase::prev_id);
}

void PhysEditor::ClearAllPreviousIDs() {
  for (auto& thing : GetAllObjectsList()) thing->prev_id.clear();
}

// Answers true when the id is free, which includes having no level. A record's own id counts as
// taken, so test an id before storing it.
bool PhysEditor::CheckIDForUniqueness(const std::string& id) {
  Level* level = GetCurrentLevel();
  bool taken = false;
  if (level) {
    for (auto& l : level->lines) taken = taken || l->id == id;
    for (auto& o : level->instances) taken = taken || o->id == id;
  }
  if (taken) pf::Trace("ERRRRROOORR: CheckIDForUniqueness");
  return !taken;
}

std::string PhysEditor::CreateNewUniqueID() {
  // Each rejected try leaves a trace line. The id is not reserved: it must be stored in a record
  // before the next call can see it as taken.
  for (;;) {
    std::string id = "uid_";
    for (int i = 0; i < 6; i++) id += char('0' + Utils::RandBetweenInt(0, 9));
    if (CheckIDForUniqueness(id)) return id;
  }
}

// An empty id means none was given yet. An existing one is never replaced, so references by id
// keep working.
std::string PhysEditor::GetOrCreateUniqueLineID(EdLine& line) {
  if (line.id.empty()) line.id = CreateNewUniqueID();
  return line.id;
}

std::string PhysEditor::GetOrCreateUniqueObjectID(EdObj& object) {
  if (object.id.empty()) object.id = CreateNewUniqueID();
  return object.id;
}

EdJoint* PhysEditor::HitTestJoint(double x, double y) {
  return editModeObj_Joints ? editModeObj_Joints->GetJointAtPosition(x, y).get() : nullptr;
}

EdObj* PhysEditor::HitTestPhysObjGraphics(double sx, double sy, bool physicsOnly) {
  auto* list = EditMode_Base::GetCurrentLevelInstances();
  if (!list) return nullptr;
  pf::BitmapData& bmp = EditorDraw::GetScreenBD();
  const std::int32_t px = ToInt32(sx), py = ToInt32(sy);
  // Later objects are tried first, and the first hit ends the search.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    EdObj& o = **it;
    const PhysObj* def = DefinitionOf(o);
    if (!def || (physicsOnly && !def->hasPhysics)) continue;
    // Each object is drawn alone on a cleared picture; without this, pixels of an earlier trial
    // would count as a hit on the next object.
    bmp.fillRect({0, 0, double(Defs::displayarea_w), double(Defs::displayarea_h)}, 0);
    pf::Point at = GetMapPos(o.x, o.y);
    PhysObj::RenderAt(*def, at.x, at.y, std::isnan(o.rot) ? 0 : o.rot, o.scale * zoom, bmp);
    // Alpha is masked off, so only colour counts: 0xFF102030 leaves 0x102030, a hit, while opaque
    // black leaves 0 like the cleared ground.
    if ((bmp.getPixel32(px, py) & 0xFFFFFF) != 0) return &o;
  }
  return nullptr;
}

EdLine* PhysEditor::HitTestLineArea(double x, double y) {
  if (!editModeObj_Lines) return nullptr;
  Level* level = GetCurrentLevel();
  // Runs before the level is tested, so the line mode's selection is updated even when there is no
  // level to answer from.
  std::int32_t i = editModeObj_Lines->Lines_SelectLineByArea(x, y);
  return level ? level->GetLineByIndex(i) : nullptr;
}

EdLine* PhysEditor::HitTestLinePoints(double x, double y) {
  if (!editModeObj_Lines) return nullptr;
  Level* level = GetCurrentLevel();
  std::int32_t i = editModeObj_Lines->Lines_SelectLineByPoint(x, y);
  return level ? level->GetLineByIndex(i) : nullptr;
}

// A joint wins over an object and an object over a line. The line test comes last, so a hit on
// either of the others leaves the line selection alone.
EditableObjectBase* PhysEditor::HitTestAnyObject(double x, double y, double sx, double sy) {
  if (EdJoint* j = HitTestJoint(x, y)) return j;
  return HitTestAnyObjectNoJoints(x, y, sx, sy);
}

EditableObjectBase* PhysEditor::HitTestAnyObjectNoJoints(double x, double y, double sx, double sy) {
  if (EdObj* o = HitTestPhysObjGraphics(sx, sy)) return o;
  return HitTestLineArea(x, y);
}

std::vector<std::shared_ptr<EditableObjectBase>> PhysEditor::DragBoxAnyObject(const pf::Rectangle& rect) {
  std::vector<std::shared_ptr<EditableObjectBase>> out;
  Level* level = GetCurrentLevel();
  if (!level) return out;
  if (editModeObj_Joints)
    for (auto& j : editModeObj_Joints->HitTestRectangle(rect)) out.push_back(j);
  if (editModeObj_Lines)
    for (auto& l : editModeObj_Lines->HitTestRectangle(rect)) out.push_back(l);
  for (auto& o : level->instances)
    if (o->HitTestRectangle(rect)) out.push_back(o);
  return out;
}

// The classType text alone picks the cast, so it must agree with the real class. Any other text
// deletes nothing.
void PhysEditor::DeleteObject(EditableObjectBase* thing) {
  if (!thing) return;
  if (thing->classType == "obj")
    RemoveFromLevelInstances(static_cast<const EdObj*>(thing));
  else if (thing->classType == "line")
    DeleteLine(static_cast<const EdLine*>(thing));
  else if (thing->classType == "joint")
    DeleteJoint(static_cast<const EdJoint*>(thing));
}

void PhysEditor::DeleteLine(const EdLine* line) { EraseRecord(EditMode_Base::GetCurrentLevelLines(), line); }

void PhysEditor::DeleteJoint(const EdJoint* joint) {
  EraseRecord(EditMode_Base::GetCurrentLevelJoints(), joint);
}

// Builds a new list and hands it over through the setter, instead of erasing in place as for lines
// and joints.
void PhysEditor::RemoveFromLevelInstances(const EdObj* object) {
  auto* list = EditMode_Base::GetCurrentLevelInstances();
  if (!list) return;
  std::vector<std::shared_ptr<EdObj>> kept;
  for (auto& o : *list)
    if (o.get() != object) kept.push_back(o);
  EditMode_Base::SetCurrentLevelInstances(std::move(kept));
}

void PhysEditor::Editor_GetNearbyGuidelines(const EdObj* object, double x, double y, double range) {
  std::vector<pf::Point> refs;
  if (object) {
    if (const PhysObj* def = DefinitionOf(*object)) refs = Vertices(*object, *def);
  } else {
    refs.push_back({x, y});
  }
  // Cleared before the level is fetched, so guides from an earlier call never outlast a call that
  // finds nothing.
  guideLines.clear();
  auto* list = EditMode_Base::GetCurrentLevelInstances();
  if (!list) return;
  for (auto& o : *list) {
    if (o.get() == object) continue;
    const PhysObj* def = DefinitionOf(*o);
    if (!def) continue;
    for (const pf::Point& v : Vertices(*o, *def))
      for (const pf::Point& r : refs) {
        double dx = std::abs(v.x - r.x), dy = std::abs(v.y - r.y);
        // With range 20, a vertex (200, 101.5) and a reference (190, 100.2) differ by 10 and 1.3,
        // giving a horizontal guide from 100 to 300 at 101.5. It is not level, as the floors are
        // 101 and 100. A vertex close on both axes gives both guides.
        if (dy < 3 && dx < range)
          guideLines.emplace_back(v.x - 100, v.x + 100, v.y, 0, std::floor(v.y) == std::floor(r.y));
        if (dx < 3 && dy < range)
          guideLines.emplace_back(v.y - 100, v.y + 100, v.x, 1, std::floor(v.x) == std::floor(r.x));
      }
  }
}

std::optional<pf::Point> PhysEditor::SnapToObjects(double x, double y) {
  if (currentPieceList.size() != 1 || !Game::objectDefs ||
      !Game::objectDefs->GetByIndex(currentPieceList[0].id))
    return std::nullopt;
  // The point itself is the only reference here, and the shared guide list is overwritten.
  Editor_GetNearbyGuidelines(nullptr, x, y, 20);
  std::optional<double> sx, sy;
  double bestX = std::numeric_limits<double>::infinity(), bestY = bestX;
  for (const PhysEd_GuideLine& g : guideLines) {
    // The strict comparison keeps the first of equally near guides.
    if (g.type == 1 && std::abs(g.x0 - x) < bestX) {
      bestX = std::abs(g.x0 - x);
      sx = g.x0;
    }
    if (g.type == 0 && std::abs(g.y0 - y) < bestY) {
      bestY = std::abs(g.y0 - y);
      sy = g.y0;
    }
  }
  // Both axes are needed, though they may come from different vertices. For (100, 50), a vertex
  // (102, 60) gives x 102 and another at (110, 49) gives y 49, so the answer is (102, 49).
  if (!sx || !sy) return std::nullopt;
  return pf::Point{*sx, *sy};
}

// Works from whatever the last guide search left in the list, with level guides in cyan and the
// others in red.
void PhysEditor::Editor_RenderNearbyGuidelines() {
  for (const PhysEd_GuideLine& g : guideLines)
    EditorDraw::RenderLine(g.x0 - scrollX, g.y0 - scrollY, g.x1 - scrollX, g.y1 - scrollY,
                           g.level ? 0xFF00FFFF : 0xFFFF0000);
}
