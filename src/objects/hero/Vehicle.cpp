// The racing-era car state the object class still carries: what the hero's
// set-up resets, the turbo reset and the background values the hero updates
// each tick. Nothing in play reads them.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Upcalls.h"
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

// ---------------------------------------------------------------- switched off

namespace {

// The state of a car that has crossed the finish line, and those of a crash
// and of waiting to come back.
constexpr std::int32_t kCrossedLine = 90, kExploded = 80, kRespawning = 70, kStartLights = 98;

}  // namespace

bool GameObj::IsTurboActive() const { return turboChain > 0; }

bool GameObj::IsTurboActiveOld() const { return turboMode == 1; }

bool GameObj::IsTurboReadyToUse() const { return turboMode == 2 && turboChargeLevel >= 1; }

void GameObj::SubtractFromTurbo(double a) {
  if (!IsTurboActive()) turboChargeLevel = std::max(0.0, turboChargeLevel - a);
}

void GameObj::AddToTurbo(double a) {
  if (a < 0) {
    if (!IsTurboActive()) turboChargeLevel = std::max(0.0, turboChargeLevel + a);
  } else if (IsTurboActive()) {
    turboTimer += std::int32_t(50 * a * 5);
  } else {
    turboChargeLevel = std::min(1.0, turboChargeLevel + a);
  }
}

void GameObj::UpdateTurbo(bool) {
  turboTopSpeedAdder =
      Utils::ScaleToPreLimit(0, CarData::turboMaxVel, 0, GameVars::maxDriftChainForTurbo, turboChain);
  turboMaxVel = 0.1;
  turboVel = 0;
}

void GameObj::UpdateTurboOld(bool pressed) {
  if (turboMode == 1) {
    turboVel = std::min(turboVel + 0.1, CarData::turboMaxVel);
    turboChargeLevel -= 0.0066;
    if (turboChargeLevel <= 0) {
      turboChargeLevel = 0;
      turboMode = 2;
    }
  } else if (turboMode == 2) {
    turboVel = std::max(turboVel - 0.1, 0.0);
    if (IsTurboReadyToUse() && pressed) {
      if (colFlag_isPlayer) Upcalls::racingResetOvertakeCollision();
      turboMode = 1;
      turboVel = 0;
    }
  }
}

double GameObj::GetNormalCamOffsetZ() const { return Utils::ScaleToPreLimit(-13, -15, 0, 15, zvel); }

void GameObj::InitPlayer_CrossedLine() {
  state = kCrossedLine;
  xvel = 0;
  ResetTurbo();
  driftChainCount = 0;
}

void GameObj::UpdatePlayer_CrossedLine() {
  zpos += zvel + turboVel;
  playerCamOffsetY += 10;
  playerCamOffsetZ -= zvel + turboVel;
}

void GameObj::UpdatePlayer_RaceStartB() {
  GameVars::raceStartFlag = true;
  timer -= 1;
  if (timer <= 0) {
    state = 0;
    timer = 0;
    GameVars::raceStartFlag = false;
  }
}

void GameObj::UpdatePlayer_RaceStart() {
  GameVars::raceStartFlag = true;
  timer -= 1;
  if (timer <= 0) {
    state = kStartLights;
    timer = GameVars::start_countdown_time;
  }
}

void GameObj::InitWreckSmoke() {
  dobj = GraphicObjects::GetDisplayObjByName("fx_smoke");
  frame = 0;
  frameVel = Utils::RandBetweenFloat(0.6, 1);
  scale = Utils::RandBetweenFloat(1, 2);
  xvel = Utils::RandBetweenFloat(-1, 1);
  yvel = Utils::RandBetweenFloat(-3, -6);
  xpos += Utils::RandBetweenFloat(-50, 50);
  ypos -= Utils::RandBetweenFloat(30, 50);
  zpos -= 0.1;
  alpha = 1;
  alphaVel = -0.01;  // kept, never applied
  updateFunction = [this] { UpdateWreckSmoke(); };
}

void GameObj::UpdateWreckSmoke() {
  timer -= 1;
  if (PlayAnimation()) RemoveObject();
  yvel -= 1;
  xpos += xvel;
  ypos += yvel;
}

void GameObj::InitBigCarExplosion() {
  dobj = GraphicObjects::GetDisplayObjByName("fx_explosion");
  frame = 0;
  frameVel = 1;
  scale = 1;
  updateFunction = [this] { UpdateCarExplosion(); };
}

void GameObj::InitCarExplosion() {
  dobj = GraphicObjects::GetDisplayObjByName("fx_fireball");
  frame = 0;
  frameVel = Utils::RandBetweenFloat(0.5, 1);
  scale = Utils::RandBetweenFloat(1, 2);
  xpos += Utils::RandBetweenFloat(-10, 10);
  ypos = -100;
  updateFunction = [this] { UpdateCarExplosion(); };
}

void GameObj::UpdateCarExplosion() {
  if (PlayAnimation()) RemoveObject();
}

void GameObj::InitPlayerExplode() {
  if (invulnerableTimer > 0) return;
  ResetTurbo();
  driftChainCount = 0;
  xvel = 0;
  frame1 = 0;
  state = kExploded;
  camzvel = zvel + turboVel;
  timer1 = 0;
  camxvel = xpos < 0 ? 10 : -10;
  timer = 30;
}

void GameObj::InitPlayerWaitingToRespawn() {
  dobj_grass_visible = false;
  xvel = 0;
  state = kRespawning;
  xpos = 0;
  timer = 0;
}

void GameObj::UpdatePlayerWaitingToRespawn() {
  // With a respawn time of 0 ticks it comes back at once.
  constexpr double kRespawnTime = 0;
  timer += 1;
  visible = (std::int32_t(timer) & 4) != 0;
  if (timer >= kRespawnTime) {
    state = 0;
    visible = true;
  }
}

void GameObj::Car_StartOilSlide() { oilSlideTimer = 30; }

void GameObj::PlayerAddHealth(double a) { health = std::clamp(health + a, 0.0, maxHealth); }

void GameObj::Vehicle_UpdateBounce() { vehicle_bounceY = Utils::RandBetweenFloat(0, 2); }

double GameObj::GetCarRoadPush_Racer(std::int32_t n) const {
  if (!Game::road) return 0;
  double sum = 0;
  for (std::int32_t i = 0; i < n; i++) sum += Game::road->GetRoadChangeX(zpos + i);
  return sum * GameVars::player_roadpush;
}

double GameObj::GetCarRoadPush_Player(std::int32_t n) const {
  // Wet tyres grip better the harder it rains.
  const double rain = Upcalls::racingRainLevel();
  const double r = GameVars::selectedTyres == 1 ? 1 - rain : rain;
  return GetCarRoadPush_Racer(n) * (1 + r * GameVars::rainSlideScale);
}

namespace {

// The fire markers' reading of the clip into another list, the hero's own
// left as it was.
std::vector<WheelMarker> ReadMarkers(GameObj& o, std::string_view clipName) {
  std::vector<WheelMarker> kept = std::move(o.vellup_markers);
  o.GetVellupMarkers(clipName);
  std::vector<WheelMarker> read = std::move(o.vellup_markers);
  o.vellup_markers = std::move(kept);
  return read;
}

}  // namespace

void GameObj::GetCarDustMarkers(std::string_view clipName) { dust_markers = ReadMarkers(*this, clipName); }

void GameObj::GetCarExhaustMarkers(std::string_view clipName) {
  exhaust_markers = ReadMarkers(*this, clipName);
}

void GameObj::GetCarWheelMarkers(std::string_view clipName) { wheel_markers = ReadMarkers(*this, clipName); }

void GameObj::SetupCarFrames() {
  static constexpr char kLetters[] = {'c', 'b', 'd', 'a'};
  const std::string letter(1, kLetters[std::clamp(carType, 0, 3)]);
  auto clip = [](const std::string& name) { return GraphicObjects::GetDisplayObjByName(name); };
  car_dobj_layer0 = clip("car_a_shadow");
  car_dobj_layer1 = clip("car_" + letter + "_steer_detail_2");
  car_dobj_layer2 = clip("car_" + letter + "_steer_detail_1");
  car_dobj_layer_color = clip("car_" + letter + "_steer_color");
  car_dobj_layer_brakes = clip("car_" + letter + "_brakes");
  car_dobj_layer_exhaust = clip("car_" + letter + "_exhaust");
  car_dobj_layer_headlights = clip("car_a_lights");
  scale = GameVars::scale_car1;
}
