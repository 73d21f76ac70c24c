// The boss, a stand-in: made hidden and never drawn.
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"

void GameObj::InitBoss() { ObjectHelpers::HideStandIn(*this); }
