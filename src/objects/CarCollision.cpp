// The hero's collision tests, stand-ins that find no hit.
#include "objects/CarCollision.h"

void CarCollision::PlayerCaveGameCollision(GameObj*) {}
void CarCollision::PlayerBounceCollision(GameObj*) {}
void CarCollision::PlayerTrolleyCollision(GameObj*) {}
