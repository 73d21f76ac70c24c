/*
 * Copies a placed object and draws it in the editor from the definition its typeName names. Normal
 * and highlighted drawing share RenderGraphics and differ in the colour transform; without a
 * definition neither draws.
 */
#include "game/EdObj.h"

#include <cmath>

#include "core/EditorDraw.h"
#include "game/Game.h"
#include "game/Upcalls.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"

// Leaves initFunctionParams, sortZ and frame at their defaults.
EdObj EdObj::Clone() const {
  EdObj c;
  c.classType = classType;
  c.instanceName = instanceName;
  c.typeName = typeName;
  c.x = x;
  c.y = y;
  c.z = z;
  c.rot = rot;
  c.scale = scale;
  c.id = id;
  c.columnID = columnID;
  c.objParameters = objParameters.Clone();
  return c;
}

std::unique_ptr<EditableObjectBase> EdObj::Duplicate() const {
  auto copy = std::make_unique<EdObj>(Clone());
  CopyBaseToDuplicate(*copy);
  return copy;
}

// An unset rotation is NaN and is drawn as 0. Scale is multiplied by the zoom to match the mapped
// position.
void EdObj::RenderGraphics(const PhysObj& def, const pf::ColorTransform* ct) const {
  pf::Point at = EditorDraw::GetMapPos(x, y);
  PhysObj::RenderAt(def, at.x, at.y, std::isnan(rot) ? 0 : rot, scale * EditorDraw::zoom,
                    EditorDraw::GetScreenBD(), &EditorDraw::GetLinesScreen().graphics(), false, nullptr,
                    nullptr, ct);
}

void EdObj::Render() {
  const PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(typeName) : nullptr;
  if (!def) return;
  if (!EditorDraw::IsLayerVisible(GetCurrentLayer())) return;
  // A special renderer that returns true replaces the normal drawing; false falls through to it.
  if (def->editorRenderFunctionName &&
      Upcalls::editorRenderSpecial(*def->editorRenderFunctionName, *def, *this))
    return;
  RenderGraphics(*def, nullptr);
}

// Skips the layer test and special renderer that Render applies.
void EdObj::RenderHighlighted(std::int32_t style) {
  const PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(typeName) : nullptr;
  if (!def) return;
  pf::ColorTransform ct;
  if (style == HIGHLIGHT_HOVER) {
    ct.redOffset = 255;
  } else if (style == HIGHLIGHT_SELECTED) {
    ct.redOffset = ct.greenOffset = ct.blueOffset = 128;
  } else {
    return;
  }
  RenderGraphics(*def, &ct);
}
