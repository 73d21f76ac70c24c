// An object's physics bodies and joints, reached through the physics layer.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "game/PhysicsAccess.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"

namespace {

// Thin wrappers that turn calls on an object into calls on the physics layer for its bodies.
// Nearly all go through BodyAt for one body or EachOrOne for several, which makes a missing world,
// index or body a silent no-op. Getters read a BodyState snapshot and fall back to a default one.
// Positions pass through in the physics layer's metres, except where a method multiplies by kP2w.
constexpr double kP2w = 20;  // metres to pixels

PhysicsAccess* Physics() { return Upcalls::physicsAccess(); }

// Body i, or null past the bodies (or without a world).
PhysBody* BodyAt(const std::vector<PhysBody*>& bodies, std::int32_t i) {
  // The world is checked here too, so a non-null body also tells the caller that Physics() can be
  // dereferenced.
  if (i < 0 || i >= static_cast<std::int32_t>(bodies.size()) || !Physics()) return nullptr;
  return bodies[i];
}

PhysicsAccess::BodyState StateOf(const std::vector<PhysBody*>& bodies, std::int32_t i) {
  PhysBody* b = BodyAt(bodies, i);
  return b ? Physics()->Get(*b) : PhysicsAccess::BodyState{};
}

// Body i, or every body for -1.
template <typename F>
void EachOrOne(std::vector<PhysBody*>& bodies, std::int32_t i, F f) {
  // Only -1 means all bodies; other negative indices reach BodyAt and do nothing. Null entries in
  // the list are skipped.
  if (i == -1) {
    if (Physics())
      for (PhysBody* b : bodies)
        if (b) f(*b);
    return;
  }
  if (PhysBody* b = BodyAt(bodies, i)) f(*b);
}

}  // namespace

void GameObj::WakeUp() {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetAwake(*b, true);
}

void GameObj::Sleep() {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetAwake(*b, false);
}

// The distance is measured between object positions, not bodies, and in the units of xpos. An
// object exactly at the radius is left asleep, as are inactive ones.
void GameObj::WakeUpNearbyObjects(double radius) {
  for (auto& o : GameObjects::objs) {
    if (!o || o.get() == this || !o->active) continue;
    if (std::hypot(o->xpos - xpos, o->ypos - ypos) < radius) o->WakeUp();
  }
}

void GameObj::InitKeepAwakeFunction() {
  if (!physobj || physobj->wakeFunctionName.empty()) return;
  // The name is looked up once, here, and the callback keeps the resulting method pointer. A name
  // that isn't found leaves keepAwakeFunction as it was.
  if (Method m = FindMethod(physobj->wakeFunctionName)) keepAwakeFunction = [this, m] { (this->*m)(); };
}

void GameObj::KeepAwake_Constant() { WakeUp(); }

void GameObj::KeepAwake_ConstantAndNearby() {
  WakeUp();
  WakeUpNearbyObjects(20);
}

pf::Point GameObj::GetBodyWorldPos(std::int32_t i) const { return StateOf(bodies, i).centre; }

// A body at (2, 3) metres gives (40, 60) pixels.
pf::Point GameObj::GetBodyWorldPosWorldCoords(std::int32_t i) const { return GetBodyWorldPos(i) * kP2w; }

pf::Point GameObj::GetBodyWorldCenter(std::int32_t i) const { return StateOf(bodies, i).centre; }

double GameObj::GetBodyAngle(std::int32_t i) const { return StateOf(bodies, i).angle; }

double GameObj::GetBodyMass(std::int32_t i) const { return StateOf(bodies, i).mass; }

pf::Point GameObj::GetBodyLinearVelocity(std::int32_t i) const { return StateOf(bodies, i).velocity; }

// The direction of travel in radians, not the body's own rotation: a velocity of (0, 5) gives
// pi/2, and a body at rest gives 0.
double GameObj::GetBodyAngleFromLinearVelocity(std::int32_t i) const {
  const pf::Point v = GetBodyLinearVelocity(i);
  return std::atan2(v.y, v.x);
}

// Takes the body's position, not the centre that GetBodyWorldPos returns; the two can differ, and
// SetXFormRot hands this one back to the physics layer.
GameObj::XForm GameObj::GetXForm(std::int32_t i) const {
  const PhysicsAccess::BodyState s = StateOf(bodies, i);
  return {s.position, s.angle};
}

void GameObj::SetBodyXForm(std::int32_t i, double x, double y, double angle) {
  if (PhysBody* b = BodyAt(bodies, i)) Physics()->SetXForm(*b, x, y, angle);
}

// Each body gets the same position and angle, not an offset from its current place.
void GameObj::SetXForm(double x, double y, double angle) {
  EachOrOne(bodies, -1, [&](PhysBody& b) { Physics()->SetXForm(b, x, y, angle); });
}

void GameObj::SetXFormRot(double angle) {
  const pf::Point p = GetXForm(0).position;
  SetBodyXForm(0, p.x, p.y, angle);
}

void GameObj::SetBodyAngle(std::int32_t, double angle) {
  // Without this check a missing first body would yield the default position, and SetXForm would
  // move the remaining bodies there.
  if (!BodyAt(bodies, 0)) return;
  const pf::Point p = GetXForm(0).position;
  SetXForm(p.x, p.y, angle);
}

// This setter and the velocity, damping and torque ones after it leave the index unnamed and act
// on the first body.
void GameObj::SetBodyLinearVelocity(std::int32_t, double vx, double vy) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetLinearVelocity(*b, vx, vy);
}

void GameObj::SetBodyAngularVelocity(std::int32_t, double w) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetAngularVelocity(*b, w);
}

void GameObj::SetBodyLinearDamping(std::int32_t, double d) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetLinearDamping(*b, d);
}

void GameObj::SetBodyAngularDamping(std::int32_t, double d) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetAngularDamping(*b, d);
}

void GameObj::ApplyTorque(std::int32_t, double t) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->ApplyTorque(*b, t);
}

void GameObj::LimitAngularVelocity(double max) {
  PhysBody* b = BodyAt(bodies, 0);
  // Written as a negated comparison so that NaN is refused along with negative limits; std::clamp
  // needs its lower bound to be no greater than its upper one.
  if (!b || !(max >= 0)) return;
  const double w = Physics()->Get(*b).angularVelocity;
  Physics()->SetAngularVelocity(*b, std::clamp(w, -max, max));
}

// The impulse goes in full to every body and is not divided among them, so an object with two
// bodies receives it twice in total. ApplyForce works the same way.
void GameObj::ApplyImpulse(double ix, double iy) {
  EachOrOne(bodies, -1, [&](PhysBody& b) { Physics()->ApplyImpulse(b, ix, iy); });
}

void GameObj::ApplyForce(double fx, double fy) {
  EachOrOne(bodies, -1, [&](PhysBody& b) { Physics()->ApplyForce(b, fx, fy); });
}

// Turns a direction and a strength into components: angle 0 with speed 10 becomes the impulse (10,
// 0).
void GameObj::ApplyImpulseRotSpeed(double angle, double speed) {
  ApplyImpulse(std::cos(angle) * speed, std::sin(angle) * speed);
}

void GameObj::SetBodyFixed(std::int32_t i, bool fixed) {
  EachOrOne(bodies, i, [&](PhysBody& b) { Physics()->SetFixed(b, fixed); });
}

void GameObj::SetBodySensor(bool flag) {
  EachOrOne(bodies, -1, [&](PhysBody& b) { Physics()->SetSensor(b, flag); });
}

void GameObj::SetBodyCollisionMask(std::int32_t i, std::int32_t mask) {
  EachOrOne(bodies, i, [&](PhysBody& b) { Physics()->SetCollisionMask(b, mask); });
}

void GameObj::SetBodyCollisionMask_Special(std::int32_t i, std::int32_t mask) {
  SetBodyCollisionMask(i, mask);
}

// Returns 0 for a missing body, which a caller can't tell from a body whose mask is 0.
std::int32_t GameObj::GetBodyCollisionMask(std::int32_t i) const {
  PhysBody* b = BodyAt(bodies, i);
  return b ? Physics()->GetCollisionMask(*b) : 0;
}

void GameObj::SetPolysMaterial(std::string_view name) {
  if (PhysBody* b = BodyAt(bodies, 0)) Physics()->SetMaterial(*b, Game::GetPhysMaterialByName(name));
}

void GameObj::AddJointReference(PhysObj_JointUserData* joint) { joints.push_back(joint); }

void GameObj::RemoveJoints() {
  // Destroying a joint takes it out of every list, this one too.
  const std::vector<PhysObj_JointUserData*> list = joints;
  // Emptied even when there is no world, so the object keeps no joint pointers in either case.
  joints.clear();
  if (PhysicsAccess* p = Physics())
    for (PhysObj_JointUserData* j : list)
      if (j) p->DestroyJoint(*j);
}

void GameObj::RemovePhysObj() {
  const std::vector<PhysBody*> list = bodies;
  // Emptied before the bodies are destroyed, so anything that runs during destruction and asks
  // this object for a body gets null, not one already gone.
  bodies.clear();
  if (PhysicsAccess* p = Physics())
    for (PhysBody* b : list)
      if (b) p->DestroyBody(*b);
}

void GameObj::InitGameObjJoint_Null() {
  jointController_joint = nullptr;
  visible = false;
}

void GameObj_Base::LimitVelocity(double max) {
  PhysBody* b = BodyAt(bodies, 0);
  if (!b) return;
  const pf::Point v = Physics()->Get(*b).velocity;
  const double length = std::hypot(v.x, v.y);
  // Scales both components by the same factor, which keeps the direction: (6, 8) has length 10,
  // and a limit of 5 makes it (3, 4). The test for a length above 0 prevents a division by zero.
  if (length > max && length > 0) Physics()->SetLinearVelocity(*b, v.x * max / length, v.y * max / length);
}

void GameObj_Base::LimitXVelocity(double max) {
  PhysBody* b = BodyAt(bodies, 0);
  if (!b) return;
  const pf::Point v = Physics()->Get(*b).velocity;
  // Caps only the horizontal part and passes the vertical one through: (-9, 4) with a limit of 5
  // becomes (-5, 4). Within the limit the body isn't touched.
  if (v.x > max || v.x < -max) Physics()->SetLinearVelocity(*b, std::clamp(v.x, -max, max), v.y);
}
