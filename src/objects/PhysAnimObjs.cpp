// The small behaviours of physics-level objects: a rotator, a list of
// animations played in turn, an animation following a switch, an object
// that disappears when switched, a generator's countdown.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Defs.h"
#include "core/DisplayObj.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "objects/GameObj.h"

// Behaviours set up once from an object's parameter string and then run through the callbacks they
// install. Each initialiser that takes parameters calls Utils::GetParams first, because the later
// lookups read the lists which that call leaves in Utils. Updates work on the object's own fields,
// mainly state, timer and the animation range. The two switch-driven behaviours add a
// switchFunction that changes state, which the next update acts on.
void GameObj::Init_SimpleRotator() {
  Utils::GetParams(initParams);
  rotVel = Utils::DegToRad(Utils::GetParamNumber("rotation_speed"));
  updateFunction = [this] { Update_SimpleRotator(); };
}

// rotVel is in radians and is added once per update, so a rotation_speed of 90 turns the object by
// about 1.571 each time.
void GameObj::Update_SimpleRotator() { dir = NormalizeRot(dir + rotVel); }

namespace {

// Entry i of the animation list: its name and speed.
bool AnimEntry(const GameObj& o, std::int32_t i, std::string& name, double& speed) {
  // Parsed again on every call, since the lists in Utils are shared and another object's
  // parameters may have replaced these since the last update.
  Utils::GetParams(o.initFunctionVarString);
  if (i < 0 || static_cast<std::size_t>(i) >= Utils::paramNames.size()) return false;
  name = Utils::paramNames[static_cast<std::size_t>(i)];
  const auto& v = Utils::paramValues[static_cast<std::size_t>(i)];
  // An entry without a value gets speed 0.
  speed = v ? Num::Parse(*v) : 0;
  return true;
}

}  // namespace

// Parameter names serve as animation names and their values as speeds: an entry "walk" with value
// 0.5 plays from walk_start to walk_end at frameVel 0.5. With an empty list no update function is
// installed.
void GameObj::Init_PlayAnimList() {
  Utils::GetParams(initFunctionVarString);
  numAnims = static_cast<std::int32_t>(Utils::paramNames.size());
  currentAnim = 0;
  std::string anim;
  double speed = 0;
  // An empty list has nothing to play.
  if (!AnimEntry(*this, 0, anim, speed)) return;
  frameVel = speed;
  SetAnimRange(anim + "_start", anim + "_end", true);
  updateFunction = [this] { Update_PlayAnimList(); };
}

void GameObj::Update_PlayAnimList() {
  if (!PlayAnimationEx() || numAnims <= 0) return;
  // Wraps after the last entry: three animations run 0, 1, 2, 0. A list of one restarts the same
  // range.
  currentAnim = (currentAnim + 1) % numAnims;
  std::string anim;
  double speed = 0;
  if (!AnimEntry(*this, currentAnim, anim, speed)) return;
  frameVel = speed;
  SetAnimRange(anim + "_start", anim + "_end", true);
}

namespace {

// Indexed by state: 0 rests off, 1 turns on, 2 rests on, 3 turns off. The order must match the
// cases in Update_SwitchedAnim.
constexpr const char* kSwitchedRanges[4][2] = {
    {"idle_off_start", "idle_off_end"},
    {"off_on_start", "off_on_end"},
    {"idle_on_start", "idle_on_end"},
    {"on_off_start", "on_off_end"},
};

bool HasLabel(const GameObj& o, const char* label) {
  return o.dobj && o.dobj->DoesFrameIndexLabelExist(label);
}

}  // namespace

void GameObj::Init_SwitchedAnim() {
  Utils::GetParams(initParams);
  switchName = Utils::GetParamString("switch");
  const std::int32_t start = Utils::GetParamInt("startpos");
  updateFunction = [this] { Update_SwitchedAnim(); };
  Set_SwitchedAnim(start);
  // Clears any earlier callback, so an object without a switch name cannot be switched.
  switchFunction = nullptr;
  if (!switchName.empty()) switchFunction = [this] { SwitchFunction_SwitchedAnim(); };
}

// An out-of-range s is still stored but leaves the animation range alone; the update and the
// switch function then both ignore the object.
void GameObj::Set_SwitchedAnim(std::int32_t s) {
  state = s;
  if (s < 0 || s > 3) return;
  SetAnimRange(kSwitchedRanges[s][0], kSwitchedRanges[s][1], true);
}

// The resting states 0 and 2 loop. The turning states 1 and 3 play through once and then move to
// the resting state that follows.
void GameObj::Update_SwitchedAnim() {
  switch (state) {
    case 0:
    case 2: CycleAnimationEx(); break;
    case 1:
      if (PlayAnimationEx()) Set_SwitchedAnim(2);
      break;
    case 3:
      if (PlayAnimationEx()) Set_SwitchedAnim(0);
      break;
    default: break;
  }
}

// Acts only at rest, so a switch during a turning animation is ignored. A clip without the turning
// label jumps straight to the other resting state.
void GameObj::SwitchFunction_SwitchedAnim() {
  if (state == 0)
    Set_SwitchedAnim(HasLabel(*this, "off_on_start") ? 1 : 2);
  else if (state == 2)
    Set_SwitchedAnim(HasLabel(*this, "on_off_start") ? 3 : 0);
}

void GameObj::InitSwitchable_Disappear() {
  Utils::GetParams(initParams);
  frameVel = -1;
  switchName = Utils::GetParamString("switch_name");
  switchFlag = false;
  state = 0;
  updateFunction = [this] { UpdateSwitchable_Disappear(); };
  switchFunction = [this] { Switchable_Disappear_Switched(); };
}

// Only records the request; the next update carries it out. From the start, the first switch gives
// state 1 (disappear) and the next one state 2 (return). A second switch before that update is
// dropped, as state is no longer 0.
void GameObj::Switchable_Disappear_Switched() {
  if (state == 0) state = switchFlag ? 2 : 1;
}

void GameObj::UpdateSwitchable_Disappear() {
  if (state == 0) {
    PlayAnimation();
    return;
  }
  const bool gone = state == 1;
  // Without a body there is no mask to change; the clip plays all the same.
  if (!bodies.empty()) SetBodyCollisionMask(0, gone ? 0 : 15);
  switchFlag = gone;
  frameVel = gone ? 1 : -1;
  state = 0;
}

void GameObj::GameObj_InitGenerator() {
  Utils::GetParams(initParams);
  generator_type = Utils::GetParamString("generator_type");
  const double delay = Utils::GetParamNumber("generator_delay", 1) * Defs::fps;
  // The clamp keeps the value within what an int32 can hold before the cast; a NaN or infinite
  // delay becomes 0.
  generator_delay = std::isfinite(delay) ? static_cast<std::int32_t>(std::clamp(delay, -1e9, 1e9)) : 0;
  timer = generator_delay;
  updateFunction = [this] { GameObj_UpdateGenerator(); };
}

void GameObj::GameObj_UpdateGenerator() {
  if (generator_type.empty()) return;
  // The reload comes on passing below zero, so a delay of 3 counts 2, 1, 0 and reloads on the
  // fourth update.
  if (--timer < 0) timer = generator_delay;
}

void GameObj::GameObj_InitInvisible() { visible = false; }
