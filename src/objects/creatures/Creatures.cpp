// Floor animals, floaters, baddies and biscuits, as stand-ins: drawn from
// the definition's graphic on the play lane (floor animals a little off
// it), cycling their first frames, gone once well behind the hero; nothing
// hits them.
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"

using ObjectHelpers::Behind;
using ObjectHelpers::DrawWithShadow;
using ObjectHelpers::LoopFrames;

namespace {

constexpr double kCreatureLifeBehind = 2000;

void UpdateStandInCreature(GameObj& o) {
  LoopFrames(o, 3);
  if (Behind(o, kCreatureLifeBehind)) o.RemoveObject();
}

void PlaceStandInCreature(GameObj& o, bool floating) {
  // A slot a ride or the boss had keeps its ride start: a plain creature
  // has none.
  o.floaterInitEffectFunction = nullptr;
  o.is3DObject = true;
  if (floating) {
    o.zpos = GameVars::actionZpos;
    o.ypos = -(Vars::GetVarAsNumber("flyer_lowesty") +
               Utils::RandBetweenFloat(0, Vars::GetVarAsNumber("flyer_yrange")));
  } else {
    o.zpos = GameVars::actionZpos + Utils::RandBetweenFloat(-20, 20);
    o.ypos = 0;
  }
  o.frameVel = 0.15;
  o.frame = Utils::RandBetweenInt(0, 2);
  DrawWithShadow(o);
  o.updateFunction = [&o] { UpdateStandInCreature(o); };
}

}  // namespace

void GameObj::InitGummy() { PlaceStandInCreature(*this, false); }
void GameObj::InitGummy_Baddie() {
  PlaceStandInCreature(*this, false);
  name = "baddie";
}
void GameObj::InitGummy_ExtraBounce() { PlaceStandInCreature(*this, false); }
void GameObj::InitFloater_Normal() { PlaceStandInCreature(*this, true); }
void GameObj::InitFloater_Baddie() {
  PlaceStandInCreature(*this, true);
  name = "baddie";
}
void GameObj::InitFloater_ExtraBounce() { PlaceStandInCreature(*this, true); }
void GameObj::InitFloater_Biscuit() { PlaceStandInCreature(*this, true); }
void GameObj::InitFloor_Biscuit() {
  PlaceStandInCreature(*this, true);
  ypos = -100;
}
