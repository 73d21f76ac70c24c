#pragma once
// The one class of live things of a run, on the shared record
// (GameObj_Base.h): every kind's fields, which Init leaves as the slot's
// previous occupant left them (reals not-a-number from construction unless
// given below), and every behaviour and init method.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/GameObj_Base.h"
#include "platform/Geom.h"

struct RoadPhysicalSurface;

// The marker points of one frame of a marker clip, in its own coordinates
// and mirrored (hero/Markers.cpp).
struct WheelMarker {
  std::vector<pf::Point> points, points_xflip;

  void AddPoint(double x, double y);
  // Point i of either list; (0, 0) outside it.
  pf::Point GetPoint(std::int32_t index, bool flip) const;
  // A random one; (0, 0) when there is none.
  pf::Point GetRandomPoint(bool flip = false) const;
};

// A rigid link between an attach point on the hero and one on the ride it
// hangs from, each in its object's unscaled, unturned clip units; the
// length in world units. The two ends are those of the last step.
struct PlayerRope {
  double player_offsetX = 0, player_offsetY = 0;
  double go_offsetX = 0, go_offsetY = 0;
  double distance = 0;
  pf::Point ropePosA, ropePosB;

  PlayerRope() = default;
  PlayerRope(double playerOffsetX, double playerOffsetY, double goOffsetX, double goOffsetY, double length)
      : player_offsetX(playerOffsetX),
        player_offsetY(playerOffsetY),
        go_offsetX(goOffsetX),
        go_offsetY(goOffsetY),
        distance(length) {}
  // The point at the rope's length from the ride's attach point toward the
  // hero's (straight to the right when they meet); both ends kept (Rope.cpp).
  pf::Point Update(const GameObj& hero, const GameObj& ride);
  const pf::Point& GetRopePosA() const { return ropePosA; }
  const pf::Point& GetRopePosB() const { return ropePosB; }
  void SetOffsetB(const pf::Point& p) {
    go_offsetX = p.x;
    go_offsetY = p.y;
  }
};

// Every kind's fields and every behaviour and init method.
class GameObj final : public GameObj_Base {
 public:
  GameObj() = default;

  // ---- the hero: set-up, flight and the rocket dive (hero/Hero.cpp)
  // 0 flying (also while launching or riding), 9 caught by the boss, 10
  // stopping, 11 stopped.
  static constexpr std::int32_t playerState_Caught = 9, playerState_Stopping = 10, playerState_Stopped = 11;
  // The creature or vehicle the hero rides, or null.
  GameObj* playerRidingGO = nullptr;
  // The scale the hero was made with; larger means a ride enlarged it.
  double origScale = kUnset;
  // The top x speed the last limit allowed.
  double maxXvel = kUnset;
  // The fresh press seen at the last tick without a dive.
  bool playerButtonDown = false;
  // 0 no dive; 1 on its first tick, one more each tick after.
  std::int32_t playerButtonTimePressed = 0;
  // Ticks of success trail left; the hero counts as attacking meanwhile.
  std::int32_t successTrailTimer = 0;
  double playerCamOffsetX = kUnset, playerCamOffsetY = kUnset, playerCamOffsetZ = kUnset;
  // One set of fire-marker points per frame of the marker clip.
  std::vector<WheelMarker> vellup_markers;
  void InitPlayer();
  void UpdatePlayer();
  // x speed between the lowest and the top speed of the "topspeed" level.
  void PlayerLimitSpeedX();
  // Rising at least the lowest upward speed.
  void PlayerLimitSpeedY();
  // Stops the hero once both speeds are down to the thresholds in play.
  void PlayerCheckForTooSlow();
  bool IsPlayerAttacking() const;
  void PlayerResetDiveAttack();
  // State 10: sliding to a stop on the floor.
  void InitPlayerDie();
  // State 9: thrown back by the boss, falling.
  void InitPlayerDieBoss();
  void DecreaseZvel();

  // ---- the hero: bounces, hits, cash and rides (hero/HeroHits.cpp)
  void PlayerHitFloor();
  // The hero's hit slot: what meeting the other object does.
  void OnHitPlayer(GameObj* other);
  void PlayerHitChangeXvel(GameObj* other);
  void PlayerHitChangeXvel_Floor(GameObj* floor);
  void PlayerHitChangeYvel(GameObj* other);
  void PlayerBounce(GameObj* other);
  // Pays what the other object is worth, with the zone and mode multipliers.
  void PlayerAddHitterCash(GameObj* other);
  void PlayerChangeBounceAnim();
  void GenerateFloorBounce();
  void InitHitStars();
  void InitBadStars();
  void InitCashParticles(std::int32_t amount);
  bool IsPlayerRiding() const;
  // The ride protocol: a ride takes the hero and ends in one of three ways.
  void StartPlayerRide(GameObj* ride);
  void StopPlayerRide_Success();
  void StopPlayerRide_Fail();
  void StopPlayerRideWhenHitBoss();
  void RemoveAnyRidingObjects();
  void UpdatePlayerFromPos(double x, double y, std::optional<double> newDir = std::nullopt);
  void StartBossMusic();
  void StopBossMusic();
  // On any object: one of its definition's hit sounds, quietly.
  void PlayPlayerHitAnimalSound();

  // ---- the hero's drawing and cameras (hero/HeroCamera.cpp)
  void RenderPlayer(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void PlayerDoNormalCamera();
  void PlayerDoSpaceVellupCamera();
  void PlayerDoLaunchingCamera();
  // Turns current toward target by step the shorter way (radians, 0..2 pi).
  static double RotateToRequiredRot(double current, double step, double target);
  static bool NearRot(double a, double b, double tol);
  static double AddRot(double angle, double delta);
  // Utils::NormalizeRot.
  static double NormalizeRot(double angle);

  // ---- the racing-era vehicle state the hero still resets (hero/Vehicle.cpp)
  double turboChargeLevel = kUnset, turboVel = kUnset, turboTopSpeedAdder = kUnset;
  std::int32_t turboMode = 0, turboTimer = 0, turboChain = 0;
  std::int32_t jumpstate = 0, invulnerableTimer = 0, driftChainPulse = 0, driftChainCount = 0;
  std::int32_t oilSlideTimer = 0, upReleasedTimer = 0, upHeldTimer = 0, currentLap = 0, carType = 0;
  double xx = kUnset, playerSteerAmt = kUnset, dobj_grass_frame = kUnset, wheelFrame = kUnset;
  bool lastPress = false, dobj_grass_visible = false;
  DisplayObj* dobj_grass = nullptr;
  pf::ColorTransform carCT;
  double carColOffsetR = 0, carColOffsetG = 0, carColOffsetB = 0;
  std::int32_t vehicle_bounceTimer = 0;
  double vehicle_bounceY = kUnset;
  // The hero set-up's share: the car fields cleared and its colour.
  void InitPlayerVehicle();
  void ResetTurbo();
  void Vehicle_InitBounce();
  // The racing background values (nothing reads them).
  void Player_SetBackgroundPos();
  // The rest of the car code: nothing in play calls it.
  double turboMaxVel = kUnset, camxvel = kUnset, camzvel = kUnset;
  bool IsTurboActive() const;
  bool IsTurboActiveOld() const;
  bool IsTurboReadyToUse() const;
  void SubtractFromTurbo(double a);
  void AddToTurbo(double a);
  void UpdateTurbo(bool pressed);
  void UpdateTurboOld(bool pressed);
  double GetNormalCamOffsetZ() const;
  void InitPlayer_CrossedLine();
  void UpdatePlayer_CrossedLine();
  void UpdatePlayer_RaceStartB();
  void UpdatePlayer_RaceStart();
  void InitWreckSmoke();
  void UpdateWreckSmoke();
  void InitBigCarExplosion();
  void InitCarExplosion();
  void UpdateCarExplosion();
  void InitPlayerExplode();
  void InitPlayerWaitingToRespawn();
  void UpdatePlayerWaitingToRespawn();
  void Car_StartOilSlide();
  void PlayerAddHealth(double a);
  void Vehicle_UpdateBounce();
  // The sum of the road's x changes over the next n depth units, pushed;
  // the player's slides further in the rain.
  double GetCarRoadPush_Racer(std::int32_t n) const;
  double GetCarRoadPush_Player(std::int32_t n) const;
  // A drift's start speed, and the steering keys held.
  double drift_startxVel = kUnset;
  bool downL = false, downR = false;
  // The hill frame of a sprite from the strip it is drawn in (0..30).
  void Player_PreRenderCallback1(RoadObj& r, RoadDrawSeg& strip);
  // The car's frame (0..23): hill step and steering, mirrored when steering
  // left.
  void Player_PreRenderCallback(RoadObj& r, RoadDrawSeg& strip);
  // The engine loop's volume and pitch by speed.
  void EngineVolumeChange();
  // The speed change of a tick: the pedals, the coasting, the surface.
  void UpdateAccelDecel(bool accelerate, bool brake);
  // The physical surface under the car at road depth z: an edge's beyond
  // the road's width, else the road's. Null when none has the name.
  std::string GetRoadPhysicalSurfaceName(double z) const;
  const RoadPhysicalSurface* GetRoadPhysicalSurface(double z) const;
  std::vector<WheelMarker> wheel_markers, dust_markers, exhaust_markers;
  DisplayObj *car_dobj_layer0 = nullptr, *car_dobj_layer1 = nullptr, *car_dobj_layer2 = nullptr;
  DisplayObj *car_dobj_layer_color = nullptr, *car_dobj_layer_brakes = nullptr;
  DisplayObj *car_dobj_layer_exhaust = nullptr, *car_dobj_layer_headlights = nullptr;
  // The marker points of each frame of the clip, as the fire markers are read.
  void GetCarDustMarkers(std::string_view clipName);
  void GetCarExhaustMarkers(std::string_view clipName);
  void GetCarWheelMarkers(std::string_view clipName);
  // The car's layer clips by its type's letter.
  void SetupCarFrames();

  // ---- the launcher (hero/Launcher.cpp)
  std::string launcher_gfxname, launcher_gfxname1;
  double launcher_xoffset = kUnset, launcher_yoffset = kUnset;
  void InitLauncher();
  void UpdateLauncher();
  void Launcher_StartLaunch();
  void LauncherUpdateCamera();
  void InitLauncherSmoke();
  void InitLauncherSmoke1();
  void UpdateLauncherSmoke();

  // ---- the best-distance marker and the fire markers (hero/Markers.cpp)
  void InitBestDistanceMarker();
  void UpdateBestDistanceMarker();
  void BestDistanceMarker_SetNewDistance(double x);
  // One marker set per frame of the library clip, each child's place.
  void GetVellupMarkers(std::string_view clipName);
  // The set for that frame, the index held within the list; null for none.
  const WheelMarker* GetVellupMarkersAt(double frameIndex) const;

  // ---- the creature base and the floor animals; floaters, baddies and
  // biscuits (creatures/Creatures.cpp)
  std::int32_t changeSpeedTimer = 0;
  std::int32_t existanceTimer = 0;
  void InitRoadObject();
  void GetSimpleCollisionDataFromPhysObj();
  // The statistics of one hit on this creature.
  void HitObj_DoStats();
  void HitGummy(GameObj* other);
  // State 100: out of play, sliding or falling away.
  void StartGummyDead();
  // A baddie's push on the hero: its speed pairs at v between a and b.
  void CreatureGiveBoostToPlayer(double a, double b, double v);
  void InitGummy();
  void InitGummy_Baddie();
  void InitGummy_ExtraBounce();
  void UpdateGummy();
  void RenderGummy(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void UpdateGeneric_Init();
  void UpdateGeneric_Movement();
  void UpdateGeneric_Movement_NoAnim();
  void UpdateGeneric_SpeedChange();
  void UpdateGeneric_OffEdges();
  void UpdateGeneric_Dead();
  void UpdateFloater_YMovement();
  // The set-up every floating thing shares (rides and the boss too): in the
  // hero's lane near its height, drifting a little slower than it.
  void InitFloater();
  void UpdateFloater();
  void InitFloater_Normal();
  void UpdateFloater_Normal();
  void InitFloater_Baddie();
  void InitFloater_ExtraBounce();
  void UpdateFloater_ExtraBounce();
  void InitFloater_Biscuit();
  void UpdateFloater_Biscuit();
  void InitFloor_Biscuit();
  void UpdateFloor_Biscuit();
  void FloaterStartDeath();
  // A smoke puff of the parent (taken at its position): from a sheep
  // plane's exhaust in its tint, or untinted.
  void InitPlaneSmoke(GameObj* parent);
  void InitFartSmoke(GameObj* parent);
  void UpdatePlaneSmoke();
  void RenderPlaneSmoke(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);

  // ---- the boss (Boss.cpp)
  double bossPlayerScale = kUnset, bossTimer1 = kUnset, bossTimer2 = kUnset;
  std::int32_t bossCurrentZone = 0;
  bool debounceButtonDown = false;
  // 0 waiting, 1 sucking the hero in, 3 beaten, 4 has caught the hero, 10
  // has won and retreats.
  static constexpr std::int32_t bossState_Waiting = 0, bossState_Sucking = 1, bossState_Beaten = 3,
                                bossState_Caught = 4, bossState_Won = 10;
  void InitBoss();
  void UpdateBoss();
  // The ride callback: catches a hero too slow, else sucks it in.
  void HitBoss();
  // At its zone's end, or at the hero once the hero has passed it.
  void BossSetXpos();
  void Boss_Destroyed();
  void Boss_Wins();
  void CamFunction_Boss();
  void RenderBoss(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void InitBossBreath(GameObj* boss);
  void UpdateBossBreath();
  void InitBossLaugh(GameObj* boss);
  void UpdateBossLaugh();

  // ---- what the rides share (rides/)
  // The sheep plane's smoke tint, 0 to -255 each, handed to its puffs.
  std::int32_t particleR = 0, particleG = 0, particleB = 0;
  // The sheep plane's chance out of 101 of dropping cash.
  std::int32_t sheepPlaneBiscuitChance = 0;
  // The frame the trolley's swing moves toward.
  std::int32_t trolley_toFrame = 0;
  // The glider's cakes so far.
  std::int32_t numCakesGenerated = 0;
  double scrollingBarCurrentPos = kUnset, scrollingBarLength = kUnset;
  std::vector<double> scrollingBarPoints;
  // The badger's click window: used up, and entered.
  bool badgerClicked = false, badgerIsClose = false;
  bool showAlert = false;
  double camxo = kUnset, camyo = kUnset, camToxo = kUnset, camToyo = kUnset;
  std::int32_t camoTimer = 0, camoTimerMax = 0;

  // ---- the ceiling shuttle (rides/Shuttle.cpp)
  double shuttle_yoffset = kUnset;
  void InitFloater_Shuttle();
  void HitFloater_Shuttle();
  void UpdateFloater_Shuttle();

  // ---- the sheep plane (rides/SheepPlane.cpp)
  void InitFloater_SheepPlane();
  void HitFloater_SheepPlane();
  void UpdateFloater_SheepPlane();
  // The plane as it is: no shadow.
  void RenderFloater_SheepPlane(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void CamFunction_SheepPlane();

  // ---- the shark (rides/Shark.cpp)
  void InitFloater_Shark();
  void HitFloater_Shark();
  void UpdateFloater_Shark();
  void CamFunction_Shark();

  // ---- the UFO (rides/Ufo.cpp)
  void InitFloater_UFO();
  void HitFloater_UFO();
  void UpdateFloater_UFO();
  // The UFO, and while it is ridden the bar and its marker on the screen.
  void RenderFloater_UFO(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void CamFunction_UFO();

  // ---- the rocket ride (rides/RocketRide.cpp)
  void InitRocketRide();
  void HitRocketRide();
  void UpdateRocketRide();
  void RenderRocketRide(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void CamFunction_RocketRide();

  // ---- the trolley (rides/Trolley.cpp)
  void InitTrolley();
  void HitTrolley();
  void UpdateTrolley();
  void RenderTrolley(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void CamFunction_Trolley();

  // ---- the glider and its cakes (rides/Glider.cpp)
  // Ride states: 0 waiting, 1 riding, 2 leaving; a cake 0 in the air, 1
  // caught (type 1: the last cake).
  void InitFloater_Glider();
  void HitFloater_Glider();
  void UpdateFloater_Glider();
  void Floater_Glider_CollisionFunction();
  void CamFunction_Glider();
  void RenderFloater_Glider(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void UpdateFloater_GliderCollectedCake();
  void InitGliderPickup(GameObj* glider, bool isLast);
  void UpdateGliderPickup();
  void OnHitGliderPickup(GameObj* hero);

  // ---- the badger and its targets (rides/Badger.cpp)
  // Ride states: 0 waiting, 9 just hit, 1 seeking, 2 attacking, 3 leaving;
  // a target 0 in the air, 1 popping.
  void InitFloater_Badger();
  void HitFloater_Badger();
  void UpdateFloater_Badger();
  void Floater_Badger_CollisionFunction();
  void CamFunction_Badger();
  void RenderFloater_Badger(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  // The current target (parentObj): the lowest x of the targets in reach.
  void Attacker_FindTargetInAir();
  void InitBadgerPickup(GameObj* badger);
  void UpdateBadgerPickup();
  void RenderBadgerPickup(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void BadgerPickup_Pop();

  // ---- the blowup (rides/Blowup.cpp)
  // States: 0 waiting, 1 the hero swelling, 2 flying off deflating, 3
  // drifting out, 10 burst.
  void InitFloater_Blowup();
  void HitFloater_Blowup();
  void UpdateFloater_Blowup();
  void CamFunctionBlowup();
  void RenderFloater_Blowup(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);

  // ---- behaviours of physics-driven levels, named only by data
  // (PhysLevelObjects.cpp)
  double minAng = kUnset, maxAng = kUnset, doorSwitch_angAdd = kUnset;
  bool doorSwitch_2Way = false, doorSwitch_ccw = false;
  void InitPhysicsObject(std::int32_t a = 0, std::int32_t b = 0, double c = 0, double d = 0,
                         const std::string& text = "", bool flag = false);
  void UpdatePhysicsObject();
  // The path follower's set-up (PhysSwitches.cpp); hidden; deadly.
  void InitPhysObj_Path_Normal();
  void InitPhysObj_Path_Virtual();
  void InitPhysObj_Path_Deadly();
  void InitGameObjLine_Surface();
  void InitGameObjLine_Background();
  // Flat drawing into the bitmap last drawn into.
  void RenderPhysObj_Generic();
  void InitPolyLayer();
  void UpdatePolyLayer();
  // The level's scroll screen (Particles::scrollScreenBD) copied into bd at
  // the layer's place.
  void RenderPolyLayer();
  // A flat draw slot: every distance joint of the world as a line 6 wide,
  // textured by the "Fills" clip (white without it), into bd.
  void InitJointRenderer();
  void RenderJointRenderer();
  void InitDoorSwitch();
  void UpdateDoorSwitch();
  void OnHitDoorSwitch(GameObj* other);
  void OnClickedDoorSwitch();
  void onSwitchedDoorSwitch();

  // ---- the cave mini-game: the hero's flight, walls and pickups (Cave.cpp)
  void UpdatePlayer_CaveGame();
  void InitCaveWall(GameObj* hero);
  void UpdateCaveWall();
  void OnHitCaveWall(GameObj* hero);
  void CaveWallExplode();
  void InitCavePickup(GameObj* hero);
  void OnHitCavePickup(GameObj* hero);

  // ---- the rope (Rope.cpp)
  // A ride's rope, made at each ride start; none before the first.
  std::optional<PlayerRope> rope;
  void InitRopeObject();
  void RenderRopeObject(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  // Every rope piece hidden.
  void MakeRopeInvisible();
  // On a ride: a new rope from the hero's attach point to the ride's, of
  // that length (world units).
  void InitRope(double playerOffsetX, double playerOffsetY, double goOffsetX, double goOffsetY,
                double distance);
  // On a ride, each tick it holds the hero: the rope step, with the pieces
  // spread from the hero's end to the ride's (shown or hidden); returns the
  // end at which the ride puts the hero (UpdatePlayerFromPos). The hero
  // where it was without a rope.
  pf::Point UpdateRope(bool show = true);

  // ---- the floor and the bounce and cash values (Floor.cpp)
  void InitFloor();
  // The definition's pairs at the levels of "enemy_bounce", "enemy_xvel"
  // and "biscuits"; 0 without a definition.
  double GetObjectBounceY() const;
  double GetObjectBounceX() const;
  std::int32_t GetObjectCash() const;

  // ---- effects and decor (Effects.cpp)
  // Air particles, scenery, the sun or moon, the background; the hero's
  // trail, stars, cash and floor bounce.
  std::int32_t trailIndex = 0;
  void InitSuccessTrail(GameObj* hero);
  void UpdateSuccessTrail();
  void RenderSuccessTrail(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  void InitFireTrail(GameObj* hero);
  void UpdateFireTrail();
  void InitHitStar(GameObj* hero);
  void UpdateHitStar();
  void InitBadStar(GameObj* hero);
  void UpdateBadStar();
  void InitCashParticle(GameObj* source);
  void UpdateCashParticles();
  void InitFloorBounce(GameObj* hero);
  void UpdateFloorBounce();
  void InitParticle();
  void UpdateParticle();
  void InitBackgoundObject();
  void InitBackgoundObject_Air();
  void UpdateBackgoundObject();
  void InitMoon();
  void UpdateMoon();
  // The click games' GOOD! and BAD! signs, taken from the top of the pool;
  // a screen-fixed one is drawn at the screen point, else at the hero.
  void GenerateGoodSign(bool screenFixed = false, double x = 0, double y = 0);
  void GenerateBadSign(bool screenFixed = false, double x = 0, double y = 0);
  void InitGoodSign(bool screenFixed, double x, double y);
  void InitBadSign(bool screenFixed, double x, double y);
  void UpdateGoodSign();
  void RenderSignScreenRelative(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  // The background object: two scroll values each tick, never drawn (not a
  // depth-drawn object, and its layer clips are never set).
  void InitBackground();
  void UpdateBackground();
  // Its layers flat into the bitmap: dobj2 at the origin, then dobj1 and
  // dobj side by side from minus their scroll values.
  void RenderBackground(pf::BitmapData& bmp) const;

  // ---- physics-driven levels: body access, keep-awake, joint references
  // (PhysBodies.cpp). Body i counts from 0 in bodies; an index past them
  // does nothing or answers 0. Metres and radians, except where pixels are
  // named.
  double physObjOffsetX = kUnset, physObjOffsetY = kUnset;
  // The joint a level joint's controller was made for; none once let go.
  PhysObj_JointUserData* jointController_joint = nullptr;
  void WakeUp();
  void Sleep();
  // Every other active object strictly closer than radius pixels.
  void WakeUpNearbyObjects(double radius = 50);
  // Binds keepAwakeFunction to the definition's wake function, if any.
  void InitKeepAwakeFunction();
  void KeepAwake_Constant();
  void KeepAwake_ConstantAndNearby();
  // (0, 0) without body i.
  pf::Point GetBodyWorldPos(std::int32_t i) const;
  pf::Point GetBodyWorldPosWorldCoords(std::int32_t i) const;
  pf::Point GetBodyWorldCenter(std::int32_t i) const;
  double GetBodyAngle(std::int32_t i) const;
  double GetBodyMass(std::int32_t i) const;
  pf::Point GetBodyLinearVelocity(std::int32_t i) const;
  double GetBodyAngleFromLinearVelocity(std::int32_t i) const;
  struct XForm {
    pf::Point position;
    double angle = 0;
  };
  XForm GetXForm(std::int32_t i) const;
  void SetBodyXForm(std::int32_t i, double x, double y, double angle);
  // Every body.
  void SetXForm(double x, double y, double angle);
  // The first body, in place.
  void SetXFormRot(double angle);
  // Every body to the first body's position; i is not read.
  void SetBodyAngle(std::int32_t i, double angle);
  // These act on the first body; i is not read.
  void SetBodyLinearVelocity(std::int32_t i, double vx, double vy);
  void SetBodyAngularVelocity(std::int32_t i, double w);
  void SetBodyLinearDamping(std::int32_t i, double d);
  void SetBodyAngularDamping(std::int32_t i, double d);
  void ApplyTorque(std::int32_t i, double t);
  void LimitAngularVelocity(double max);
  // Every body, at its world centre.
  void ApplyImpulse(double ix, double iy);
  void ApplyForce(double fx, double fy);
  void ApplyImpulseRotSpeed(double angle, double speed);
  // Body i, or every body for -1.
  void SetBodyFixed(std::int32_t i, bool fixed);
  void SetBodySensor(bool flag);
  void SetBodyCollisionMask(std::int32_t i, std::int32_t mask);
  void SetBodyCollisionMask_Special(std::int32_t i, std::int32_t mask);
  // Of body i's first shape; 0 without one.
  std::int32_t GetBodyCollisionMask(std::int32_t i) const;
  // The first body's shapes take the material (the mass stays).
  void SetPolysMaterial(std::string_view name);
  void AddJointReference(PhysObj_JointUserData* joint);
  // Destroys the real joints of the list and empties it.
  void RemoveJoints();
  // Destroys every body and empties the list.
  void RemovePhysObj();
  // A level joint's default controller: holds nothing, invisible.
  void InitGameObjJoint_Null();

  // ---- physics-driven levels: switches and path followers (PhysSwitches.cpp)
  // Touch switches: "once", "timed" or "2way".
  std::string switchType;
  // A timed press in ticks.
  std::int32_t switch_timer = 0;
  // Touchers still near since they pressed a two-way touch switch.
  std::vector<GameObj*> switchContactList;
  bool switchFlag = false;
  std::int32_t pathSwitchTimer = 0, pathSwitchControlMode = 0;
  bool pathSwitchDoneOnce = false;
  // The followed line of the current level (-1 for none), the place on it
  // (0 to 1) and the change per tick.
  std::int32_t lineIndex = -1;
  double lineLinearPos = 0, lineSpeed = 0;
  bool lineLoop = false, lineResetAtEnd = false, lineSpline = false, lineRotateToPath = false;
  // A physics path: 0 waiting, 1 forward, 2 backward.
  std::int32_t pathControlMode = 0;
  // A path switch's path update, run before its own.
  Slot pathInnerUpdate;
  void InitGameObj_Switch();
  void InitPhysObj_Switch();
  void InitPhysObj_HitSwitch();
  void InitPhysObj_PathSwitch();
  void InitSwitch_Once();
  void InitSwitch_2Way();
  void InitSwitch_Timer();
  bool Switch_IsInContactList(const GameObj* obj) const;
  void Switch_AddToContactList(GameObj* obj);
  void Switch_RemoveFromContactList(const GameObj* obj);
  bool Switch_IsDown() const;
  // Presses exactly on a "missile".
  void HitPhysObj_HitSwitch(GameObj* other);
  bool SwitchOnceHit(GameObj* other);
  bool Switch2WayHit(GameObj* other);
  bool SwitchTimerHit(GameObj* other);
  void UpdateSwitchOnce();
  void UpdateSwitch2Way();
  void UpdateSwitchTimer();
  // A press for a switch animated over its frame range.
  bool SwitchedPhysObj_TwoWaySwitch_Anim();
  void InitGameObj_Path();
  void InitPhysObj_Path();
  void UpdateObj_Path();
  void UpdateObj_Path_2way();
  void UpdateObj_Path_2way_switched();
  void UpdatePhysObj_Path();
  void UpdatePhysObj_Path_2way();
  void UpdatePhysObj_Path_2way_switched();
  void SwitchFunction_Path();
  void SwitchFunction_PhysObj_Path();
  void SwitchFunction_Path_2way();
  void SwitchFunction_PhysObj_Path_2way();
  // Moves along the line by delta; the point there in pixels, (0, 0)
  // without a line.
  pf::Point UpdateLine(double delta);
  double GetLineAngle() const;
  std::int32_t GetLineIndexByName(std::string_view name) const;

  // ---- physics-driven levels: line objects (PhysLines.cpp)
  std::int32_t invisibleTimer = 0, invisibleTimerMax = 0;
  // Makes the object the drawn owner of a level line and its body (or none).
  void InitPhysicsLineObject(const EdLine* line, PhysBody* body);
  void UpdatePhysicsLineObject() {}
  void InitInvisibleTimer();
  void SetInvisibleTimer(std::int32_t n);
  // True on the tick the timer runs out.
  bool UpdateInvisibleTimer();
  // The flat drawing of a line object into bd: its polygon (unless the
  // invisibility timer runs), then the timer's bar.
  void RenderPhysicsLineObject();
  void RenderPhysicsLineObjectShadow();
  // The polygon tiled with the material's fill fixed to the world; "death"
  // adds spikes along its edges, "line_for_show" a white outline.
  void RenderPhysicsLineObjectInner();
  // Steps of the polygon drawing this game leaves empty.
  void RenderPhysicsLineObjectInner_Shadow();
  void RenderPhysicsLineObjectInner_Surface();
  // Black, red for the part of the time left, 30 x 5 pixels above the object.
  void RenderInvisibleBar(double dx, double dy);

  // ---- physics-driven levels: rotators, animation lists, switched and
  // disappearing objects, generator timers (PhysAnimObjs.cpp)
  std::int32_t numAnims = 0, currentAnim = 0;
  std::string generator_type;
  std::int32_t generator_delay = 0;
  void Init_SimpleRotator();
  void Update_SimpleRotator();
  void Init_PlayAnimList();
  void Update_PlayAnimList();
  void Init_SwitchedAnim();
  void Set_SwitchedAnim(std::int32_t s);
  void Update_SwitchedAnim();
  void SwitchFunction_SwitchedAnim();
  void InitSwitchable_Disappear();
  void UpdateSwitchable_Disappear();
  void Switchable_Disappear_Switched();
  void GameObj_InitGenerator();
  void GameObj_UpdateGenerator();
  void GameObj_InitInvisible();
};
