// A physics level's lines and its joints between placed objects, lines and
// the ground.
#include <string>

#include "core/Utils.h"
#include "game/EdJoint.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PhysicsAccess.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"

// Resolves both named ends, has the physics side build the joint, then tells the end objects and
// an optional controller about it. Null means an unsupported type, no physics, or a joint that
// could not be made; nothing is linked in those cases.
PhysObj_JointUserData* Game::AddJoint(const EdJoint& joint) {
  if (joint.type != EdJoint::Type_Rev && joint.type != EdJoint::Type_Distance &&
      joint.type != EdJoint::Type_Prismatic)
    return nullptr;
  PhysicsAccess* physics = Upcalls::physicsAccess();
  if (!physics) return nullptr;
  // An end is the object of that id, else the line object of that id, else
  // the ground.
  struct End {
    GameObj* obj = nullptr;
    GameObj* byId = nullptr;
  };
  auto find = [](const std::string& name, const char* tag) {
    End e;
    // An empty name is a valid way to ask for the ground, so it gives an empty end without a trace
    // line.
    if (name.empty()) return e;
    e.byId = GameObjects::GetGameObjById(name);
    e.obj = e.byId ? e.byId : GameObjects::GetGameObjByLineName(name);
    if (!e.obj) Utils::trace(std::string(tag) + " gameobject not found " + name);
    return e;
  };
  const End a = find(joint.obj0Name, "jb0"), b = find(joint.obj1Name, "jb1");
  // Only an object found by its id passes on its pool index. An end found by line name passes -1,
  // although its object still goes to MakeLevelJoint.
  const std::int32_t i0 = a.byId ? a.byId->listIndex : -1, i1 = b.byId ? b.byId->listIndex : -1;
  PhysObj_JointUserData* made = physics->MakeLevelJoint(joint, a.obj, b.obj, i0, i1);
  if (!made) return nullptr;
  if (a.byId) a.byId->AddJointReference(made);
  if (b.byId) b.byId->AddJointReference(made);
  const std::string init = joint.objParameters.GetValueString("joint_initfunction");
  if (!init.empty()) {
    GameObj* controller = GameObjects::AddObj(0, 0, 0);
    if (controller && controller != GameObjects::Spare()) {
      // Set before the init function runs, so that the function can reach its joint through the
      // controller.
      controller->jointController_joint = made;
      if (!controller->CallByName(init)) Utils::trace("joint init function doesn't exist: " + init);
    }
  }
  return made;
}

void Game::InitJoints() {
  if (auto* joints = Levels::GetCurrentLevelJoints())
    for (const auto& j : *joints)
      if (j) AddJoint(*j);
}

// Rebuilds the objects' joint lists from the pool indices kept with each joint. The lists are
// emptied first, so repeated calls add no duplicates; without physics they stay empty.
void Game::RelinkAllJoints() {
  for (auto& obj : GameObjects::objs)
    if (obj) obj->joints.clear();
  PhysicsAccess* physics = Upcalls::physicsAccess();
  if (!physics) return;
  // An index of -1, as AddJoint passes for an end without an object of that id, falls outside the
  // range and gives null, so that end is skipped.
  auto slot = [](std::int32_t i) -> GameObj* {
    return i >= 0 && i < static_cast<std::int32_t>(GameObjects::objs.size()) ? GameObjects::objs[i].get()
                                                                             : nullptr;
  };
  for (const PhysicsAccess::LinkedJoint& j : physics->LevelJoints()) {
    if (GameObj* o = slot(j.index0)) o->AddJointReference(j.joint);
    if (GameObj* o = slot(j.index1)) o->AddJointReference(j.joint);
  }
}

void Game::InitLines() {
  if (PhysicsAccess* physics = Upcalls::physicsAccess()) physics->BuildLines(true);
}

void Game::InitLines1() {
  if (PhysicsAccess* physics = Upcalls::physicsAccess()) physics->BuildLines(false);
}
