// The editor's view: transforms, drawing blocks the modes render with, the
// per-frame render pass, the hover point and the HUD texts.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/AppRoot.h"
#include "core/Defs.h"
#include "core/Num.h"
#include "editor/PhysEditor.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Filters.h"
#include "platform/Graphics.h"
#include "platform/TextField.h"

namespace {

constexpr double kViewW = Defs::displayarea_w, kViewH = Defs::displayarea_h;

// Yields null while no definitions are loaded, so the drawing code tests the result before using
// it.
const PhysObj* DefinitionNamed(const std::string& type) {
  return Game::objectDefs ? Game::objectDefs->FindByName(type) : nullptr;
}

const PhysObj* DefinitionAt(std::int32_t index) {
  return Game::objectDefs ? Game::objectDefs->GetByIndex(index) : nullptr;
}

// The z offset of a definition's last graphic: its own graphics, then each
// body's; 0 with none.
double LastGraphicZ(const PhysObj* def) {
  if (!def) return 0;
  double z = 0;
  for (const PhysObj_Graphic& g : def->graphics) z = g.zoffset;
  for (const PhysObj_Body& b : def->bodies)
    for (const PhysObj_Graphic& g : b.graphics) z = g.zoffset;
  return z;
}

// RenderEditor asks this to decide whether to paint a plain backdrop over the whole view before
// the mode draws.
bool IsCommandMode() {
  return PhysEditor::editMode == PhysEditor::editMode_Commands1 ||
         PhysEditor::editMode == PhysEditor::editMode_GridCommands;
}

// Resident memory in kilobytes (0 when it cannot be read).
long ResidentKilobytes() {
  // The first two fields of statm are the total program size and the resident set, both counted in
  // pages, so size is read only to get past it.
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The page size is reduced to kilobytes before multiplying: with 4096-byte pages, 1000 resident
  // pages give 4000.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Rounds up, not to nearest, at the second decimal: 59.991 becomes 5999.1, then 6000, then 60.
// Infinite and NaN values skip the arithmetic and go straight to text.
std::string TwoDecimalsUp(double v) {
  if (!std::isfinite(v)) return Num::ToText(v);
  return Num::ToText(std::ceil(v * 100) / 100);
}

// Plots a circle of 50 dots and a dotted line of 101 into the bitmap.
void DotCircle(pf::BitmapData& bmp, double x, double y, double r, std::uint32_t argb) {
  // The dots sit 7.2 degrees apart whatever the radius. At radius 10 that is about 1.3 pixels
  // between dots, so larger circles look more loosely dotted.
  for (int i = 0; i < 50; i++) {
    double a = i * 2 * 3.141592653589793 / 50;
    bmp.setPixel32(ToInt32(x + r * std::cos(a)), ToInt32(y + r * std::sin(a)), argb);
  }
}
void DotLine(pf::BitmapData& bmp, pf::Point a, pf::Point b, std::uint32_t argb) {
  // Both ends are plotted, since t runs from 0 to 1 inclusive. The number of dots is fixed, so a
  // line much longer than 100 pixels shows gaps.
  for (int i = 0; i <= 100; i++) {
    double t = i / 100.0;
    bmp.setPixel32(ToInt32(a.x + (b.x - a.x) * t), ToInt32(a.y + (b.y - a.y) * t), argb);
  }
}

}  // namespace

// Converts an extent, not a position, so scroll plays no part. The conversion to integers comes
// before the zoom, which makes each result a whole multiple of zoom.
pf::Point PhysEditor::GetPos(double w, double h) { return {ToInt32(w) * zoom, ToInt32(h) * zoom}; }

// The corner is a position and goes through GetMapPos, while the size goes through GetPos. Sending
// the size through GetMapPos would treat it as a place on the map.
pf::Rectangle PhysEditor::GetMapPosRect(const pf::Rectangle& r) {
  pf::Point corner = GetMapPos(r.x, r.y), size = GetPos(r.width, r.height);
  return {corner.x, corner.y, size.x, size.y};
}

// A throwaway mode object works out the positions and the six results are copied into the editor's
// own members. Those members keep the values of the last call, so code that reads them calls this
// first.
void PhysEditor::GetMousePositions() {
  EditMode_Base probe;
  probe.GetMousePositions();
  mx = probe.mx;
  my = probe.my;
  sx = probe.sx;
  sy = probe.sy;
  mxs = probe.mxs;
  mys = probe.mys;
}

// Takes screen coordinates. A rectangle wholly outside the editor area is dropped, while one that
// only touches an edge is still drawn. The unnamed third argument has no effect. The shape goes to
// the lines screen, so in RenderEditor it reaches the bitmap with DrawLinesScreen.
void PhysEditor::FillRectangle(const pf::Rectangle& r, std::uint32_t colour, double, double alpha) {
  if (r.x > Defs::editor_total_w || r.right() < 0 || r.y > Defs::displayarea_h || r.bottom() < 0) return;
  pf::Graphics& g = EditorDraw::GetLinesScreen().graphics();
  g.lineStyle();
  // Opacity comes from alpha alone, so the top byte of colour is masked off.
  g.beginFill(colour & 0xFFFFFF, alpha);
  g.drawRect(r.x, r.y, r.width, r.height);
  g.endFill();
}

// The points are converted to screen positions first, because FillPoly is given the same kind of
// coordinates as the line drawing in Editor_RenderLines. A null line draws nothing.
void PhysEditor::HighlightLinePoly(const EdLine* line) {
  if (!line) return;
  EditorDraw::FillPoly(GetMapPosPoints(line->points), 0xFFFFFF, 0.5);
}

void PhysEditor::Editor_RenderScene(pf::BitmapData& bmp) {
  // The two fills overwrite what the bitmap holds, so they have to come before the passes that
  // draw on it.
  bmp.fillRect({0, 0, 640, 480}, 0xFF445566);
  RenderBackground(bmp);
  Editor_RenderObjects();
  Editor_RenderJoints(bmp);
  Editor_RenderMiniMap();
  Editor_RenderLines1();
}

// Paints one view-sized area starting at the map origin, so the black area moves and scales with
// the map and the clear colour shows around it.
void PhysEditor::RenderBackground(pf::BitmapData& bmp) {
  pf::Point corner = GetMapPos(0, 0);
  bmp.fillRect({corner.x, corner.y, kViewW * zoom, kViewH * zoom}, 0xFF000000);
}

void PhysEditor::Editor_RenderGrid(pf::BitmapData&) {
  if (!gridMode_active || !gridMode_renderGrid) return;
  // A snap of zero or less falls back to 20, which also keeps the divisions below from dividing by
  // zero.
  std::int32_t step = gridsnap > 0 ? gridsnap : 20;
  // Integer division drops the remainder, so lines stay on multiples of step while the view
  // scrolls. With scrollX 130 and step 20 the start is 120, and the first line lands at screen x
  // -10.
  std::int32_t sx0 = ToInt32(scrollX) / step * step, sy0 = ToInt32(scrollY) / step * step;
  for (std::int32_t k = sx0; k < sx0 + kViewW; k += step)
    EditorDraw::RenderLine(k - scrollX, 0, k - scrollX, kViewH, 0x808080);
  for (std::int32_t k = sy0; k < sy0 + kViewH; k += step)
    EditorDraw::RenderLine(0, k - scrollY, kViewW, k - scrollY, 0x808080);
}

void PhysEditor::Editor_RenderObjects() {
  if (!renderObjects) return;
  auto* list = EditMode_Base::GetCurrentLevelInstances();
  if (!list) return;
  // This reorders the list it is given, not a drawing copy, so the new order outlasts the frame.
  if (objectZSortMode) SortInstancesByZ(*list);
  auto copy = *list;  // a drawing may not change the list under the loop
  for (auto& o : copy) o->Render();
}

// Larger z offsets come first, so they are drawn first and end up behind smaller ones. The sort is
// stable: objects of equal z keep their relative order and do not swap from frame to frame. The
// keys are refreshed on each call, and an object without a definition sorts as 0.
std::vector<std::shared_ptr<EdObj>>& PhysEditor::SortInstancesByZ(std::vector<std::shared_ptr<EdObj>>& list) {
  for (auto& o : list) o->sortZ = LastGraphicZ(DefinitionNamed(o->typeName));
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a->sortZ > b->sortZ; });
  return list;
}

void PhysEditor::Editor_RenderJoints(pf::BitmapData&) {
  auto* joints = Levels::GetCurrentLevelJoints();
  if (!joints) return;
  // As with the objects, the loop runs over a copy of the pointers, so a change to the level's
  // list cannot invalidate it.
  auto copy = *joints;
  for (auto& j : copy) j->Render();
}

void PhysEditor::Editor_RenderLines1(bool) {
  auto* lines = EditMode_Base::GetCurrentLevelLines();
  if (!lines) return;
  auto copy = *lines;
  for (std::size_t i = 0; i < copy.size(); i++) {
    // The index is renewed from the list position before each draw, because inserting or removing
    // a line shifts those after it.
    copy[i]->index = std::int32_t(i);
    copy[i]->RenderInner();
  }
}

// Draws the preview segment from the last placed point to the cursor. It needs an add in progress
// in the "addpoint" sub-mode, and a current line of the plain kind with at least one point.
void PhysEditor::Editor_RenderLineToCursor() {
  auto* lm = editModeObj_Lines.get();
  auto* lines = EditMode_Base::GetCurrentLevelLines();
  if (!lm || !lines || !lm->addlineActive || lm->subMode != "addpoint") return;
  // The current index can be -1, as after an undo, or lie past the end of a list that has shrunk.
  if (lm->currentLineIndex < 0 || std::size_t(lm->currentLineIndex) >= lines->size()) return;
  const EdLine& line = *(*lines)[std::size_t(lm->currentLineIndex)];
  if (line.primitiveType != EdLine::PRIMITIVE_LINE || line.points.empty()) return;
  // Refreshes mxs and mys, which would otherwise hold the position of an earlier call.
  GetMousePositions();
  pf::Point a = GetMapPos(mxs, mys), b = GetMapPos(line.points.back().x, line.points.back().y);
  EditorDraw::RenderLine(a.x, a.y, b.x, b.y, 0x00FFFF);
}

void PhysEditor::Editor_RenderPickedObjectsHilight() {
  if (!renderObjects) return;
  // Pieces refer to definitions by index, unlike placed objects, which use type names. An index
  // that finds no definition is skipped.
  for (const Piece& p : currentPieceList)
    if (const PhysObj* def = DefinitionAt(p.id))
      PhysObj::RenderOutline(*def, p.origx - scrollX, p.origy - scrollY, p.rot,
                             EditorDraw::GetLinesScreen().graphics());
}

void PhysEditor::Editor_RenderMiniMap() {
  if (!renderMiniMap || !EditorDraw::screenBD) return;
  auto* list = EditMode_Base::GetCurrentLevelInstances();
  if (!list) return;
  // The objects are drawn straight into the screen bitmap, shifted down by 4800. A rotation that
  // is NaN is drawn as 0.
  for (auto& o : *list)
    if (const PhysObj* def = DefinitionNamed(o->typeName))
      PhysObj::RenderAt(*def, o->x - scrollX, o->y - scrollY + 4800, std::isnan(o->rot) ? 0 : o->rot,
                        o->scale, *EditorDraw::screenBD);
}

void PhysEditor::Editor_RenderLines(bool addPoint) {
  auto* lines = EditMode_Base::GetCurrentLevelLines();
  if (!lines) return;
  auto* lm = editModeObj_Lines.get();
  for (std::size_t li = 0; li < lines->size(); li++) {
    const EdLine& line = *(*lines)[li];
    if (!IsLayerVisible(line.GetCurrentLayer())) continue;
    bool current = lm && lm->currentLineIndex == std::int32_t(li);
    std::vector<pf::Point> pts = GetMapPosPoints(line.points);
    // The cursor is added to the screen copy only, as a provisional last point, and the line
    // itself is unchanged.
    if (current && addPoint && line.primitiveType == EdLine::PRIMITIVE_LINE) {
      GetMousePositions();
      pts.push_back(GetMapPos(mxs, mys));
    }
    std::uint32_t colour = GetLineTypeColor(line.type), mode = GetLineTypeMode(line.type);
    bool link = mode & EditorDraw::LM_LINK;
    double thick = current ? 2 : 1;
    // Writing the test as i + 1 < size keeps it right for an empty list, where size - 1 would wrap
    // around to a huge unsigned value.
    for (std::size_t i = 0; i + 1 < pts.size(); i++)
      EditorDraw::RenderLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, colour, thick, 1, link);
    // Linked line types also get the edge from the last point back to the first. With the cursor
    // appended, that edge starts at the cursor.
    if (link && pts.size() > 1)
      EditorDraw::RenderLine(pts.back().x, pts.back().y, pts[0].x, pts[0].y, colour, thick, 1, link);
    if (mode & EditorDraw::LM_FILL) EditorDraw::FillPoly(pts, colour, 0.1);
    // Runs over the stored points, not pts, so the provisional cursor point gets no handle. Since
    // pts is never shorter, pts[i] stays in range.
    for (std::size_t i = 0; i < line.points.size(); i++) {
      // Rectangles show handles at points 0 and 2 only.
      if (line.primitiveType == EdLine::PRIMITIVE_RECTANGLE && i != 0 && i != 2) continue;
      bool hovered = hoverLineIndex == std::int32_t(li) && hoverPointIndex == std::int32_t(i);
      bool selected = current && lm->currentPointIndex == std::int32_t(i);
      // Handles are centred on their point: at x 100 a normal one spans 98 to 102 and a hovered
      // one 97 to 103.
      double s = hovered ? 6 : 4;
      EditorDraw::RenderRectangle({pts[i].x - s / 2, pts[i].y - s / 2, s, s}, selected ? 0xFFFF00 : 0xFF0000);
    }
  }
}

void PhysEditor::Editor_RenderJoints1(pf::BitmapData& bmp) {
  auto* joints = Levels::GetCurrentLevelJoints();
  if (!joints) return;
  // An id that matches no placed object gives an empty result, so a joint with an unset or
  // outdated object name is drawn without that arm.
  auto objectAt = [](const std::string& id) -> std::optional<pf::Point> {
    if (EdObj* o = GetInstanceById(id)) return pf::Point{o->x, o->y};
    return std::nullopt;
  };
  for (auto& jp : *joints) {
    const EdJoint& j = *jp;
    if (j.type == EdJoint::Type_Rev) {
      pf::Point p = GetMapPos(j.rev_pos.x, j.rev_pos.y);
      // The pivot is marked by the larger circle; a red dotted arm leads to the first object and
      // an orange one to the second.
      DotCircle(bmp, p.x, p.y, 10, 0xFFFFFFFF);
      if (auto o = objectAt(j.obj0Name)) {
        pf::Point q = GetMapPos(o->x, o->y);
        DotLine(bmp, p, q, 0xFFFF0000);
        DotCircle(bmp, q.x, q.y, 5 * zoom, 0xFFFFFFFF);
      }
      if (auto o = objectAt(j.obj1Name)) {
        pf::Point q = GetMapPos(o->x, o->y);
        DotLine(bmp, p, q, 0xFFFF8000);
        DotCircle(bmp, q.x, q.y, 5, 0xFFFFFFFF);
      }
    } else if (j.type == EdJoint::Type_Distance) {
      pf::Point a = GetMapPos(j.dist_pos0.x, j.dist_pos0.y), b = GetMapPos(j.dist_pos1.x, j.dist_pos1.y);
      DotLine(bmp, a, b, 0xFF00FFFF);
      DotCircle(bmp, a.x, a.y, 5, 0xFF00CCCC);
      DotCircle(bmp, b.x, b.y, 5, 0xFF00CCCC);
    } else if (j.type == EdJoint::Type_Prismatic) {
      DotLine(bmp, {j.prism_pos.x - scrollX, j.prism_pos.y - scrollY},
              {j.prism_pos1.x - scrollX, j.prism_pos1.y - scrollY}, 0xFFFFFFFF);
    }
  }
}

// The order matters: the lines screen is emptied, the mode draws to it and to the bitmap, then
// DrawLinesScreen puts the collected shapes on top. Clearing later would lose the mode's shapes,
// and not clearing would pile up those of earlier frames.
void PhysEditor::RenderEditor() {
  if (!EditorDraw::screenBD) return;
  EditorDraw::ClearLinesScreen();
  if (IsCommandMode()) EditorDraw::screenBD->fillRect({0, 0, kViewW, kViewH}, 0xFF7030C0);
  if (auto mode = currentModeObject) mode->Render(*EditorDraw::screenBD);
  EditorDraw::DrawLinesScreen();
  RenderPanel_Editor();
}

// Finds the point under the mouse for Editor_RenderLines to enlarge. The first match in list order
// wins, even if a later point is nearer.
void PhysEditor::UpdateHoverPoint() {
  EditMode_Base probe;
  probe.GetMousePositions();
  double tx = probe.mx + probe.sx, ty = probe.my + probe.sy;
  // Cleared before the search, so a missing list or a search without a hit leaves no stale hover.
  hoverLineIndex = hoverPointIndex = -1;
  auto* lines = EditMode_Base::GetCurrentLevelLines();
  if (!lines) return;
  for (std::size_t li = 0; li < lines->size(); li++) {
    const auto& points = (*lines)[li]->points;
    for (std::size_t i = 0; i < points.size(); i++) {
      // The distance is in world units and must be below 3: an offset of (2, 2) is about 2.83 and
      // hits, while (3, 0) misses.
      if (std::hypot(points[i].x - tx, points[i].y - ty) < 3) {
        hoverLineIndex = std::int32_t(li);
        hoverPointIndex = std::int32_t(i);
        return;
      }
    }
  }
}

// Returns how far down the next text should start, so callers can stack texts by adding up the
// results; it is 0 when there is no HUD. The unnamed flag is ignored.
double PhysEditor::AddInfoText(const std::string& name, double x, double y, const std::string& text,
                               const std::string& align, bool, const pf::TextFormat* format) {
  if (!hudMC) return 0;
  auto field = std::make_shared<pf::TextField>();
  field->name = name;
  field->background = false;
  field->selectable = false;
  field->mouseEnabled = false;
  field->setTextFormat(hudFormat);
  // Applied after the HUD's default format, so that the caller's settings take precedence.
  if (format) field->setTextFormat(*format);
  field->setX(x);
  field->setY(y);
  field->setWidth(100);
  field->setText(text);
  field->setAutoSize(align == "right" ? pf::TextFieldAutoSize::Right : pf::TextFieldAutoSize::Left);
  pf::DropShadowFilter shadow;
  shadow.distance = 2;
  shadow.angle = 45;
  shadow.color = 0;
  shadow.alpha = 1;
  shadow.blurX = shadow.blurY = 4;
  shadow.strength = 3;
  shadow.quality = 1;
  field->filters = {shadow};
  hudMC->addChild(field);
  // Takes 6 off the field's height to set stacked texts closer: a field 24 high advances the next
  // one by 18.
  return field->height() - 6;
}

// Rebuilds the HUD from nothing on each call, so anything else added to hudMC lasts only until the
// next one. Texts of the active mode therefore have to be added again through RenderHud.
void PhysEditor::RenderPanel_Editor() {
  if (!hudMC) return;
  while (hudMC->numChildren() > 0) hudMC->removeChildAt(hudMC->numChildren() - 1);
  AddInfoText("fps", 1100, 460,
              "FPS: " + TwoDecimalsUp(AppRoot::fps) + "  Mem: " + std::to_string(ResidentKilobytes()),
              "right");
  std::string levelText = "Level: " + std::to_string(currentLevel) + "   [ ";
  if (Level* level = GetCurrentLevel()) levelText += level->id + "  " + level->name;
  AddInfoText("level", 10, 460, levelText + " ]");
  AddInfoText(
      "keys", 1050, 0,
      "F1:MultiAdjust | F2:Library | F4:Road | F5:Objects | F6:Lines | F7:Joints | F8:Save | F9:Save&Quit",
      "right");
  // Each layer text moves y down by its own height, so the list follows the font size.
  double y = 30;
  for (std::size_t i = 0; i < layers.size(); i++)
    y += AddInfoText("layer" + std::to_string(i), 1100, y,
                     layers[i].name + " : " + (layers[i].visible ? "VIS" : "---"), "right");
  std::string modeName = GetModeName(editMode);
  if (editMode == editMode_Library && editModeObj_Library) modeName = editModeObj_Library->ModeLine();
  // The mode's own texts start right under this line, at the height it returned plus its top of
  // 10.
  double below = 10 + AddInfoText("mode", 10, 10, "Editor: Mode = " + modeName);
  if (auto mode = currentModeObject) mode->RenderHud(10, below);
}
