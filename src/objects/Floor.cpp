// The floor object, made from its definition and never seen, and the bounce
// and cash values every object the hero meets gives through its definition,
// interpolated by the player's upgrades.
#include <cmath>

#include "core/Num.h"
#include "game/UpgradeItems.h"
#include "objects/GameObj.h"
#include "objects/PhysObjs.h"

void GameObj::InitFloor() { visible = false; }

double GameObj::GetObjectBounceY() const {
  if (!physobj) return 0;
  return UpgradeItems::GetItemValueBetween("enemy_bounce", physobj->player_yv_0, physobj->player_yv_1);
}

double GameObj::GetObjectBounceX() const {
  if (!physobj) return 0;
  return UpgradeItems::GetItemValueBetween("enemy_xvel", physobj->player_xv_0, physobj->player_xv_1);
}

std::int32_t GameObj::GetObjectCash() const {
  if (!physobj) return 0;
  return ToInt32(
      UpgradeItems::GetItemValueBetween("biscuits", physobj->player_cash_0, physobj->player_cash_1));
}
