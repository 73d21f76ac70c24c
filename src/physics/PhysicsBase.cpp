#include "physics/PhysicsBase.h"

#include <box2d/box2d.h>

#include <memory>

#include "objects/GameObj.h"
#include "objects/GameObjects.h"

namespace {

struct World {
  b2World world{b2Vec2(0, static_cast<float>(PhysicsBase::physGravity))};
  b2Body* ground = nullptr;
};

std::unique_ptr<World> current;

}  // namespace

void PhysicsBase::InitPhysicsWorld() {
  // Nothing may point into the world about to go, in active slots or not.
  auto forget = [](GameObj* obj) {
    if (!obj) return;
    obj->bodies.clear();
    obj->joints.clear();
  };
  for (auto& obj : GameObjects::objs) forget(obj.get());
  forget(GameObjects::spare.get());
  current.reset();
  current = std::make_unique<World>();
  current->world.SetAllowSleeping(true);
  b2BodyDef groundDef;  // static, no fixtures
  groundDef.userData.pointer = static_cast<std::uintptr_t>(-1);
  current->ground = current->world.CreateBody(&groundDef);
}

void PhysicsBase::Step() {
  if (!current) return;
  current->world.Step(static_cast<float>(physStep), physNumIterations, physNumIterations);
}

bool PhysicsBase::HasWorld() { return current != nullptr; }

std::int32_t PhysicsBase::BodyCount() { return current ? current->world.GetBodyCount() : 0; }

std::intptr_t PhysicsBase::GroundUserData() {
  return current ? static_cast<std::intptr_t>(current->ground->GetUserData().pointer) : 0;
}

void PhysicsBase::Reset() { current.reset(); }
