// The bodies and joints as the game and its objects reach them, and the
// level joints between placed objects.
#include "game/PhysicsAccess.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/Utils.h"
#include "game/EdJoint.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsWorld.h"

using namespace physics_internal;

namespace {

// The result is null for an emptied record and for any other kind of joint, so the two hinge
// setters then do nothing.
b2RevoluteJoint* Hinge(PhysObj_JointUserData& j) {
  return j.joint && j.joint->GetType() == e_revoluteJoint ? static_cast<b2RevoluteJoint*>(j.joint) : nullptr;
}

class Access final : public PhysicsAccess {
 public:
  // A record without a body gives a default BodyState. Values come out in the engine's units, with
  // no scaling back to the game's.
  BodyState Get(const PhysBody& r) override {
    BodyState s;
    const b2Body* b = r.body;
    if (!b) return s;
    s.position = {b->GetPosition().x, b->GetPosition().y};
    s.centre = {b->GetWorldCenter().x, b->GetWorldCenter().y};
    s.velocity = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    s.angle = b->GetAngle();
    s.angularVelocity = b->GetAngularVelocity();
    s.mass = b->GetMass();
    s.awake = b->IsAwake();
    return s;
  }
  void SetAwake(PhysBody& r, bool awake) override {
    if (r.body) r.body->SetAwake(awake);
  }
  void SetXForm(PhysBody& r, double x, double y, double angle) override {
    if (!r.body) return;
    // SetTransform would take a NaN or an infinity into the engine, so one value out of range
    // drops the whole move.
    if (!AllFit({x, y, angle})) {
      Utils::trace("physics: body not moved to a position out of range");
      return;
    }
    r.body->SetTransform(b2Vec2(F(x), F(y)), F(angle));
  }
  void SetLinearVelocity(PhysBody& r, double vx, double vy) override {
    // A pair with one value out of range is dropped whole and without a trace, and the body keeps
    // the velocity it had.
    if (r.body && AllFit({vx, vy})) r.body->SetLinearVelocity(b2Vec2(F(vx), F(vy)));
  }
  void SetAngularVelocity(PhysBody& r, double w) override {
    if (r.body && Fits(w)) r.body->SetAngularVelocity(F(w));
  }
  void SetLinearDamping(PhysBody& r, double d) override {
    if (r.body && Fits(d)) r.body->SetLinearDamping(F(d));
  }
  void SetAngularDamping(PhysBody& r, double d) override {
    if (r.body && Fits(d)) r.body->SetAngularDamping(F(d));
  }
  void ApplyTorque(PhysBody& r, double t) override {
    // The true wakes a sleeping body, which would otherwise ignore the torque.
    if (r.body && Fits(t)) r.body->ApplyTorque(F(t), true);
  }
  void ApplyImpulse(PhysBody& r, double ix, double iy) override {
    if (r.body && AllFit({ix, iy}))
      r.body->ApplyLinearImpulse(b2Vec2(F(ix), F(iy)), r.body->GetWorldCenter(), true);
  }
  void ApplyForce(PhysBody& r, double fx, double fy) override {
    if (r.body && AllFit({fx, fy})) r.body->ApplyForce(b2Vec2(F(fx), F(fy)), r.body->GetWorldCenter(), true);
  }
  void SetFixed(PhysBody& r, bool fixed) override {
    if (!r.body) return;
    // The mass is tested before the type changes, because SetType sums the mass data of a body
    // that becomes dynamic and the engine asserts on an inertia that is not above zero.
    if (!fixed && !MassFits(*r.body)) {
      Utils::trace("physics: body kept fixed, its shapes lie too far from it to turn");
      return;
    }
    // Only a moving body can be woken, and a static one holds no mass.
    r.body->SetType(fixed ? b2_staticBody : b2_dynamicBody);
    // SetType wakes the body, so it has to be put to sleep after the change, not before.
    r.body->SetAwake(false);
    if (!fixed) r.body->ResetMassData();
  }
  void SetSensor(PhysBody& r, bool sensor) override {
    if (!r.body) return;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
  }
  void SetCollisionMask(PhysBody& r, std::int32_t mask) override {
    if (!r.body) return;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      // The engine keeps 16 bits: -1 becomes 65535, which GetCollisionMask then gives back, and
      // bits above the sixteenth are lost.
      filter.maskBits = static_cast<std::uint16_t>(mask);
      f->SetFilterData(filter);  // re-filters at once
    }
  }
  std::int32_t GetCollisionMask(const PhysBody& r) override {
    if (!r.body) return 0;
    // The engine lists fixtures newest first: the first shape is the last.
    const b2Fixture* first = r.body->GetFixtureList();
    while (first && first->GetNext()) first = first->GetNext();
    return first ? first->GetFilterData().maskBits : 0;
  }
  void SetMaterial(PhysBody& r, const PhysObj_Material& m) override {
    if (!r.body) return;
    // A new density leaves the body's mass as it is until the mass data are summed again, as
    // SetFixed does when it frees a body.
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
      if (Fits(m.friction)) f->SetFriction(F(m.friction));
      if (Fits(m.restitution)) f->SetRestitution(F(m.restitution));
      // The engine asserts a density of zero or more.
      if (Fits(m.density) && m.density >= 0) f->SetDensity(F(m.density));
    }
  }
  void DestroyBody(PhysBody& r) override {
    World* w = Current();
    if (!w || !r.body) return;
    b2Body* b = r.body;
    // The record outlives the body, as the world owns it; emptying it first means whoever still
    // holds it finds null, not a freed body.
    r.body = nullptr;
    w->world.DestroyBody(b);  // its joints say goodbye first
  }
  void DestroyJoint(PhysObj_JointUserData& j) override {
    World* w = Current();
    if (!w || !j.joint) return;
    b2Joint* made = j.joint;
    // The engine calls its destruction listener only for joints that go with a body, so this joint
    // has to be forgotten by hand. Forget empties the record, which is why the pointer was copied
    // first.
    w->Forget(j);
    w->world.DestroyJoint(made);
  }
  void SetHingeMotor(PhysObj_JointUserData& j, bool on, double speed, double maxTorque) override {
    b2RevoluteJoint* h = Hinge(j);
    if (!h || !AllFit({speed, maxTorque})) return;
    h->EnableMotor(on);
    h->SetMotorSpeed(F(speed));
    h->SetMaxMotorTorque(F(maxTorque));
  }
  void SetHingeLimits(PhysObj_JointUserData& j, bool on, double lower, double upper) override {
    b2RevoluteJoint* h = Hinge(j);
    if (!h || !AllFit({lower, upper})) return;
    // The engine asserts that lower is not above upper, so limits given as 0.5 and -0.5 are
    // swapped.
    h->SetLimits(F(std::min(lower, upper)), F(std::max(lower, upper)));
    h->EnableLimit(on);
  }
  PhysObj_JointUserData* MakeLevelJoint(const EdJoint& j, GameObj* end0, GameObj* end1, std::int32_t index0,
                                        std::int32_t index1) override;
  void BuildLines(bool withMaterials) override { PhysicsBase::BuildLines(withMaterials); }
  std::vector<LinkedJoint> LevelJoints() override {
    std::vector<LinkedJoint> out;
    if (World* w = Current())
      for (b2Joint* j = w->world.GetJointList(); j; j = j->GetNext()) {
        auto* r = reinterpret_cast<PhysObj_JointUserData*>(j->GetUserData().pointer);
        // MakeLevelJoint marks its joints as linked; those from an object's definition lack the
        // mark and are left out.
        if (r && r->linked) out.push_back({r, r->gameObjectIndex0, r->gameObjectIndex1});
      }
    // The engine lists joints newest first.
    std::reverse(out.begin(), out.end());
    return out;
  }
  std::vector<SlotBody> SlotBodies() override {
    std::vector<SlotBody> out;
    World* w = Current();
    if (!w) return out;
    for (b2Body* b = w->world.GetBodyList(); b; b = b->GetNext()) {
      const std::uintptr_t p = b->GetUserData().pointer;
      // The ground's user data is a mark, not an address, so it must be passed over before the
      // cast.
      if (b == w->groundBody || p == 0) continue;
      const auto* data = reinterpret_cast<const PhysObj_BodyUserData*>(p);
      if (data->gameObjectIndex != -1 && data->record) out.push_back({data->record, data->gameObjectIndex});
    }
    return out;
  }
  // The anchors are in the engine's units, and the newest joint comes first.
  std::vector<Segment> DistanceJoints() override {
    std::vector<Segment> out;
    if (World* w = Current())
      for (b2Joint* j = w->world.GetJointList(); j; j = j->GetNext())
        if (j->GetType() == e_distanceJoint)
          out.push_back({{j->GetAnchorA().x, j->GetAnchorA().y}, {j->GetAnchorB().x, j->GetAnchorB().y}});
    return out;
  }
};

// Makes a joint between the first bodies of two objects and keeps a record of it, or gives null. A
// null end stands for the ground, and so does an object without a body; two such ends count as one
// body and are refused, as the engine asserts that the ends differ. The indices only pick the
// trace text and are stored for LevelJoints.
PhysObj_JointUserData* Access::MakeLevelJoint(const EdJoint& j, GameObj* end0, GameObj* end1,
                                              std::int32_t index0, std::int32_t index1) {
  World* w = Current();
  if (!w) return nullptr;
  auto refuse = [&](const std::string& why) -> PhysObj_JointUserData* {
    Utils::trace("joint " + j.name + " not made: " + why);
    return nullptr;
  };
  auto body = [&](GameObj* end, const std::string& name, const std::string& tag) {
    if (!end) return w->groundBody;
    if (end->bodies.empty() || !end->bodies.front() || !end->bodies.front()->body) {
      // The end stands at the ground.
      Utils::traceerror("ERROR: " + tag + name);
      return w->groundBody;
    }
    return end->bodies.front()->body;
  };
  b2Body* a = body(end0, j.obj0Name, index0 >= 0 ? "jb0 joint.obj0Name " : "jb0a joint.obj0Name ");
  b2Body* b = body(end1, j.obj1Name, index1 >= 0 ? "jb1 joint.obj1Name " : "jb1a joint.obj1Name ");
  if (a == b) return refuse("one body at both ends");
  const ObjParameters& p = j.objParameters;
  const double w2p = PhysicsBase::w2p;
  b2Joint* made = nullptr;
  switch (j.type) {
    case EdJoint::Type_Rev: {
      // Limits are given in degrees and the engine takes radians: 90 becomes about 1.571. The
      // motor speed is passed on unscaled.
      const double lo = Utils::DegToRad(p.GetValueNumber("rev_lowerangle"));
      const double hi = Utils::DegToRad(p.GetValueNumber("rev_upperangle"));
      const double speed = p.GetValueNumber("rev_motorspeed"),
                   torque = p.GetValueNumber("rev_maxmotortorque");
      const b2Vec2 anchor = ToB2(j.rev_pos * w2p);
      if (!Fits(anchor) || !AllFit({lo, hi, speed, torque})) return refuse("a value out of range");
      b2RevoluteJointDef jd;
      jd.Initialize(a, b, anchor);
      jd.enableLimit = p.GetValueBoolean("rev_enablelimit");
      jd.lowerAngle = F(std::min(lo, hi));
      jd.upperAngle = F(std::max(lo, hi));
      jd.enableMotor = p.GetValueBoolean("rev_enablemotor");
      jd.motorSpeed = F(speed);
      jd.maxMotorTorque = F(torque);
      jd.collideConnected = false;
      made = w->world.CreateJoint(&jd);
      break;
    }
    case EdJoint::Type_Distance: {
      const b2Vec2 p0 = ToB2(j.dist_pos0 * w2p), p1 = ToB2(j.dist_pos1 * w2p);
      if (!Fits(p0) || !Fits(p1)) return refuse("an anchor out of range");
      b2DistanceJointDef jd;
      // Initialize takes the length from the two anchors, and with no stiffness set the joint
      // holds that length rigidly.
      jd.Initialize(a, b, p0, p1);
      jd.collideConnected = false;
      made = w->world.CreateJoint(&jd);
      break;
    }
    case EdJoint::Type_Prismatic: {
      // Translations are lengths and are scaled to the engine's units; speed and force go in as
      // given.
      const double lo = p.GetValueNumber("prismatic_lowertranslation") * w2p;
      const double hi = p.GetValueNumber("prismatic_uppertranslation") * w2p;
      const double speed = p.GetValueNumber("prismatic_motorspeed");
      const double force = p.GetValueNumber("prismatic_maxmotorforce");
      const b2Vec2 anchor = ToB2(j.prism_pos * w2p);
      if (!Fits(anchor) || !AllFit({lo, hi, speed, force, j.prism_pos1.x, j.prism_pos1.y}))
        return refuse("a value out of range");
      const pf::Point d = j.prism_pos1 - j.prism_pos;
      // Dividing by the length makes a unit axis: an offset of (30, 40) has length 50 and gives
      // (0.6, 0.8). The points need no scaling, as only their direction counts.
      const double len = std::hypot(d.x, d.y);
      // Two points in one place give no direction: along x.
      const b2Vec2 axis = len > 0 ? b2Vec2(F(d.x / len), F(d.y / len)) : b2Vec2(1, 0);
      b2PrismaticJointDef jd;
      jd.Initialize(a, b, anchor, axis);
      jd.enableLimit = p.GetValueBoolean("prismatic_enablelimit");
      jd.lowerTranslation = F(std::min(lo, hi));
      jd.upperTranslation = F(std::max(lo, hi));
      jd.enableMotor = p.GetValueBoolean("prismatic_enablemotor");
      jd.motorSpeed = F(speed);
      jd.maxMotorForce = F(force);
      jd.collideConnected = false;
      made = w->world.CreateJoint(&jd);
      break;
    }
    // Other kinds give null without a trace.
    default: return nullptr;
  }
  PhysObj_JointUserData* r = w->Keep(made);
  r->linked = true;
  r->gameObjectIndex0 = index0;
  r->gameObjectIndex1 = index1;
  return r;
}

Access theAccess;

}  // namespace

// The pointer itself stays good from one world to the next, as the object holds no state; null
// only says that there is no world now.
PhysicsAccess* PhysicsBase::Access() { return Current() ? &theAccess : nullptr; }
