// Behaviours of physics-driven levels that only data can name: the path
// followers' variants, lines standing for level lines, the polygon layer,
// the joint renderer, and the door switch, a clickable motor-driven hinge
// between the ground and the object turning between two limits.
#include <cmath>
#include <numbers>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "game/EdJoint.h"
#include "game/Game.h"
#include "game/PhysicsAccess.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/Particles.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"

namespace {

// The door's motor: turning toward its closed side in state 0, open in 1.
constexpr double kDoorMotorSpeed = 6;
constexpr double kDoorMotorTorque = 4;

// The door's hinge (its first joint), or null without a world or a joint.
PhysObj_JointUserData* DoorHinge(const GameObj& o, PhysicsAccess*& physics) {
  physics = Upcalls::physicsAccess();
  return physics && !o.joints.empty() ? o.joints.front() : nullptr;
}

void ApplyDoorLimits(const GameObj& o) {
  PhysicsAccess* physics = nullptr;
  if (PhysObj_JointUserData* hinge = DoorHinge(o, physics))
    physics->SetHingeLimits(*hinge, true, o.minAng, o.maxAng);
}

}  // namespace

// Kept with no body: no level object has its own physics set-up or update.
void GameObj::InitPhysicsObject(std::int32_t, std::int32_t, double, double, const std::string&, bool) {}

void GameObj::UpdatePhysicsObject() {}

void GameObj::InitPhysObj_Path_Normal() { InitPhysObj_Path(); }

void GameObj::InitPhysObj_Path_Virtual() {
  InitPhysObj_Path();
  visible = false;
}

void GameObj::InitPhysObj_Path_Deadly() {
  InitPhysObj_Path();
  name = "death";
}

void GameObj::InitGameObjLine_Surface() { name = "surface"; }

void GameObj::InitGameObjLine_Background() {
  name = "background";
  state = 0;
}

void GameObj::RenderPhysObj_Generic() { RenderDispObjNormally(); }

void GameObj::InitPolyLayer() {
  updateFunction = [this] { UpdatePolyLayer(); };
  renderFunction = [this] { RenderPolyLayer(); };
  zpos = 0;
}

void GameObj::UpdatePolyLayer() {}

void GameObj::RenderPolyLayer() {
  const pf::BitmapData* scrollScreen = Particles::scrollScreenBD;
  if (!bd || !scrollScreen) return;
  const double x = std::round(Game::boundingRectangle.x) - std::round(Game::camera.x);
  const double y = std::round(Game::boundingRectangle.y) - std::round(Game::camera.y);
  bd->copyPixels(*scrollScreen, {0, 0, double(scrollScreen->width()), double(scrollScreen->height())}, {x, y},
                 true);
}

void GameObj::InitDoorSwitch() {
  GetUniqueId();
  Utils::GetParams(initParams);
  doorSwitch_angAdd = Utils::GetParamNumber("doorswitch_openangle", 0) * std::numbers::pi / 180;
  doorSwitch_2Way = Utils::GetParamString("doorswitch_2way", "false") == "true";
  doorSwitch_ccw = Utils::GetParamString("doorswitch_ccw", "false") == "true";
  updateFunction = [this] { UpdateDoorSwitch(); };
  onHitFunction = [this](GameObj* other) { OnHitDoorSwitch(other); };
  onClickedFunction = [this] { OnClickedDoorSwitch(); };
  switchFunction = [this] { onSwitchedDoorSwitch(); };
  // A hinge from the ground to the door at its placing.
  EdJoint hinge;
  hinge.SetType(EdJoint::Type_Rev);
  hinge.obj0Name = "";
  hinge.obj1Name = id;
  hinge.rev_pos = {startx, starty};
  Game::AddJoint(hinge);
  minAng = maxAng = 0;
  if (doorSwitch_ccw)
    minAng -= doorSwitch_angAdd;
  else
    maxAng += doorSwitch_angAdd;
  PhysicsAccess* physics = nullptr;
  if (PhysObj_JointUserData* j = DoorHinge(*this, physics)) {
    physics->SetHingeMotor(*j, true, 0, kDoorMotorTorque);
    physics->SetHingeLimits(*j, true, minAng, maxAng);
  }
  state = doorSwitch_ccw ? 1 : 0;
}

void GameObj::UpdateDoorSwitch() {
  rotVel = state == 0 ? -kDoorMotorSpeed : kDoorMotorSpeed;
  PhysicsAccess* physics = nullptr;
  if (PhysObj_JointUserData* j = DoorHinge(*this, physics))
    physics->SetHingeMotor(*j, true, rotVel, kDoorMotorTorque);
}

void GameObj::OnHitDoorSwitch(GameObj*) {}

void GameObj::OnClickedDoorSwitch() {
  if (doorSwitch_2Way) {
    state = state == 0 ? 1 : 0;
  } else if (doorSwitch_ccw) {
    if (state != 1) {
      minAng -= doorSwitch_angAdd;
      maxAng -= doorSwitch_angAdd;
      ApplyDoorLimits(*this);
    }
    state = 0;
  } else {
    if (state != 0) {
      minAng += doorSwitch_angAdd;
      maxAng += doorSwitch_angAdd;
      ApplyDoorLimits(*this);
    }
    state = 1;
  }
}

void GameObj::onSwitchedDoorSwitch() {}

void GameObj::InitJointRenderer() {
  renderFunction = [this] { RenderJointRenderer(); };
}

void GameObj::RenderJointRenderer() {
  PhysicsAccess* physics = Upcalls::physicsAccess();
  if (!bd || !Game::fillScreenMC) return;
  pf::Graphics& g = Game::fillScreenMC->graphics();
  g.clear();
  constexpr double kP2w = 20, kHalfWidth = 3;
  DisplayObj* fills = GraphicObjects::GetDisplayObjByName("Fills");
  std::shared_ptr<pf::BitmapData> texture =
      fills && fills->GetNumFrames() > 0 ? fills->GetBitmapData(0) : nullptr;
  for (const PhysicsAccess::Segment& j :
       physics ? physics->DistanceJoints() : std::vector<PhysicsAccess::Segment>{}) {
    const pf::Point a{j.a.x * kP2w - Game::camera.x, j.a.y * kP2w - Game::camera.y};
    const pf::Point b{j.b.x * kP2w - Game::camera.x, j.b.y * kP2w - Game::camera.y};
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (!texture) {
      // Without the texture, a plain white line.
      g.lineStyle(6, 0xFFFFFF, 1);
      g.moveTo(a.x, a.y);
      g.lineTo(b.x, b.y);
      continue;
    }
    // The line as a band 6 wide, the texture turned along it from a.
    pf::Matrix m;
    m.rotate(angle - std::numbers::pi / 2);
    m.translate(a.x, a.y);
    const pf::Point side{-std::sin(angle) * kHalfWidth, std::cos(angle) * kHalfWidth};
    g.lineStyle();
    g.beginBitmapFill(texture, &m);
    g.drawPolygon({a + side, b + side, b - side, a - side});
    g.endFill();
  }
  bd->draw(*Game::fillScreenMC);
}
