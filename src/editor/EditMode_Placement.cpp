/*
 * Creates level objects from PhysEditor::currentPieceList, where each piece is an index into the
 * object definitions with its own offset, rotation and scale. A press places the whole list at the
 * pointer, and Render draws the same list there as a preview. The wheel and the keys held with
 * Shift step, turn or rescale every piece together, so a group changes as one.
 */
#include "editor/EditMode_Placement.h"

#include <cmath>

#include "core/EditorDraw.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "core/Num.h"
#include "editor/PhysEditor.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"

namespace {

using K = KeyReader;

// Zero without definitions, which makes both steppers below do nothing.
std::int32_t NumDefs() { return Game::objectDefs ? Game::objectDefs->GetNum() : 0; }

// Callers skip a piece when this answers null.
const PhysObj* DefAt(std::int32_t i) { return Game::objectDefs ? Game::objectDefs->GetByIndex(i) : nullptr; }

}  // namespace

void EditMode_Placement::IncCurrentPiece() {
  const std::int32_t n = NumDefs();
  if (n == 0) return;
  // Wraps to the start: with 5 definitions, id 4 becomes 0, and so does an id already past the
  // end.
  for (auto& p : PhysEditor::currentPieceList) p.id = p.id + 1 >= n ? 0 : p.id + 1;
}

void EditMode_Placement::DecCurrentPiece() {
  const std::int32_t n = NumDefs();
  if (n == 0) return;
  // Wraps to the end: with 5 definitions, id 0 becomes 4.
  for (auto& p : PhysEditor::currentPieceList) p.id = p.id - 1 < 0 ? n - 1 : p.id - 1;
}

void EditMode_Placement::CurrenPiece_AddRot(double amount) {
  for (auto& p : PhysEditor::currentPieceList) p.rot += amount;
}

void EditMode_Placement::CurrenPiece_AddScale(double amount) {
  for (auto& p : PhysEditor::currentPieceList) p.scale += amount;
}

void EditMode_Placement::OnMouseDown(const pf::MouseEvent* e) {
  GetMousePositions(e);
  // One snapshot, taken before the loop, covers all the pieces this press places.
  PhysEditor::UndoTakeSnapshot();
  auto* list = GetCurrentLevelInstances();
  if (!list) return;
  for (const PhysEditor::Piece& piece : PhysEditor::currentPieceList) {
    const PhysObj* def = DefAt(piece.id);
    if (!def) continue;
    pf::Point at{double(mxs), double(mys)};
    // Snapping is tried from the pointer, not from the piece's own position; the offset is added
    // afterwards. When nothing is near enough to snap to, the pointer position stands.
    if (K::Down(K::KEY_1))
      if (auto snapped = PhysEditor::SnapToObjects(mxs, mys)) at = *snapped;
    auto o = Levels::CreateLevelObjInstanceAt(def->name, at.x + piece.xoff, at.y + piece.yoff, piece.rot,
                                              piece.scale, "", piece.initParams);
    o->objParameters.ClearAll();
    // The names and their defaults are parallel lists that may differ in length: with 3 names and
    // 2 defaults, the third is added without a value.
    for (std::size_t i = 0; i < def->instanceParams.size(); i++)
      o->objParameters.Add(def->instanceParams[i],
                           i < def->instanceParamsDefaults.size()
                               ? std::optional<std::string>(def->instanceParamsDefaults[i])
                               : std::nullopt);
    list->push_back(std::move(o));
  }
}

void EditMode_Placement::OnMouseWheel(std::int32_t delta) {
  // Shift is tested before Control, so both together turn by 1 and do not rescale.
  if (K::Down(K::KEY_SHIFT)) {
    const double step = K::Down(K::KEY_CONTROL) ? 1 : 10;
    PhysEditor::UndoTakeSnapshot();
    if (delta > 0) CurrenPiece_AddRot(step);
    if (delta < 0) CurrenPiece_AddRot(-step);
  } else if (K::Down(K::KEY_CONTROL)) {
    PhysEditor::UndoTakeSnapshot();
    if (delta > 0) CurrenPiece_AddScale(0.1);
    if (delta < 0) CurrenPiece_AddScale(-0.1);
  } else {
    if (delta > 0) IncCurrentPiece();
    if (delta < 0) DecCurrentPiece();
  }
}

void EditMode_Placement::Update() {
  if (K::Down(K::KEY_P)) {
    if (EdObj* o = PhysEditor::HitTestPhysObjGraphics(mx, my)) {
      const std::int32_t index = Game::objectDefs ? Game::objectDefs->FindIndexByName(o->typeName) : 0;
      PhysEditor::ClearCurrentPieces();
      PhysEditor::AddCurrentPiece(index, 0, 0, 0, o->x, o->y, o->objParameters.ToString());
    }
  }
  if (!K::Down(K::KEY_SHIFT)) return;
  const double step = K::Down(K::KEY_CONTROL) ? 1 : 10;
  // Up and Down step once for each press, while Left and Right turn on every update as long as
  // they are held.
  if (K::Pressed(K::KEY_UP)) {
    PhysEditor::UndoTakeSnapshot();
    IncCurrentPiece();
  }
  if (K::Pressed(K::KEY_DOWN)) {
    PhysEditor::UndoTakeSnapshot();
    DecCurrentPiece();
  }
  if (K::Down(K::KEY_LEFT)) {
    PhysEditor::UndoTakeSnapshot();
    CurrenPiece_AddRot(-step);
  }
  if (K::Down(K::KEY_RIGHT)) {
    PhysEditor::UndoTakeSnapshot();
    CurrenPiece_AddRot(step);
  }
}

void EditMode_Placement::Render(pf::BitmapData& bmp) {
  PhysEditor::Editor_RenderScene(bmp);
  for (const PhysEditor::Piece& piece : PhysEditor::currentPieceList) {
    const PhysObj* def = DefAt(piece.id);
    const double scale = piece.scale * PhysEditor::zoom;
    // A zero or non-finite scale draws nothing; a negative one still goes through.
    if (!def || scale == 0 || !std::isfinite(scale)) continue;
    // The offset is added in world units before the conversion, just as a press adds it.
    pf::Point at = PhysEditor::GetMapPos(mxs + piece.xoff, mys + piece.yoff);
    PhysObj::RenderAt(*def, at.x, at.y, piece.rot, scale, bmp, &EditorDraw::GetLinesScreen().graphics(),
                      true);
  }
  PhysEditor::Editor_RenderGrid(bmp);
}

double EditMode_Placement::RenderHud(double x, double y) {
  std::string names;
  for (const PhysEditor::Piece& piece : PhysEditor::currentPieceList)
    if (const PhysObj* def = DefAt(piece.id)) names += def->name + " ";
  y += PhysEditor::AddInfoText("placement", x, y, names);
  // Rounds halves upwards: 10.5 shows as 11 and -10.5 as -10.
  y += PhysEditor::AddInfoText("placement", x, y,
                               "ScrollPos: " + Num::ToText(std::floor(PhysEditor::scrollX + 0.5)) + " " +
                                   Num::ToText(std::floor(PhysEditor::scrollY + 0.5)));
  y +=
      PhysEditor::AddInfoText("placement", x, y,
                              "CursorPos: " + std::to_string(ToInt32(MouseControl::x + PhysEditor::scrollX)) +
                                  " " + std::to_string(ToInt32(MouseControl::y + PhysEditor::scrollY)));
  y += PhysEditor::AddInfoText("placement", x, y, "P: Pick a piece");
  return y;
}
