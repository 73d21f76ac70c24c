/*
 * Traces outlines over the piece being edited and writes the first one out as vertices text
 * relative to centreX, centreY. Update turns the held key into a submode, OnMouseDown starts that
 * submode's action at the snapped world position, and OnMouseMove and OnMouseUp carry on the
 * drags. All of them share objLines and the current line and point indexes, where -1 means none.
 * Edits call Snapshot before they change anything. The outlines are working data: entering the
 * mode or stepping to another piece empties them.
 */
#include "editor/EditMode_ObjCol.h"

#include <algorithm>
#include <cmath>

#include "core/Defs.h"
#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "editor/EditToolShell.h"
#include "game/Game.h"
#include "objects/Collision.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"

namespace {

using K = KeyReader;

constexpr std::uint32_t kBackground = 0xFF445566;
// Both are world units, as they are compared with mxs and mys.
constexpr double kPointReach = 3, kEdgeReach = 2;
constexpr double kScalePerUnit = 0.001;
constexpr std::size_t kPointsPerGroup = 100000;

// The editor's line types: 0 "polygon", 1 "path".
constexpr std::int32_t kLineTypes = 2;
std::string LineTypeName(std::int32_t type) {
  return type == 0 ? "polygon" : type == 1 ? "path" : "UNDEFINED";
}

// Whole numbers as the printout and the HUD write them.
std::string Whole(double v) {
  if (!std::isfinite(v)) return "0";
  // The clamp comes first because converting a double outside the 64-bit range is undefined.
  return std::to_string(std::int64_t(std::clamp(v, -9e18, 9e18)));
}
std::string Truncated(double v) { return Whole(std::trunc(v)); }
// Halves go up: 2.5 gives 3 and -2.5 gives -2. Truncated differs on values such as -2.7, giving -2
// where this gives -3.
std::string Rounded(double v) { return Whole(std::floor(v + 0.5)); }

double Dist(pf::Point p, double x, double y) { return std::hypot(p.x - x, p.y - y); }

// Grid snap as the shell's pointer positions take it: floored, then cut to
// a multiple of the step toward zero.
double Snap(double v) {
  if (!EditToolShell::GridSnapOn() || !std::isfinite(v)) return v;
  double f = std::floor(v);
  // With a step of 10, 37.8 becomes 30, -13.2 becomes -14 and then -10, and -3.2 becomes 0.
  return std::trunc(f / EditToolShell::gridsnap) * EditToolShell::gridsnap;
}

// Without loaded definitions the count is 0, which makes StepPieces do nothing.
std::int32_t DefinitionCount() { return Game::objectDefs ? Game::objectDefs->GetNum() : 0; }

// An alt of 0 means there is no second key.
struct SubModeKey {
  int key, alt;
  const char* name;
  const char* cursor;
};
// The order is the priority: Update takes the first entry whose key is held, so SHIFT with D drags
// a point and deletes nothing.
constexpr SubModeKey kSubModes[] = {
    {K::KEY_T, 0, "scaleline", "scale line"},
    {K::KEY_L, 0, "pick", "pick line"},
    {K::KEY_N, 0, "newline", "new line"},
    {K::KEY_SHIFT, 0, "dragpoint", "drag point"},
    {K::KEY_CONTROL, 0, "dragline", "drag line"},
    {K::KEY_DELETE, K::KEY_SQUIGGLE, "deleteline", "delete line"},
    {K::KEY_D, 0, "deletepoint", "delete point"},
    {K::KEY_S, 0, "insertpoint", "insert on line"},
    {K::KEY_Q, 0, "selectpoint", "select point"},
    {K::KEY_A, 0, "insertafter", "insert after selected"},
};

}  // namespace

void EditMode_ObjCol::InitOnce() {
  currentLineIndex = currentPointIndex = -1;
  addlineActive = false;
  newLineType = 0;
  objLines.clear();
}

void EditMode_ObjCol::EnterMode() {
  EditToolShell::ShowCursorText(true);
  SetSubMode("null");
  GetObjectLines();
  EditorDraw::scrollX = EditorDraw::scrollY = 0;
}

// The range check is needed because GetObjectLines empties the list without resetting
// currentLineIndex; a stale index then gives null. The pointer holds only until objLines changes.
PhysLine* EditMode_ObjCol::CurrentLine() {
  if (currentLineIndex < 0 || std::size_t(currentLineIndex) >= objLines.size()) return nullptr;
  return objLines[std::size_t(currentLineIndex)].get();
}

void EditMode_ObjCol::SetSubMode(const std::string& name) {
  subMode = name;
  std::string cursor;
  for (const SubModeKey& s : kSubModes)
    if (name == s.name) cursor = s.cursor;
  // This submode has no key to hold, since addlineActive brings it on, so it isn't in the table.
  if (name == "addpoint") cursor = "add point";
  EditToolShell::SetCursorText(cursor);
}

// Pointer and scroll are snapped apart and then added: at zoom 1 with a step of 10, pointer 37 and
// scroll 25 give 30 + 20 = 50. Without snap, pointer 120 at zoom 2 and scroll 30 gives 60 + 30 =
// 90.
void EditMode_ObjCol::GetMousePositions(double x, double y) {
  mx = Snap(x);
  my = Snap(y);
  sx = Snap(EditorDraw::scrollX);
  sy = Snap(EditorDraw::scrollY);
  mxs = ToInt32(std::trunc(mx * (1 / EditorDraw::zoom) + sx));
  mys = ToInt32(std::trunc(my * (1 / EditorDraw::zoom) + sy));
}

// Where outlines overlap, the one earliest in the list wins.
std::int32_t EditMode_ObjCol::EdgeHit() const {
  for (std::size_t i = 0; i < objLines.size(); i++)
    if (objLines[i]->PointOnLine(mxs, mys, kEdgeReach)) return std::int32_t(i);
  return -1;
}

void EditMode_ObjCol::Update() {
  const char* held = nullptr;
  for (const SubModeKey& s : kSubModes)
    if (!held && (K::Down(s.key) || (s.alt && K::Down(s.alt)))) held = s.name;
  // Worked out afresh on each update, so letting go of a key falls back to adding points while
  // addlineActive is set, and to "null" otherwise.
  SetSubMode(held ? held : addlineActive ? "addpoint" : "null");

  if (K::Pressed(K::KEY_9)) addlineActive = !addlineActive;
  PhysLine* line = CurrentLine();
  if (K::Pressed(K::KEY_8)) {
    EditToolShell::Snapshot();
    if (line) {
      line->type = (line->type + 1) % kLineTypes;
      // Remembered so that the next new outline starts with the type last chosen.
      newLineType = line->type;
    }
    return;
  }
  if (K::Pressed(K::KEY_R)) {
    EditToolShell::Snapshot();
    if (line) std::reverse(line->points.begin(), line->points.end());
    return;
  }
  if (K::Pressed(K::KEY_I)) {
    EditToolShell::Snapshot();
    if (line) {
      // The outline may be gone by the time the text is entered.
      std::weak_ptr<PhysLine> target = objLines[std::size_t(currentLineIndex)];
      EditToolShell::AddTextEntry(100, 100, "line id ", line->id, [target](const std::string& text) {
        if (auto l = target.lock()) l->id = text;
      });
    }
    return;
  }
  if (line && !line->points.empty()) {
    const pf::Point* end = K::Pressed(K::KEY_LEFTSQUAREBRACKET)    ? &line->points.front()
                           : K::Pressed(K::KEY_RIGHTSQUAREBRACKET) ? &line->points.back()
                                                                   : nullptr;
    if (end) {
      // Drawing subtracts the scroll, so this puts the end point at centreX, centreY on the
      // screen.
      EditorDraw::scrollX = end->x - centreX;
      EditorDraw::scrollY = end->y - centreY;
    }
  }
  // StepPieces may empty objLines, so line must not be used from here on.
  if (K::Pressed(K::KEY_1)) DecCurrentPiece();
  if (K::Pressed(K::KEY_2)) IncCurrentPiece();
  if (K::Pressed(K::KEY_P)) PrintOut();
}

void EditMode_ObjCol::OnMouseDown(double x, double y) {
  GetMousePositions(x, y);
  buttonDown_ = true;
  pf::Point cursor{double(mxs), double(mys)};
  if (subMode == "pick") {
    currentLineIndex = EdgeHit();
    currentPointIndex = -1;
  } else if (subMode == "scaleline") {
    EditToolShell::Snapshot();
    scaleCentreX = mxs;
    scaleCentreY = mys;
    PhysLine* line = CurrentLine();
    // Keeps the points as they were at the press. ApplyScale works from these each time, so moves
    // don't multiply up and rounding doesn't build up.
    scalePositions = line ? line->points : std::vector<pf::Point>{};
  } else if (subMode == "newline") {
    EditToolShell::Snapshot();
    // Stays on after N is released, so later clicks with no submode key held add to this outline
    // until 9 turns it off.
    addlineActive = true;
    currentPointIndex = -1;
    auto line = std::make_shared<PhysLine>();
    line->type = newLineType;
    line->AddPoint(cursor.x, cursor.y);
    objLines.push_back(line);
    currentLineIndex = std::int32_t(objLines.size()) - 1;
  } else if (subMode == "dragpoint" || subMode == "dragline" || subMode == "selectpoint") {
    EditToolShell::Snapshot();
    // A miss leaves no current point but keeps the current line, and the drags in OnMouseMove then
    // do nothing.
    currentPointIndex = -1;
    // The break below leaves only the inner loop; the test on currentPointIndex ends the outer
    // one, so the first match wins.
    for (std::size_t i = 0; i < objLines.size() && currentPointIndex < 0; i++)
      for (std::size_t j = 0; j < objLines[i]->points.size(); j++)
        if (Dist(objLines[i]->points[j], cursor.x, cursor.y) < kPointReach) {
          currentLineIndex = std::int32_t(i);
          currentPointIndex = std::int32_t(j);
          break;
        }
  } else if (subMode == "deleteline") {
    EditToolShell::Snapshot();
    std::int32_t hit = EdgeHit();
    if (hit >= 0) {
      objLines.erase(objLines.begin() + hit);
      // Erasing shifts the later outlines down by one, so a kept index could name a different
      // outline.
      currentLineIndex = currentPointIndex = -1;
    }
  } else if (subMode == "deletepoint") {
    EditToolShell::Snapshot();
    std::int32_t li = -1, pi = -1;
    // Runs through to the end without a break, so among several points in reach the last one is
    // taken.
    for (std::size_t i = 0; i < objLines.size(); i++)
      for (std::size_t j = 0; j < objLines[i]->points.size(); j++)
        if (Dist(objLines[i]->points[j], cursor.x, cursor.y) < kPointReach) {
          li = std::int32_t(i);
          pi = std::int32_t(j);
        }
    if (li >= 0) {
      auto& pts = objLines[std::size_t(li)]->points;
      pts.erase(pts.begin() + pi);
      // An outline without points can't be seen or picked, so it goes too. The erase shifts later
      // indexes, hence no current line, and pts is not to be used after it.
      if (pts.empty()) {
        objLines.erase(objLines.begin() + li);
        currentLineIndex = -1;
      }
      currentPointIndex = -1;
    }
  } else if (subMode == "insertpoint") {
    EditToolShell::Snapshot();
    if (PhysLine* line = CurrentLine()) {
      auto& pts = line->points;
      // Writing i + 1 < size avoids size - 1, which would wrap round on an empty list. Only edges
      // between consecutive points are tried, not one from the last point back to the first.
      for (std::size_t i = 0; i + 1 < pts.size(); i++)
        if (Collision::NearSegment(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, cursor.x, cursor.y,
                                   kEdgeReach, false)) {
          // A hit on the edge from point 2 to point 3 makes the cursor the new point 3. The loop
          // must stop here, since the next edge would start at the cursor itself and could match
          // again.
          pts.insert(pts.begin() + std::ptrdiff_t(i) + 1, cursor);
          currentPointIndex = std::int32_t(i) + 1;
          break;
        }
    }
  } else if (subMode == "insertafter") {
    EditToolShell::Snapshot();
    PhysLine* line = CurrentLine();
    // Works only between two points; after the last point nothing is inserted.
    if (line && currentPointIndex >= 0 && currentPointIndex + 1 < line->GetNumPoints()) {
      line->points.insert(line->points.begin() + currentPointIndex + 1, cursor);
      // Moving on to the new point lets repeated clicks lay points down in order.
      currentPointIndex++;
    }
  } else if (addlineActive) {
    EditToolShell::Snapshot();
    if (PhysLine* line = CurrentLine()) line->AddPoint(cursor.x, cursor.y);
  }
}

void EditMode_ObjCol::OnMouseMove(double x, double y) {
  GetMousePositions(x, y);
  if (!buttonDown_) return;
  PhysLine* line = CurrentLine();
  // Checked on each move because the line or its points may have changed since the press.
  bool hasPoint = line && currentPointIndex >= 0 && currentPointIndex < line->GetNumPoints();
  if (subMode == "dragpoint" && hasPoint) {
    line->GetPoint(currentPointIndex) = {double(mxs), double(mys)};
  } else if (subMode == "dragline" && hasPoint) {
    pf::Point p = line->GetPoint(currentPointIndex);
    // The shift that brings the grabbed point onto the cursor is given to the whole outline: a
    // point at (10, 10) with the cursor at (14, 9) moves all points by 4, -1. The next move
    // measures from there.
    double dx = mxs - p.x, dy = mys - p.y;
    for (pf::Point& q : line->points) q = {q.x + dx, q.y + dy};
  } else if (subMode == "scaleline") {
    ApplyScale();
  }
}

void EditMode_ObjCol::OnMouseUp(double x, double y) {
  GetMousePositions(x, y);
  // Applied once more because the release may come at a position no move reported.
  if (subMode == "scaleline") ApplyScale();
  buttonDown_ = false;
}

void EditMode_ObjCol::ApplyScale() {
  PhysLine* line = CurrentLine();
  // The saved points belong to the outline the drag began on.
  if (!line || line->points.size() != scalePositions.size()) return;
  // Only the sideways distance counts: 200 units right of the press give 1.2, so a point 50 from
  // the centre goes to 60. At 1000 units left the factor is 0 and the outline shrinks to the
  // centre.
  double f = 1 + (mxs - scaleCentreX) * kScalePerUnit;
  for (std::size_t i = 0; i < scalePositions.size(); i++)
    line->points[i] = {scaleCentreX + (scalePositions[i].x - scaleCentreX) * f,
                       scaleCentreY + (scalePositions[i].y - scaleCentreY) * f};
}

void EditMode_ObjCol::StepPieces(std::int32_t step) {
  std::int32_t n = DefinitionCount();
  // Also protects the clamp below, whose upper limit would otherwise fall under its lower one.
  if (n <= 0) return;
  for (std::int32_t* id : EditToolShell::CurrentPieceIds()) {
    // An id out of range is pulled in before the step, and the ends wrap. With 5 definitions, 4
    // steps up to 0, 0 steps down to 4, and 99 steps down to 3.
    std::int32_t v = std::clamp(*id, 0, n - 1) + step;
    *id = v < 0 ? n - 1 : v >= n ? 0 : v;
  }
  // The outlines were traced over the previous piece, so they go.
  GetObjectLines();
}

void EditMode_ObjCol::GetObjectLines() { objLines.clear(); }

void EditMode_ObjCol::DecCurrentPiece() { StepPieces(-1); }
void EditMode_ObjCol::IncCurrentPiece() { StepPieces(1); }

// Writes only the first outline, whichever is current. With no outlines it returns early and
// leaves the clipboard alone.
std::string EditMode_ObjCol::PrintOut() {
  if (objLines.empty()) return "";
  const std::vector<pf::Point>& pts = objLines.front()->points;
  std::string all;
  // Division rounded up: 250000 points make 3 groups. The minimum of 1 lets an outline without
  // points still give an empty vertices text.
  std::size_t groups = std::max<std::size_t>(1, (pts.size() + kPointsPerGroup - 1) / kPointsPerGroup);
  for (std::size_t g = 0; g < groups; g++) {
    std::string group = "vertices =\"";
    std::size_t start = g * kPointsPerGroup, end = std::min(pts.size(), start + kPointsPerGroup);
    for (std::size_t i = start; i < end; i++) {
      if (i > start) group += ", ";
      group += Truncated(pts[i].x - centreX) + "," + Truncated(pts[i].y - centreY);
    }
    group += "\"";
    Utils::trace(group);
    all += group;
  }
  // Each group is traced by itself, but the clipboard gets them all joined in one text.
  EditToolShell::Clipboard(all);
  return all;
}

void EditMode_ObjCol::Render(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, Defs::displayarea_w, Defs::displayarea_h}, kBackground);
  RenderCurrentPiece(bmp);
  const pf::Point o = ObjCol_GetCentrePos();
  double ox = o.x - EditorDraw::scrollX, oy = o.y - EditorDraw::scrollY;
  Utils::RenderDotLine(bmp, ox - 10, oy, ox + 10, oy, 100, 0xFFFF0000);
  Utils::RenderDotLine(bmp, ox, oy - 10, ox, oy + 10, 100, 0xFFFF0000);
  Editor_RenderObjectCollisionLines();
  EditToolShell::RenderLineToCursor();
}

void EditMode_ObjCol::RenderCurrentPiece(pf::BitmapData& bmp) {
  std::vector<std::int32_t*> pieces = EditToolShell::CurrentPieceIds();
  // Draws a piece only when exactly one is chosen; with none or several the outlines stand alone.
  if (pieces.size() != 1 || !Game::objectDefs) return;
  bmp.fillRect({0, 0, Defs::displayarea_w, Defs::displayarea_h}, kBackground);
  const pf::Point o = ObjCol_GetCentrePos();
  if (const PhysObj* def = Game::objectDefs->GetByIndex(*pieces[0]))
    PhysObj::RenderAt(*def, o.x - EditorDraw::scrollX, o.y - EditorDraw::scrollY, 0, 1, bmp);
}

void EditMode_ObjCol::Editor_RenderObjectCollisionLines() {
  auto screen = [](pf::Point p) { return pf::Point{p.x - EditorDraw::scrollX, p.y - EditorDraw::scrollY}; };
  for (std::size_t i = 0; i < objLines.size(); i++) {
    const std::vector<pf::Point>& pts = objLines[i]->points;
    bool current = std::int32_t(i) == currentLineIndex;
    // The outline is drawn open, with no edge from the last point to the first, whatever its type.
    for (std::size_t j = 0; j + 1 < pts.size(); j++) {
      pf::Point a = screen(pts[j]), b = screen(pts[j + 1]);
      EditorDraw::RenderLine(a.x, a.y, b.x, b.y, 0xFFFFFF, current ? 2 : 1);
    }
    // Every marker keeps the small size: the tracer has no hover of its own.
    for (std::size_t j = 0; j < pts.size(); j++) {
      pf::Point p = screen(pts[j]);
      // The point index has meaning only within the current outline, so the same index elsewhere
      // stays red.
      bool selected = current && std::int32_t(j) == currentPointIndex;
      EditorDraw::RenderRectangle({p.x - 2, p.y - 2, 4, 4}, selected ? 0xFFFFFF00 : 0xFFFF0000);
    }
  }
}

double EditMode_ObjCol::RenderHud(double x, double y) {
  PhysLine* line = CurrentLine();
  std::vector<std::string> lines{
      "I: Line ID: " + (line ? line->id : std::string("NONE")),
      "L: Select Line",
      "DEL: Delete Line",
      "D: Delete Point",
      "SHIFT Drag Point",
      "CTRL Drag Line",
      "N: New line",
      "S: Insert Point On Line",
      "Q: Select Point",
      "A: Insert Point After",
      "T: Scale Line (drag)",
      "8: Change Type",
      "R: Reverse Line Direction",
      "[ and ]: Move to first / last point of selected line",
      "ScrollPos: " + Rounded(EditorDraw::scrollX) + " " + Rounded(EditorDraw::scrollY),
      "CursorPos: " + Truncated(MouseControl::x + EditorDraw::scrollX - centreX) + " " +
          Truncated(MouseControl::y + EditorDraw::scrollY - centreY),
  };
  if (line) lines.push_back("Type: " + LineTypeName(line->type));
  for (const std::string& text : lines) y += EditToolShell::AddInfoText(x, y, text);
  return y;
}

void EditMode_ObjCol::Lines_SelectLineByPoint(double x, double y) {
  currentLineIndex = -1;
  for (std::size_t i = 0; i < objLines.size() && currentLineIndex < 0; i++)
    for (const pf::Point& p : objLines[i]->points)
      if (Dist(p, x, y) < kPointReach) {
        currentLineIndex = std::int32_t(i);
        break;
      }
  if (currentLineIndex >= 0) currentPointIndex = -1;
}

void EditMode_ObjCol::Lines_MovePoints(double x, double y) {
  PhysLine* line = CurrentLine();
  if (!line) return;
  for (pf::Point& p : line->points) {
    double d = Dist(p, x, y);
    if (d >= 100) continue;
    // The push fades with distance: 5 at the cursor, 2 at distance 60, nothing from 100 on. A
    // point straight above at distance 60 moves up by 2; one level with the cursor stays.
    double push = (100 - d) / 20;
    if (p.y < y) p.y -= push;
    if (p.y > y) p.y += push;
  }
}

void EditMode_ObjCol::Lines_Subdivide(double x, double y) {
  if (!CurrentLine() || currentPointIndex < 0) return;
  PhysLine* owner = nullptr;
  std::int32_t found = -1;
  for (auto& l : objLines)
    for (std::size_t j = 0; j < l->points.size(); j++)
      if (Dist(l->points[j], x, y) < kPointReach) {
        owner = l.get();
        found = std::int32_t(j);
      }
  if (!owner || found == currentPointIndex) return;
  // The two points may be given in either order.
  std::int32_t i = std::min(found, currentPointIndex), j = std::max(found, currentPointIndex);
  // The point found may belong to a different outline than the current one, so the higher index
  // has to be checked against its owner.
  if (j >= owner->GetNumPoints()) return;
  std::vector<pf::Point> out;
  for (std::int32_t k = 0; k < owner->GetNumPoints(); k++) {
    pf::Point p = owner->GetPoint(k);
    out.push_back(p);
    // Each edge between the two points gains its midpoint. Between points 1 and 3 of five, edges
    // 1-2 and 2-3 are split, which makes seven points. As k stays below j, k + 1 is always a valid
    // point.
    if (k >= i && k < j) {
      pf::Point q = owner->GetPoint(k + 1);
      out.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2});
    }
  }
  owner->SetPointArray(std::move(out));
}

void EditMode_ObjCol::PreviousPiece() { Utils::trace("PreviousPiece not implemented yet"); }
void EditMode_ObjCol::NextPiece() { Utils::trace("NextPiece not implemented yet"); }
