// The floor object: made from its definition, never seen.
#include "objects/GameObj.h"

void GameObj::InitFloor() { visible = false; }
