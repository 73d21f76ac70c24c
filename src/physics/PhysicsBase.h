#pragma once
// Physics-driven levels: the world that every level start sets up. Only this
// folder sees the physics engine; the rest of the game reaches it through
// these calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/GameVars.h"
#include "platform/Geom.h"

class GameObj;
struct PhysicsAccess;

// A shape the physics layer made: the definition shape it came from (none
// for level lines) and that shape's name.
struct PhysObj_Shape;
struct PhysShape {
  const PhysObj_Shape* origShape = nullptr;
  std::string name;
};

// One contact as the hit slots see it: the two shapes, a world point and the
// normal from the first toward the second (metres; both zero once parted).
struct PhysContactPoint {
  const PhysShape* shape1 = nullptr;
  const PhysShape* shape2 = nullptr;
  pf::Point point;
  pf::Point normal;
};

struct PhysicsBase {
  static constexpr double p2w = 20;                               // metres to pixels
  static constexpr double w2p = 1.0 / 20;                         // pixels to metres
  static constexpr double physGravity = GameVars::gravity * w2p;  // metres/s², downward
  static constexpr double physStep = 1.0 / 80;
  static constexpr std::int32_t physNumIterations = 10;

  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  // A fresh empty world with its ground body, dropping the last one and
  // everything in it; every pool object forgets its bodies and joints.
  static void InitPhysicsWorld();
  // A pool object with the bodies and shapes of the named definition, placed
  // at x, y (pixels), turned rotDeg and scaled; none for an unknown name or a
  // full pool. instanceName is not kept.
  static GameObj* AddPhysObjAt(std::string_view objName, double x, double y, double rotDeg, double scale,
                               std::string_view instanceName, std::string_view initParams,
                               std::string_view id);

  // The current level's polygon lines into bodies, each with its line
  // object: by their materials, or all static polygons of "average".
  static void BuildLines(bool withMaterials);
  // The bodies and joints of the current world (game/PhysicsAccess.h);
  // null without a world.
  static PhysicsAccess* Access();

  // ---- for tests: nothing in play steps the world
  // One step; then the contacts it began (Add) and ended (Remove), in the
  // order reported, and those still touching from an earlier step
  // (Persist), reach the objects' hit slots.
  static void Step();
  static bool HasWorld();
  // Bodies in the world, the ground included, and joints.
  static std::int32_t BodyCount();
  static std::int32_t JointCount();
  // The ground body's user data (-1), or 0 without a world.
  static std::intptr_t GroundUserData();
  // Drops the world, as before the first level start.
  static void Reset();
  // What a test sees of the object's body i (none past its bodies).
  struct BodyInfo {
    double x = 0, y = 0;  // world centre, metres
    double angle = 0;
    double mass = 0;
    bool awake = false;
    bool isStatic = false;
    std::int32_t fixtures = 0;
    double firstRadius = 0;  // of its first shape when a circle, metres
  };
  static bool GetBodyInfo(const GameObj& obj, std::int32_t i, BodyInfo& out);
  static void WakeBody(GameObj& obj, std::int32_t i);
  // And of its joint i (none past its joints or for an empty entry).
  struct JointInfo {
    std::int32_t kind = 0;            // as the joint records number them
    double anchorX = 0, anchorY = 0;  // first anchor, metres
    double axisX = 0, axisY = 0;      // a sliding joint's axis
    bool limit = false, motor = false;
    double lower = 0, upper = 0;  // a hinge's angles, a slider's translations
    // A level joint's ends (-1 for none; both -1 for a definition joint).
    std::int32_t index0 = -1, index1 = -1;
  };
  static bool GetJointInfo(const GameObj& obj, std::int32_t i, JointInfo& out);
};
