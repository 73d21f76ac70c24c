#include "game/Upcalls.h"
#include "physics/PhysicsBase.h"

void PhysicsBase::ConnectToGame() {
  Upcalls::physicsInitWorld = PhysicsBase::InitBox2D;
  Upcalls::physicsAddObjectAt = PhysicsBase::AddPhysObjAt;
}
