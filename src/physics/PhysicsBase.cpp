/*
 * Keeps the one physics world, builds objects' bodies, shapes and joints in it, steps it and hands
 * the contacts on to the objects. Their user data point to records the world owns; a body's record
 * leads back to its object's slot. Values are checked against the engine's limits before they
 * reach it, since it would assert rather than fail. During a step the listener only notes
 * contacts; the slots are called afterwards, when they may change the world. Dropping a world
 * clears what objects hold of it, then raises a count that tells a running Step to stop.
 */
#include "physics/PhysicsBase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsWorld.h"
#include "physics/Triangulate.h"

namespace physics_internal {
namespace {
std::unique_ptr<World> current;
// Counts the worlds made and dropped: a new world may take the freed one's
// address, its number is new.
std::uint64_t generation = 0;
}  // namespace

World* Current() { return current.get(); }

float F(double d) {
  // Converting a double beyond the float range is undefined in C++, so such values become an
  // infinity by hand. NaN fails this comparison too and is passed on as NaN; Fits then refuses
  // either.
  if (std::abs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

b2Vec2 ToB2(pf::Point p) { return b2Vec2(F(p.x), F(p.y)); }

// NaN compares false, so it counts as not fitting without a test of its own.
bool Fits(double d) { return std::abs(d) <= kMaxValue; }

bool Fits(b2Vec2 p) { return Fits(p.x) && Fits(p.y); }

bool AllFit(std::initializer_list<double> v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return Fits(d); });
}

// Goes through the steps by which the engine's polygon set-up turns points into a hull, and says
// no where that set-up would fail. The order of the points does not matter: clockwise or not, the
// hull comes out counter-clockwise.
bool PolygonFits(const b2Vec2* v, int n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (int i = 0; i < n; ++i)
    if (!Fits(v[i])) return false;
  // Corners closer than half the slop are welded into one.
  b2Vec2 ps[b2_maxPolygonVertices];
  int count = 0;
  // Squared distances are compared, so the weld distance is squared as well: a slop of 0.005 welds
  // corners less than 0.0025 apart.
  const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
  for (int i = 0; i < n; ++i) {
    bool unique = true;
    for (int j = 0; j < count && unique; ++j) unique = b2DistanceSquared(v[i], ps[j]) >= weld;
    if (unique) ps[count++] = v[i];
  }
  if (count < 3) return false;
  // The hull, gift-wrapped from the rightmost (then lowest) corner.
  int i0 = 0;
  for (int i = 1; i < count; ++i)
    if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
  b2Vec2 hull[b2_maxPolygonVertices];
  int m = 0;
  for (int ih = i0;;) {
    // Rounding could keep the walk from coming back to its start, so this bound keeps it inside
    // the array.
    if (m >= b2_maxPolygonVertices) return false;
    hull[m] = ps[ih];
    int ie = 0;
    // A point to the right of the line from the current corner to the best one so far takes its
    // place. On one line the farther wins: of (0, 0), (1, 0), (2, 0) and (2, 1), the point (1, 0)
    // is left out and three corners stay.
    for (int j = 1; j < count; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = ps[ie] - hull[m], d = ps[j] - hull[m];
      const float c = b2Cross(r, d);
      if (c < 0.0f || (c == 0.0f && d.LengthSquared() > r.LengthSquared())) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return false;
  for (int i = 0; i < m; ++i)
    if ((hull[(i + 1) % m] - hull[i]).LengthSquared() <= b2_epsilon * b2_epsilon) return false;
  // The area about the first corner, in the engine's order.
  float area = 0;
  // Triangles fanned out from the first corner add up to the area; the corners (0, 0), (1, 0) and
  // (0, 1) give 0.5. A sliver whose sum is lost in rounding is refused.
  for (int i = 0; i < m; ++i) {
    const b2Vec2 e1 = hull[i] - hull[0], e2 = (i + 1 < m ? hull[i + 1] : hull[0]) - hull[0];
    area += 0.5f * b2Cross(e1, e2);
  }
  return area > b2_epsilon;
}

// Sums mass and inertia as the engine does, with the added shape if there is one, and tells
// whether the inertia left about the centre of mass is still a usable positive number. The engine
// asserts that it is above zero, so this has to be asked before a body turns dynamic or gains a
// dense shape. A body of fixed rotation needs no inertia and passes.
bool MassFits(const b2Body& body, const b2Shape* added, float density) {
  if (body.IsFixedRotation()) return true;
  float mass = 0, inertia = 0, spread = 0;
  b2Vec2 centre(0, 0);
  auto add = [&](const b2Shape& shape, float d) {
    if (d == 0.0f) return;
    b2MassData md;
    shape.ComputeMass(&md, d);
    mass += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
    spread += std::abs(md.I);
  };
  // Newest first, as the engine sums its list.
  if (added) add(*added, density);
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) add(*f->GetShape(), f->GetDensity());
  if (!(inertia > 0.0f)) return true;  // no rotational inertia is kept at all
  if (mass > 0.0f) centre *= 1.0f / mass;
  // The inertia is moved from the body's origin to its centre of mass. Mass 2 at distance 3 with
  // 18.5 leaves 0.5, well over the limit of 0.00185. Mass 1 at distance 1000 with 1000000.5 also
  // leaves about 0.5, but the limit is then 100 and the body fails.
  const float about = inertia - mass * b2Dot(centre, centre);
  // Rounding eats an inertia this small against what it was taken from.
  return std::isfinite(inertia) && about > 1e-4f * spread;
}

// A static body takes the shape untested; SetFixed asks MassFits again before it frees one. On
// false the body is unchanged.
bool MakeFixture(b2Body& body, const b2FixtureDef& fd) {
  // The engine updates the mass of a moving body for a shape with density.
  if (body.GetType() == b2_dynamicBody && fd.density > 0 && !MassFits(body, fd.shape, fd.density))
    return false;
  body.CreateFixture(&fd);
  return true;
}

namespace {
std::int32_t Index(b2Fixture* f) {
  const std::uintptr_t p = f->GetBody()->GetUserData().pointer;
  // The ground's user data is a mark rather than an address, so it is ruled out before the cast.
  // The ground has no slot and gives -1.
  if (!current || p == 0 || p == current->groundBody->GetUserData().pointer) return -1;
  return reinterpret_cast<const PhysObj_BodyUserData*>(p)->gameObjectIndex;
}
}  // namespace

void ContactListener::BeginContact(b2Contact* c) {
  if (!stepping) return;
  begun.push_back(c);
  Keep(Kind::Add, c);
}

void ContactListener::EndContact(b2Contact* c) {
  // A contact also ends when one of its bodies is destroyed outside a step; such an end is not
  // reported.
  if (stepping) Keep(Kind::Remove, c);
}

void ContactListener::Keep(Kind kind, b2Contact* c) {
  Event e{kind, Index(c->GetFixtureA()), Index(c->GetFixtureB()), {}};
  e.point.shape1 = reinterpret_cast<const PhysShape*>(c->GetFixtureA()->GetUserData().pointer);
  e.point.shape2 = reinterpret_cast<const PhysShape*>(c->GetFixtureB()->GetUserData().pointer);
  // Sensor contacts have no manifold points, so their point and normal keep their defaults. Of two
  // points the first is used.
  if (c->IsTouching() && c->GetManifold()->pointCount > 0) {
    b2WorldManifold m;
    c->GetWorldManifold(&m);
    e.point.point = {m.points[0].x, m.points[0].y};
    e.point.normal = {m.normal.x, m.normal.y};
  }
  events.push_back(e);
}

void DestructionListener::SayGoodbye(b2Joint* joint) {
  if (current && joint->GetUserData().pointer)
    current->Forget(*reinterpret_cast<PhysObj_JointUserData*>(joint->GetUserData().pointer));
}

PhysObj_JointUserData* World::Keep(b2Joint* joint) {
  // The record sits behind a pointer of its own, so its address, which the engine and the objects
  // hold, stays good while the list grows.
  joints.push_back(std::make_unique<PhysObj_JointUserData>());
  PhysObj_JointUserData* r = joints.back().get();
  r->joint = joint;
  joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(r);
  return r;
}

void World::Forget(PhysObj_JointUserData& joint) {
  // The record itself stays with the world; what goes is its joint and its places in the slots'
  // lists. Erasing closes the gap, so later entries of a list move down by one.
  joint.joint = nullptr;
  auto drop = [&](std::vector<PhysObj_JointUserData*>& list) { std::erase(list, &joint); };
  auto leave = [&](GameObj* obj) {
    if (!obj) return;
    drop(obj->joints);
    drop(obj->jointList);
    if (obj->jointController_joint == &joint) obj->jointController_joint = nullptr;
  };
  for (auto& obj : GameObjects::objs) leave(obj.get());
  leave(GameObjects::spareObject.get());
}

}  // namespace physics_internal

using namespace physics_internal;

namespace {

GameObj* Slot(std::int32_t i) {
  if (i < 0 || i >= static_cast<std::int32_t>(GameObjects::objs.size())) return nullptr;
  return GameObjects::objs[i].get();
}

// One kept contact to the hit slots of its objects (active or not). A slot
// is called from a copy, as it may replace itself; once one has started a
// new world, nothing of the old one is handed on.
void Route(std::uint64_t world, const ContactListener::Event& e, const PhysContactPoint* point) {
  using Kind = ContactListener::Kind;
  GameObj* o1 = Slot(e.index1);
  GameObj* o2 = Slot(e.index2);
  const PhysShape* s1 = point->shape1;
  const PhysShape* s2 = point->shape2;
  const std::string n1 = s1 ? s1->name : "", n2 = s2 ? s2->name : "";
  if (!o1 || !o2) {
    GameObj* o = o1 ? o1 : o2;
    // With one object only, the other side is scenery: just the start of a contact is passed on,
    // with the name of the shape that was hit.
    if (!o || e.kind != Kind::Add) return;
    o->hitShapeName = o1 ? n2 : n1;
    o->hitContactPoint = point;
    if (const GameObj::HitSlot call = o->onHitSceneryFunction) call(nullptr);
    return;
  }
  auto both = [&](const PhysShape* h1, const PhysShape* h2, const std::string& m1, const std::string& m2) {
    // When a contact ends, hitShape keeps its earlier value; only the names and the point are
    // renewed.
    if (e.kind != Kind::Remove) {
      o1->hitShape = h1;
      o2->hitShape = h2;
    }
    o1->hitShapeName = m1;
    o2->hitShapeName = m2;
    o1->hitContactPoint = o2->hitContactPoint = point;
  };
  auto slot = [&](GameObj* o) -> GameObj::HitSlot& {
    return e.kind == Kind::Add       ? o->onHitFunction
           : e.kind == Kind::Persist ? o->onHitPersistFunction
                                     : o->onHitRemoveFunction;
  };
  if (slot(o1)) {
    if (e.kind == Kind::Remove)
      both(nullptr, nullptr, n1, n2);
    else
      both(s2, s1, n2, n1);
    const GameObj::HitSlot call = slot(o1);
    call(o2);
  }
  if (generation != world) return;
  if (slot(o2)) {
    if (e.kind == Kind::Remove)
      both(nullptr, nullptr, n1, n2);
    else
      both(s1, s2, n1, n2);
    const GameObj::HitSlot call = slot(o2);
    call(o1);
  }
}

void AddShapes(World& w, b2Body* body, const PhysObj_Body& def, double scale) {
  for (const PhysObj_Shape& shape : def.shapes) {
    const PhysObj_Material mat = Game::GetPhysMaterialByName(shape.materialName);
    b2FixtureDef fd;
    fd.friction = F(mat.friction);
    fd.restitution = F(mat.restitution);
    fd.density = F(mat.density);
    fd.isSensor = def.sensor;
    fd.filter.categoryBits = static_cast<std::uint16_t>(shape.collisionCategory);
    fd.filter.maskBits = static_cast<std::uint16_t>(shape.collisionMask);
    // The floats are tested, not the doubles, because a value too large for a float has become an
    // infinity by now.
    if (!Fits(fd.friction) || !Fits(fd.restitution) || !Fits(fd.density)) {
      Utils::trace("object shape skipped: material " + shape.materialName + " out of range");
      continue;
    }
    auto make = [&](const b2Shape& made) {
      fd.shape = &made;
      if (!MakeFixture(*body, fd)) {
        Utils::trace("object shape skipped: " + shape.name + " too far from its body to turn");
        return;
      }
      w.shapeData.push_back(std::make_unique<ShapeUserData>(ShapeUserData{&shape, shape.name}));
      // The engine puts a new fixture at the head of the list, so this is the one just made. Its
      // name and shape live in the world's own list, which must outlast it.
      body->GetFixtureList()->GetUserData().pointer =
          reinterpret_cast<std::uintptr_t>(w.shapeData.back().get());
    };
    const double k = PhysicsBase::w2p * scale;
    if (shape.type == PhysObj_Shape::Type_Circle) {
      b2CircleShape c;
      c.m_radius = F(shape.circle_radius * k);
      c.m_p = ToB2(shape.circle_pos * k);
      if (!Fits(c.m_radius) || !(c.m_radius > 0) || !Fits(c.m_p)) {
        Utils::trace("object circle skipped: radius " + std::to_string(c.m_radius));
        continue;
      }
      make(c);
      continue;
    }
    if (shape.poly_points.size() < 3) continue;
    const auto tris = Triangulate().process(shape.poly_points);
    if (!tris) {
      Utils::trace("object failed triangulating: " + std::to_string(shape.poly_points.size()));
      continue;
    }
    // The result is a flat list of points, three to a triangle: 12 points make 4 triangles, each a
    // fixture of its own.
    for (std::size_t t = 0; t + 2 < tris->size(); t += 3) {
      b2Vec2 v[3];
      for (int i = 0; i < 3; ++i) v[i] = ToB2(*(*tris)[t + i] * k);
      if (!PolygonFits(v, 3)) {
        Utils::trace("object failed triangulating: " + std::to_string(shape.poly_points.size()));
        continue;
      }
      b2PolygonShape poly;
      poly.Set(v, 3);
      make(poly);
    }
  }
}

// A joint of a definition between two of the object's bodies, or null (with
// a trace line) for what the engine would refuse: one body at both ends,
// points not finite, a kind it does not know.
PhysObj_JointUserData* AddDefinitionJoint(World& w, const PhysObj& def, EdJoint& j, const GameObj& obj,
                                          pf::Point origin, double scale, double c, double s) {
  // Scales, turns and then moves a point, as the bodies themselves were placed. With scale 2 and a
  // turn of 90 degrees, (1, 0) in engine units ends 2 along y from the origin.
  auto place = [&](pf::Point p) {
    p = p * PhysicsBase::w2p;
    return ToB2(pf::Point{origin.x + scale * (p.x * c - p.y * s), origin.y + scale * (p.x * s + p.y * c)});
  };
  auto end = [&](const std::string& name) {
    // A negative index falls back to the object's first body.
    const std::int32_t i = std::max(0, def.BodyIndexFromName(name));
    return i < static_cast<std::int32_t>(obj.bodies.size()) ? obj.bodies[i]->body : nullptr;
  };
  b2Body* a = end(j.obj0Name);
  b2Body* b = end(j.obj1Name);
  auto refuse = [&](const std::string& why) -> PhysObj_JointUserData* {
    Utils::trace("joint " + j.name + " of " + def.name + " not made: " + why);
    return nullptr;
  };
  if (!a || !b) return refuse("an end has no body");
  b2Joint* made = nullptr;
  switch (j.type) {
    case EdJoint::Type_Rev: {
      if (a == b) return refuse("one body at both ends");
      const b2Vec2 anchor = place(j.rev_pos);
      if (!Fits(anchor) ||
          !AllFit({j.rev_lowerAngle, j.rev_upperAngle, j.rev_motorSpeed, j.rev_maxMotorTorque}))
        return refuse("anchor, limits or motor out of range");
      b2RevoluteJointDef jd;
      jd.Initialize(a, b, anchor);
      jd.enableLimit = j.rev_enableLimit;
      // Unlike a level joint's limits, these go in as radians, with no conversion from degrees.
      jd.lowerAngle = static_cast<float>(std::min(j.rev_lowerAngle, j.rev_upperAngle));
      jd.upperAngle = static_cast<float>(std::max(j.rev_lowerAngle, j.rev_upperAngle));
      jd.enableMotor = j.rev_enableMotor;
      jd.motorSpeed = static_cast<float>(j.rev_motorSpeed);
      jd.maxMotorTorque = static_cast<float>(j.rev_maxMotorTorque);
      jd.collideConnected = false;
      made = w.world.CreateJoint(&jd);
      break;
    }
    case EdJoint::Type_Prismatic: {
      if (a == b) return refuse("one body at both ends");
      const b2Vec2 anchor = place(j.prism_pos);
      if (!Fits(anchor) ||
          !AllFit({j.prism_lowerTranslation * PhysicsBase::w2p, j.prism_upperTranslation * PhysicsBase::w2p,
                   j.prism_motorSpeed, j.prism_maxMotorForce}))
        return refuse("anchor, limits or motor out of range");
      // The definition's axis angle is dropped as it is used: the axis is
      // always along x.
      j.prism_axisangle = 0;
      b2PrismaticJointDef jd;
      jd.Initialize(a, b, anchor, b2Vec2(1, 0));
      const double lo = j.prism_lowerTranslation * PhysicsBase::w2p;
      const double hi = j.prism_upperTranslation * PhysicsBase::w2p;
      jd.enableLimit = j.prism_enableLimit;
      jd.lowerTranslation = static_cast<float>(std::min(lo, hi));
      jd.upperTranslation = static_cast<float>(std::max(lo, hi));
      jd.enableMotor = j.prism_enableMotor;
      jd.motorSpeed = static_cast<float>(j.prism_motorSpeed);
      jd.maxMotorForce = static_cast<float>(j.prism_maxMotorForce);
      jd.collideConnected = false;
      made = w.world.CreateJoint(&jd);
      break;
    }
    case EdJoint::Type_Distance: {
      if (a == b) return refuse("one body at both ends");
      const b2Vec2 p0 = place(j.dist_pos0), p1 = place(j.dist_pos1);
      if (!Fits(p0) || !Fits(p1)) return refuse("anchor out of range");
      b2DistanceJointDef jd;
      jd.Initialize(a, b, p0, p1);
      float stiffness = 0, damping = 0;
      // At a frequency of 0 both results are 0, so the joint is not a spring and holds its anchors
      // at their starting distance.
      b2LinearStiffness(stiffness, damping, 0, 0.1f, a, b);
      jd.damping = damping;
      jd.collideConnected = false;
      made = w.world.CreateJoint(&jd);
      break;
    }
    case EdJoint::Type_Mouse: {
      if (a == w.groundBody) return refuse("one body at both ends");
      b2MouseJointDef jd;
      // The second end is not used: the joint pulls the first body from the ground. Its target is
      // the body's own place, so there is no pull at first.
      jd.bodyA = w.groundBody;
      jd.bodyB = a;
      jd.target = a->GetPosition();
      jd.maxForce = 30000 * a->GetMass();
      b2LinearStiffness(jd.stiffness, jd.damping, 10, 0.7f, w.groundBody, a);
      // The engine asserts a force, stiffness and damping of zero or more.
      if (!(jd.maxForce >= 0 && jd.stiffness >= 0 && jd.damping >= 0) ||
          !AllFit({jd.maxForce, jd.stiffness, jd.damping}))
        return refuse("the body's mass gives no pull");
      made = w.world.CreateJoint(&jd);
      w.mouseJoint = static_cast<b2MouseJoint*>(made);
      break;
    }
    default: return refuse("no such kind");
  }
  return w.Keep(made);
}

}  // namespace

namespace {
// Nothing may point into the world about to go, in active slots or not.
void ForgetWorld() {
  auto forget = [](GameObj* obj) {
    if (!obj) return;
    obj->bodies.clear();
    obj->joints.clear();
    obj->jointList.clear();
    obj->jointController_joint = nullptr;
    obj->hitShape = nullptr;
    obj->hitContactPoint = nullptr;
  };
  for (auto& obj : GameObjects::objs) forget(obj.get());
  forget(GameObjects::spareObject.get());
  current.reset();
  // Route and Step hold the old number and stop when it no longer matches.
  ++generation;
}
}  // namespace

void PhysicsBase::InitPhysicsWorld() {
  // An earlier world is dropped first, so objects still standing in slots lose their bodies and
  // joints.
  ForgetWorld();
  current = std::make_unique<World>();
  current->world.SetAllowSleeping(true);
  b2BodyDef groundDef;  // static, no fixtures
  // All bits set marks the ground. Code that reads a body's user data as an address has to rule
  // the ground out first.
  groundDef.userData.pointer = static_cast<std::uintptr_t>(-1);
  current->groundBody = current->world.CreateBody(&groundDef);
  current->world.SetContactListener(&current->listener);
  current->world.SetDestructionListener(&current->destruction);
}

// Builds an object from its definition: bodies with their shapes first, then the joints that look
// those bodies up, and the init function last, once all is in place. The name and range checks
// come before a slot is taken, so such a refusal leaves no half-made object.
GameObj* PhysicsBase::AddPhysObjAt(std::string_view objName, double x, double y, double rotDeg, double scale,
                                   std::string_view, std::string_view initParams, std::string_view id) {
  PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(objName) : nullptr;
  if (!def) {
    Utils::trace("error in AddPhysObjAt() - can't find object " + std::string(objName));
    return nullptr;
  }
  if (!current) InitPhysicsWorld();
  const double rot = Utils::DegToRad(rotDeg);
  const double c = std::cos(rot), s = std::sin(rot);
  const double mx = x * w2p, my = y * w2p;
  auto place = [&](pf::Point p) {  // scale x (p turned by rot), then moved to (x, y)
    return pf::Point{mx + scale * (p.x * c - p.y * s), my + scale * (p.x * s + p.y * c)};
  };
  // Every body where the engine can hold it (a float, and room to move).
  bool fits = AllFit({mx, my, rot, scale});
  for (const PhysObj_Body& bd : def->bodies) fits = fits && Fits(ToB2(place(bd.pos * w2p)));
  if (!fits) {
    Utils::trace("error in AddPhysObjAt() - placement out of range for " + std::string(objName));
    return nullptr;
  }
  GameObj* obj = GameObjects::AddObj(x, y, 0);
  if (!obj || obj == GameObjects::Spare()) return nullptr;  // the pool is full
  // AddObj got game units; from here x and y are in engine units, as the joints' origin needs
  // them.
  x *= w2p;
  y *= w2p;
  obj->bodies.clear();
  obj->joints.clear();
  obj->initParams = initParams;
  obj->id = id;
  obj->physobj = def;
  obj->initFunctionVarString = def->initFunctionParameters;
  obj->dir = rot;
  obj->scale = scale;
  obj->colFlag_isPhysObj = true;
  obj->isPhysObj = true;
  obj->physObjOffsetX = obj->physObjOffsetY = 0;
  obj->keepAwakeFunction = nullptr;
  obj->InitKeepAwakeFunction();
  if (def->bodies.size() > 1) Utils::trace("AddPhysObjAt() - more than one body: " + std::string(objName));
  World& w = *current;
  for (const PhysObj_Body& bd : def->bodies) {
    b2BodyDef bdef;
    bdef.type = bd.fixed ? b2_staticBody : b2_dynamicBody;
    bdef.position = ToB2(place(bd.pos * w2p));
    bdef.angle = static_cast<float>(rot);
    bdef.linearDamping = 0;
    bdef.angularDamping = 0;
    bdef.awake = false;
    PhysBody* record = w.bodies.emplace_back(std::make_unique<PhysBody>()).get();
    w.bodyData.push_back(std::make_unique<PhysObj_BodyUserData>(
        PhysObj_BodyUserData{std::string(objName), bd.name, obj->listIndex, 0, record}));
    bdef.userData.pointer = reinterpret_cast<std::uintptr_t>(w.bodyData.back().get());
    b2Body* body = w.world.CreateBody(&bdef);
    record->body = body;
    if (!bd.graphics.empty()) {
      const PhysObj_Graphic& g = bd.graphics.front();
      obj->zpos = g.zoffset;
      obj->dobj = GraphicObjects::GetDisplayObjByName(g.graphicName);
      obj->frame = g.frame;
    }
    AddShapes(w, body, bd, scale);
    body->SetBullet(false);
    body->SetAngularVelocity(0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAwake(false);
    obj->bodies.push_back(record);
  }
  // One entry per definition joint, empty where none was made.
  for (EdJoint& j : def->joints)
    obj->joints.push_back(AddDefinitionJoint(w, *def, j, *obj, {x, y}, scale, c, s));
  if (!obj->bodies.empty()) GameObjects::UpdateSingleGOsFromPhysics(*obj);
  const std::string init = def->initFunctionName.value_or("");
  // A missing init function is only reported; the object is returned all the same.
  if (init.empty() || !obj->CallByName(init)) Utils::trace("init function doesn't exist: " + init);
  return obj;
}

void PhysicsBase::Step() {
  if (!current) return;
  World& w = *current;
  const std::uint64_t started = generation;
  ContactListener& l = w.listener;
  l.events.clear();
  l.begun.clear();
  // The engine is locked while it steps and must not be changed from a callback, so the listener
  // only collects.
  l.stepping = true;
  w.world.Step(static_cast<float>(physStep), physNumIterations, physNumIterations);
  l.stepping = false;
  for (b2Contact* c = w.world.GetContactList(); c; c = c->GetNext()) {
    // A contact begun in this step is noted already, so it is sent once as a start and not again
    // as persisting.
    if (!c->IsTouching() || std::find(l.begun.begin(), l.begun.end(), c) != l.begun.end()) continue;
    l.Keep(ContactListener::Kind::Persist, c);
  }
  // The points stay until the next step; the slots may start a new world,
  // which ends the routing of the old one's contacts.
  auto routed = std::make_shared<const std::vector<ContactListener::Event>>(l.events);
  // The listener's share keeps the points alive after this call, and the local share keeps the
  // events alive should a slot drop the world with its listener.
  l.routed = routed;
  for (const ContactListener::Event& e : *routed) {
    // Once a slot has replaced the world, w and l refer to freed memory, so the loop ends without
    // touching them.
    if (generation != started) return;
    Route(started, e, &e.point);
  }
}

bool PhysicsBase::HasWorld() { return current != nullptr; }

std::int32_t PhysicsBase::BodyCount() { return current ? current->world.GetBodyCount() : 0; }

std::int32_t PhysicsBase::JointCount() { return current ? current->world.GetJointCount() : 0; }

std::intptr_t PhysicsBase::GroundUserData() {
  // Gives -1 while there is a world, from the mark set in InitPhysicsWorld, and 0 without one.
  return current ? static_cast<std::intptr_t>(current->groundBody->GetUserData().pointer) : 0;
}

void PhysicsBase::Reset() { ForgetWorld(); }

// On false, out is left as it was. The place is the centre of mass in engine units, which can
// differ from the body's origin.
bool PhysicsBase::GetBodyInfo(const GameObj& obj, std::int32_t i, BodyInfo& out) {
  if (i < 0 || i >= static_cast<std::int32_t>(obj.bodies.size()) || !obj.bodies[i] || !obj.bodies[i]->body)
    return false;
  const b2Body* b = obj.bodies[i]->body;
  out.x = b->GetWorldCenter().x;
  out.y = b->GetWorldCenter().y;
  out.angle = b->GetAngle();
  out.mass = b->GetMass();
  out.awake = b->IsAwake();
  out.isStatic = b->GetType() == b2_staticBody;
  out.fixtures = 0;
  out.firstRadius = 0;
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++out.fixtures;
  // The engine lists fixtures newest first: the first shape is the last.
  const b2Fixture* first = b->GetFixtureList();
  while (first && first->GetNext()) first = first->GetNext();
  if (first && first->GetType() == b2Shape::e_circle) out.firstRadius = first->GetShape()->m_radius;
  return true;
}

bool PhysicsBase::GetJointInfo(const GameObj& obj, std::int32_t i, JointInfo& out) {
  if (i < 0 || i >= static_cast<std::int32_t>(obj.joints.size()) || !obj.joints[i] || !obj.joints[i]->joint)
    return false;
  b2Joint* j = obj.joints[i]->joint;
  // Whatever is not one of these three reads as a mouse joint, the only other kind made here.
  out.kind = j->GetType() == e_revoluteJoint    ? EdJoint::Type_Rev
             : j->GetType() == e_prismaticJoint ? EdJoint::Type_Prismatic
             : j->GetType() == e_distanceJoint  ? EdJoint::Type_Distance
                                                : EdJoint::Type_Mouse;
  out.anchorX = j->GetAnchorA().x;
  out.anchorY = j->GetAnchorA().y;
  out.axisX = out.axisY = 0;
  out.limit = out.motor = false;
  out.lower = out.upper = 0;
  if (j->GetType() == e_prismaticJoint) {
    auto* p = static_cast<b2PrismaticJoint*>(j);
    // The axis is given in the frame of the first body, so it reads the same however that body is
    // turned.
    const b2Vec2 axis = p->GetLocalAxisA();
    out.axisX = axis.x;
    out.axisY = axis.y;
    out.limit = p->IsLimitEnabled();
    out.motor = p->IsMotorEnabled();
    out.lower = p->GetLowerLimit();
    out.upper = p->GetUpperLimit();
  }
  if (j->GetType() == e_revoluteJoint) {
    auto* r = static_cast<b2RevoluteJoint*>(j);
    out.limit = r->IsLimitEnabled();
    out.motor = r->IsMotorEnabled();
    out.lower = r->GetLowerLimit();
    out.upper = r->GetUpperLimit();
  }
  out.index0 = obj.joints[i]->gameObjectIndex0;
  out.index1 = obj.joints[i]->gameObjectIndex1;
  return true;
}

void PhysicsBase::WakeBody(GameObj& obj, std::int32_t i) {
  // An index out of range, an empty record and a body already destroyed are passed over quietly.
  if (i < 0 || i >= static_cast<std::int32_t>(obj.bodies.size()) || !obj.bodies[i] || !obj.bodies[i]->body)
    return;
  obj.bodies[i]->body->SetAwake(true);
}
