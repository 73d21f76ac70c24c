// The touch tests of physics levels: player objects (named "bug") against
// pickups and switches, and balls against physics objects.
#include <algorithm>

#include "core/EngineDebug.h"
#include "game/Game.h"
#include "objects/Collision.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"

namespace {

constexpr const char* kPlayerName = "bug";

// The list is taken by value, so the filtering leaves the source untouched.
std::vector<GameObj*> Active(std::vector<GameObj*> list) {
  std::erase_if(list, [](const GameObj* o) { return !o->active; });
  return list;
}

}  // namespace

void Collision::PlayerPickupCollision() {
  for (GameObj* player : Active(GameObjects::GetGameObjListByName(kPlayerName)))
    for (const auto& pickup : GameObjects::objs) {
      // killed is read again for each player, so a pickup killed by one player's touch is not
      // offered to the next.
      if (!pickup->active || !pickup->colFlag_canBePickedUp || pickup->killed) continue;
      if (DistBetween(*player, *pickup) < 10 + pickup->radius && pickup->onHitFunction)
        pickup->onHitFunction(player);
    }
}

void Collision::PlayerSwitchCollision() {
  const auto players = Active(GameObjects::GetGameObjListByName(kPlayerName));
  const auto switches = Active(GameObjects::GetGameObjListByName("switch"));
  for (GameObj* player : players)
    for (GameObj* sw : switches) {
      // A player already in the contact list is skipped, which keeps a held switch from firing
      // again. Only a "2way" switch records the contact here, and it does so before its function
      // runs.
      if (sw->Switch_IsInContactList(player) || DistBetween(*player, *sw) >= kSwitchReach) continue;
      if (!sw->doSwitchFunction) continue;
      if (sw->switchType == "2way") sw->Switch_AddToContactList(player);
      if (sw->doSwitchFunction()) Game::DoGameObjSwitch(*sw);
    }
  // A second pass releases players at 30 or more away, so their next approach can press the switch
  // again.
  for (GameObj* sw : switches)
    for (GameObj* player : players)
      if (sw->Switch_IsInContactList(player) && DistBetween(*player, *sw) >= kSwitchReach)
        sw->Switch_RemoveFromContactList(player);
}

void Collision::ProjectileGoPhysObjCollision() {
  for (GameObj* ball : projectileList)
    for (GameObj* o : goPhysObjList) {
      // Squared distances are compared, so no square root is needed.
      const double r = o->radius + 20;
      const double dx = ball->xpos - o->xpos + o->colOffsetX, dy = ball->ypos - o->ypos + o->colOffsetY;
      if (dx * dx + dy * dy < r * r && o->onHitFunction) o->onHitFunction(ball);
    }
}

// The lists hold plain pointers owned elsewhere. Run this before ProjectileGoPhysObjCollision, and
// again once objects have come or gone. An object with both flags lands in both lists.
void Collision::MakeLists() {
  projectileList.clear();
  goPhysObjList.clear();
  for (const auto& o : GameObjects::objs) {
    if (!o->active) continue;
    if (o->colFlag_isBall) projectileList.push_back(o.get());
    if (o->colFlag_isGoPhysObj && !o->killed) goPhysObjList.push_back(o.get());
  }
}

void Collision::Update() {
  // The counters therefore cover the tests made since the previous call.
  stats_numIntersections = stats_numBBTests = stats_numPolyCollisionTests = 0;
  EngineDebug::StartTimer("collision");
  EngineDebug::EndTimer("collision");
}
