/*
 * Hands the game its physics entry points by storing them as Upcalls function pointers.
 */
#include "game/Upcalls.h"
#include "physics/PhysicsBase.h"

void PhysicsBase::ConnectToGame() {
  Upcalls::physicsInitWorld = PhysicsBase::InitPhysicsWorld;
  Upcalls::physicsAddObjectAt = PhysicsBase::AddPhysObjAt;
  Upcalls::physicsAccess = PhysicsBase::Access;
}
