/*
 * Binds the names carried by object data to methods and bool fields of live objects, and
 * implements the shared part of an object's life. Lookups scan two constant tables; CallByName
 * runs the method it finds on the object itself, while ReportUnboundNames puts the names in the
 * definitions through the same lookup and warns of those that would find nothing. Objects are
 * reused, so Init wipes the shared record before an init method sets up the new kind and binds its
 * slots, which Update then runs. The remaining helpers test positions against the world and the
 * camera, turn directions into speeds and make ids.
 */
#include "objects/GameObj.h"

#include <cmath>
#include <string>

#include "core/DisplayObj.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"

namespace {

// Every method that object data, the level start and the cameras may name.
constexpr GameObj::NamedMethod kNamedMethods[] = {
    // cameras
    {"PlayerDoNormalCamera", &GameObj::PlayerDoNormalCamera},
    {"PlayerDoSpaceVellupCamera", &GameObj::PlayerDoSpaceVellupCamera},
    {"PlayerDoLaunchingCamera", &GameObj::PlayerDoLaunchingCamera},
    {"LauncherUpdateCamera", &GameObj::LauncherUpdateCamera},
    {"CamFunction_Boss", &GameObj::CamFunction_Boss},
    {"CamFunction_Glider", &GameObj::CamFunction_Glider},
    {"CamFunction_Badger", &GameObj::CamFunction_Badger},
    {"CamFunctionBlowup", &GameObj::CamFunctionBlowup},
    // init methods of definitions
    {"InitFloor", &GameObj::InitFloor},
    {"InitBestDistanceMarker", &GameObj::InitBestDistanceMarker},
    {"InitParticle", &GameObj::InitParticle},
    {"InitBackgoundObject", &GameObj::InitBackgoundObject},
    {"InitBackgoundObject_Air", &GameObj::InitBackgoundObject_Air},
    {"InitGummy", &GameObj::InitGummy},
    {"InitGummy_Baddie", &GameObj::InitGummy_Baddie},
    {"InitGummy_ExtraBounce", &GameObj::InitGummy_ExtraBounce},
    {"InitFloater_Normal", &GameObj::InitFloater_Normal},
    {"InitFloater_Baddie", &GameObj::InitFloater_Baddie},
    {"InitFloater_ExtraBounce", &GameObj::InitFloater_ExtraBounce},
    {"InitFloater_Biscuit", &GameObj::InitFloater_Biscuit},
    {"InitFloor_Biscuit", &GameObj::InitFloor_Biscuit},
    {"InitBoss", &GameObj::InitBoss},
    {"InitFloater_Shuttle", &GameObj::InitFloater_Shuttle},
    // the rides of rides/: init methods and camera methods
    {"InitFloater_SheepPlane", &GameObj::InitFloater_SheepPlane},
    {"InitFloater_Shark", &GameObj::InitFloater_Shark},
    {"InitFloater_UFO", &GameObj::InitFloater_UFO},
    {"InitRocketRide", &GameObj::InitRocketRide},
    {"InitTrolley", &GameObj::InitTrolley},
    {"CamFunction_SheepPlane", &GameObj::CamFunction_SheepPlane},
    {"CamFunction_Shark", &GameObj::CamFunction_Shark},
    {"CamFunction_UFO", &GameObj::CamFunction_UFO},
    {"CamFunction_RocketRide", &GameObj::CamFunction_RocketRide},
    {"CamFunction_Trolley", &GameObj::CamFunction_Trolley},
    {"InitFloater_Glider", &GameObj::InitFloater_Glider},
    {"InitFloater_Badger", &GameObj::InitFloater_Badger},
    {"InitFloater_Blowup", &GameObj::InitFloater_Blowup},
    {"InitGameObjLine_Surface", &GameObj::InitGameObjLine_Surface},
    {"InitGameObjLine_Background", &GameObj::InitGameObjLine_Background},
    {"InitPolyLayer", &GameObj::InitPolyLayer},
    {"InitJointRenderer", &GameObj::InitJointRenderer},
    {"InitDoorSwitch", &GameObj::InitDoorSwitch},
    {"InitPhysObj_Path_Normal", &GameObj::InitPhysObj_Path_Normal},
    {"InitPhysObj_Path_Virtual", &GameObj::InitPhysObj_Path_Virtual},
    {"InitPhysObj_Path_Deadly", &GameObj::InitPhysObj_Path_Deadly},
    {"InitWreckSmoke", &GameObj::InitWreckSmoke},
    {"InitBigCarExplosion", &GameObj::InitBigCarExplosion},
    {"InitCarExplosion", &GameObj::InitCarExplosion},
    // shared set-ups a definition may name
    {"GameObj_InitCycleAnim", &GameObj::GameObj_InitCycleAnim},
    {"InitSortByY", &GameObj::InitSortByY},
    // physics-driven levels: wake functions and joint controllers
    {"KeepAwake_Constant", &GameObj::KeepAwake_Constant},
    {"KeepAwake_ConstantAndNearby", &GameObj::KeepAwake_ConstantAndNearby},
    {"InitGameObjJoint_Null", &GameObj::InitGameObjJoint_Null},
    // physics-driven levels: switches and path followers
    {"InitGameObj_Switch", &GameObj::InitGameObj_Switch},
    {"InitPhysObj_Switch", &GameObj::InitPhysObj_Switch},
    {"InitPhysObj_HitSwitch", &GameObj::InitPhysObj_HitSwitch},
    {"InitPhysObj_PathSwitch", &GameObj::InitPhysObj_PathSwitch},
    {"InitSwitch_Once", &GameObj::InitSwitch_Once},
    {"InitSwitch_2Way", &GameObj::InitSwitch_2Way},
    {"InitSwitch_Timer", &GameObj::InitSwitch_Timer},
    {"InitGameObj_Path", &GameObj::InitGameObj_Path},
    {"InitPhysObj_Path", &GameObj::InitPhysObj_Path},
    // physics-driven levels: simple and animated objects
    {"Init_SimpleRotator", &GameObj::Init_SimpleRotator},
    {"Init_PlayAnimList", &GameObj::Init_PlayAnimList},
    {"Init_SwitchedAnim", &GameObj::Init_SwitchedAnim},
    {"InitSwitchable_Disappear", &GameObj::InitSwitchable_Disappear},
    {"GameObj_InitGenerator", &GameObj::GameObj_InitGenerator},
    {"GameObj_InitInvisible", &GameObj::GameObj_InitInvisible},
    {"GameObj_UpdateCycleAnim", &GameObj::GameObj_UpdateCycleAnim},
    {"GameObj_UpdateCycleAnimEx", &GameObj::GameObj_UpdateCycleAnimEx},
    {"GameObj_UpdatePlayAnimEx", &GameObj::GameObj_UpdatePlayAnimEx},
    // set-ups the level start runs on pool objects
    {"InitPlayer", &GameObj::InitPlayer},
    {"InitLauncher", &GameObj::InitLauncher},
    {"InitMoon", &GameObj::InitMoon},
    {"InitRopeObject", &GameObj::InitRopeObject},
    {"InitBackground", &GameObj::InitBackground},
};

// Every bool field of the record.
constexpr GameObj::NamedFlag kBoolFields[] = {
    {"active", &GameObj::active},
    {"killed", &GameObj::killed},
    {"canBeHitByBadger", &GameObj::canBeHitByBadger},
    {"isPhysObj", &GameObj::isPhysObj},
    {"isRacer", &GameObj::isRacer},
    {"isVehicle", &GameObj::isVehicle},
    {"respawnArea", &GameObj::respawnArea},
    {"touchedPlayer", &GameObj::touchedPlayer},
    {"flashFlag", &GameObj::flashFlag},
    {"animBouncing", &GameObj::animBouncing},
    {"xflip", &GameObj::xflip},
    {"visible", &GameObj::visible},
    {"is3DObject", &GameObj::is3DObject},
    {"renderSmooth", &GameObj::renderSmooth},
    {"renderShadowFlag", &GameObj::renderShadowFlag},
    {"sortByY", &GameObj::sortByY},
    {"colFlag_jumpon", &GameObj::colFlag_jumpon},
    {"colFlag_playercanbekilled", &GameObj::colFlag_playercanbekilled},
    {"colFlag_killPlayer", &GameObj::colFlag_killPlayer},
    {"colFlag_canBePickedUp", &GameObj::colFlag_canBePickedUp},
    {"colFlag_dontDamagePlayer", &GameObj::colFlag_dontDamagePlayer},
    {"colFlag_canBeShot", &GameObj::colFlag_canBeShot},
    {"colFlag_isBullet", &GameObj::colFlag_isBullet},
    {"colFlag_isEnemy", &GameObj::colFlag_isEnemy},
    {"colFlag_isEnemyBullet", &GameObj::colFlag_isEnemyBullet},
    {"colFlag_isPlatform", &GameObj::colFlag_isPlatform},
    {"colFlag_isPowerup", &GameObj::colFlag_isPowerup},
    {"colFlag_isSwitch", &GameObj::colFlag_isSwitch},
    {"colFlag_isBouncyPad", &GameObj::colFlag_isBouncyPad},
    {"colFlag_isCheckpoint", &GameObj::colFlag_isCheckpoint},
    {"colFlag_isShop", &GameObj::colFlag_isShop},
    {"colFlag_isBall", &GameObj::colFlag_isBall},
    {"colFlag_isHose", &GameObj::colFlag_isHose},
    {"colFlag_isPlayer", &GameObj::colFlag_isPlayer},
    {"colFlag_isPhysObj", &GameObj::colFlag_isPhysObj},
    {"colFlag_isGoPhysObj", &GameObj::colFlag_isGoPhysObj},
    {"colFlag_isRemovable", &GameObj::colFlag_isRemovable},
    {"colFlag_canHitPlayer", &GameObj::colFlag_canHitPlayer},
    {"colFlag_useFloorSeparation", &GameObj::colFlag_useFloorSeparation},
    {"colFlag_onlyBounceOn", &GameObj::colFlag_onlyBounceOn},
    {"isPolyObject", &GameObj::isPolyObject},
    {"playerButtonDown", &GameObj::playerButtonDown},
    {"debounceButtonDown", &GameObj::debounceButtonDown},
    {"badgerClicked", &GameObj::badgerClicked},
    {"badgerIsClose", &GameObj::badgerIsClose},
    {"showAlert", &GameObj::showAlert},
    {"switchFlag", &GameObj::switchFlag},
    {"pathSwitchDoneOnce", &GameObj::pathSwitchDoneOnce},
    {"lineLoop", &GameObj::lineLoop},
    {"lineResetAtEnd", &GameObj::lineResetAtEnd},
    {"lineSpline", &GameObj::lineSpline},
    {"lineRotateToPath", &GameObj::lineRotateToPath},
};

}  // namespace

// The spans own nothing; they view the constant arrays above, which live as long as the program.
// The strings in those arrays are what data must spell, so a renamed method has to keep its old
// string or the data stops finding it.
const std::span<const GameObj::NamedMethod> GameObj_Base::namedMethods{kNamedMethods};
const std::span<const GameObj::NamedFlag> GameObj_Base::boolFields{kBoolFields};

// The result is a pointer to member, not to a value: it belongs to no object and has to be applied
// to one, as in obj.*field. An unknown name gives null, which must be tested before that. The
// match is exact, including case.
bool GameObj::*GameObj_Base::FindBoolField(std::string_view name) {
  for (const NamedFlag& f : boolFields)
    if (f.name == name) return f.field;
  return nullptr;
}

// A linear scan in table order, exact in spelling and case; with two equal names the first would
// win. A new method can be reached from data only once it has a row in the table.
GameObj::Method GameObj_Base::FindMethod(std::string_view name) {
  for (const NamedMethod& m : namedMethods)
    if (m.name == name) return m.method;
  return nullptr;
}

// True says only that a method of that name was found and has run. An unknown name, the empty one
// included, changes nothing and gives false, so the caller decides whether that matters.
bool GameObj_Base::CallByName(std::string_view method) {
  Method m = FindMethod(method);
  if (!m) return false;
  (static_cast<GameObj*>(this)->*m)();
  return true;
}

// Counts references, not distinct names: a definition with an unknown init method and two body
// graphics naming the same unknown set-up adds 3 and logs three warnings. It checks only that a
// name is in the table, not that the method suits the role, so a camera method given as an init
// method passes. Nothing is called or changed in the definitions.
std::int32_t GameObj_Base::ReportUnboundNames(std::span<const PhysObj> defs) {
  std::int32_t unbound = 0;
  auto check = [&](const PhysObj& def, std::string_view what, std::string_view name) {
    // An empty name means the definition asks for nothing. Without this test it would fail the
    // lookup and be counted as unbound.
    if (name.empty() || FindMethod(name)) return;
    unbound++;
    pf::Warn("objects data: " + def.name + " names the " + std::string(what) + " " + std::string(name) +
             ", which no object method has");
  };
  for (const PhysObj& def : defs) {
    // The init name may be absent altogether, so it is tested before it is read; the other names
    // are plain strings whose absence is the empty string.
    if (def.initFunctionName) check(def, "init method", *def.initFunctionName);
    for (const PhysObj_Graphic& g : def.graphics) check(def, "graphic set-up", g.goInitFuntion);
    // Bodies carry graphics of their own, apart from the definition's list above, and their set-up
    // names need the same check.
    for (const PhysObj_Body& b : def.bodies)
      for (const PhysObj_Graphic& g : b.graphics) check(def, "graphic set-up", g.goInitFuntion);
    check(def, "wake function", def.wakeFunctionName);
  }
  return unbound;
}

// The flags are listed by hand, so a new colFlag_ field must be added here as well; otherwise a
// reused object would keep the value its previous kind gave it.
void GameObj_Base::ClearColFlags() {
  for (bool* f : {&colFlag_jumpon,
                  &colFlag_playercanbekilled,
                  &colFlag_killPlayer,
                  &colFlag_canBePickedUp,
                  &colFlag_dontDamagePlayer,
                  &colFlag_canBeShot,
                  &colFlag_isBullet,
                  &colFlag_isEnemy,
                  &colFlag_isEnemyBullet,
                  &colFlag_isPlatform,
                  &colFlag_isPowerup,
                  &colFlag_isSwitch,
                  &colFlag_isBouncyPad,
                  &colFlag_isCheckpoint,
                  &colFlag_isShop,
                  &colFlag_isBall,
                  &colFlag_isHose,
                  &colFlag_isPlayer,
                  &colFlag_isPhysObj,
                  &colFlag_isGoPhysObj,
                  &colFlag_isRemovable,
                  &colFlag_canHitPlayer,
                  &colFlag_useFloorSeparation,
                  &colFlag_onlyBounceOn})
    *f = false;
}

// Must run before a kind's init method, never after it: InitFloor, for instance, hides its object,
// and a later Init would set visible back to true and drop any slots already bound. The position
// xpos, ypos and the active flag are not touched here, so whoever hands the object out has to set
// them.
void GameObj_Base::Init(std::int32_t t) {
  ct.redOffset = ct.greenOffset = ct.blueOffset = 0;
  id.clear();
  name.clear();
  collisionType.clear();
  collisionExtra.clear();
  initParams.clear();
  scoreType.clear();
  hit_sfx_name.clear();
  break_sfx_name.clear();
  playerRecording.reset();
  type = t;
  state = flashTimer = healthBarTimer = racePosition = 0;
  xvel = yvel = zvel = 0;
  frame = timer = hitTimer = 0;
  dir = todir = 0;
  xpos1 = ypos1 = 0;
  // These rest at one instead of zero, since a scale or alpha of zero would leave nothing to see.
  frameVel = scale = health = alpha = 1;
  visible = true;
  animBouncing = flashFlag = xflip = renderShadowFlag = isPhysObj = renderSmooth = isVehicle = false;
  sortByY = killed = isRacer = isPolyObject = is3DObject = respawnArea = canBeHitByBadger = false;
  singleHitResponse = false;
  ClearColFlags();
  dobj = dobj1 = dobj2 = nullptr;
  // Until a definition is set again, the bounce and cash getters answer 0 for this object.
  physobj = nullptr;
  linkedPhysLine = nullptr;
  // Neither RemovePhysObj nor RemoveJoints is called from here. They are what destroys bodies and
  // joints, and both work from these lists, so they have to run before the lists are emptied.
  bodies.clear();
  polyMaterial = nullptr;
  collisionData.clear();
  colorTransform.reset();
  trail.clear();
  jointList.clear();
  joints.clear();
  // An empty slot means no behaviour, and Update skips it. Each slot is cleared so that a kind
  // which binds only some of them does not inherit the rest from the object's previous use.
  updateFunction = nullptr;
  renderFunction = nullptr;
  onHitFunction = nullptr;
  collisionFunction = nullptr;
  removeFunction = nullptr;
  keepAwakeFunction = nullptr;
  road_preRenderCallback = nullptr;
  renderShadowFunction = nullptr;
  miniMapRenderFunction = nullptr;
  updateFromPhysicsFunction = nullptr;
  updateFunction1 = nullptr;
  switchFunction = nullptr;
  doSwitchFunction = nullptr;
  onHitSceneryFunction = nullptr;
  onHitExplosionFunction = nullptr;
  onHitPersistFunction = nullptr;
  onHitRemoveFunction = nullptr;
}

void GameObj_Base::Update() {
  // Each runs from a copy: an update that restarts the run hands this object
  // out again, which clears its slots while the call is under way.
  if (keepAwakeFunction) {
    Slot awake = keepAwakeFunction;
    awake();
  }
  // Tested only after the keep-awake call has returned, so if that call cleared the slots, no
  // update runs, and if it bound a new one, the new one runs.
  if (updateFunction) {
    Slot update = updateFunction;
    update();
  }
}

// The world here is 640 by 480 from the origin, widened by margin on each side, with the edges
// inside: at margin 50 an x of -50 or 690 passes and -51 fails. Being a negated test, it also
// passes a not-a-number position, for which each comparison is false.
bool GameObj_Base::IsInWorld(double margin) const {
  return !(xpos < -margin || ypos < -margin || xpos > 640 + margin || ypos > 480 + margin);
}

// Here margin is the object's reach around its position, so it passes while any part may touch the
// 640 by 480 view. With the camera at x 100 and margin 20, x from 80 to 760 passes; 79 and 761 do
// not.
bool GameObj_Base::ClipTest(double margin) const {
  // While this is set the camera is ignored and every object passes.
  if (GameVars::takingADump) return true;
  const Camera& c = Game::camera;
  return !(xpos + margin < c.x || ypos + margin < c.y || xpos - margin > c.x + 640 ||
           ypos - margin > c.y + 480);
}

// Radians from -pi to pi, pointing from the first point to the second: (0, 0) to (0, 5) gives
// pi/2, and two equal points give 0. RotateToRequiredRot works in 0 to 2 pi, so a negative result
// needs normalizing before it goes there.
double GameObj_Base::GetDirBetween(double x0, double y0, double x1, double y1) {
  return std::atan2(y1 - y0, x1 - x0);
}

// Reads dir in radians and replaces xvel and yvel, leaving zvel alone. With dir 0 and speed 5 the
// result is (5, 0); a negative speed moves the object the opposite way.
void GameObj_Base::GetVelFromDir(double speed) {
  xvel = std::cos(dir) * speed;
  yvel = std::sin(dir) * speed;
}

// Replaces any id set earlier, and has to follow Init, which clears it. The six random numbers are
// appended without padding, so the id is 12 to 18 characters long. It is not compared with the ids
// of other objects.
void GameObj_Base::GetUniqueId() {
  id = "uidig_";
  for (int i = 0; i < 6; i++) id += std::to_string(Utils::RandBetweenInt(0, 99));
}
