#pragma once
// The world and the records the engine's user data point to (this folder
// only).
#include <box2d/box2d.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "physics/PhysicsBase.h"

// The engine body and joint an object lists; freed with the world. A
// destroyed one is kept, emptied.
struct PhysBody {
  b2Body* body = nullptr;
};
struct PhysObj_JointUserData {
  b2Joint* joint = nullptr;
  // A level joint's ends: the pool slots of the objects found by id (-1 for
  // none); a definition joint carries none.
  bool linked = false;
  std::int32_t gameObjectIndex0 = -1, gameObjectIndex1 = -1;
};

namespace physics_internal {

struct PhysObj_BodyUserData {
  std::string type;
  std::string bodyName;
  std::int32_t gameObjectIndex = -1;
  std::int32_t id = 0;
  PhysBody* record = nullptr;

  PhysObj_BodyUserData Clone() const { return *this; }
};

using ShapeUserData = PhysShape;

// The engine reports contacts inside its step, where the world may not be
// changed; they are kept here and reach the objects after it.
class ContactListener : public b2ContactListener {
 public:
  enum class Kind { Add, Persist, Remove };
  struct Event {
    Kind kind;
    std::int32_t index1, index2;  // pool slots, -1 for none
    PhysContactPoint point;
  };
  std::vector<Event> events;
  std::vector<b2Contact*> begun;
  // Contacts ended outside a step (a body destroyed) are not routed.
  bool stepping = false;
  std::shared_ptr<const std::vector<Event>> routed;  // what the objects' hitContactPoint show

  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void Keep(Kind kind, b2Contact* c);
};

// A joint the engine destroys with its body leaves every object's lists.
class DestructionListener : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
};

struct World {
  b2World world{b2Vec2(0, static_cast<float>(PhysicsBase::physGravity))};
  b2Body* groundBody = nullptr;
  // The last mouse joint a definition made; nothing reads it.
  b2MouseJoint* mouseJoint = nullptr;
  std::vector<std::unique_ptr<PhysBody>> bodies;
  std::vector<std::unique_ptr<PhysObj_JointUserData>> joints;
  std::vector<std::unique_ptr<PhysObj_BodyUserData>> bodyData;
  std::vector<std::unique_ptr<ShapeUserData>> shapeData;
  ContactListener listener;
  DestructionListener destruction;

  // A record for a joint just made (its user data points to it).
  PhysObj_JointUserData* Keep(b2Joint* joint);
  // The joint's record emptied and out of every pool object's lists.
  void Forget(PhysObj_JointUserData& joint);
};

// The world of the last level start, or null.
World* Current();

// The largest magnitude of a value handed to the engine (metres, radians,
// newtons...): far beyond any level, and squares of it stay well inside a
// float, so its sums and products cannot overflow.
inline constexpr double kMaxValue = 1e9;
// A double as a float, infinite (never undefined) when out of a float's range.
float F(double d);
b2Vec2 ToB2(pf::Point p);
// Finite and within kMaxValue.
bool Fits(double d);
bool Fits(b2Vec2 p);
bool AllFit(std::initializer_list<double> v);
// Whether the engine takes this polygon (its vertices relative to its body)
// without tripping an assertion: the corners are welded, wrapped and measured
// as the engine does it, in floats, so what it would refuse is refused here.
bool PolygonFits(const b2Vec2* v, int n);
// Whether the engine's mass update of the body, made moving and with the
// shape of that density added (none for null), keeps a positive rotational
// inertia about the centre of mass, which it asserts.
bool MassFits(const b2Body& body, const b2Shape* added = nullptr, float density = 0);
// The fixture on the body, unless it would trip that mass update: false.
bool MakeFixture(b2Body& body, const b2FixtureDef& fd);

}  // namespace physics_internal
