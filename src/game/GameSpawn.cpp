// Game objects made from their definitions by name.
#include <cmath>
#include <exception>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/EdObj.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

// Plain objects take their z from the graphic's zoffset plus the running sort offset; the two road
// kinds take the caller's z and differ in how they are added to the pool.
enum class Spawn { Plain, Road, RoadBackwards };

// The definition to spawn from, or null with a trace line: a name must have
// a definition and the definition a graphic.
const PhysObj* SpawnableDefinition(std::string_view name) {
  const PhysObj* def = Game::objectDefs ? Game::objectDefs->FindByName(name) : nullptr;
  if (!def) {
    pf::Trace("spawn: no object definition named " + std::string(name));
    return nullptr;
  }
  if (def->graphics.empty()) {
    pf::Trace("spawn: object definition " + std::string(name) + " has no graphic");
    return nullptr;
  }
  return def;
}

// The definition's init method; any failure of it is reported (when debug
// printing is on) and the object stays as far as it got.
void RunInitMethod(GameObj& o, const PhysObj& def) {
  // Set before the call, so the init method can read its parameters from the object.
  o.initFunctionVarString = def.initFunctionParameters;
  const std::string name = def.initFunctionName.value_or("");
  bool ran = false;
  try {
    ran = o.CallByName(name);
  } catch (const std::exception&) {
    // An exception is treated like a missing method: it gives the same trace line, and the spawn
    // carries on.
    ran = false;
  }
  if (!ran) Utils::trace("init function doesn't exist: " + name);
}

GameObj* SpawnObject(Spawn kind, std::string_view name, double x, double y, double z, double rotation,
                     double scale, std::string_view initParams, std::string_view id) {
  // Nothing to make: the pool's inactive spare stands in, so that callers
  // always get an object and nothing of it reaches play.
  const PhysObj* def = SpawnableDefinition(name);
  if (!def) return GameObjects::Spare();
  // The definition is known to have at least one graphic here, and only the first is used for a
  // spawn.
  const PhysObj_Graphic& g = def->graphics.front();
  GameObj* o = kind == Spawn::Plain  ? GameObjects::AddObj(x, y, g.zoffset + Game::zsortoffset)
               : kind == Spawn::Road ? GameObjects::AddObj(x, y, z)
                                     : GameObjects::AddObjBackwards(x, y, z);
  // Road objects have their definition before any init method runs, while plain ones get it only
  // after both. An init method used for plain objects can't rely on physobj, and whatever it
  // stores there is replaced.
  if (kind != Spawn::Plain) o->physobj = def;
  o->dobj = GraphicObjects::GetDisplayObjByName(g.graphicName);
  o->frame = g.frame;
  o->dir = Utils::DegToRad(rotation);
  // The graphic's own scale counts only on the road: a scale of 2 with a graphic scale of 0.5
  // gives 1 there, but 2 for a plain object.
  o->scale = kind == Spawn::Plain ? scale : scale * g.scale;
  o->initParams = std::string(initParams);
  o->id = std::string(id);
  // The graphic's init function goes first and the definition's second. They share
  // initFunctionVarString, so each one's parameters are set just before its own call, and the
  // second replace the first.
  if (!g.goInitFuntion.empty()) {
    o->initFunctionVarString = g.goInitFuntionVarString;
    o->CallByName(g.goInitFuntion);
  }
  RunInitMethod(*o, *def);
  if (kind == Spawn::Plain) o->physobj = def;
  return o;
}

// A placed object's rotation; an unset one is none.
double Rotation(const EdObj& inst) { return std::isnan(inst.rot) ? 0 : inst.rot; }

}  // namespace

// The unnamed text parameter takes a placed object's instance name, which plays no part in the
// spawn. The road versions accept and ignore it in the same way.
GameObj* Game::AddGameObjectAt(std::string_view name, double x, double y, double rotation, double scale,
                               std::string_view, std::string_view initParams, std::string_view id) {
  return SpawnObject(Spawn::Plain, name, x, y, 0, rotation, scale, initParams, id);
}

GameObj* Game::AddRoadGameObjectAt(std::string_view name, double x, double y, double z, double rotation,
                                   double scale, std::string_view, std::string_view initParams,
                                   std::string_view id) {
  return SpawnObject(Spawn::Road, name, x, y, z, rotation, scale, initParams, id);
}

GameObj* Game::AddRoadGameObjectAtBackwards(std::string_view name, double x, double y, double z,
                                            double rotation, double scale, std::string_view,
                                            std::string_view initParams, std::string_view id) {
  return SpawnObject(Spawn::RoadBackwards, name, x, y, z, rotation, scale, initParams, id);
}

void Game::InitLevelPlayFromEditorObjects() {
  // Starts the sort offset afresh; AddEdObj then raises it by 0.01 per object. Objects with equal
  // zoffset thus get distinct z values in placement order, the third one 0.02 above the first.
  zsortoffset = 0;
  if (auto* instances = Levels::GetCurrentLevelInstances())
    for (const auto& inst : *instances)
      if (inst) AddEdObj(*inst);
}

void Game::AddEdObj(const EdObj& inst) {
  const PhysObj* def = objectDefs ? objectDefs->FindByName(inst.typeName) : nullptr;
  std::string params = inst.objParameters.ToString();
  // Only a definition with bodies and no graphic goes to the physics side. An unknown name also
  // takes this branch, where the spawn reports it and returns the spare, so one bad entry does not
  // stop the level from loading.
  if (!def || def->bodies.empty() || !def->graphics.empty()) {
    if (!def || def->bodies.empty()) Utils::trace("inst.typeName " + inst.typeName);
    AddGameObjectAt(inst.typeName, inst.x, inst.y, Rotation(inst), inst.scale, inst.instanceName, params,
                    inst.id);
  } else {
    Upcalls::physicsAddObjectAt(inst.typeName, inst.x, inst.y, Rotation(inst), inst.scale, inst.instanceName,
                                params, inst.id);
  }
  zsortoffset += 0.01;
}

void Game::InitGameObjectsFromRoadEditorObjects() {
  zsortoffset = 0;
  Level* level = Levels::GetCurrent();
  if (!level || !level->roadLayout) return;
  for (const auto& inst : level->roadLayout->GetObjects())
    if (inst) AddEdObj_Road(*inst);
}

void Game::AddEdObj_Road(const EdObj& inst) {
  const PhysObj* def = objectDefs ? objectDefs->FindByName(inst.typeName) : nullptr;
  // Road placement accepts only known definitions without bodies. The others are skipped silently,
  // unlike in AddEdObj.
  if (!def || !def->bodies.empty()) return;
  Utils::trace("inst.typeName " + inst.typeName);
  AddRoadGameObjectAt(inst.typeName, inst.x, inst.y, inst.z, Rotation(inst), inst.scale, inst.instanceName,
                      inst.objParameters.ToString(), inst.id);
  // The road object itself keeps its placed z, so this step affects only plain objects spawned
  // later.
  zsortoffset += 0.01;
}
