#pragma once
// Keyboard state polled once per frame: a counter per key code that key-down
// events raise, from which each frame's "pressed" keys are derived.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Events.h"

namespace pf {
class DisplayObject;
class Stage;
}  // namespace pf

struct KeyReader {
  static inline bool active = true;
  static inline std::array<std::int32_t, 256> keysDown{};
  static inline std::array<bool, 256> keysPressed{};
  static inline std::array<bool, 256> keysCleared{};

  // Listens on the stage (once however often it is called), gives the stage
  // the keyboard focus and clears every key.
  static void InitOnce(pf::Stage* stage);
  static void Reset();
  static void Disable();
  static void Enable();
  static void UpdateOncePerFrame();
  static bool Pressed(int code);
  static bool Down(int code);
  static void ClearKey(int code);

  // The event handlers (public so tests can feed them directly).
  static void OnKeyDown(int code);
  static void OnKeyUp(int code);

  static constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
  static constexpr int KEY_A = 65, KEY_B = 66, KEY_C = 67, KEY_D = 68, KEY_E = 69, KEY_F = 70, KEY_G = 71,
                       KEY_H = 72, KEY_I = 73, KEY_J = 74, KEY_K = 75, KEY_L = 76, KEY_M = 77, KEY_N = 78,
                       KEY_O = 79, KEY_P = 80, KEY_Q = 81, KEY_R = 82, KEY_S = 83, KEY_T = 84, KEY_U = 85,
                       KEY_V = 86, KEY_W = 87, KEY_X = 88, KEY_Y = 89, KEY_Z = 90;
  static constexpr int KEY_0 = 48, KEY_1 = 49, KEY_2 = 50, KEY_3 = 51, KEY_4 = 52, KEY_5 = 53, KEY_6 = 54,
                       KEY_7 = 55, KEY_8 = 56, KEY_9 = 57;
  static constexpr int KEY_NUM_0 = 96, KEY_NUM_1 = 97, KEY_NUM_2 = 98, KEY_NUM_3 = 99, KEY_NUM_4 = 100,
                       KEY_NUM_5 = 101, KEY_NUM_6 = 102, KEY_NUM_7 = 103, KEY_NUM_8 = 104, KEY_NUM_9 = 105,
                       KEY_NUM_PLUS = 107, KEY_NUM_MINUS = 109;
  static constexpr int KEY_F1 = 112, KEY_F2 = 113, KEY_F3 = 114, KEY_F4 = 115, KEY_F5 = 116, KEY_F6 = 117,
                       KEY_F7 = 118, KEY_F8 = 119, KEY_F9 = 120;
  static constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16, KEY_CONTROL = 17,
                       KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35,
                       KEY_HOME = 36, KEY_INSERT = 45, KEY_DELETE = 46;
  static constexpr int KEY_SEMICOLON = 186, KEY_EQUALS = 187, KEY_COMMA = 188, KEY_MINUS = 189, KEY_DOT = 190,
                       KEY_PERIOD = 190, KEY_FORWARDSLASH = 191, KEY_SQUIGGLE = 192,
                       KEY_LEFTSQUAREBRACKET = 219, KEY_BACKSLASH = 220, KEY_RIGHTSQUAREBRACKET = 221,
                       KEY_HASH = 222, KEY_TOPLEFT = 223;

 private:
  static inline std::weak_ptr<pf::DisplayObject> listeningOn_;
  static inline pf::ListenerId downId_ = 0, upId_ = 0;
};
