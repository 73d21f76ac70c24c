/*
 * Edits the current level's lines, both polylines and four-point rectangles. Update turns held
 * keys into a sub mode and runs one-shot key commands, while the mouse handlers act on whichever
 * sub mode is set. The selection is a pair of indices into the level's list, so code that erases
 * lines has to reset them, and CurrentLine turns an index out of range into null. Most
 * Lines_Select methods overwrite that selection as they search, which is why UpdateHover saves and
 * restores it. Handlers call GetMousePositions before they read mxs and mys.
 */
#include "editor/EditMode_Lines.h"

#include <algorithm>
#include <cmath>

#include "core/EditorDraw.h"
#include "core/ExternalData.h"
#include "core/KeyReader.h"
#include "editor/EditMode_Pickers.h"
#include "editor/EditorHandOffs.h"
#include "editor/PhysEditor.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "objects/Collision.h"
#include "platform/Bitmap.h"
#include "platform/Trace.h"

namespace {

using K = KeyReader;

bool IsPolyline(const EdLine* line) { return line && line->primitiveType == EdLine::PRIMITIVE_LINE; }
// The count is checked because dragging a rectangle indexes corners 0 to 3 directly.
bool IsRectangle(const EdLine* line) {
  return line && line->primitiveType == EdLine::PRIMITIVE_RECTANGLE && line->points.size() == 4;
}

// Whether the point projects inside the segment and lies within 2 of it.
bool NearSegment(pf::Point a, pf::Point b, double x, double y) {
  // The call returns the position along the segment and leaves the nearest point in
  // Collision::closestX and closestY, so these must be read before another call replaces them.
  double t = Collision::ClosestPointOnLine(a.x, a.y, b.x, b.y, x, y);
  // Written as a negated range so that a NaN t is rejected too.
  if (!(t >= 0 && t <= 1)) return false;
  return std::hypot(Collision::closestX - x, Collision::closestY - y) < 2;
}

}  // namespace

// The pointer doesn't own the line. Fetch it again after anything that may erase lines.
EdLine* EditMode_Lines::CurrentLine() const {
  auto* lines = GetCurrentLevelLines();
  if (!lines || currentLineIndex < 0 || std::size_t(currentLineIndex) >= lines->size()) return nullptr;
  return (*lines)[std::size_t(currentLineIndex)].get();
}

void EditMode_Lines::InitOnce() {
  EditMode_Base::InitOnce();
  auto* lines = GetCurrentLevelLines();
  // Starts on the last line; an empty list gives 0 - 1 = -1, which means no selection.
  currentLineIndex = lines ? std::int32_t(lines->size()) - 1 : -1;
  currentPointIndex = -1;
  addlineActive = false;
  newLineType = 0;
  hoveredLineIndex = -1;
  lastLineSelectedIndex = -1;
  dragPoint = {0, 0};
  copiedParameters.reset();
}

void EditMode_Lines::EnterMode() {
  EditMode_Base::EnterMode();
  PhysEditor::CursorText_Show();
  SetSubMode("null");
  hoveredLineIndex = hoveredPointIndex = hoveredPointLineIndex = -1;
}

// A name without an entry in the table, such as "null", leaves the label empty and so clears the
// cursor text.
void EditMode_Lines::SetSubMode(const std::string& name) {
  static const std::pair<const char*, const char*> labels[] = {
      {"addpoint", "add point"},     {"newline", "new line"},   {"newrectangle", "new rectangle"},
      {"dragpoint", "drag point"},   {"dragline", "drag line"}, {"scaleline", "scale line"},
      {"rotateline", "rotate line"},
  };
  std::string label;
  for (auto [n, l] : labels)
    if (name == n) label = l;
  PhysEditor::CursorText_Set(label);
  subMode = name;
}

// The first visible line in list order whose area holds the point wins. The current line is
// cleared up front, so a miss deselects it, but the current point is then left as it was.
std::int32_t EditMode_Lines::Lines_SelectLineByArea(double x, double y) {
  currentLineIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return -1;
  for (std::size_t i = 0; i < lines->size(); i++) {
    EdLine& line = *(*lines)[i];
    if (line.points.empty() || !EditorDraw::IsLayerVisible(line.GetCurrentLayer())) continue;
    if (line.PointInPoly(x, y)) {
      currentLineIndex = std::int32_t(i);
      currentPointIndex = -1;
      break;
    }
  }
  return currentLineIndex;
}

std::int32_t EditMode_Lines::Lines_SelectLineByPoint(double x, double y) {
  currentLineIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return -1;
  // The break below leaves only the loop over points; the test on currentLineIndex here ends the
  // search over lines.
  for (std::size_t i = 0; i < lines->size() && currentLineIndex < 0; i++)
    for (const pf::Point& p : (*lines)[i]->points)
      if (std::hypot(p.x - x, p.y - y) < 3) {
        currentLineIndex = std::int32_t(i);
        currentPointIndex = -1;
        break;
      }
  return currentLineIndex;
}

std::int32_t EditMode_Lines::Lines_SelectLine(double x, double y) {
  currentLineIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return -1;
  for (std::size_t i = 0; i < lines->size(); i++) {
    const auto& pts = (*lines)[i]->points;
    for (std::size_t j = 0; j < pts.size(); j++)
      if (NearSegment(pts[j], pts[(j + 1) % pts.size()], x, y)) {
        currentLineIndex = std::int32_t(i);
        currentPointIndex = -1;
        return currentLineIndex;
      }
  }
  return currentLineIndex;
}

// A hit selects the point and its line together. A miss clears only the point and keeps the
// current line.
void EditMode_Lines::Lines_SelectPoint(double x, double y) {
  currentPointIndex = -1;
  auto* lines = GetCurrentLevelLines();
  if (!lines) return;
  double zoom = PhysEditor::zoom;
  for (std::size_t i = 0; i < lines->size(); i++) {
    const EdLine& line = *(*lines)[i];
    for (std::size_t j = 0; j < line.points.size(); j++) {
      double d = std::hypot(line.points[j].x - x, line.points[j].y - y);
      // The reach for polyline points shrinks as zoom grows: 3 units at zoom 1, 1.5 at zoom 2.
      // Rectangles offer only corners 0 and 2, the two opposite corners that dragging can move; 1
      // and 3 follow them.
      bool hit = IsPolyline(&line) ? d < 3 / zoom : IsRectangle(&line) && (j == 0 || j == 2) && d < 3;
      if (hit) {
        currentLineIndex = std::int32_t(i);
        currentPointIndex = std::int32_t(j);
        return;
      }
    }
  }
}

std::vector<std::shared_ptr<EdLine>> EditMode_Lines::HitTestRectangle(const pf::Rectangle& rect) const {
  std::vector<std::shared_ptr<EdLine>> out;
  if (auto* lines = GetCurrentLevelLines())
    for (auto& line : *lines)
      if (line->HitTestRectangle(rect)) out.push_back(line);
  return out;
}

// The new line takes over the parameters of the line last selected, if that index is still in
// range. It then becomes the last selected line itself, so a run of new lines passes the same
// parameters on.
void EditMode_Lines::Lines_NewLine() {
  auto* lines = GetCurrentLevelLines();
  if (!lines) return;
  auto line = std::make_shared<EdLine>();
  line->type = newLineType;
  if (lastLineSelectedIndex >= 0 && std::size_t(lastLineSelectedIndex) < lines->size())
    line->objParameters = (*lines)[std::size_t(lastLineSelectedIndex)]->objParameters.Clone();
  lines->push_back(line);
  currentLineIndex = lastLineSelectedIndex = std::int32_t(lines->size()) - 1;
}

void EditMode_Lines::Lines_NewRect(double x, double y) {
  auto* lines = GetCurrentLevelLines();
  if (!lines) return;
  auto line = std::make_shared<EdLine>();
  line->primitiveType = EdLine::PRIMITIVE_RECTANGLE;
  line->type = newLineType;
  // All four corners start on the click. Dragging then pulls out corner 2, with 1 and 3 following.
  line->points = {{x, y}, {x, y}, {x, y}, {x, y}};
  if (lastLineSelectedIndex >= 0 && std::size_t(lastLineSelectedIndex) < lines->size())
    line->objParameters = (*lines)[std::size_t(lastLineSelectedIndex)]->objParameters.Clone();
  lines->push_back(line);
  currentLineIndex = std::int32_t(lines->size()) - 1;
  currentPointIndex = 2;
}

void EditMode_Lines::Lines_AddPoint(double x, double y) {
  if (EdLine* line = CurrentLine()) line->AddPoint(x, y);
}

// Tries only the segments between neighbouring points, not the closing edge. A hit between points
// 2 and 3 puts the new point at index 3 and selects it.
void EditMode_Lines::Lines_InsertPointAtMousePos(double x, double y) {
  EdLine* line = CurrentLine();
  if (!line) return;
  for (std::size_t i = 0; i + 1 < line->points.size(); i++)
    if (NearSegment(line->points[i], line->points[i + 1], x, y)) {
      line->points.insert(line->points.begin() + std::ptrdiff_t(i) + 1, pf::Point{x, y});
      currentPointIndex = std::int32_t(i) + 1;
      // Must stop here: the insertion changes the points being looped over, and the new point lies
      // on the cursor, so the next segment could match again.
      return;
    }
}

void EditMode_Lines::Lines_InsertPoint(double x, double y) {
  EdLine* line = CurrentLine();
  // The selected point needs a successor. With 5 points, index 4 is refused, while index 1 puts
  // the new point at 2.
  if (!line || currentPointIndex < 0 || currentPointIndex >= line->GetNumPoints() - 1) return;
  line->points.insert(line->points.begin() + currentPointIndex + 1, pf::Point{x, y});
  // Selecting the new point lets repeated calls build a chain in order.
  currentPointIndex++;
}

// Searches the polylines of the whole level, so the point removed need not belong to the current
// line. There is no early exit, so among several points in reach the last one found goes.
void EditMode_Lines::Lines_DeletePoint(double x, double y) {
  auto* lines = GetCurrentLevelLines();
  if (!lines) return;
  std::int32_t li = -1, pi = -1;
  for (std::size_t i = 0; i < lines->size(); i++) {
    if (!IsPolyline((*lines)[i].get())) continue;
    const auto& pts = (*lines)[i]->points;
    for (std::size_t j = 0; j < pts.size(); j++)
      if (std::hypot(pts[j].x - x, pts[j].y - y) < 3 / PhysEditor::zoom) {
        li = std::int32_t(i);
        pi = std::int32_t(j);
      }
  }
  if (li < 0) return;
  auto& pts = (*lines)[std::size_t(li)]->points;
  pts.erase(pts.begin() + pi);
  // A line without points is removed as well. Later lines then move down one place, so the line
  // index is reset. The pts reference must not be used after the erase, as the line may be gone.
  if (pts.empty()) {
    lines->erase(lines->begin() + li);
    currentLineIndex = -1;
  }
  currentPointIndex = -1;
}

void EditMode_Lines::DeleteCurrentLine() {
  auto* lines = GetCurrentLevelLines();
  if (!lines || !CurrentLine()) return;
  lines->erase(lines->begin() + currentLineIndex);
  // The erased slot now holds the following line, which would otherwise become selected unasked.
  currentLineIndex = currentPointIndex = -1;
}

void EditMode_Lines::DuplicateCurrentLine() {
  EdLine* line = CurrentLine();
  if (!line) return;
  auto copy = std::make_shared<EdLine>(line->Clone());
  // Keeps the copy from sharing its source's id.
  copy->id.clear();
  for (auto& p : copy->points) {
    p.x += 10;
    p.y += 10;
  }
  // No null check is needed, since CurrentLine only returns a line when the list exists.
  auto* lines = GetCurrentLevelLines();
  lines->push_back(copy);
  currentLineIndex = std::int32_t(lines->size()) - 1;
}

void EditMode_Lines::ReverseCurrentLine() {
  if (EdLine* line = CurrentLine()) std::reverse(line->points.begin(), line->points.end());
}

void EditMode_Lines::ChangeCurrentLineType() {
  EdLine* line = CurrentLine();
  if (!line) return;
  // Switches between the two types: 0 becomes 1, and 1 becomes 0 because 1 + 1 reaches 2. New
  // lines then start with the type chosen here.
  line->type = line->type + 1 >= 2 ? 0 : line->type + 1;
  newLineType = line->type;
}

void EditMode_Lines::EditCurrentLineId() {
  EdLine* line = CurrentLine();
  if (!line) return;
  std::int32_t index = currentLineIndex;
  // The callback holds the index instead of the line pointer, which could dangle by the time the
  // text arrives, and checks the range again before writing.
  PhysEditor::AddTextEntry(100, 100, "line id ", line->id, [index](const std::string& text) {
    auto* lines = GetCurrentLevelLines();
    if (lines && index >= 0 && std::size_t(index) < lines->size()) (*lines)[std::size_t(index)]->id = text;
  });
}

// Writes the points relative to the object's position and cuts them toward zero. A point (105.7,
// 48.2) with the object at (100, 50) becomes "5,-1".
std::string EditMode_Lines::CreateObjLineCollision(const EdLine& line, const EdObj& object) {
  std::string out = "vertices=\"";
  for (std::size_t i = 0; i < line.points.size(); i++) {
    if (i) out += ", ";
    out += std::to_string(std::int32_t(std::trunc(line.points[i].x - object.x))) + "," +
           std::to_string(std::int32_t(std::trunc(line.points[i].y - object.y)));
  }
  return out + "\"";
}

// The callback looks the mode object up when a piece is picked instead of capturing this, and does
// nothing if there is none.
void EditMode_Lines::StartVerticesExport() {
  EditMode_PickPieceForLink::Begin(
      [](EdObj* object) {
        if (auto lines = PhysEditor::editModeObj_Lines) lines->PickObjectForObjColReturnFunction(object);
      },
      "Pick Object For ObjCol");
}

void EditMode_Lines::PickObjectForObjColReturnFunction(EdObj* object) {
  EdLine* line = CurrentLine();
  if (object && line) {
    std::string text = CreateObjLineCollision(*line, *object);
    pf::Trace(text);
    ExternalData::OutputString(text);
  }
  // Runs even when no object was picked or no line is current, so the pick ends either way.
  ReturnToCaller();
}

void EditMode_Lines::Lines_MovePoints(double x, double y) {
  EdLine* line = CurrentLine();
  if (!line) return;
  for (auto& p : line->points) {
    double d = std::hypot(p.x - x, p.y - y);
    if (d >= 100) continue;
    // The push fades with distance: 3 units at a distance of 40, nearly none close to 100. It acts
    // on y only, away from the cursor, and a point level with the cursor stays put.
    double push = (100 - d) / 20;
    if (p.y < y) p.y -= push;
    if (p.y > y) p.y += push;
  }
}

// Halves each segment between the selected point and the point under the cursor, which may be on
// either side of it.
void EditMode_Lines::Lines_Subdivide(double x, double y) {
  auto* lines = GetCurrentLevelLines();
  if (!lines || !CurrentLine() || currentPointIndex < 0) return;
  std::int32_t li = -1, pi = -1;
  for (std::size_t i = 0; i < lines->size(); i++) {
    const auto& pts = (*lines)[i]->points;
    for (std::size_t j = 0; j < pts.size(); j++)
      if (std::hypot(pts[j].x - x, pts[j].y - y) < 3) {
        li = std::int32_t(i);
        pi = std::int32_t(j);
      }
  }
  if (li < 0 || pi == currentPointIndex) return;
  std::int32_t i = std::min(pi, currentPointIndex), j = std::max(pi, currentPointIndex);
  auto& pts = (*lines)[std::size_t(li)]->points;
  // The selected index may lie beyond the end of the line that was found, and k + 1 below must
  // stay inside its points.
  j = std::min<std::int32_t>(j, std::int32_t(pts.size()) - 1);
  // Running from the far end keeps the indices of the segments still to come unchanged by the
  // insertions. From 1 to 3, k = 2 and then k = 1 each add a midpoint, turning two segments into
  // four.
  for (std::int32_t k = j - 1; k >= i; k--) {
    pf::Point a = pts[std::size_t(k)], b = pts[std::size_t(k) + 1];
    pts.insert(pts.begin() + k + 1, pf::Point{(a.x + b.x) / 2, (a.y + b.y) / 2});
  }
}

// The chain runs at most one command per call, and none without a current line. Only E returns
// true, which makes Update stop at once because picking an object has begun.
bool EditMode_Lines::StepOneKeys() {
  EdLine* line = CurrentLine();
  if (!line) return false;
  double x = mxs, y = mys;
  if (K::Pressed(K::KEY_DELETE) || K::Pressed(K::KEY_SQUIGGLE)) {
    PhysEditor::UndoTakeSnapshot();
    // The local line pointer is dead after this call, so nothing further down may use it.
    DeleteCurrentLine();
    EditorHandOffs::PanelClose();
  } else if (K::Pressed(K::KEY_X)) {
    if (IsPolyline(line)) {
      PhysEditor::UndoTakeSnapshot();
      Lines_DeletePoint(x, y);
    }
  } else if (K::Pressed(K::KEY_E)) {
    StartVerticesExport();
    return true;
  } else if (K::Pressed(K::KEY_D)) {
    PhysEditor::UndoTakeSnapshot();
    DuplicateCurrentLine();
  } else if (K::Pressed(K::KEY_C)) {
    // Parameters are cloned on copy and again on paste, so one stored set can be given to several
    // lines.
    copiedParameters = line->objParameters.Clone();
  } else if (K::Pressed(K::KEY_V)) {
    PhysEditor::UndoTakeSnapshot();
    if (copiedParameters) line->objParameters = copiedParameters->Clone();
  } else if (K::Pressed(K::KEY_S)) {
    if (IsPolyline(line)) {
      PhysEditor::UndoTakeSnapshot();
      Lines_InsertPointAtMousePos(x, y);
    }
  } else if (K::Pressed(K::KEY_A)) {
    if (IsPolyline(line)) {
      PhysEditor::UndoTakeSnapshot();
      Lines_InsertPoint(x, y);
    }
  } else if (K::Down(K::KEY_Q)) {
    if (IsPolyline(line)) {
      PhysEditor::UndoTakeSnapshot();
      Lines_SelectPoint(x, y);
    }
  }
  return false;
}

void EditMode_Lines::Update() {
  GetMousePositions();
  if (StepOneKeys()) return;
  double x = mxs, y = mys;
  if (K::Pressed(K::KEY_L)) {
    // Area comes first; the edge test then catches lines whose inside was missed.
    if (Lines_SelectLineByArea(x, y) < 0) Lines_SelectLine(x, y);
    // Remembers which line lends its parameters to the next new one. A miss stores -1, so the new
    // line borrows none.
    lastLineSelectedIndex = currentLineIndex;
    if (EdLine* line = CurrentLine())
      EditorHandOffs::PanelShow(line->objParameters);
    else
      EditorHandOffs::PanelClose();
  }
  if (K::Pressed(K::KEY_N)) SetSubMode("newline");
  if (K::Pressed(K::KEY_SPACE)) {
    SetSubMode("null");
    currentLineIndex = currentPointIndex = -1;
    EditorHandOffs::PanelClose();
  }
  if (K::Pressed(K::KEY_TAB) && K::Down(K::KEY_CONTROL)) {
    PhysEditor::UndoTakeSnapshot();
    if (auto* lines = GetCurrentLevelLines()) lines->clear();
    currentLineIndex = currentPointIndex = -1;
  }
  // Held keys set the sub mode on each pass, and the first match wins, so T beats CTRL. On release
  // the mode falls back to adding points or to none. "newline" is spared because N is only tapped,
  // and the mode has to last until the click that starts the line.
  if (K::Down(K::KEY_T))
    SetSubMode("scaleline");
  else if (K::Down(K::KEY_Y))
    SetSubMode("rotateline");
  else if (K::Down(K::KEY_M))
    SetSubMode("newrectangle");
  else if (K::Down(K::KEY_SHIFT))
    SetSubMode("dragpoint");
  else if (K::Down(K::KEY_CONTROL))
    SetSubMode("dragline");
  else if (subMode != "newline")
    SetSubMode(addlineActive && IsPolyline(CurrentLine()) ? "addpoint" : "null");
  if (K::Pressed(K::KEY_9)) addlineActive = !addlineActive;
  if (K::Pressed(K::KEY_8)) {
    PhysEditor::UndoTakeSnapshot();
    ChangeCurrentLineType();
    return;
  }
  if (K::Pressed(K::KEY_R)) {
    PhysEditor::UndoTakeSnapshot();
    ReverseCurrentLine();
    return;
  }
  if (K::Pressed(K::KEY_I)) {
    PhysEditor::UndoTakeSnapshot();
    EditCurrentLineId();
    return;
  }
  // Fetched again because the keys above may have changed the selection or emptied the list.
  EdLine* line = CurrentLine();
  if (line && !line->points.empty()) {
    pf::Point p{0, 0};
    bool go = false;
    if (K::Pressed(K::KEY_LEFTSQUAREBRACKET)) {
      p = line->points.front();
      go = true;
    } else if (K::Pressed(K::KEY_RIGHTSQUAREBRACKET)) {
      p = line->points.back();
      go = true;
    }
    if (go) {
      // Takes off half the 640 by 480 stage to centre the point: (1000, 500) gives a scroll of
      // 680, 260.
      PhysEditor::scrollX = p.x - 320;
      PhysEditor::scrollY = p.y - 240;
    }
  }
}

void EditMode_Lines::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  mouseDown = true;
  double x = mxs, y = mys;
  if (subMode == "scaleline" || subMode == "rotateline") {
    Lines_SelectLineByArea(x, y);
    EdLine* line = CurrentLine();
    if (subMode == "scaleline") {
      scaleCentreX = x;
      scaleCentreY = y;
      // Scaling and rotating work from this copy of the points, taken when the button goes down.
      // Without a line the copy is empty.
      scalePositions = line ? line->points : std::vector<pf::Point>{};
    } else {
      rotateCentreX = x;
      rotateCentreY = y;
      rotatePositions = line ? line->points : std::vector<pf::Point>{};
    }
  } else if (subMode == "newline") {
    PhysEditor::UndoTakeSnapshot();
    addlineActive = true;
    currentPointIndex = -1;
    // Makes the new line current, which Lines_AddPoint needs to find it.
    Lines_NewLine();
    Lines_AddPoint(x, y);
    if (EdLine* line = CurrentLine()) EditorHandOffs::PanelShow(line->objParameters);
    // Leaves "newline", so the next click extends this line instead of starting another;
    // addlineActive keeps Update in that mode.
    SetSubMode("addpoint");
  } else if (subMode == "newrectangle") {
    PhysEditor::UndoTakeSnapshot();
    addlineActive = true;
    currentPointIndex = -1;
    Lines_NewRect(x, y);
    if (EdLine* line = CurrentLine()) EditorHandOffs::PanelShow(line->objParameters);
    // While M is still held, Update sets "newrectangle" again, and the drag can then pull out the
    // corner.
    SetSubMode("addpoint");
  } else if (subMode == "dragpoint") {
    PhysEditor::UndoTakeSnapshot();
    Lines_SelectPoint(x, y);
  } else if (subMode == "dragline") {
    PhysEditor::UndoTakeSnapshot();
    Lines_SelectLineByArea(x, y);
    dragPoint = {x, y};
  } else if (addlineActive && IsPolyline(CurrentLine())) {
    PhysEditor::UndoTakeSnapshot();
    Lines_AddPoint(x, y);
  }
}

void EditMode_Lines::ApplyScale() {
  EdLine* line = CurrentLine();
  // The stored copy must match the line point for point; a line whose point count has changed
  // since the click is left alone.
  if (!line || line->points.size() != scalePositions.size()) return;
  // Moving 100 units right of the click gives 1.5, and 200 left gives 0. Each call starts from the
  // stored points, so repeated moves don't compound.
  double f = 1 + (mxs - scaleCentreX) * 0.005;
  for (std::size_t i = 0; i < scalePositions.size(); i++)
    line->points[i] = {scaleCentreX + (scalePositions[i].x - scaleCentreX) * f,
                       scaleCentreY + (scalePositions[i].y - scaleCentreY) * f};
}

void EditMode_Lines::ApplyRotate() {
  EdLine* line = CurrentLine();
  if (!line || line->points.size() != rotatePositions.size()) return;
  // The horizontal distance sets the angle: 100 units right of the click make 0.5 radians.
  double a = (mxs - rotateCentreX) * 0.005, c = std::cos(a), s = std::sin(a);
  for (std::size_t i = 0; i < rotatePositions.size(); i++) {
    double dx = rotatePositions[i].x - rotateCentreX, dy = rotatePositions[i].y - rotateCentreY;
    line->points[i] = {rotateCentreX + dx * c - dy * s, rotateCentreY + dx * s + dy * c};
  }
}

// Borrows the selecting methods as hit tests, then puts the real selection back. Leaving out the
// restore would make the selection follow the cursor.
void EditMode_Lines::UpdateHover() {
  std::int32_t line = currentLineIndex, point = currentPointIndex;
  double x = mxs, y = mys;
  hoveredLineIndex = Lines_SelectLineByArea(x, y);
  if (hoveredLineIndex < 0) hoveredLineIndex = Lines_SelectLine(x, y);
  Lines_SelectPoint(x, y);
  hoveredPointIndex = currentPointIndex;
  // After a point hit, currentLineIndex names the owner of that point, which may differ from the
  // line hovered by area.
  hoveredPointLineIndex = hoveredPointIndex >= 0 ? currentLineIndex : hoveredLineIndex;
  currentLineIndex = line;
  currentPointIndex = point;
}

void EditMode_Lines::OnMouseMove(const pf::MouseEvent* e) {
  GetMousePositions(e);
  // Runs before the button check so that highlights follow the cursor without a drag, and before
  // CurrentLine is read, since it changes the selection for a moment.
  UpdateHover();
  if (!mouseDown) return;
  double x = mxs, y = mys;
  EdLine* line = CurrentLine();
  if (subMode == "newrectangle") {
    PhysEditor::UndoTakeSnapshot();
    if (line && line->points.size() == 4) {
      // Corner 0 stays fixed. With it at (10, 10) and the cursor at (50, 40), corner 1 becomes
      // (50, 10) and corner 3 becomes (10, 40).
      line->points[2] = {x, y};
      line->points[1].x = x;
      line->points[3].y = y;
    }
  } else if (subMode == "dragpoint") {
    if (!line || currentPointIndex < 0 || currentPointIndex >= line->GetNumPoints()) return;
    if (IsPolyline(line)) {
      line->points[std::size_t(currentPointIndex)] = {x, y};
    } else if (IsRectangle(line)) {
      auto& p = line->points;
      // Corner 0 has to stay left of and above corner 2. Moves that would cross it are ignored, so
      // the rectangle can't turn over; corner 2 has the mirrored rule.
      if (currentPointIndex == 0 && x < p[2].x && y < p[2].y) {
        p[0] = {x, y};
        p[1].y = y;
        p[3].x = x;
      } else if (currentPointIndex == 2 && x > p[0].x && y > p[0].y) {
        p[2] = {x, y};
        p[1].x = x;
        p[3].y = y;
      }
    }
  } else if (subMode == "dragline") {
    if (!line) return;
    line->MoveBy(x - dragPoint.x, y - dragPoint.y);
    // Each move applies only the distance since the last one. Without this step the whole offset
    // from the click would be added again on every event.
    dragPoint = {x, y};
  } else if (subMode == "scaleline") {
    ApplyScale();
  } else if (subMode == "rotateline") {
    ApplyRotate();
  }
}

void EditMode_Lines::OnMouseUp(const pf::MouseEvent* e) {
  GetMousePositions(e);
  mouseDown = false;
  // Applies the release position too; repeating it is harmless because the result comes from the
  // stored points.
  if (subMode == "scaleline") ApplyScale();
}

void EditMode_Lines::Render(pf::BitmapData& bmp) {
  bmp.fillRect({0, 0, 640, 480}, 0xFF445566);
  PhysEditor::RenderBackground(bmp);
  PhysEditor::Editor_RenderObjects();
  PhysEditor::Editor_RenderMiniMap();
  PhysEditor::Editor_RenderJoints(bmp);
  PhysEditor::Editor_RenderLines1();
  PhysEditor::Editor_RenderLineToCursor();
  auto* lines = GetCurrentLevelLines();
  // Hover indices aren't reset when lines are deleted, so they are checked against the list before
  // use.
  auto at = [&](std::int32_t i) -> EdLine* {
    return lines && i >= 0 && std::size_t(i) < lines->size() ? (*lines)[std::size_t(i)].get() : nullptr;
  };
  // The hover highlight is drawn before the selection, so a line that is both gets the selected
  // look last.
  if (EdLine* hovered = at(hoveredLineIndex)) hovered->RenderHighlighted(EditableObjectBase::HIGHLIGHT_HOVER);
  if (EdLine* owner = at(hoveredPointLineIndex))
    owner->RenderHighlightSelectedPoint(hoveredPointIndex, 0xFFFF00, 3);
  if (EdLine* line = CurrentLine()) {
    line->RenderHighlighted(EditableObjectBase::HIGHLIGHT_SELECTED);
    line->RenderHighlightSelectedPoint(currentPointIndex, 0xFFFFFF, 4);
  }
  PhysEditor::Editor_RenderGrid(bmp);
}

double EditMode_Lines::RenderHud(double x, double y) {
  // Moves y down by what each text returns, so the final y tells the caller where to go on.
  auto add = [&](const std::string& text) { y += PhysEditor::AddInfoText("lines", x, y, text); };
  EdLine* line = CurrentLine();
  add("I: Line ID: " + (line ? line->id : std::string("NONE")));
  for (const char* text :
       {"L: Select Line", "DEL: Delete Line", "X: Delete Point", "D: Duplicate Poly", "SHIFT Drag Point",
        "CTRL Drag Line", "N: New line", "M: Make Box", "S: Insert Point On Line", "Q: Select Point",
        "A: Insert Point After", "T: Scale Line (drag)", "Y: Rotate Line (drag)", "8: Change Type",
        "9: Toggle addline display", "R: Reverse Line Direction",
        "[ and ]: Move to first / last point of selected line"})
    add(text);
  auto num = [](double v) {
    char buf[32];
    // Prints whole numbers without trailing zeros, 680 and not 680.000000.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::string(buf);
  };
  add("ScrollPos: " + num(PhysEditor::scrollX) + " " + num(PhysEditor::scrollY));
  add("CursorPos: " + std::to_string(std::int32_t(mx + PhysEditor::scrollX)) + " " +
      std::to_string(std::int32_t(my + PhysEditor::scrollY)));
  if (line) add("Type: " + PhysEditor::GetLineTypeString(line->type));
  return y;
}
