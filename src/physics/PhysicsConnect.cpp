#include "physics/PhysicsBase.h"

#include "game/Upcalls.h"

void PhysicsBase::ConnectToGame() {
  Upcalls::physicsInitWorld = PhysicsBase::InitBox2D;
  Upcalls::physicsAddObjectAt = PhysicsBase::AddPhysObjAt;
}
