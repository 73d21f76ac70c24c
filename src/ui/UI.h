#pragma once
// The screen framework: named screens and the switch between them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Events.h"

namespace pf {
class DisplayObject;
class MovieClip;
}  // namespace pf

// One visit of a screen: its clip on the root while it shows, its entry and
// exit operations.
class UIScreen {
 public:
  virtual ~UIScreen() = default;
  virtual void Enter() {}
  virtual void Exit() {}
  std::shared_ptr<pf::DisplayObject> clip;
};

struct UI {
  static void InitOnce();
  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  // Stops the current screen (its exit runs, its clip goes), then makes the
  // named one (its entry runs) and puts its clip on the root. The menu frame
  // rate comes first; a screen's entry may set its own.
  static void StartTransition(const std::string& name);
  static void StartTransitionImmediate(const std::string& name);
  // The name of the screen showing now ("" for none).
  static const std::string& CurrentScreenName();
  // The clip of the screen showing now (null for none).
  static pf::DisplayObject* CurrentScreenClip();
  static const std::vector<std::string>& ScreenNames();
  static bool IsScreenName(const std::string& name);
  // Registers an animated clip as a button of the current screen: a click
  // plays "sfx_click" and calls onClick. The id removes the click handler.
  static pf::ListenerId AddAnimatedMCButton(pf::MovieClip* clip,
                                            std::function<void(pf::MouseEvent&)> onClick);

  // Run by the preparing screen once everything is prepared; the title
  // screen when unset (tools set it to start elsewhere).
  static inline std::function<void()> whenPrepared;

  // Told "Exit <name>" just before a screen's exit runs and "Enter <name>"
  // just before a screen's entry runs (a test aid).
  static inline std::function<void(std::string_view)> transitionProbe;

 private:
  static inline std::string current_;
};
