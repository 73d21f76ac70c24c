#include "objects/GameObj.h"

void GameObj::Reset() {
  type = 0;
  state = 0;
  updateFunction = nullptr;
  removalFunction = nullptr;
  onHitFunction = nullptr;
  killed = false;
  is3DObject = false;
  colFlag_isPlayer = false;
  scale = 1;
  visible = true;
  name.clear();
  id.clear();
  initParams.clear();
  initFunctionVarString.clear();
  dobj = nullptr;
}
