// The objects that own and draw a physics level's polygon lines.
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/EdLine.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"

void GameObj::InitPhysicsLineObject(const EdLine* line, PhysBody* body) {
  isPolyObject = true;
  bodies.clear();
  if (body) bodies.push_back(body);
  linkedPhysLine = line;
  visible = true;
  updateFunction = [this] { UpdatePhysicsLineObject(); };
  renderShadowFlag = true;
  polyMaterial = line ? line->GetCurrentPolyMaterial() : nullptr;
  zpos = 0;
  if (!polyMaterial) return;
  frame = polyMaterial->fillFrame;
  dobj = GraphicObjects::GetDisplayObjByName(polyMaterial->graphicName);
  if (!polyMaterial->initFunctionName.empty() && !CallByName(polyMaterial->initFunctionName))
    Utils::trace("line init function doesn't exist: " + polyMaterial->initFunctionName);
}

void GameObj::InitInvisibleTimer() { invisibleTimer = invisibleTimerMax = 0; }

void GameObj::SetInvisibleTimer(std::int32_t n) { invisibleTimer = invisibleTimerMax = n; }

bool GameObj::UpdateInvisibleTimer() {
  if (invisibleTimer == 0) return false;
  if (--invisibleTimer > 0) return false;
  invisibleTimer = 0;
  return true;
}
