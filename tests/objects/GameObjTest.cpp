// The object record: what taking it from the pool resets and what it keeps
// from the slot's previous occupant, what a slot never used holds, the tick
// entry, and binding by name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/PhysObjs.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// One field: a value no hand-out would leave, and whether the field holds
// what it should after Init.
struct Field {
  // Printed when a check fails, so that one bad row can be told from the rest of its table.
  const char* name;
  // A plain function pointer, so the lambdas in the tables can't capture anything. That is why the
  // values they use, such as kClip and kOther, live at namespace scope rather than inside a test.
  void (*dirty)(GameObj&);
  // Asked after Init. In the reset table true means the field is back at its reset value; in the
  // kept table it means the dirty value is still there.
  bool (*check)(const GameObj&);
};

// The value is made one of the field's type first: assigning a literal to a
// string raises GCC 12's false -Wrestrict at -O3.
template <class T, class V>
void Dirty(T& field, V&& value) {
  // The function-style cast also lets narrowing conversions through silently. A dirty value should
  // therefore be one the field's type can hold exactly, or the comparison in a KEPT row would fail
  // although Init never touched the field.
  field = T(std::forward<V>(value));
}

// The field is pasted as written, so a path works too: RESET(ct.redOffset, 40.0, 0.0) is reported
// as "ct.redOffset", is set to 40 and must come back as 0. The dirty value has to differ from the
// reset value, or the row would pass even if Init skipped the field. A value with a comma inside
// braces can't be passed, because the preprocessor would split it into two arguments.
#define RESET(f, dirtyValue, resetValue)                                                                \
  Field {                                                                                               \
#f, [](GameObj & o) { Dirty(o.f, dirtyValue); }, [](const GameObj& o) { return o.f == resetValue; } \
  }
// The same value is written and then expected, so it must not be one that Init could plausibly
// assign. A dirty value of 0, for instance, could not tell a kept field from a cleared one.
#define KEPT(f, dirtyValue)                                                                             \
  Field {                                                                                               \
#f, [](GameObj & o) { Dirty(o.f, dirtyValue); }, [](const GameObj& o) { return o.f == dirtyValue; } \
  }
// Serves callbacks of different signatures with one body. The generic lambda accepts whatever
// arguments the slot passes, and R() is a default value of the slot's return type, which is also
// legal when that type is void. The check asks only whether the slot is empty, since two
// std::function objects can't be compared with each other.
#define RESET_SLOT(f)                     \
  Field {                                 \
#f,                                     \
        [](GameObj& o) {                        \
          using R = decltype(o.f)::result_type; \
          o.f = [](auto&&...) { return R(); };  \
        },                                      \
        [](const GameObj& o) { return !o.f; } \
  }

// A real object, unlike the made-up addresses below; the physobj row stores a pointer to it.
const PhysObj kDef{};
// A made-up address that is non-null and easy to recognise. The rows store and compare it without
// following it, and Init must not follow it either: reading through this pointer or the two below
// would be an invalid access.
DisplayObj* const kClip = reinterpret_cast<DisplayObj*>(0x10);
const EdLine* const kLine = reinterpret_cast<const EdLine*>(0x20);
const PolyMaterial* const kMaterial = reinterpret_cast<const PolyMaterial*>(0x30);
// Uses shared_ptr's aliasing constructor: the pointer is non-null, but it shares ownership with an
// empty shared_ptr. It therefore compares unequal to nullptr before Init, yet letting go of it
// deletes nothing, which matters because no recording exists at that address.
const std::shared_ptr<GhostRecording> kRecording(std::shared_ptr<void>(),
                                                 reinterpret_cast<GhostRecording*>(0x40));
// Stands in as another object for the parentObj and playerRidingGO rows, which compare its address
// and not its contents.
GameObj kOther;

// Every field Init sets, and the value it sets.
const Field kResetFields[] = {
    RESET(id, "a", ""),
    RESET(name, "gummy", ""),
    RESET(collisionType, "landon", ""),
    RESET(collisionExtra, "boss", ""),
    RESET(scoreType, "cash", ""),
    RESET(hit_sfx_name, "sfx_squeak_1", ""),
    RESET(break_sfx_name, "sfx_pop", ""),
    RESET(singleHitResponse, true, false),
    RESET(initParams, "a=1", ""),
    RESET(playerRecording, kRecording, nullptr),
    RESET(state, 100, 0),
    RESET(flashTimer, 3, 0),
    RESET(healthBarTimer, 50, 0),
    RESET(racePosition, 4, 0),
    RESET(xvel, 5.0, 0.0),
    RESET(yvel, 5.0, 0.0),
    RESET(zvel, 5.0, 0.0),
    RESET(frame, 5.0, 0.0),
    RESET(timer, 5.0, 0.0),
    RESET(hitTimer, 5.0, 0.0),
    RESET(dir, 5.0, 0.0),
    RESET(todir, 5.0, 0.0),
    RESET(xpos1, 5.0, 0.0),
    RESET(ypos1, 5.0, 0.0),
    RESET(frameVel, 0.25, 1.0),
    RESET(scale, 3.0, 1.0),
    RESET(health, 0.0, 1.0),
    RESET(alpha, 0.5, 1.0),
    RESET(visible, false, true),
    RESET(animBouncing, true, false),
    RESET(flashFlag, true, false),
    RESET(xflip, true, false),
    RESET(renderShadowFlag, true, false),
    RESET(isPhysObj, true, false),
    RESET(renderSmooth, true, false),
    RESET(isVehicle, true, false),
    RESET(sortByY, true, false),
    RESET(killed, true, false),
    RESET(isRacer, true, false),
    RESET(isPolyObject, true, false),
    RESET(is3DObject, true, false),
    RESET(respawnArea, true, false),
    RESET(canBeHitByBadger, true, false),
    RESET(colFlag_jumpon, true, false),
    RESET(colFlag_playercanbekilled, true, false),
    RESET(colFlag_killPlayer, true, false),
    RESET(colFlag_canBePickedUp, true, false),
    RESET(colFlag_dontDamagePlayer, true, false),
    RESET(colFlag_canBeShot, true, false),
    RESET(colFlag_isBullet, true, false),
    RESET(colFlag_isEnemy, true, false),
    RESET(colFlag_isEnemyBullet, true, false),
    RESET(colFlag_isPlatform, true, false),
    RESET(colFlag_isPowerup, true, false),
    RESET(colFlag_isSwitch, true, false),
    RESET(colFlag_isBouncyPad, true, false),
    RESET(colFlag_isCheckpoint, true, false),
    RESET(colFlag_isShop, true, false),
    RESET(colFlag_isBall, true, false),
    RESET(colFlag_isHose, true, false),
    RESET(colFlag_isPlayer, true, false),
    RESET(colFlag_isPhysObj, true, false),
    RESET(colFlag_isGoPhysObj, true, false),
    RESET(colFlag_isRemovable, true, false),
    RESET(colFlag_canHitPlayer, true, false),
    RESET(colFlag_useFloorSeparation, true, false),
    RESET(colFlag_onlyBounceOn, true, false),
    RESET(dobj, kClip, nullptr),
    RESET(dobj1, kClip, nullptr),
    RESET(dobj2, kClip, nullptr),
    RESET(physobj, &kDef, nullptr),
    RESET(linkedPhysLine, kLine, nullptr),
    RESET(polyMaterial, kMaterial, nullptr),
    RESET(ct.redOffset, 40.0, 0.0),
    RESET(ct.greenOffset, 40.0, 0.0),
    RESET(ct.blueOffset, -40.0, 0.0),
    Field{"collisionData", [](GameObj& o) { o.collisionData.resize(2); },
          [](const GameObj& o) { return o.collisionData.empty(); }},
    Field{"colorTransform", [](GameObj& o) { o.colorTransform = pf::ColorTransform{}; },
          [](const GameObj& o) { return !o.colorTransform; }},
    Field{"trail", [](GameObj& o) { o.AddTrail(3); }, [](const GameObj& o) { return o.trail.empty(); }},
    Field{"joints", [](GameObj& o) { o.joints.push_back(nullptr); },
          [](const GameObj& o) { return o.joints.empty(); }},
    Field{"jointList", [](GameObj& o) { o.jointList.push_back(nullptr); },
          [](const GameObj& o) { return o.jointList.empty(); }},
    Field{"bodies", [](GameObj& o) { o.bodies.push_back(nullptr); },
          [](const GameObj& o) { return o.bodies.empty(); }},
    RESET_SLOT(updateFunction),
    RESET_SLOT(renderFunction),
    RESET_SLOT(onHitFunction),
    RESET_SLOT(collisionFunction),
    RESET_SLOT(removeFunction),
    RESET_SLOT(keepAwakeFunction),
    RESET_SLOT(road_preRenderCallback),
    RESET_SLOT(renderShadowFunction),
    RESET_SLOT(miniMapRenderFunction),
    RESET_SLOT(updateFromPhysicsFunction),
    RESET_SLOT(updateFunction1),
    RESET_SLOT(switchFunction),
    RESET_SLOT(doSwitchFunction),
    RESET_SLOT(onHitSceneryFunction),
    RESET_SLOT(onHitExplosionFunction),
    RESET_SLOT(onHitPersistFunction),
    RESET_SLOT(onHitRemoveFunction),
};

// Fields Init leaves as the last occupant left them.
const Field kKeptFields[] = {
    Field{"onClickedFunction", [](GameObj& o) { o.onClickedFunction = [] {}; },
          [](const GameObj& o) { return bool(o.onClickedFunction); }},
    Field{"floaterInitEffectFunction", [](GameObj& o) { o.floaterInitEffectFunction = [] {}; },
          [](const GameObj& o) { return bool(o.floaterInitEffectFunction); }},
    KEPT(parentObj, &kOther),
    KEPT(frame1, 2.5),
    KEPT(frameVel1, 0.5),
    KEPT(minFrame, 2),
    KEPT(maxFrame, 5),
    KEPT(timer1, 7.0),
    KEPT(timer2, 7.0),
    KEPT(timerMax, 7.0),
    KEPT(count, 7),
    KEPT(zpos1, 7.0),
    KEPT(xpos2, 7.0),
    KEPT(ypos2, 7.0),
    KEPT(zpos2, 7.0),
    KEPT(oldxpos, 7.0),
    KEPT(oldypos, 7.0),
    KEPT(oldzpos, 7.0),
    KEPT(oldxvel, 7.0),
    KEPT(xvel1, 7.0),
    KEPT(yvel1, 7.0),
    KEPT(yacc, 7.0),
    KEPT(zacc, 7.0),
    KEPT(rotVel, 7.0),
    KEPT(speed, 7.0),
    KEPT(fromPosX, 7.0),
    KEPT(toPosZ, 7.0),
    KEPT(maxHealth, 7.0),
    KEPT(upgradeLevel, 7.0),
    KEPT(movementVec.rot, 1.5),
    KEPT(movementVec.speed, 9.0),
    KEPT(initFunctionVarString, "a=2"),
    KEPT(ct.redMultiplier, 0.5),
    KEPT(ct.alphaOffset, -10.0),
    KEPT(radius, 3.0),
    KEPT(controlIndex, 2),
    KEPT(switchName, "door"),
    KEPT(playerRidingGO, &kOther),
    KEPT(origScale, 7.0),
    KEPT(playerButtonTimePressed, 7),
    KEPT(playerButtonDown, true),
    KEPT(successTrailTimer, 7),
    KEPT(maxXvel, 7.0),
    KEPT(playerCamOffsetX, 7.0),
    Field{"vellup_markers", [](GameObj& o) { o.vellup_markers.resize(3); },
          [](const GameObj& o) { return o.vellup_markers.size() == 3; }},
    KEPT(turboChargeLevel, 7.0),
    KEPT(turboMode, 1),
    KEPT(jumpstate, 7),
    KEPT(xx, 7.0),
    KEPT(lastPress, true),
    KEPT(dobj_grass, kClip),
    KEPT(carCT.redOffset, -10.0),
    KEPT(currentLap, 2),
    KEPT(vehicle_bounceY, 7.0),
    KEPT(launcher_gfxname, "cannon"),
    KEPT(launcher_xoffset, 53.0),
    KEPT(changeSpeedTimer, 7),
    KEPT(existanceTimer, 7),
    KEPT(bossCurrentZone, 3),
    KEPT(debounceButtonDown, true),
    KEPT(showAlert, true),
    KEPT(shuttle_yoffset, 7.0),
    KEPT(trailIndex, 7),
    KEPT(finalRacePosition, 2),
    KEPT(finalRaceTime, 700),
    KEPT(touchedPlayer, true),
    KEPT(colOffsetX, 7.0),
    KEPT(colOffsetY, 7.0),
    KEPT(collisionDX, 7.0),
    KEPT(collisionDZ, 7.0),
    KEPT(gmat.tx, 7.0),
    KEPT(grect.width, 7.0),
    KEPT(playerButtonDown, true),
    Field{"vellup_markers", [](GameObj& o) { o.vellup_markers.resize(3); },
          [](const GameObj& o) { return o.vellup_markers.size() == 3; }},
    KEPT(particleR, -40),
    KEPT(particleG, -50),
    KEPT(particleB, -60),
    KEPT(sheepPlaneBiscuitChance, 20),
    KEPT(trolley_toFrame, 10),
    KEPT(numCakesGenerated, 7),
    KEPT(scrollingBarCurrentPos, 7.0),
    KEPT(scrollingBarLength, 7.0),
    Field{"scrollingBarPoints",
          [](GameObj& o) {
            // Written out by hand because the comma in the braces would break KEPT. The check
            // looks at the number of points, not at their values.
            o.scrollingBarPoints = {1, 2};
          },
          [](const GameObj& o) { return o.scrollingBarPoints.size() == 2; }},
    KEPT(badgerClicked, true),
    KEPT(badgerIsClose, true),
    Field{"rope",
          [](GameObj& o) {
            // The check first asks whether there is a rope at all, so a rope dropped by Init gives
            // a failed row and not a read through an empty value.
            o.rope = PlayerRope{0, 0, -24, 72, 400};
          },
          [](const GameObj& o) { return o.rope && o.rope->distance == 400 && o.rope->go_offsetY == 72; }},
};

// Both tables are dirtied before a single Init, so the reset and the kept fields are tested on the
// same object. They can share a struct: in ct the three colour offsets must return to 0 while
// redMultiplier stays 0.5 and alphaOffset stays -10. Replacing the whole of ct in Init would
// therefore fail here.
TEST(GameObj, InitResetsExactlyItsListAndKeepsTheRest) {
  GameObj o;
  for (const Field& f : kResetFields) f.dirty(o);
  for (const Field& f : kKeptFields) f.dirty(o);
  // The type comes from the argument and has no fixed reset value, so it is checked by itself
  // instead of in a table.
  o.Init(3);
  EXPECT_EQ(o.type, 3);
  // EXPECT rather than ASSERT, so one run names all the fields that are wrong.
  for (const Field& f : kResetFields) EXPECT_TRUE(f.check(o)) << f.name << " is not reset";
  for (const Field& f : kKeptFields) EXPECT_TRUE(f.check(o)) << f.name << " is not kept";
}

// A slot never used holds the construction values: reals not-a-number
// unless the constructor sets them, integers 0, flags false, references null.
TEST(GameObj, ASlotNeverUsedHoldsTheConstructionValues) {
  // Init runs here as it does on a slot's first hand-out. For the fields in the kept table it
  // changes nothing, so what is read below is what construction left.
  GameObj o;
  o.Init(0);
  struct Real {
    const char* name;
    // The values are copied when the array is built, so the array has to come after Init.
    double value, want;  // want NaN: not-a-number
  } reals[] = {
      {"xpos", o.xpos, 0},
      {"startx", o.startx, 0},
      {"timer1", o.timer1, 0},
      {"radius", o.radius, 14},
      {"timer2", o.timer2, NAN},
      {"speed", o.speed, NAN},
      {"frame1", o.frame1, NAN},
      {"frameVel1", o.frameVel1, NAN},
      {"xvel1", o.xvel1, NAN},
      {"origScale", o.origScale, NAN},
      {"maxXvel", o.maxXvel, NAN},
      {"turboChargeLevel", o.turboChargeLevel, NAN},
      {"vehicle_bounceY", o.vehicle_bounceY, NAN},
      {"maxHealth", o.maxHealth, NAN},
      {"colOffsetX", o.colOffsetX, NAN},
      {"collisionDZ", o.collisionDZ, NAN},
      {"scrollingBarLength", o.scrollingBarLength, NAN},
      // The car colour's parts are declared 0.
      {"carColOffsetR", o.carColOffsetR, 0},
      {"carColOffsetG", o.carColOffsetG, 0},
      {"carColOffsetB", o.carColOffsetB, 0},
      {"gmat.a", o.gmat.a, 1},
      {"gmat.tx", o.gmat.tx, 0},
      {"grect.width", o.grect.width, 0},
      {"movementVec.rot", o.movementVec.rot, 0},
  };
  for (const Real& r : reals) {
    // NaN is unequal to everything, itself included, so EXPECT_EQ would fail even on a correct
    // field. A wanted NaN selects the isnan test instead.
    if (std::isnan(r.want))
      EXPECT_TRUE(std::isnan(r.value)) << r.name << " is " << r.value;
    else
      EXPECT_EQ(r.value, r.want) << r.name;
  }
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.minFrame, 0);
  EXPECT_EQ(o.maxFrame, 0);
  EXPECT_EQ(o.successTrailTimer, 0);
  EXPECT_EQ(o.turboMode, 0);
  EXPECT_TRUE(o.vellup_markers.empty());
  EXPECT_EQ(o.dobj_grass, nullptr);
  EXPECT_EQ(o.parentObj, nullptr);
  EXPECT_EQ(o.playerRidingGO, nullptr);
  EXPECT_FALSE(o.floaterInitEffectFunction);
  EXPECT_FALSE(o.onClickedFunction);
  EXPECT_FALSE(o.showAlert);
  EXPECT_FALSE(o.rope) << "no rope before a ride starts";
  EXPECT_TRUE(o.vellup_markers.empty());
  EXPECT_TRUE(o.scrollingBarPoints.empty());
  EXPECT_EQ(o.bd, nullptr);
  EXPECT_EQ(o.particleR, 0);
  EXPECT_EQ(o.trolley_toFrame, 0);
  EXPECT_FALSE(o.badgerIsClose);
  // Init leaves redMultiplier and alphaOffset alone, as the kept table shows, so the identity also
  // depends on the values construction gives them.
  EXPECT_TRUE(o.ct.isIdentity());
  // shadowCT is in neither table above. These lines fix its state after construction and one Init,
  // whichever of the two sets it.
  EXPECT_EQ(o.shadowCT.redOffset, -255);
  EXPECT_EQ(o.shadowCT.alphaOffset, -128);
  EXPECT_EQ(o.shadowCT.alphaMultiplier, 1);
}

// Both callbacks append to one list, so the list records which of them ran and in what order.
TEST(GameObj, UpdateRunsKeepAwakeThenUpdate) {
  GameObj o;
  o.Init(0);
  o.Update();  // neither set: nothing
  std::vector<std::string> ran;
  // Assigned in the opposite order to the expected one, so the result can't simply follow the
  // order of assignment.
  o.updateFunction = [&] { ran.push_back("update"); };
  o.keepAwakeFunction = [&] { ran.push_back("awake"); };
  // If Update returned early for a killed or an invisible object, the list would stay empty.
  o.killed = true;
  o.visible = false;
  o.Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"awake", "update"})) << "neither killed nor visible counts";
  // An update that hands its own object out again runs to its end.
  o.updateFunction = [&] {
    // Init empties updateFunction while this very lambda is running, and the next line still uses
    // its captured references. Update must therefore keep the callable alive until the call
    // returns; running the member in place would let the lambda be destroyed in mid-call.
    o.Init(0);
    ran.push_back("after its own reset");
  };
  o.keepAwakeFunction = nullptr;
  o.Update();
  EXPECT_EQ(ran.back(), "after its own reset");
  // The reset has to last. An Update that moved the function out and put it back afterwards would
  // undo the Init made inside the call, and would fail here.
  EXPECT_FALSE(o.updateFunction);
}

// CallByName reports whether a method was found, and the sortByY flag proves that it was also run
// on this object.
TEST(GameObj, MethodsAreBoundByNameOrNotAtAll) {
  GameObj o;
  o.Init(0);
  EXPECT_TRUE(o.CallByName("InitSortByY"));
  EXPECT_TRUE(o.sortByY);
  // The empty name, an unknown name and a bound name in the wrong case: matching is exact, so
  // initsortbyy does not find InitSortByY.
  for (const char* name : {"", "NoSuchMethod", "initsortbyy"}) {
    EXPECT_EQ(GameObj::FindMethod(name), nullptr) << name;
    EXPECT_FALSE(o.CallByName(name)) << name;
  }
}

// Every name a definition gives that no method has is a start-up warning
// naming the definition and the name.
TEST(GameObj, UnboundNamesInTheDataAreWarnedOfAtLoad) {
  // Four definitions: obj_ok gives two names that both bind, obj_typo one that doesn't, obj_setup
  // two that don't, and obj_none gives no names. An absent attribute is not an unbound name, so
  // the total is 0 + 1 + 2 + 0 = 3.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<data>
    <physobj name="obj_ok" initfunction="InitGummy"><graphic clip="c" gameobjfunction="GameObj_InitCycleAnim"/></physobj>
    <physobj name="obj_typo" initfunction="InitGumy"><vellup/></physobj>
    <physobj name="obj_setup" wakefunction="KeepAwake_Never">
      <graphic clip="c" gameobjfunction="SetUpSomething"/><vellup/></physobj>
    <physobj name="obj_none"><vellup/></physobj>
  </data>)"));
  PhysObjs defs;
  {
    // Takes whatever loading may trace. Its scope ends before the next capture starts, so the
    // lines compared below come from ReportUnboundNames alone.
    TraceCapture quiet;
    defs.InitFromXml(doc);
  }
  TraceCapture trace;
  // The return value equals the number of lines. They follow the order of the definitions, and
  // within obj_setup the graphic set-up comes before the wake function, although the XML gives the
  // wake function first.
  EXPECT_EQ(GameObj::ReportUnboundNames(defs.list), 3);
  EXPECT_EQ(
      trace.lines(),
      (std::vector<std::string>{
          "objects data: obj_typo names the init method InitGumy, which no object method has",
          "objects data: obj_setup names the graphic set-up SetUpSomething, which no object method has",
          "objects data: obj_setup names the wake function KeepAwake_Never, which no object method has"}));
}

}  // namespace

namespace {

// The view tests at their edges: the screen's for IsInWorld, the camera's
// for ClipTest.
TEST(GameObj, ViewTestsAtTheirEdges) {
  // IsInWorld takes the position as it stands, while ClipTest first measures it from the camera.
  // Both compare with a 640 by 480 area widened by the margin, edges included. With the camera at
  // (1000, 100), the point (1680, 620) lies at (680, 520), exactly 640 + 40 and 480 + 40, so it is
  // still in view.
  GameObj o;
  o.Init(0);
  struct Case {
    // The margin is added outside the area on all sides: with 10, x = -10 passes and x = -10.5
    // does not.
    double x, y, margin;
    bool inWorld, inView;
  } cases[] = {
      {0, 0, 0, true, false},        // the camera stands at (1000, 100)
      {-10, 0, 10, true, false},     // on the margin
      {-10.5, 0, 10, false, false},  // past it
      {650, 480, 10, true, false},   // the far corner's margin
      {1000 - 40, 100, 40, false, true},
      {1000 - 40.5, 100, 40, false, false},
      {1640 + 40, 580 + 40, 40, false, true},
  };
  // The camera is shared by the whole program, so it is put back to its defaults first; nothing an
  // earlier test left in it can shift the edges.
  Game::camera = Camera{};
  Game::camera.x = 1000;
  Game::camera.y = 100;
  for (const Case& c : cases) {
    o.xpos = c.x;
    o.ypos = c.y;
    EXPECT_EQ(o.IsInWorld(c.margin), c.inWorld) << c.x << "," << c.y;
    EXPECT_EQ(o.ClipTest(c.margin), c.inView) << c.x << "," << c.y;
  }
  // With the flag set, ClipTest must accept even an x of -1e9, which is far outside any margin
  // used above.
  GameVars::takingADump = true;
  o.xpos = -1e9;
  EXPECT_TRUE(o.ClipTest()) << "a screen dump keeps everything";
  // The flag is global too. Left on, it would make later ClipTest calls pass whatever the
  // position.
  GameVars::takingADump = false;
  Game::camera = Camera{};
}

TEST(GameObj, DirectionsVelocitiesAndIds) {
  // acos(-1.0) is pi. The angle runs from the first point to the second with y growing downwards,
  // so (0, 0) to (0, 5) is a quarter turn, pi / 2, and (3, 3) to (1, 3) points left, which is pi.
  EXPECT_DOUBLE_EQ(GameObj::GetDirBetween(0, 0, 0, 5), std::acos(-1.0) / 2) << "down the screen";
  EXPECT_DOUBLE_EQ(GameObj::GetDirBetween(3, 3, 1, 3), std::acos(-1.0));
  GameObj o;
  o.Init(0);
  o.dir = std::acos(-1.0) / 2;
  o.GetVelFromDir(10);
  // The cosine of the double nearest to pi / 2 is about 6e-17, not 0, so xvel comes out tiny and
  // needs a tolerance. The sine rounds to 1, which gives yvel the full speed of 10.
  EXPECT_NEAR(o.xvel, 0, 1e-12);
  EXPECT_DOUBLE_EQ(o.yvel, 10);
  // Repeated because the number of digits may differ from one id to the next; a single id would
  // show little about the bounds.
  for (int i = 0; i < 50; i++) {
    o.GetUniqueId();
    // rfind with position 0 can match only at the start, so this is a prefix test. It is an ASSERT
    // because substr(6) below throws on an id shorter than the six characters of the prefix.
    ASSERT_EQ(o.id.rfind("uidig_", 0), 0u) << o.id;
    std::string digits = o.id.substr(6);
    EXPECT_GE(digits.size(), 6u) << o.id;
    EXPECT_LE(digits.size(), 12u) << o.id;
    // npos means that no character other than a digit was found after the prefix.
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << o.id;
  }
}

}  // namespace
