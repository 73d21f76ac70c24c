// The racing-era car state the object class still carries: what the hero's
// set-up resets, the turbo reset and the background values the hero updates
// each tick. Nothing in play reads them.
#include "core/Utils.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "road/Road.h"

namespace {

// The range the background turn value wraps within.
constexpr double kBackgroundTurn = 1280;

}  // namespace

void GameObj::InitPlayerVehicle() {
  jumpstate = invulnerableTimer = driftChainPulse = driftChainCount = turboChain = oilSlideTimer = 0;
  upReleasedTimer = upHeldTimer = 0;
  xx = dobj_grass_frame = wheelFrame = 0;
  lastPress = dobj_grass_visible = false;
  dobj_grass = nullptr;
  dobj2 = nullptr;
  currentLap = 0;
  playerSteerAmt = 0;
  carType = GameVars::selectedCar;
  health = maxHealth = 1;
  const std::int32_t colour = CarData::carInfo.empty() ? 0 : CarData::GetPlayerInfo().colorIndex;
  const auto rgb = GameVars::GetColorRGBArrayByIndex(colour);
  carColOffsetR = -255 + rgb[0];
  carColOffsetG = -255 + rgb[1];
  carColOffsetB = -255 + rgb[2];
  carCT = pf::ColorTransform{};
  carCT.redOffset = carColOffsetR;
  carCT.greenOffset = carColOffsetG;
  carCT.blueOffset = carColOffsetB;
  Vehicle_InitBounce();
  ResetTurbo();
}

void GameObj::ResetTurbo() {
  turboChargeLevel = 0;
  turboMode = 2;
  turboVel = 0;
  turboTopSpeedAdder = 0;
  turboTimer = GameVars::player_turboMaxRechargeTime;
  turboChain = 0;
}

void GameObj::Vehicle_InitBounce() {
  vehicle_bounceTimer = 0;
  vehicle_bounceY = 0;
}

void GameObj::Player_SetBackgroundPos() {
  const double changeX = Game::road && zvel != 0 ? Game::road->GetRoadChangeX(zpos) : 0;
  GameVars::playerRot -= changeX * 5 * zvel;
  if (GameVars::playerRot < 0) GameVars::playerRot += kBackgroundTurn;
  if (GameVars::playerRot > kBackgroundTurn) GameVars::playerRot -= kBackgroundTurn;
  const double hill = Game::road ? Game::road->GetRoadHillAngleAbsHeight(zpos) : 0;
  GameVars::playeryRot = Utils::ScaleToPreLimit(-400, 400, -30, 30, -hill);
}
