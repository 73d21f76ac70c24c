#pragma once
// The record every live thing of a run shares (GameObj_Base) and its draw
// slot. Objects are made once, with their pool slots, and handed out again
// and again: taking one from the pool runs Init, which resets the fields of
// its list and nothing else. Every other field keeps what the slot's
// previous occupant left (or its value from construction in a slot never
// used before: reals not-a-number, integers 0, flags false, references
// null, unless given below), so an init method sets whatever its behaviours
// read beyond Init's list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/SimpleCollision.h"
#include "objects/Vec.h"
#include "platform/Geom.h"

class DisplayObj;
namespace pf {
class BitmapData;
}
class EdLine;
class GameObj;
class RoadRender;
struct GhostRecording;
struct PhysObj;
struct PolyMaterial;
struct RoadDrawSeg;
struct RoadObj;
// The physics layer's bodies and joints (physics-driven levels only).
struct PhysBody;
struct PhysObj_JointUserData;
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

// The draw slot of an object. It is called in two forms: by the scene
// renderer with the road object, the draw strip and the renderer, and by the
// flat drawing (GameObj_Base::Render) with nothing, drawing into the
// object's bd. A value fills the form it can be called in and empties the
// other; a call in the empty form does nothing.
class RenderSlot {
 public:
  using Scene = std::function<void(RoadObj&, RoadDrawSeg&, RoadRender&)>;
  using Flat = std::function<void()>;
  using result_type = void;

  RenderSlot() = default;
  RenderSlot(std::nullptr_t) {}
  template <class F>
  requires std::is_invocable_v<F&, RoadObj&, RoadDrawSeg&, RoadRender&> RenderSlot(F f)
      : scene_(std::move(f)) {}
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_invocable_v<F&, RoadObj&, RoadDrawSeg&, RoadRender&>)
      RenderSlot(F f)
      : flat_(std::move(f)) {}

  explicit operator bool() const { return scene_ || flat_; }
  bool IsFlat() const { return bool(flat_); }
  void operator()(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) const {
    if (scene_) scene_(r, strip, renderer);
  }
  void operator()() const {
    if (flat_) flat_();
  }

 private:
  Scene scene_;
  Flat flat_;
};

// The record every live thing shares and its shared methods. Only GameObj,
// its one final kind, is ever made.
class GameObj_Base {
 public:
  // A real that nothing has set yet.
  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

  // The behaviour slots hold this object: a copy would act on the original.
  GameObj_Base(const GameObj_Base&) = delete;
  GameObj_Base& operator=(const GameObj_Base&) = delete;

  // ---- behaviour slots (null: none)
  using Slot = std::function<void()>;
  using HitSlot = std::function<void(GameObj*)>;
  using RenderSlot = ::RenderSlot;
  using PreRenderSlot = std::function<void(RoadObj&, RoadDrawSeg&)>;

  Slot miniMapRenderFunction;
  // Unset: the renderer's default draw of the current frame (in the scene)
  // or RenderDispObjNormally (flat).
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
  // Set when the pool is made (-1, and the slot); nothing reads them.
  std::int32_t activeListIndex = -1, inactiveListIndex = 0;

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
  // Emptied by Init; nothing else touches them.
  std::string scoreType, hit_sfx_name, break_sfx_name;
  bool singleHitResponse = false;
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
  std::vector<PhysObj_JointUserData*> joints;
  std::vector<PhysObj_JointUserData*> jointList;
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

  // ---- flat drawing relative to the view camera, into the bitmap kept as
  // bd, which play never reaches (GameObjRender.cpp)
  // Keeps the bitmap as bd; while visible, the draw slot's flat form when
  // set, else RenderDispObjNormally.
  void Render(pf::BitmapData& bmp);
  // Keeps the bitmap as bd; while visible with a clip and renderShadowFlag,
  // renderShadowFunction when set, else RenderDispObjShadow.
  void RenderShadow(pf::BitmapData& bmp);
  // The frame turned and scaled through shadowCT, smoothed.
  void RenderDispObjShadow(bool cameraRelative = true);
  // Nothing left of -200 or right of 840; turned or scaled with renderSmooth
  // when scale is not 1 or dir not 0, else a plain copy; mirrored by xflip.
  void RenderDispObjNormally(bool cameraRelative = true);
  // Placed and culled the same, the clip drawn from its vector source.
  void RenderDispObjNormally_Vector(bool cameraRelative = true);
  // RenderDispObjNormally at alpha 1; else through ct with alpha as its
  // alpha multiplier, from whole-number places.
  void RenderNormallyAlpha();
  // Any clip and frame at a whole-number place, drawn as
  // RenderDispObjNormally chooses; the colour is not used.
  void RenderDispObjAt(double x, double y, DisplayObj* clip, double frame,
                       const pf::ColorTransform* colour = nullptr, double rot = 0, double scale = 1,
                       bool cameraRelative = true, bool cull = true);
  void RenderDO_Vector(DisplayObj* clip, double x, double y, double frame, double rot, double scale,
                       bool cameraRelative = true);
  // Not culled; the colour is not used.
  void RenderDO_VectorSprite(double x, double y, DisplayObj* clip, double frame,
                             const pf::ColorTransform* colour, double rot, double scale,
                             bool cameraRelative = true);
  // The debug collision circle, while debug flag bit 1 is on, of a physics
  // object.
  void RenderCollision();
  // One second of health bar (nothing counts it down).
  void ShowHealthBar();
  // While healthBarTimer runs: black 20 x 3, red over it for health's share.
  void RenderHealthBar(double dx, double dy);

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

  // ---- physics-driven levels: the first body's speed (PhysBodies.cpp)
  // Its velocity shortened to max when longer.
  void LimitVelocity(double max);
  // Its x velocity held within -max..max.
  void LimitXVelocity(double max);

 protected:
  GameObj_Base() = default;
};
