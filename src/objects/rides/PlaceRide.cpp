/*
 * Puts the chosen ride down once and traces what becomes of it. OnTickStep does the work on each
 * GenerateObjectsInFront step: it counts the tick, waits for ReadyFor, lets Place set the ride,
 * then compares the ride's state and its rider with what it saw a tick earlier. That memory lives
 * in file-level variables, so Reset has to clear it before another ride can be placed. Ticks
 * without a definition or a hero are not counted.
 */
#include "objects/rides/PlaceRide.h"

#include <cstdint>

#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

GameObj* g_ride = nullptr;
std::int32_t g_lastState = -1;
std::int32_t g_ticks = 0;
bool g_placed = false;
bool g_heroRode = false;

bool ReadyFor(const GameObj& hero, bool onFloor) {
  if (GameVars::isLaunching || hero.state != 0 || hero.IsPlayerRiding()) return false;
  // Heights are negative upwards: -200 counts as near the floor, while -400 passes in the air only
  // if the hero is not rising.
  return onFloor ? hero.ypos > -250 : hero.ypos < -300 && hero.yvel >= 0;
}

GameObj* Place(GameObj& hero) {
  if (PlaceRide::definition == "obj_ceiling_shuttle") {
    GameObj* shuttle = nullptr;
    for (const auto& o : GameObjects::objs)
      if (o->active && o->physobj && o->physobj->name == PlaceRide::definition) shuttle = o.get();
    if (shuttle) hero.ypos = shuttle->ypos + 100;
    return shuttle;
  }
  GameObj* ride = Game::AddRoadGameObjectAt(PlaceRide::definition, 0, 0, GameVars::actionZpos, 0, 1);
  ride->xpos = hero.xpos;
  // Its size in play from the start (the first update would set it).
  ride->scale = Vars::GetVarAsNumber("global_scale");
  // A ride whose set-up left it at height 0 stays on the floor; any other takes the hero's height,
  // in its base height ypos1 too.
  if (ride->ypos != 0) ride->ypos = ride->ypos1 = hero.ypos;
  return ride;
}

}  // namespace

void PlaceRide::OnTickStep(std::string_view step) {
  if (definition.empty() || step != "GenerateObjectsInFront") return;
  GameObj* hero = Game::goPlayer;
  if (!hero) return;
  g_ticks += 1;
  if (!g_placed && ReadyFor(*hero, definition == "obj_ride_trolley")) {
    g_placed = true;
    g_ride = Place(*hero);
    pf::Trace("placed " + definition + " at tick " + std::to_string(g_ticks));
  }
  // Its slot handed on to another object: the ride is over.
  if (g_ride && (!g_ride->active || !g_ride->physobj || g_ride->physobj->name != definition))
    g_ride = nullptr;
  // The remembered state starts at -1, so a waiting ride's state 0 is traced as well.
  if (g_ride && g_ride->state != g_lastState) {
    g_lastState = g_ride->state;
    pf::Trace(definition + " state " + std::to_string(g_lastState) + " at tick " + std::to_string(g_ticks));
  }
  // A good end leaves the hero its success trail.
  const bool rides = g_ride && hero->playerRidingGO == g_ride;
  // Holds only on the tick the hero leaves the ride, so the end is traced once.
  if (g_heroRode && !rides)
    pf::Trace(definition + (hero->successTrailTimer > 0 ? " ride succeeded" : " ride failed") + " at tick " +
              std::to_string(g_ticks));
  g_heroRode = rides;
}

bool PlaceRide::IsRide(std::string_view name) {
  for (std::string_view ride : rides)
    if (ride == name) return true;
  return false;
}

void PlaceRide::Reset() {
  definition.clear();
  g_ride = nullptr;
  g_lastState = -1;
  g_ticks = 0;
  g_placed = false;
  g_heroRode = false;
}
