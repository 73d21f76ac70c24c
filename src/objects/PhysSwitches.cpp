// Switches of physics-driven levels (touch, physics, missile and path
// switches) and the objects that follow a level line.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Defs.h"
#include "core/DisplayObj.h"
#include "core/Utils.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "objects/GameObj.h"

namespace {

constexpr double kW2p = 1.0 / 20;  // pixels to metres

// The switch kind of the parameters: "once" when absent or empty.
std::string SwitchType() {
  std::string type = Utils::GetParamString("type");
  return type.empty() ? "once" : type;
}

// "switch_time" seconds in ticks.
std::int32_t SwitchTime() {
  const double t = Utils::GetParamNumber("switch_time") * Defs::fps;
  // A time that is not finite counts as 0. Clamping comes before the cast because a double outside
  // the int range has no defined conversion; 1e9 still fits 32 bits.
  return std::isfinite(t) ? static_cast<std::int32_t>(std::clamp(t, -1e9, 1e9)) : 0;
}

EdLine* LineAt(std::int32_t index) {
  Level* level = Levels::GetCurrent();
  return level ? level->GetLineByIndex(index) : nullptr;
}

// A timed switch: a press sets it for switch_timer ticks, after which it
// switches the level and is ready again.
void SetUpTimedSwitch(GameObj& o) {
  o.doSwitchFunction = [&o] {
    // While the countdown runs a press is refused, so it cannot restart the time. Both functions
    // hold a reference to o, so the object must stay at its address as long as they are set.
    if (o.state != 0) return false;
    o.state = 1;
    o.timer = o.switch_timer;
    return true;
  };
  o.updateFunction = [&o] {
    if (o.state != 1) return;
    // With switch_timer at 3 the third update after the press switches the level; at 0 the first
    // one does. state goes back to 0 only after the call, so a press during it is still refused.
    if (--o.timer <= 0) {
      Game::DoGameObjSwitch(o);
      o.state = 0;
    }
  };
}

}  // namespace

// ---- touch switches

void GameObj::InitGameObj_Switch() {
  Utils::GetParams(initParams);
  name = "switch";
  colFlag_isSwitch = true;
  switchContactList.clear();
  switchType = SwitchType();
  switch_timer = SwitchTime();
  state = 0;
  auto labelFrame = [this](const char* label) {
    return dobj && dobj->DoesFrameIndexLabelExist(label) ? dobj->GetFrameIndexLabel(label) : 0;
  };
  frame = labelFrame("on");
  doSwitchFunction = nullptr;
  updateFunction = nullptr;
  if (switchType == "once") {
    // state never returns to 0 in this function, so a second press is refused. labelFrame is
    // copied into it, since the local is gone by the time of a press.
    doSwitchFunction = [this, labelFrame] {
      if (state != 0) return false;
      state = 1;
      frame = labelFrame("off");
      return true;
    };
  } else if (switchType == "timed") {
    SetUpTimedSwitch(*this);
  } else if (switchType == "2way") {
    doSwitchFunction = [this, labelFrame] {
      state = state == 0 ? 1 : 0;
      frame = labelFrame(state == 1 ? "off" : "on");
      return true;
    };
  }
}

bool GameObj::Switch_IsInContactList(const GameObj* obj) const {
  return std::find(switchContactList.begin(), switchContactList.end(), obj) != switchContactList.end();
}

void GameObj::Switch_AddToContactList(GameObj* obj) { switchContactList.push_back(obj); }

void GameObj::Switch_RemoveFromContactList(const GameObj* obj) {
  auto it = std::find(switchContactList.begin(), switchContactList.end(), obj);
  if (it != switchContactList.end()) switchContactList.erase(it);
}

bool GameObj::Switch_IsDown() const {
  return (switchType == "once" || switchType == "timed" || switchType == "2way") && state != 0;
}

// ---- physics switches

void GameObj::InitPhysObj_Switch() {
  Utils::GetParams(initParams);
  switchType = SwitchType();
  switch_timer = SwitchTime();
  state = 0;
  frame = 0;
  doSwitchFunction = nullptr;
  updateFunction = nullptr;
  if (switchType == "once") {
    doSwitchFunction = [this] {
      if (state == 1) return false;
      state = 1;
      frame = 1;
      return true;
    };
    updateFunction = [this] {
      if (state == 1) frame = 1;
    };
  } else if (switchType == "timed") {
    SetUpTimedSwitch(*this);
  } else if (switchType == "2way") {
    // A push button held down for 10 ticks.
    doSwitchFunction = [this] {
      if (state != 0) return false;
      state = 1;
      timer = 10;
      return true;
    };
    updateFunction = [this] {
      if (state == 0) {
        frame = 0;
        return;
      }
      frame = 1;
      // Ten updates after a press show frame 1. The tenth also sets state to 0, which lets the
      // next press in, and the eleventh shows frame 0 again.
      if (--timer <= 0) state = 0;
    };
  }
}

void GameObj::InitPhysObj_HitSwitch() {
  InitPhysObj_Switch();
  onHitFunction = [this](GameObj* other) { HitPhysObj_HitSwitch(other); };
}

void GameObj::HitPhysObj_HitSwitch(GameObj* other) {
  if (!other || other->name != "missile") return;
  if (doSwitchFunction) {
    // Calls a copy, so that a press which replaces or clears doSwitchFunction does not destroy the
    // function while it runs. The level is switched only when the press was accepted.
    auto press = doSwitchFunction;
    if (press()) Game::DoSwitch(*this);
  }
}

// Accepts a switch only when the animation rests at the end that belongs to the current state.
// With minFrame 0 and maxFrame 9, state 0 needs frame 0 and state 1 needs frame 9; at frame 4 both
// refuse.
bool GameObj::SwitchedPhysObj_TwoWaySwitch_Anim() {
  if (state == 0) {
    if (frame != minFrame) return false;
    state = 1;
    return true;
  }
  if (frame != maxFrame) return false;
  state = 0;
  return true;
}

// ---- path switches

void GameObj::InitPhysObj_PathSwitch() {
  // Has to run first: it installs the path update, which is kept in pathInnerUpdate below before
  // updateFunction is replaced by a wrapper.
  InitPhysObj_Path();
  onHitFunction = [this](GameObj* other) { HitPhysObj_HitSwitch(other); };
  pathSwitchTimer = 0;
  pathSwitchControlMode = 0;
  pathInnerUpdate = updateFunction;
  Utils::GetParams(initParams);
  switchType = SwitchType();
  doSwitchFunction = nullptr;
  Slot own;
  if (switchType == "once" || switchType == "timed") {
    pathSwitchDoneOnce = false;
    const bool timed = switchType == "timed";
    if (!timed)
      doSwitchFunction = [this] {
        if (pathSwitchDoneOnce) return false;
        pathSwitchControlMode = pathSwitchControlMode == 0 ? 1 : 0;
        pathSwitchDoneOnce = true;
        return true;
      };
    own = [this, timed] {
      if (pathSwitchControlMode == 1 && --pathSwitchTimer <= 0) pathSwitchControlMode = 0;
      frame = timed || !pathSwitchDoneOnce ? 1 : 2;
    };
  } else if (switchType == "2way") {
    doSwitchFunction = [this] {
      if (pathSwitchControlMode != 0) return false;
      pathSwitchTimer = 20;
      pathSwitchControlMode = 1;
      return true;
    };
    own = [this] {
      if (pathSwitchControlMode == 0) {
        frame = 1;
        return;
      }
      frame = 0;
      if (--pathSwitchTimer <= 0) pathSwitchControlMode = 0;
    };
  }
  updateFunction = [this, own] {
    if (pathInnerUpdate) {
      // The path step runs first, so the switch has the last word on the frame. As in
      // HitPhysObj_HitSwitch, a copy is called in case the step replaces pathInnerUpdate.
      Slot inner = pathInnerUpdate;
      inner();
    }
    if (own) own();
  };
}

// ---- missile switches

void GameObj::InitSwitch_Once() {
  // state is 0 when ready, 1 when hit and 2 when spent. The hit only marks the switch; the level
  // is switched in the next update, outside the hit callback.
  state = 0;
  onHitFunction = [this](GameObj* other) { SwitchOnceHit(other); };
  updateFunction = [this] { UpdateSwitchOnce(); };
}

bool GameObj::SwitchOnceHit(GameObj* other) {
  if (state != 0) return false;
  if (!other || other->name.find("missile") == std::string::npos) return false;
  state = 1;
  frame = 1;
  return true;
}

void GameObj::UpdateSwitchOnce() {
  if (state != 1) return;
  Game::DoSwitch(*this);
  frame = 1;
  state = 2;
}

void GameObj::InitSwitch_2Way() {
  state = 0;
  switchFlag = false;
  timer = 0;
  onHitFunction = [this](GameObj* other) { Switch2WayHit(other); };
  updateFunction = [this] { UpdateSwitch2Way(); };
}

bool GameObj::Switch2WayHit(GameObj* other) {
  if (state != 0) return false;
  if (!other || other->name.find("missile") == std::string::npos || timer > 0) return false;
  // Further hits are ignored until three updates have passed, so a missile that touches for
  // several ticks does not flip the switch back at once.
  timer = 3;
  state = switchFlag ? 2 : 1;
  return true;
}

void GameObj::UpdateSwitch2Way() {
  if (state == 1 || state == 2) {
    Game::DoSwitch(*this);
    switchFlag = state == 1;
    frame = switchFlag ? 1 : 0;
    state = 0;
  }
  timer = std::max(0.0, timer - 1);
}

void GameObj::InitSwitch_Timer() {
  Utils::GetParams(initParams);
  switch_timer = SwitchTime();
  state = 0;
  switchFlag = false;
  onHitFunction = [this](GameObj* other) { SwitchTimerHit(other); };
  updateFunction = [this] { UpdateSwitchTimer(); };
}

bool GameObj::SwitchTimerHit(GameObj*) {
  if (state != 0) return false;
  state = 1;
  timer = switch_timer;
  return true;
}

void GameObj::UpdateSwitchTimer() {
  if (state == 1) {
    Game::DoSwitch(*this);
    frame = 1;
    state = 2;
    switchFlag = true;
    return;
  }
  if (state != 2) return;
  // A countdown from the last frame to frame 1; without a length, frame 1.
  const std::int32_t last = dobj ? std::max(1, dobj->GetNumFrames() - 1) : 1;
  minFrame = 1;
  maxFrame = last;
  // With 11 frames last is 10. At switch_timer 100 the frame is floor(1 + 9 * 100 / 100) = 10 at
  // the start, 5 at timer 50 and 1 at timer 1. The test for a length also avoids dividing by zero.
  frame = switch_timer > 0 ? std::floor(1 + (last - 1) * timer / switch_timer) : 1;
  if (--timer <= 0) {
    Game::DoSwitch(*this);
    frame = 0;
    state = 0;
    switchFlag = false;
  }
}

// ---- path followers

namespace {

struct PathParams {
  bool twoWay = false;
};

// The parameters both families share; the line must be looked up first.
PathParams ReadPath(GameObj& o) {
  Utils::GetParams(o.initParams);
  const std::string line = Utils::GetParamString("path_line");
  o.lineIndex = line.empty() ? -1 : o.GetLineIndexByName(line);
  const double seconds = Utils::GetParamNumber("path_speed");
  // No time for a pass gives no speed: the follower stands at its start.
  o.lineSpeed = std::isfinite(seconds) && seconds > 0 ? 1 / (seconds * Defs::fps) : 0;
  if (o.lineSpeed == 0) Utils::trace("path without a speed: " + o.id);
  o.lineLoop = Utils::GetParamBool("path_loop");
  o.lineResetAtEnd = Utils::GetParamBool("path_endreset");
  o.lineSpline = Utils::GetParamBool("path_spline");
  o.lineRotateToPath = Utils::GetParamBool("path_rotatetopath");
  const double start = Utils::GetParamNumber("path_startpos");
  o.lineLinearPos = std::isfinite(start) ? start : 0;
  return {Utils::GetParamBool("path_2way")};
}

enum class PathKind { OneWay, TwoWay, Switched };

// Moves a follower one tick along its line. mode is the object's own field, state for game objects
// and pathControlMode for bodies, and is changed in place.
template <typename Place>
void StepPath(GameObj& o, std::int32_t& mode, PathKind kind, Place place) {
  // Must come before place, because PlaceBody passes o.dir on to the body. The angle is thus that
  // of the position before this step.
  if (o.lineRotateToPath) o.dir = o.GetLineAngle();
  switch (kind) {
    case PathKind::OneWay:
      if (mode == 0) {
        place(o.UpdateLine(0));
        return;
      }
      place(o.UpdateLine(o.lineSpeed));
      // UpdateLine has held the position at 1, so the pass is over. The object has already been
      // placed at the end; with lineResetAtEnd it goes to the start on the next update.
      if (!o.lineLoop && o.lineLinearPos >= 1) {
        o.lineLinearPos = o.lineResetAtEnd ? 0 : 1;
        mode = 0;
      }
      return;
    case PathKind::TwoWay:
      if (mode == 0) mode = 1;
      if (mode == 1) {
        place(o.UpdateLine(o.lineSpeed));
        if (o.lineLinearPos >= 1) mode = 2;
      } else {
        place(o.UpdateLine(-o.lineSpeed));
        if (o.lineLinearPos <= 0) mode = 1;
      }
      return;
    case PathKind::Switched:
      // The mode is only read: at an end of a line without a loop the follower waits, held there
      // by UpdateLine, until its switch function reverses the direction.
      place(o.UpdateLine(mode == 0 ? 0 : mode == 1 ? o.lineSpeed : -o.lineSpeed));
      return;
  }
}

void PlaceObject(GameObj& o, pf::Point p) {
  o.xpos = p.x;
  o.ypos = p.y;
}

void PlaceBody(GameObj& o, pf::Point p) { o.SetBodyXForm(0, p.x * kW2p, p.y * kW2p, o.dir); }

}  // namespace

void GameObj::InitGameObj_Path() {
  const PathParams p = ReadPath(*this);
  switchName = Utils::GetParamString("path_switch");
  state = 1;
  switchFunction = nullptr;
  updateFunction = nullptr;
  if (LineAt(lineIndex)) {
    if (!switchName.empty()) {
      state = 0;
      switchFunction = [this] { SwitchFunction_Path(); };
    }
    updateFunction = [this] { UpdateObj_Path(); };
  }
  if (p.twoWay) {
    updateFunction = [this] { UpdateObj_Path_2way(); };
    if (!switchName.empty()) {
      switchFunction = [this] { SwitchFunction_Path_2way(); };
      updateFunction = [this] { UpdateObj_Path_2way_switched(); };
    }
  }
}

void GameObj::InitPhysObj_Path() {
  const PathParams p = ReadPath(*this);
  // Without path_rotatetopath the follower keeps this angle, since PlaceBody writes dir to the
  // body at each step.
  dir = GetBodyAngle(0);
  switchName = Game::GetSwitchJointName(id);
  pathControlMode = 0;
  switchFunction = nullptr;
  updateFunction = nullptr;
  if (LineAt(lineIndex)) {
    if (switchName.empty())
      pathControlMode = 1;
    else
      switchFunction = [this] { SwitchFunction_PhysObj_Path(); };
    updateFunction = [this] { UpdatePhysObj_Path(); };
  }
  if (p.twoWay) {
    updateFunction = [this] { UpdatePhysObj_Path_2way(); };
    if (!switchName.empty()) {
      switchFunction = [this] { SwitchFunction_PhysObj_Path_2way(); };
      updateFunction = [this] { UpdatePhysObj_Path_2way_switched(); };
    }
  }
  // Comes last and wins over the 0 set for a switched follower: unless path_startmoving is false,
  // it moves from the beginning, and the first switch stops it or, with two ways, turns it back.
  if (Utils::GetParamBool("path_startmoving", true)) pathControlMode = 1;
}

void GameObj::UpdateObj_Path() {
  StepPath(*this, state, PathKind::OneWay, [this](pf::Point q) { PlaceObject(*this, q); });
}

void GameObj::UpdateObj_Path_2way() {
  StepPath(*this, state, PathKind::TwoWay, [this](pf::Point q) { PlaceObject(*this, q); });
}

void GameObj::UpdateObj_Path_2way_switched() {
  StepPath(*this, state, PathKind::Switched, [this](pf::Point q) { PlaceObject(*this, q); });
}

void GameObj::UpdatePhysObj_Path() {
  StepPath(*this, pathControlMode, PathKind::OneWay, [this](pf::Point q) { PlaceBody(*this, q); });
}

void GameObj::UpdatePhysObj_Path_2way() {
  StepPath(*this, pathControlMode, PathKind::TwoWay, [this](pf::Point q) { PlaceBody(*this, q); });
}

void GameObj::UpdatePhysObj_Path_2way_switched() {
  StepPath(*this, pathControlMode, PathKind::Switched, [this](pf::Point q) { PlaceBody(*this, q); });
}

void GameObj::SwitchFunction_Path() {
  // Can only start a pass, not stop one; SwitchFunction_PhysObj_Path does both. After a pass
  // without a loop StepPath sets state to 0 again, which allows another start.
  if (state == 0) state = 1;
}

void GameObj::SwitchFunction_PhysObj_Path() { pathControlMode = pathControlMode == 0 ? 1 : 0; }

void GameObj::SwitchFunction_Path_2way() { state = state == 1 ? 2 : 1; }

void GameObj::SwitchFunction_PhysObj_Path_2way() { pathControlMode = pathControlMode == 1 ? 2 : 1; }

pf::Point GameObj::UpdateLine(double delta) {
  lineLinearPos += delta;
  // With a loop 0.98 + 0.05 wraps to 0.03, without one it stops at 1. One subtraction is enough
  // only while a step is no longer than the whole line.
  if (lineLinearPos > 1) lineLinearPos = lineLoop ? lineLinearPos - 1 : 1;
  if (lineLinearPos < 0) lineLinearPos = lineLoop ? lineLinearPos + 1 : 0;
  EdLine* line = LineAt(lineIndex);
  if (!line) return {0, 0};
  if (lineLoop && !lineSpline) return line->GetInterpolatedPoint1(lineLinearPos, true);
  return line->GetInterpolatedPoint(lineLinearPos, lineLoop, lineSpline);
}

double GameObj::GetLineAngle() const {
  const EdLine* line = LineAt(lineIndex);
  if (!line) return 0;
  auto at = [&](double t) { return line->GetInterpolatedPoint(t, lineLoop, lineSpline); };
  // Takes two points 0.01 apart, ahead in the first half of the line and behind in the second, so
  // that neither leaves the range 0 to 1: at 0.995 they are 0.985 and 0.995. a lies earlier on the
  // line, so a follower moving backwards still gets the forward direction.
  const pf::Point a = lineLinearPos < 0.5 ? at(lineLinearPos) : at(lineLinearPos - 0.01);
  const pf::Point b = lineLinearPos < 0.5 ? at(lineLinearPos + 0.01) : at(lineLinearPos);
  return std::atan2(b.y - a.y, b.x - a.x);
}

std::int32_t GameObj::GetLineIndexByName(std::string_view lineName) const {
  return Game::GetLineIndexByName(lineName);
}
