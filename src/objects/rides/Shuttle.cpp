// The ceiling shuttle, a stand-in: made hidden and never drawn.
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"

void GameObj::InitFloater_Shuttle() { ObjectHelpers::HideStandIn(*this); }
