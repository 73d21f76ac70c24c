#pragma once
// The one record for every live thing of a run. Objects are made once, with
// their pool slots, and handed out again and again: taking one from the pool
// runs Init, which resets the fields of its list and nothing else. Every
// other field keeps what the slot's previous occupant left (or its value
// from construction in a slot never used before: reals not-a-number,
// integers 0, flags false, references null, unless given below), so an init
// method sets whatever its behaviours read beyond Init's list.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleCollision.h"
#include "objects/Vec.h"
#include "platform/Geom.h"

class DisplayObj;
namespace pf {
class BitmapData;
}
class EdLine;
class RoadRender;
struct GhostRecording;
struct PhysObj;
struct PolyMaterial;
struct RoadDrawSeg;
struct RoadObj;
struct RoadPhysicalSurface;
// The physics layer's bodies and joints (physics-driven levels only).
struct PhysBody;
struct PhysJoint;
struct PhysShape;
struct PhysContactPoint;

// One entry of an object's trail ring.
struct TrailObj {
  double xpos = 0, ypos = 0;
  DisplayObj* dobj = nullptr;
  double frame = 0;
  bool used = false;
  void CopyFrom(const TrailObj& other) { *this = other; }
};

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

class GameObj;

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

class GameObj {
 public:
  // A real that nothing has set yet.
  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

  GameObj() = default;
  // The behaviour slots hold this object: a copy would act on the original.
  GameObj(const GameObj&) = delete;
  GameObj& operator=(const GameObj&) = delete;

  // ---- behaviour slots (null: none)
  using Slot = std::function<void()>;
  using HitSlot = std::function<void(GameObj*)>;
  // Draws the object in its draw strip through the renderer.
  using RenderSlot = std::function<void(RoadObj&, RoadDrawSeg&, RoadRender&)>;
  using PreRenderSlot = std::function<void(RoadObj&, RoadDrawSeg&)>;

  Slot miniMapRenderFunction;
  // Unset: the renderer's default draw of the current frame.
  RenderSlot renderFunction;
  // Once per tick while active (after keepAwakeFunction).
  Slot updateFunction;
  Slot keepAwakeFunction;
  std::function<void(PhysBody*)> updateFromPhysicsFunction;
  // Not reset by Init.
  Slot onClickedFunction;
  Slot updateFunction1;
  Slot switchFunction;
  Slot renderShadowFunction;
  // True when the switch flipped.
  std::function<bool()> doSwitchFunction;
  // Run by the default draw before it draws.
  PreRenderSlot road_preRenderCallback;
  HitSlot onHitSceneryFunction;
  HitSlot onHitExplosionFunction;
  // A collision with the other object (the player collision tests).
  HitSlot onHitFunction;
  HitSlot onHitPersistFunction;
  HitSlot onHitRemoveFunction;
  // Run by the pool's kill pass once the object is out.
  Slot removeFunction;
  // Once per tick after the player collision tests.
  Slot collisionFunction;
  // A special creature's start of a ride or an encounter, called by the
  // hero's hit in place of the ordinary bounce; not reset by Init.
  Slot floaterInitEffectFunction;

  // ---- pool bookkeeping (GameObjects)
  std::int32_t listIndex = 0;
  bool active = false;
  // Removal asked for: the pool's next kill pass takes the object out.
  bool killed = false;

  // ---- identity
  std::string id;
  std::int32_t type = 0;
  std::string name;
  // "landon": a creature whose hit bounces the hero and pays.
  std::string collisionType;
  // "boss", "rider_killer".
  std::string collisionExtra;
  // Its definition, or null for objects an init method makes directly.
  const PhysObj* physobj = nullptr;
  // The level instance's parameters, and the init method's.
  std::string initParams;
  std::string initFunctionVarString;
  bool canBeHitByBadger = false;
  bool isPhysObj = false;
  bool isRacer = false;
  std::int32_t racePosition = 0;
  bool isVehicle = false;
  bool respawnArea = false;
  std::int32_t finalRacePosition = 0, finalRaceTime = 0;
  bool touchedPlayer = false;
  // A car's recorded track for a ghost (racing/Ghosts.h); nothing sets it.
  std::shared_ptr<GhostRecording> playerRecording;

  // ---- position and motion: x is distance x 100, y grows downward (0 the
  // floor), z is depth; per tick; radians
  double xpos = 0, ypos = 0, zpos = 0;
  double startx = 0, starty = 0, startz = kUnset;
  double xpos1 = kUnset, ypos1 = kUnset;
  double zpos1 = kUnset, xpos2 = kUnset, ypos2 = kUnset, zpos2 = kUnset;
  double oldxpos = kUnset, oldypos = kUnset, oldzpos = kUnset;
  double oldxvel = kUnset;
  double xvel = kUnset, yvel = kUnset, zvel = kUnset;
  double xvel1 = kUnset, yvel1 = kUnset;
  double yacc = kUnset, zacc = kUnset;
  double dir = kUnset, todir = kUnset;
  double rotVel = kUnset;
  double speed = kUnset;
  // One per slot, never replaced; not reset by Init.
  Vec movementVec;
  double fromPosX = kUnset, fromPosY = kUnset, fromPosZ = kUnset;
  double toPosX = kUnset, toPosY = kUnset, toPosZ = kUnset;
  double radius = 14;
  // The debug collision circle's offset.
  double colOffsetX = kUnset, colOffsetY = kUnset;
  double collisionDX = kUnset, collisionDZ = kUnset;

  // ---- state and timers (ticks)
  // 100 is the knocked-out state of every creature.
  std::int32_t state = 0;
  double timer = 0, timer1 = 0, timer2 = kUnset, timerMax = kUnset;
  std::int32_t count = 0;
  double health = kUnset, maxHealth = kUnset;
  std::int32_t healthBarTimer = 0;
  double upgradeLevel = kUnset;
  std::int32_t controlIndex = 0;
  double hitTimer = kUnset;
  std::int32_t flashTimer = 0;
  bool flashFlag = false;

  // ---- graphics: frames are fractional 0-based indexes, drawn by their
  // whole part
  DisplayObj* dobj = nullptr;
  DisplayObj* dobj1 = nullptr;
  DisplayObj* dobj2 = nullptr;
  double frame = 0, frame1 = kUnset;
  double frameVel = 1, frameVel1 = kUnset;
  // The labelled range of the ranged steppers.
  std::int32_t minFrame = 0, maxFrame = 0;
  bool animBouncing = false;
  double scale = kUnset;
  bool xflip = false;
  bool visible = false;
  // Drawn by the scene renderer and seen by the player collision tests.
  bool is3DObject = false;
  // The object's own colour, passed by the shared render slots; Init zeroes
  // its colour offsets and leaves the multipliers and the alpha offset.
  pf::ColorTransform ct;
  // Passed by the renderer's default draw; null after Init.
  std::optional<pf::ColorTransform> colorTransform;
  double alpha = kUnset, alphaVel = kUnset;
  bool renderSmooth = false;
  bool renderShadowFlag = false;
  pf::ColorTransform shadowCT{1, 1, 1, 1, -255, -255, -255, -128};
  bool sortByY = false;
  // Empty: no ring.
  std::vector<TrailObj> trail;
  // Scratch for drawing.
  pf::Matrix gmat;
  pf::Rectangle grect;
  // The target of the last flat draw.
  pf::BitmapData* bd = nullptr;

  // ---- collision
  // Hit boxes in the object's own units; the player tests use the first.
  std::vector<SimpleCollision> collisionData;
  bool colFlag_jumpon = false;
  bool colFlag_playercanbekilled = false;
  bool colFlag_killPlayer = false;
  bool colFlag_canBePickedUp = false;
  bool colFlag_dontDamagePlayer = false;
  bool colFlag_canBeShot = false;
  bool colFlag_isBullet = false;
  bool colFlag_isEnemy = false;
  bool colFlag_isEnemyBullet = false;
  bool colFlag_isPlatform = false;
  bool colFlag_isPowerup = false;
  bool colFlag_isSwitch = false;
  bool colFlag_isBouncyPad = false;
  bool colFlag_isCheckpoint = false;
  bool colFlag_isShop = false;
  bool colFlag_isBall = false;
  bool colFlag_isHose = false;
  bool colFlag_isPlayer = false;
  bool colFlag_isPhysObj = false;
  bool colFlag_isGoPhysObj = false;
  bool colFlag_isRemovable = false;
  // Takes part in the player collision tests.
  bool colFlag_canHitPlayer = false;
  bool colFlag_useFloorSeparation = false;
  // Counts for the bounce test only while the hero falls.
  bool colFlag_onlyBounceOn = false;

  // ---- physics-driven levels
  std::vector<PhysBody*> bodies;
  std::vector<PhysJoint*> joints;
  std::vector<PhysJoint*> jointList;
  // The last contact routed to the object's hit slots: the shape it names,
  // that shape's name, and the point (valid until the next world step).
  const PhysShape* hitShape = nullptr;
  std::string hitShapeName;
  const PhysContactPoint* hitContactPoint = nullptr;
  const PolyMaterial* polyMaterial = nullptr;
  bool isPolyObject = false;
  // The level line the object stands for, or null.
  const EdLine* linkedPhysLine = nullptr;
  // The id of the switch that drives it.
  std::string switchName;

  // The object an effect, pickup or marker belongs to; not reset by Init.
  GameObj* parentObj = nullptr;

  // Resets exactly the fields of the hand-out list (the pool calls it with
  // 0 after setting active and the position).
  void Init(std::int32_t type);
  void ClearColFlags();
  // One tick: keepAwakeFunction, then updateFunction, when set.
  void Update();

  // Behaviours that data, the level start and the cameras name: one fixed
  // table from each name to its method.
  using Method = void (GameObj::*)();
  struct NamedMethod {
    std::string_view name;
    Method method;
  };
  static const std::span<const NamedMethod> namedMethods;
  // The method of that name, or null.
  static Method FindMethod(std::string_view name);
  // Runs the method of that name; false (nothing run) when there is none.
  bool CallByName(std::string_view method);
  // Every bool field of the record by its name (the pool's look-up by flag).
  struct NamedFlag {
    std::string_view name;
    bool GameObj::*field;
  };
  static const std::span<const NamedFlag> boolFields;
  // The bool field of that name, or null.
  static bool GameObj::*FindBoolField(std::string_view name);
  // Warns of every method name the definitions give (init methods, graphic
  // set-ups, wake functions) that the table lacks; the number of them.
  static std::int32_t ReportUnboundNames(std::span<const PhysObj> defs);

  // Draws the object flat into the bitmap, relative to the view camera (the
  // bitmap kept as bd); nothing while invisible.
  void Render(pf::BitmapData& bmp);

  // Small shared queries (nothing in play calls them).
  // Within the 640 x 480 screen widened by the margin (the camera ignored).
  bool IsInWorld(double margin) const;
  // Within the view camera's 640 x 480 widened by the margin.
  bool ClipTest(double margin = 40) const;
  static double GetDirBetween(double x0, double y0, double x1, double y1);
  // The velocity of that speed along dir.
  void GetVelFromDir(double speed);
  // A random id: "uidig_" and six random numbers from 0 to 99.
  void GetUniqueId();

  // Each behaviour family below is declared in one block, headed by the
  // file that holds it.

  // ---- frames, removal, sounds and the trail (GameObjAnim.cpp)
  // A stepper whose clip is missing or has no frames traces that once per
  // kind and changes nothing.
  // Forgets the kinds traced, so each is traced once more (tests start clean).
  static void ClearAnimationReports();
  // The main clip's frame by frameVel, wrapping once either way.
  void CycleAnimation();
  // The overlay clip's frame1 by frameVel1, wrapping once either way.
  void CycleAnimation1();
  // By frameVel, held at either end; true once an end is reached (and when
  // there is nothing to play).
  bool PlayAnimation();
  // By frameVel1; true from the last frame of the overlay clip on.
  bool PlayAnimation1();
  // Within minFrame..maxFrame: wrapping by their distance, or bouncing.
  bool CycleAnimationEx();
  bool PlayAnimationEx();
  void SetAnimRange(std::string_view startLabel, std::string_view endLabel, bool restart = true,
                    bool bouncing = false);
  // The range from the label to the label + "_end".
  void SetAnimRangeSingle(std::string_view label, bool restart = true, bool bouncing = false);
  // The whole of a library clip as the range.
  void SetAnim(std::string_view clipName, bool restart = true, bool bouncing = false);
  void GameObj_InitCycleAnim();
  void GameObj_UpdateCycleAnim();
  void GameObj_UpdateCycleAnimEx();
  void GameObj_UpdatePlayAnimEx();
  void InitSortByY();
  // Marks the object for the pool's next kill pass (fn, when given, runs
  // then).
  void RemoveObject(Slot fn = nullptr);
  // At centre pan; the flag has no effect.
  void SFX_OneShot(const std::string& name, bool flag = true, double volume = 1);
  // One of the comma-separated names at random.
  void SFX_OneShotList(std::string_view names, bool flag = true, double volume = 1);
  // A new ring of n unused entries.
  void AddTrail(std::int32_t n);
  // Moves every entry one place back and hands out entry 0, marked used, to
  // fill; null without a ring.
  TrailObj* UpdateTrail();
  // The entry before the first unused one; null without a ring.
  TrailObj* GetLastActiveTrailObj();
  // Entry i, counted from the end when negative; null outside the ring.
  TrailObj* GetTrailObjectAt(std::int32_t i);

  // ---- shared render slots (GameObjRender.cpp)
  // The clip at its frame, scale, mirroring, ct and turn; nothing while
  // invisible.
  void RenderObjectWithoutShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  // The same over the "GenericShadow" clip on the floor line while within
  // 1000 of the floor, smaller the higher the object.
  void RenderObjectWithShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);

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
  double carColOffsetR = kUnset, carColOffsetG = kUnset, carColOffsetB = kUnset;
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
  // The level's scroll screen copied into the bitmap at the layer's place.
  void RenderPolyLayer(const pf::BitmapData* scrollScreen);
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
  PhysJoint* jointController_joint = nullptr;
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
  void AddJointReference(PhysJoint* joint);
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
