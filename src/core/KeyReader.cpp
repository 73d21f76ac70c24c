/*
 * Turns key events into per-frame state: the handlers change the keysDown counters between frames,
 * and UpdateOncePerFrame derives keysPressed from them. Pressed therefore reflects the last
 * update, while Down follows the events at once.
 */
#include "core/KeyReader.h"

#include "platform/Display.h"

namespace {
bool Valid(int code) { return code >= 0 && code < 256; }
}  // namespace

void KeyReader::InitOnce(pf::Stage* stage) {
  auto current = listeningOn_.lock();
  // An expired stage locks to null and counts as a change, so listeners are added to the new one
  // with nothing to remove.
  if (stage && current.get() != stage) {
    if (current) {
      current->removeEventListener(downId_);
      current->removeEventListener(upId_);
    }
    listeningOn_ = stage->weak_from_this();
    downId_ = stage->addEventListener(
        pf::EventType::KEY_DOWN, [](pf::Event& e) { OnKeyDown(static_cast<pf::KeyboardEvent&>(e).keyCode); });
    upId_ = stage->addEventListener(
        pf::EventType::KEY_UP, [](pf::Event& e) { OnKeyUp(static_cast<pf::KeyboardEvent&>(e).keyCode); });
  }
  if (stage) stage->setFocus(stage);
  Reset();
}

void KeyReader::Reset() {
  keysDown.fill(0);
  keysPressed.fill(false);
  keysCleared.fill(false);
  active = true;
}

void KeyReader::Disable() {
  Reset();
  // Has to follow Reset, which switches active back on.
  active = false;
}

void KeyReader::Enable() { active = true; }

void KeyReader::OnKeyDown(int code) {
  if (!active || !Valid(code)) return;
  keysDown[code] += 1;
}

void KeyReader::OnKeyUp(int code) {
  if (!active || !Valid(code)) return;
  keysDown[code] = 0;
  keysCleared[code] = false;
}

void KeyReader::UpdateOncePerFrame() {
  if (!active) return;
  for (int i = 0; i < 256; i++) {
    // A count of 1 is a new press and moves on to 2; repeated key-down events raise it to 3 and
    // beyond, so a held key is not pressed again until key-up returns it to 0.
    if (keysDown[i] == 1) {
      keysPressed[i] = true;
      keysDown[i] = 2;
    } else {
      keysPressed[i] = false;
    }
  }
}

bool KeyReader::Pressed(int code) { return active && Valid(code) && keysPressed[code]; }

bool KeyReader::Down(int code) { return active && Valid(code) && !keysCleared[code] && keysDown[code] != 0; }

void KeyReader::ClearKey(int) {}
