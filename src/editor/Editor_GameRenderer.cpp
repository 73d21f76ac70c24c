/*
 * Finds a drawing by name in a fixed table and runs it on one object, reporting whether the name
 * was known. Each drawing begins with the plain one and then adds its extra at positions converted
 * by EditorDraw::GetMapPos.
 */
#include "editor/Editor_GameRenderer.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "core/DisplayObj.h"
#include "core/EditorDraw.h"
#include "core/GraphicObjects.h"
#include "game/EdObj.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"

namespace {

using Drawing = std::function<void(const PhysObj&, const EdObj&)>;

// The object as the plain drawing shows it, shapes outlined on the overlay.
void RenderPlain(const PhysObj& def, const EdObj& obj) {
  pf::Point at = EditorDraw::GetMapPos(obj.x, obj.y);
  // A NaN rotation is drawn as 0. The object's scale is multiplied by the zoom, so scale 2 at zoom
  // 0.5 draws at 1.
  PhysObj::RenderAt(def, at.x, at.y, std::isnan(obj.rot) ? 0 : obj.rot, obj.scale * EditorDraw::zoom,
                    EditorDraw::GetScreenBD(), &EditorDraw::GetLinesScreen().graphics(), true);
}

// The object with its "helptext_text" on the help card, unscaled.
void RenderHelpText(const PhysObj& def, const EdObj& obj) {
  RenderPlain(def, obj);
  DisplayObj* card = GraphicObjects::GetDisplayObjByName("helpText");
  // Without the card the object itself has still been drawn.
  if (!card || !card->origMC) return;
  // gotoAndStop counts frames from 1: with 5 frames, last is 4 and the clip stops on frame 5.
  std::int32_t last = card->origMC->totalFrames() - 1;
  card->origMC->gotoAndStop(last + 1);
  auto* help = dynamic_cast<pf::TextField*>(card->origMC->getChildByPath("helpClip.help"));
  if (help) help->setText(obj.objParameters.GetValueString("helptext_text"));
  pf::Point at = EditorDraw::GetMapPos(obj.x, obj.y);
  card->RenderAtRotScaled_Vector(last, EditorDraw::GetScreenBD(), at.x, at.y);
}

// The object and the 750 x 500 area around it.
void RenderNinja(const PhysObj& def, const EdObj& obj) {
  RenderPlain(def, obj);
  // Both corners are converted, so the rectangle's size is measured on the screen. An object at
  // (1000, 600) gives the map corners (625, 350) and (1375, 850).
  pf::Point a = EditorDraw::GetMapPos(obj.x - 375, obj.y - 250);
  pf::Point b = EditorDraw::GetMapPos(obj.x + 375, obj.y + 250);
  EditorDraw::RenderRectangle({a.x, a.y, b.x - a.x, b.y - a.y}, 0xFF00FF, 3, 0.5);
}

const std::map<std::string, Drawing, std::less<>>& Table() {
  // Built on first use; std::less<> lets find take a string_view without building a string.
  static const std::map<std::string, Drawing, std::less<>> table{
      {"RenderHelpText", RenderHelpText},
      {"RenderNinja", RenderNinja},
  };
  return table;
}

}  // namespace

bool Editor_GameRenderer::Render(std::string_view name, const PhysObj& def, const EdObj& obj) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  it->second(def, obj);
  return true;
}
