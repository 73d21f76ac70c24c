/*
 * Copies stage mouse events into static fields that the game can poll, and passes wheel turns
 * straight on to one handler. Positions and button flags hold their last value until another event
 * or a reset call changes them.
 */
#include "core/MouseControl.h"

#include "platform/Display.h"

void MouseControl::InitOnce(pf::Stage* stage) {
  auto current = listeningOn_.lock();
  if (stage && current.get() != stage) {
    if (current)
      for (auto id : ids_) current->removeEventListener(id);
    listeningOn_ = stage->weak_from_this();
    ids_ = {
        stage->addEventListener(pf::EventType::MOUSE_MOVE,
                                [](pf::Event& e) {
                                  auto& m = static_cast<pf::MouseEvent&>(e);
                                  OnMove(m.stageX, m.stageY);
                                }),
        stage->addEventListener(pf::EventType::MOUSE_DOWN, [](pf::Event&) { OnDown(); }),
        stage->addEventListener(pf::EventType::MOUSE_UP, [](pf::Event&) { OnUp(); }),
        stage->addEventListener(pf::EventType::MOUSE_WHEEL,
                                [](pf::Event& e) { OnWheel(static_cast<pf::MouseEvent&>(e).delta); }),
    };
  }
  // Cleared even when the stage is null or unchanged, so SetWheelHandler has to be called after
  // InitOnce.
  wheelFunction = nullptr;
}

void MouseControl::SetWheelHandler(std::function<void(std::int32_t)> fn) { wheelFunction = std::move(fn); }

void MouseControl::Reset() {
  buttonPressed = false;
  buttonReleased = false;
}

void MouseControl::ResetDxDy() {
  dx = 0;
  dy = 0;
}

void MouseControl::OnMove(double stageX, double stageY) {
  x = stageX;
  y = stageY;
  // Measured from the previous event, not summed over a frame: a move from (100, 50) to (110, 45)
  // gives dx 10 and dy -5. ox and oy must be updated after this.
  dx = mouseVelX = x - ox;
  dy = mouseVelY = y - oy;
  ox = x;
  oy = y;
}

void MouseControl::OnDown() {
  buttonPressed = true;
  buttonReleased = false;
}

void MouseControl::OnUp() {
  buttonPressed = false;
  buttonReleased = true;
}

void MouseControl::OnWheel(std::int32_t amount) {
  delta = amount;
  if (wheelFunction) wheelFunction(delta);
}
