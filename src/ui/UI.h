#pragma once
// The screen framework: named screens and the switch between them.
#include <functional>
#include <string>
#include <vector>

#include "platform/Events.h"

namespace pf {
class MovieClip;
}  // namespace pf

struct UI {
  static void InitOnce();
  static void StartTransition(const std::string& name);
  static void StartTransitionImmediate(const std::string& name);
  // The name of the screen showing now ("" for none).
  static const std::string& CurrentScreenName();
  static const std::vector<std::string>& ScreenNames();
  // Registers an animated clip as a button of the current screen: a click
  // plays "sfx_click" and calls onClick. The id removes the click handler.
  static pf::ListenerId AddAnimatedMCButton(pf::MovieClip* clip,
                                            std::function<void(pf::MouseEvent&)> onClick);

 private:
  static inline std::string current_;
};
