// The view camera: the eased blend of camera A (the hero's) and camera B
// (whoever holds it), plus the screen shake.
#include "core/Ease.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "platform/Trace.h"

// Choosing camera A or B only sets the direction of the blend. UpdateCameras moves the blend
// amount one step per call between 0 (all A) and 1 (all B), eases it, and adds the shake offsets
// that UpdateShake last left. A switch made halfway turns back from where the blend stands,
// without a jump.
void Game::SetCameraA() { SetCameraActive(0); }

void Game::SetCameraB(GameObj* obj, std::string_view method) {
  if (!GameObj::FindMethod(method))
    pf::Warn("camera B: no object method named " + std::string(method) + "; the camera stays where it is");
  SetCameraActive(1);
  cameraFunctionB = std::string(method);
  cameraGOB = obj;
}

void Game::SetCameraActive(std::int32_t which) {
  cameraTransitionVel = which == 0 ? -cameraTransitionStep : cameraTransitionStep;
}

void Game::InitCamerasForLevel() {
  cameraTransitionAmt = 0;
  cameraTransitionVel = 0;
  cameraGOA = nullptr;
  cameraGOB = nullptr;
  cameraFunctionA.clear();
  cameraFunctionB.clear();
}

void Game::UpdateCameras() {
  // A name that no method has moves nothing.
  if (cameraGOA) cameraGOA->CallByName(cameraFunctionA);
  if (cameraGOB && !cameraFunctionB.empty()) cameraGOB->CallByName(cameraFunctionB);
  double e = Ease::Power_InOut(cameraTransitionAmt, 2);
  camera.x = cameraA.x + (cameraB.x - cameraA.x) * e + shakeX;
  camera.y = cameraA.y + (cameraB.y - cameraA.y) * e + shakeY;
  camera.z = cameraA.z + (cameraB.z - cameraA.z) * e + shakeZ;
  // The amount moves on after its use, so a switch first shows in the second call after it.
  cameraTransitionAmt = Utils::LimitNumber(0, 1, cameraTransitionAmt + cameraTransitionVel);
}

void Game::InitShake() {
  // With both counters at 0, UpdateShake takes its stopping branch and clears the offsets.
  shakeTimer = 0;
  shakeTimerMax = 0;
  UpdateShake();
}

void Game::StartShake(double strength) { shakeTimer = shakeTimerMax = ToInt32(10 + 20 * strength); }

void Game::UpdateShake() {
  shakeTimer -= 1;
  if (shakeTimer <= 0 || shakeTimerMax <= 0) {
    shakeTimer = 0;
    shakeX = shakeY = shakeZ = 0;
    return;
  }
  // Fades the shake out: strength 1 gives 30 ticks, and the first update leaves 29, so x and y
  // stay within 40 * 29 / 30, about 38.7.
  double f = double(shakeTimer) / shakeTimerMax;
  shakeX = Utils::RandBetweenFloat(-40 * f, 40 * f);
  shakeY = Utils::RandBetweenFloat(-40 * f, 40 * f);
  shakeZ = Utils::RandBetweenFloat(-4 * f, 4 * f);
}
