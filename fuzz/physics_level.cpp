// A physics level from any levels-document text: its first level's lines
// (every line material, fixed and moving), the objects that have bodies and
// its joints made in a fresh world, then a few ticks stepped with every
// contact routed. The hit slots of the built objects also do what play's
// slots may: start a new world, fix or free their bodies, drop them, move
// them, and read the shape and point they were handed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ExternalData.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "physics/PhysicsBase.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {

constexpr std::int32_t kPool = 48;
constexpr int kTicks = 6;

const bool kReady = [] {
  fuzz_support::LoadParameterDefinitions();
  ExternalData::ParseEmbedded(ExternalData::xml, ExternalData::objectsPath);
  Game::LoadPhysMaterials();
  Game::objectDefs = std::make_unique<PhysObjs>();
  Game::objectDefs->InitFromXml(ExternalData::xml);
  PolyMaterials::InitOnce(ExternalData::xml);
  // Moving line bodies too, which the game's own materials do not have.
  for (const char* type : {"poly", "surface"}) {
    PolyMaterial m;
    m.name = std::string("loose_") + type;
    m.graphicName = "polyfill";
    m.materialName = "wood";
    m.fixed = false;
    m.initType = type;
    PolyMaterials::list.push_back(m);
  }
  GameObjects::InitOnce(kPool);
  PhysicsBase::ConnectToGame();
  return true;
}();

// What a slot does besides the object's own: picked per object from the
// input's last byte.
enum Action { kNothing, kNewWorld, kToggleFixed, kDropBodies, kMove, kCount };

std::uint32_t control = 0;
int newWorlds = 0;

void Touch(GameObj* self, GameObj* other) {
  // Whatever the slot is handed must be alive (AddressSanitizer reads it).
  volatile std::size_t sink = self->hitShapeName.size();
  if (self->hitShape) sink = sink + self->hitShape->name.size();
  if (const PhysContactPoint* p = self->hitContactPoint) {
    sink = sink + (std::isfinite(p->point.x) ? 1 : 0);
    if (p->shape1) sink = sink + p->shape1->name.size();
    if (p->shape2) sink = sink + p->shape2->name.size();
  }
  if (other) sink = sink + other->hitShapeName.size();
  (void)sink;
}

void Act(GameObj* self) {
  const auto action = static_cast<Action>((control >> (2 * (self->listIndex % 4))) % kCount);
  switch (action) {
    case kNewWorld:
      if (newWorlds++ < 2) PhysicsBase::InitPhysicsWorld();
      break;
    case kToggleFixed: self->SetBodyFixed(-1, (control & 0x100) != 0); break;
    case kDropBodies: self->RemovePhysObj(); break;
    case kMove: self->SetBodyXForm(0, self->listIndex * 1e7, -1e6, 1e5); break;
    default: break;
  }
}

void Wrap(GameObj& o, GameObj::HitSlot& slot) {
  GameObj::HitSlot own = slot;
  GameObj* self = &o;
  slot = [own, self](GameObj* other) {
    Touch(self, other);
    if (own) own(other);
    Touch(self, other);
    Act(self);
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kReady;
  control = size > 0 ? data[size - 1] | (size > 1 ? data[size - 2] << 8 : 0) : 0;
  newWorlds = 0;
  ExternalData::ParseText(ExternalData::levelsXml, fuzz_support::Text(data, size), ExternalData::levelsPath);
  Levels::currentIndex = 0;
  Levels::LoadAll();
  GameObjects::ClearAll();
  PhysicsBase::InitPhysicsWorld();
  if (Levels::list.empty()) return 0;

  Game::InitLines();
  if (auto* instances = Levels::GetCurrentLevelInstances())
    for (const auto& inst : *instances) {
      // Only objects with bodies: the rest never meet the physics layer.
      const PhysObj* def = inst ? Game::objectDefs->FindByName(inst->typeName) : nullptr;
      if (def && !def->bodies.empty() && def->graphics.empty()) Game::AddEdObj(*inst);
    }
  Game::InitJoints();
  // The plain lines into the same world too, as the lines-only start does.
  if (size % 3 == 0) Game::InitLines1();
  Check(PhysicsBase::HasWorld(), "a world after the build");

  for (auto& o : GameObjects::objs)
    if (o->active) {
      Wrap(*o, o->onHitFunction);
      Wrap(*o, o->onHitPersistFunction);
      Wrap(*o, o->onHitRemoveFunction);
      Wrap(*o, o->onHitSceneryFunction);
    }
  for (int t = 0; t < kTicks; ++t) {
    for (auto& o : GameObjects::objs)
      if (o->active && (o->isPhysObj || o->isPolyObject)) o->Update();
    PhysicsBase::Step();
  }
  for (auto& o : GameObjects::objs) {
    if (!o->active) continue;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(o->bodies.size()); ++i) {
      PhysicsBase::BodyInfo info;
      if (PhysicsBase::GetBodyInfo(*o, i, info))
        Check(std::isfinite(info.x) && std::isfinite(info.y), "bodies stay at finite places");
    }
  }
  PhysicsBase::Reset();
  return 0;
}
