// One segment of a ride's rope, hidden until a ride shows it.
#include "core/GraphicObjects.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"

using ObjectHelpers::DrawWithoutShadow;

void GameObj::InitRopeObject() {
  name = "ropeObject";
  is3DObject = true;
  dobj = GraphicObjects::GetDisplayObjByName("animal_sheepplane_rope");
  scale = 1;
  frame = 0;
  DrawWithoutShadow(*this);
  visible = false;
}

void GameObj::MakeRopeInvisible() {
  for (GameObj* piece : GameObjects::GetGameObjListByName("ropeObject")) piece->visible = false;
}
