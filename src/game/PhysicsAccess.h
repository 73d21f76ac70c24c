#pragma once
// What the game and its objects do with the physics layer's bodies and
// joints. The physics layer answers (game/Upcalls.h: physicsAccess); without
// it there is no world, and no object has bodies or joints to act on.
#include <cstdint>
#include <vector>

#include "platform/Geom.h"

class EdJoint;
class GameObj;
struct PhysBody;
struct PhysObj_JointUserData;
struct PhysObj_Material;

struct PhysicsAccess {
  virtual ~PhysicsAccess() = default;

  // What a body reports: metres, radians; a destroyed body reads all zero.
  struct BodyState {
    pf::Point position, centre, velocity;
    double angle = 0, angularVelocity = 0, mass = 0;
    bool awake = false;
  };
  virtual BodyState Get(const PhysBody& body) = 0;
  virtual void SetAwake(PhysBody& body, bool awake) = 0;
  virtual void SetXForm(PhysBody& body, double x, double y, double angle) = 0;
  virtual void SetLinearVelocity(PhysBody& body, double vx, double vy) = 0;
  virtual void SetAngularVelocity(PhysBody& body, double w) = 0;
  virtual void SetLinearDamping(PhysBody& body, double d) = 0;
  virtual void SetAngularDamping(PhysBody& body, double d) = 0;
  virtual void ApplyTorque(PhysBody& body, double t) = 0;
  // At the body's world centre.
  virtual void ApplyImpulse(PhysBody& body, double ix, double iy) = 0;
  virtual void ApplyForce(PhysBody& body, double fx, double fy) = 0;
  // Fixed: asleep and without mass; else the mass of its shapes.
  virtual void SetFixed(PhysBody& body, bool fixed) = 0;
  virtual void SetSensor(PhysBody& body, bool sensor) = 0;
  // Every shape of the body, re-filtered at once.
  virtual void SetCollisionMask(PhysBody& body, std::int32_t mask) = 0;
  // Of its first shape; 0 without shapes.
  virtual std::int32_t GetCollisionMask(const PhysBody& body) = 0;
  // Every shape takes the material; the mass stays.
  virtual void SetMaterial(PhysBody& body, const PhysObj_Material& material) = 0;
  // Destroys the body and every joint on it; the joints leave every
  // object's lists.
  virtual void DestroyBody(PhysBody& body) = 0;
  // Destroys the joint (once) and takes it out of every object's lists.
  virtual void DestroyJoint(PhysObj_JointUserData& joint) = 0;

  // A hinge's motor and limits (radians; the limits are put in order).
  virtual void SetHingeMotor(PhysObj_JointUserData& joint, bool on, double speed, double maxTorque) = 0;
  virtual void SetHingeLimits(PhysObj_JointUserData& joint, bool on, double lower, double upper) = 0;

  // A level joint between two objects' first bodies (null: the ground),
  // carrying the ends' pool slots (-1 for none); null, with a trace line,
  // when the engine would refuse it.
  virtual PhysObj_JointUserData* MakeLevelJoint(const EdJoint& joint, GameObj* end0, GameObj* end1,
                                                std::int32_t index0, std::int32_t index1) = 0;
  // The current level's polygon lines into bodies and line objects: by
  // their materials, or all as static polygons.
  virtual void BuildLines(bool withMaterials) = 0;
  // Every joint of the world that carries level-joint slots, oldest first.
  struct LinkedJoint {
    PhysObj_JointUserData* joint;
    std::int32_t index0, index1;
  };
  virtual std::vector<LinkedJoint> LevelJoints() = 0;
  // Every body of the world that carries a pool slot, in the world's order.
  struct SlotBody {
    PhysBody* body;
    std::int32_t index;
  };
  virtual std::vector<SlotBody> SlotBodies() = 0;
  // The two world anchors (metres) of every distance joint of the world.
  struct Segment {
    pf::Point a, b;
  };
  virtual std::vector<Segment> DistanceJoints() = 0;
};
