// The racing-era car state the object class still carries: what the hero's
// set-up resets, the turbo reset and the background values the hero updates
// each tick. Nothing in play reads them.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/Audio.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

// The range the background turn value wraps within.
constexpr double kBackgroundTurn = 1280;

}  // namespace

// Returns the car state to its starting values. SetupCarFrames picks its clips by the carType set
// here, so it depends on this having run.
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
  // Without any car data the colour index falls back to 0, as GetPlayerInfo would have no entry to
  // return.
  const std::int32_t colour = CarData::carInfo.empty() ? 0 : CarData::GetPlayerInfo().colorIndex;
  const auto rgb = GameVars::GetColorRGBArrayByIndex(colour);
  // The offset is what must be added to a full channel of 255 to reach the wanted one: a red of
  // 200 gives -55.
  carColOffsetR = -255 + rgb[0];
  carColOffsetG = -255 + rgb[1];
  carColOffsetB = -255 + rgb[2];
  carCT = pf::ColorTransform{};
  carCT.redOffset = carColOffsetR;
  carCT.greenOffset = carColOffsetG;
  carCT.blueOffset = carColOffsetB;
  Vehicle_InitBounce();
  ResetTurbo();
  // The race intro's swoop onto the grid (the flag is off in every build).
  if (Game::doRaceIntro) {
    state = 99;
    timer = GameVars::start_swoop_time;
  }
}

void GameObj::ResetTurbo() {
  turboChargeLevel = 0;
  // Mode 2 is the resting mode, in which UpdateTurboOld waits for a full charge and a press; mode
  // 1 is the boost itself.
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
  // A car that stands still, or has no road, does not turn the background.
  const double changeX = Game::road && zvel != 0 ? Game::road->GetRoadChangeX(zpos) : 0;
  GameVars::playerRot -= changeX * 5 * zvel;
  // One correction in each direction is enough while a tick's change stays below the range: -20
  // becomes 1260 and 1300 becomes 20.
  if (GameVars::playerRot < 0) GameVars::playerRot += kBackgroundTurn;
  if (GameVars::playerRot > kBackgroundTurn) GameVars::playerRot -= kBackgroundTurn;
  const double hill = Game::road ? Game::road->GetRoadHillAngleAbsHeight(zpos) : 0;
  // The slope is limited to 30 either way before scaling, so a hill of 30 or more gives -400.
  GameVars::playeryRot = Utils::ScaleToPreLimit(-400, 400, -30, 30, -hill);
}

// ---------------------------------------------------------------- switched off

namespace {

// The state of a car that has crossed the finish line, and those of a crash
// and of waiting to come back.
constexpr std::int32_t kCrossedLine = 90, kExploded = 80, kRespawning = 70, kStartLights = 98;

}  // namespace

// The drift chain decides this one and turboMode decides IsTurboActiveOld. The two can disagree,
// so callers have to stay with one scheme.
bool GameObj::IsTurboActive() const { return turboChain > 0; }

bool GameObj::IsTurboActiveOld() const { return turboMode == 1; }

bool GameObj::IsTurboReadyToUse() const { return turboMode == 2 && turboChargeLevel >= 1; }

void GameObj::SubtractFromTurbo(double a) {
  // The charge is not reduced while a chain is running, and it stops at 0.
  if (!IsTurboActive()) turboChargeLevel = std::max(0.0, turboChargeLevel - a);
}

void GameObj::AddToTurbo(double a) {
  if (a < 0) {
    if (!IsTurboActive()) turboChargeLevel = std::max(0.0, turboChargeLevel + a);
  } else if (IsTurboActive()) {
    // During a boost a gain buys time instead of charge: 0.5 adds 125 ticks. Otherwise it fills
    // the charge up to 1.
    turboTimer += std::int32_t(50 * a * 5);
  } else {
    turboChargeLevel = std::min(1.0, turboChargeLevel + a);
  }
}

void GameObj::UpdateTurbo(bool) {
  // The longer the chain, the higher the top speed, up to turboMaxVel at maxDriftChainForTurbo.
  // UpdateAccelDecel adds this to its limit. turboVel stays 0, so nothing is added to the speed
  // directly.
  turboTopSpeedAdder =
      Utils::ScaleToPreLimit(0, CarData::turboMaxVel, 0, GameVars::maxDriftChainForTurbo, turboChain);
  turboMaxVel = 0.1;
  turboVel = 0;
}

void GameObj::UpdateTurboOld(bool pressed) {
  if (turboMode == 1) {
    turboVel = std::min(turboVel + 0.1, CarData::turboMaxVel);
    // A full charge lasts 152 ticks at this rate, since 151 steps use only 0.9966 of it.
    turboChargeLevel -= 0.0066;
    if (turboChargeLevel <= 0) {
      turboChargeLevel = 0;
      turboMode = 2;
    }
  } else if (turboMode == 2) {
    // After the boost the extra speed fades by 0.1 a tick rather than stopping at once.
    turboVel = std::max(turboVel - 0.1, 0.0);
    if (IsTurboReadyToUse() && pressed) {
      // Other cars can boost too, but only the player's car reports it.
      if (colFlag_isPlayer) Upcalls::achievementsCarEvent(Upcalls::CarEvent::BoostUsed);
      if (colFlag_isPlayer) Upcalls::racingResetOvertakeCollision();
      turboMode = 1;
      turboVel = 0;
    }
  }
  // Sent on every tick that the charge is full, not just when it fills.
  if (colFlag_isPlayer && turboChargeLevel >= 1) Upcalls::achievementsCarEvent(Upcalls::CarEvent::FullBoost);
}

// The camera sits at -13 behind a standing car and draws back to -15 at a speed of 15 or more.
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
  // The offset loses exactly what zpos gains, so their sum stays fixed and the car drives away
  // from the view. With a step of 10, 100 and -15 become 110 and -25, both summing to 85.
  playerCamOffsetZ -= zvel + turboVel;
}

// The last stage before driving: the flag is held up until the timer runs out, then dropped along
// with the switch to state 0.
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
    // Hands over to the start lights with a fresh countdown. The race start flag stays up through
    // the change.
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
  // The smoke lives for one play of its clip; the timer does not end it. It rises faster each tick
  // as yvel falls.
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
  // A car that is still invulnerable ignores the crash completely, including its event.
  if (invulnerableTimer > 0) return;
  Upcalls::achievementsCarEvent(Upcalls::CarEvent::Crashed);
  ResetTurbo();
  driftChainCount = 0;
  xvel = 0;
  frame1 = 0;
  state = kExploded;
  camzvel = zvel + turboVel;
  timer1 = 0;
  // The sideways camera speed points towards the middle of the road: right from the left half,
  // left from the right half.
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
  // Bit 4 of the timer makes the car blink, four ticks hidden and four shown. The branch below
  // makes it visible again, whatever the blink left.
  visible = (std::int32_t(timer) & 4) != 0;
  if (timer >= kRespawnTime) {
    state = 0;
    visible = true;
  }
}

void GameObj::Car_StartOilSlide() { oilSlideTimer = 30; }

void GameObj::PlayerAddHealth(double a) { health = std::clamp(health + a, 0.0, maxHealth); }

void GameObj::Vehicle_UpdateBounce() { vehicle_bounceY = Utils::RandBetweenFloat(0, 2); }

// Adds up the road's bend over the n units ahead of the car, so a longer look feels a curve
// earlier. An n of 0 or less gives no push.
double GameObj::GetCarRoadPush_Racer(std::int32_t n) const {
  if (!Game::road) return 0;
  double sum = 0;
  for (std::int32_t i = 0; i < n; i++) sum += Game::road->GetRoadChangeX(zpos + i);
  return sum * GameVars::player_roadpush;
}

double GameObj::GetCarRoadPush_Player(std::int32_t n) const {
  double rain = Upcalls::racingRainLevel();
  // Tyre type 1 turns the rain level round: 0.25 counts as 0.75, which with a slide scale of 2
  // makes the push 2.5 times as strong.
  if (GameVars::selectedTyres == 1) rain = 1 - rain;  // wet tyres slide in the dry
  return GetCarRoadPush_Racer(n) * (1 + rain * GameVars::rainSlideScale);
}

std::string GameObj::GetRoadPhysicalSurfaceName(double z) const {
  if (!Game::road) return "";
  const double width = Game::road->GetRoadWidth(z);
  // The width is measured from the middle to one side, and a car exactly on the border still
  // counts as on the road. Beyond it, the edge on the car's own side supplies the surface.
  if (xpos < -width || xpos > width) {
    const RoadEdgeDef* edge = RoadData::GetEdgeDefByIndex(xpos < -width ? Game::road->GetRoadEdgeIndexL(z)
                                                                        : Game::road->GetRoadEdgeIndexR(z));
    return edge ? edge->physicalSurface : "";
  }
  const RoadSurfaceDef* surface = Game::road->GetRoadSurfaceDef(z);
  return surface ? surface->physicalSurface : "";
}

const RoadPhysicalSurface* GameObj::GetRoadPhysicalSurface(double z) const {
  return RoadData::GetRoadPhysicalSurfaceByName(GetRoadPhysicalSurfaceName(z));
}

namespace {

// The hill step of a strip: its height change, -1..1 whole steps.
std::int32_t HillStep(const RoadDrawSeg& strip) {
  // A strip without road data counts as level.
  const double change = strip.rs ? strip.rs->changeY : 0;
  const double limit = GameVars::player_yChangeFrameLimit;
  const double step = std::clamp(change * GameVars::player_yChangeFrameMul, -limit, limit);
  // The check for a finite value comes before the conversion, because rounding NaN to an integer
  // has no defined result.
  return std::isfinite(step) ? std::int32_t(std::lround(step)) : 0;
}

// The car's steering frames from full left (-7) over straight to full right.
constexpr std::int32_t kSteerFrames[] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0};
// Plain steering reaches 4 and a drift holds 6. A key moves the drift to 5 or 7, and 7 is the last
// entry on either side of the table.
constexpr std::int32_t kSteerMax = 7, kSteerRange = 4, kDriftSteer = 6;

}  // namespace

void GameObj::Player_PreRenderCallback1(RoadObj&, RoadDrawSeg& strip) {
  // Frame 15 is level road, with 15 frames for each direction of slope.
  frame = std::clamp(15 + HillStep(strip), 0, 30);
  if (colFlag_isPlayer) GameVars::player_yChangeFrame = std::int32_t(frame);
}

// The clip has three rows of eight frames, one for each hill step, and left turns are right turns
// mirrored. A steer of -3 on hill step 1 gives 4 + 8 + 8 = frame 20, flipped.
void GameObj::Player_PreRenderCallback(RoadObj&, RoadDrawSeg& strip) {
  const std::int32_t hill = std::clamp(HillStep(strip), -1, 1);
  double target = 0;
  if (state == 0) {
    const double turn = CarData::maxTurnVel;
    // With no turning speed set, the range would be empty, so the car is drawn straight.
    if (turn > 0) target = std::lround(Utils::ScaleToPreLimit(-kSteerRange, kSteerRange, -turn, turn, xvel));
  } else if (state == 1) {
    // A drift leans the car past full steer; the keys lean it more or less.
    const double lean = (downL ? -1 : 0) + (downR ? 1 : 0);
    // The side comes from the speed at which the drift began, so the car goes on leaning that way
    // even if xvel changes sign meanwhile.
    target = drift_startxVel < 0 ? -kDriftSteer + lean : kDriftSteer + lean;
  }
  if (!std::isfinite(xx)) xx = 0;
  // The drawn steer moves one step a tick towards the target, so going from straight to 4 takes
  // four ticks instead of a jump.
  if (xx < target) xx += 1;
  if (xx > target) xx -= 1;
  const std::int32_t steer = std::clamp(std::int32_t(xx), -kSteerMax, kSteerMax);
  xflip = steer < 0;
  frame = std::clamp(kSteerFrames[steer + kSteerMax] + 8 + 8 * hill, 0, 23);
}

void GameObj::EngineVolumeChange() {
  static const std::string kLoop = "sfx_engine_loop";
  const double s = Utils::ScaleToPreLimit(0, 1, 0, 8, zvel + turboVel);
  // Off the ground the engine runs at a fixed volume and at the pitch of GetGearTimeMax, whatever
  // the speed. On the ground the volume goes from 0.2 at rest to 0.5 at a speed of 8.
  if (ypos < 0) {
    Audio::SetSoundVolume(kLoop, 0.5);
    Audio::SetSoundPitch(kLoop, GameVars::GetGearTimeMax());
    return;
  }
  Audio::SetSoundVolume(kLoop, 0.2 + 0.3 * s);
  Audio::SetSoundPitch(kLoop, GameVars::GetGearTime(s));
}

void GameObj::UpdateAccelDecel(bool accelerate, bool brake) {
  double top = CarData::maxSpeed + turboTopSpeedAdder;
  const std::string surface = GetRoadPhysicalSurfaceName(zpos);
  if (!CarData::carInfo.empty() && !surface.empty() && surface == CarData::GetPlayerInfo().surfaceSpeciality)
    top += 1;
  // However the tuning is set, the car can always reach a speed of 4.
  top = std::max(top, 4.0);
  if (accelerate) {
    // The gain shrinks as the car nears its top speed: 1 below it with a modifier of 0.1, at most
    // 0.1 is added. The clamp then brings a car that is above the limit, as after a boost,
    // straight down to it.
    zvel += std::min(CarData::accel, std::abs(top - zvel) * CarData::accelModifier);
    zvel = std::clamp(zvel, 0.0, top);
  } else if (brake) {
    // Braking takes 5 percent of the speed, but never more than decel, so it gets gentler as the
    // car slows.
    zvel -= std::min(std::abs(zvel) * 0.05, CarData::decel);
    zvel = std::clamp(zvel, 0.0, top);
  } else {
    zvel = std::max(0.0, zvel - CarData::coastDecel);
  }
  // A timed race runs while its mode is set; a car standing in it has lost.
  if (zvel <= 0 && GameVars::raceTimerMode != 0 && !GameVars::playerFailedRace) {
    GameVars::playerFinalZ = zpos;
    GameVars::playerFailedRace = true;
  }
  // The surface slows only a car on the ground. The factor applies again each tick, so two ticks
  // on 0.9 leave 0.81 of the speed.
  if (ypos >= 0)
    if (const RoadPhysicalSurface* ground = RoadData::GetRoadPhysicalSurfaceByName(surface))
      zvel *= ground->topSpeedModifier;
}

namespace {

// The fire markers' reading of the clip into another list, the hero's own
// left as it was.
std::vector<WheelMarker> ReadMarkers(GameObj& o, std::string_view clipName) {
  // GetVellupMarkers can only fill vellup_markers, so the hero's list is moved aside, the result
  // taken out and the list put back. A clip that can't be made returns an empty list.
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
  // The letters follow the order of the car types, so type 0 is c and type 3 is a; a type outside
  // 0 to 3 takes the nearest end. The shadow and the headlights come from car a for every type.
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
