/*
 * Holds mouse state in static members shared by the whole program, written by the On handlers and
 * read directly by callers.
 */
#pragma once
// The last mouse position, its change and the button flags.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Events.h"

namespace pf {
class DisplayObject;
class Stage;
}  // namespace pf

struct MouseControl {
  static inline double x = 0, y = 0, ox = 0, oy = 0, dx = 0, dy = 0;
  // Set together with dx and dy, but left alone by ResetDxDy, so the last movement can still be
  // read here.
  static inline double mouseVelX = 0, mouseVelY = 0;
  static inline bool buttonPressed = false;
  // Stays true after a release until the next press or Reset, so a reader that wants one release
  // per click has to call Reset.
  static inline bool buttonReleased = false;
  static inline std::int32_t delta = 0;
  static inline std::function<void(std::int32_t)> wheelFunction;

  static void InitOnce(pf::Stage* stage);
  static void SetWheelHandler(std::function<void(std::int32_t)> fn);
  static void Reset();
  static void ResetDxDy();

  static void OnMove(double stageX, double stageY);
  static void OnDown();
  static void OnUp();
  static void OnWheel(std::int32_t amount);

 private:
  static inline std::weak_ptr<pf::DisplayObject> listeningOn_;
  // The ids belong to the stage in listeningOn_, so the two must change together.
  static inline std::vector<pf::ListenerId> ids_;
};
