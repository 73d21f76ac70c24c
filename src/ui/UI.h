#pragma once
// The screen framework: named screens and the switch between them, the
// shared button list and the button kinds, the mute buttons, the top bar,
// the yes/no dialog and the paged help overlay.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Events.h"
#include "platform/Filters.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace pf

// One visit of a screen. Enter builds its root clip (and may open the button
// list and set onTransitionComplete); the framework then puts the clip on the
// root and runs onTransitionComplete. Exit runs while the clip is still on.
class UIScreen {
 public:
  virtual ~UIScreen() = default;
  virtual void Enter() {}
  virtual void Exit() {}
  std::shared_ptr<pf::DisplayObject> clip;
  // Run once the clip is on display; cleared before Enter.
  std::function<void()> onTransitionComplete;
};

using ButtonHandler = std::function<void(pf::MouseEvent&)>;

struct UI {
  static void InitOnce();
  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();

  // ---- transitions
  // Stops the current screen (its exit runs, its clip goes), then makes the
  // named one (its entry runs), puts its clip on top of the root and runs its
  // completion. The menu frame rate comes first; a screen's entry may set its
  // own. A name outside the table is refused with a trace line and nothing
  // changes. With no name, onDone runs once the old screen is gone. The old
  // screen and its clip live on until the next frame starts, so the handler
  // that started the switch may return through them.
  static void StartTransition(const std::string& name, std::function<void()> onDone = nullptr,
                              const std::string& returnName = "");
  static void StartTransitionImmediate(const std::string& name, std::function<void()> onDone = nullptr,
                                       const std::string& returnName = "");
  // The return name passed with the latest transition.
  static inline std::string returnScreenName;
  // The name of the screen showing now ("" for none, and while a new one is
  // being built).
  static const std::string& CurrentScreenName();
  // The clip of the screen showing now (null for none).
  static pf::DisplayObject* CurrentScreenClip();
  static const std::vector<std::string>& ScreenNames();
  static bool IsScreenName(const std::string& name);
  // Drops the screens and clips left by earlier switches (run before each
  // frame, when no handler of theirs can be running).
  static void ReleaseRetired();
  // Keeps an object alive until ReleaseRetired (a clip taken off inside one
  // of its own handlers).
  static void Retire(std::shared_ptr<pf::DisplayObject> obj);

  // ---- the shared button list of the current screen
  static void StartAddButtons();
  static void AddToButtonList(pf::DisplayObject* clip, std::function<void(pf::DisplayObject*)> removeFunc);
  static void RemoveAllButtons();
  static void ReorderButtonList(pf::DisplayObject* clip);
  // Buttons in the open list (0 when none is open).
  static std::size_t ButtonListSize();
  static bool IsButtonListOpen();

  // ---- button kinds
  // Animated: buttonAnimation plays "over", "out" and "clicked"; a click
  // plays "sfx_click" at 0.2 and calls onClick. Presses stop at the button.
  // Recorded in the open list. Answers the click listener's id.
  static pf::ListenerId AddAnimatedMCButton(pf::MovieClip* clip, ButtonHandler onClick,
                                            std::optional<std::string> label = std::nullopt,
                                            ButtonHandler onHover = nullptr);
  static void RemoveAnimatedMCButton(pf::DisplayObject* clip);
  // An animated button with a tick mark (child "tick") that flips on each
  // click while the button can be pressed, before onClick runs.
  static void AddAnimatedMCTickButton(pf::MovieClip* clip, ButtonHandler onClick,
                                      std::optional<std::string> label = std::nullopt,
                                      ButtonHandler onHover = nullptr, bool initialState = false);
  static bool GetAnimatedMCTickState(pf::DisplayObject* clip);
  static void AnimatedMCTickButtonSetCanPress(pf::DisplayObject* clip, bool canPress);
  // Fires on the press; no roll-over look; presses go on to the stage.
  static void AddAnimatedMCButton_Mobile(pf::MovieClip* clip, ButtonHandler onClick,
                                         std::optional<std::string> label = std::nullopt,
                                         ButtonHandler onHover = nullptr);
  // Three frames on the clip itself: idle, over, pressed; fires on a
  // release over it.
  static void AddMCButton(pf::MovieClip* clip, ButtonHandler onClick,
                          std::optional<std::string> helpText = {}, ButtonHandler onOver = nullptr,
                          ButtonHandler onOut = nullptr);
  static void RemoveMCButton(pf::DisplayObject* clip);
  // No frame changes: the click sound and the callbacks.
  static void AddBarebonesMCButton(pf::DisplayObject* clip, ButtonHandler onClick,
                                   ButtonHandler onOver = nullptr, ButtonHandler onOut = nullptr);
  static void RemoveBarebonesMCButton(pf::DisplayObject* clip);
  // A button that draws its own states: a click calls onClick, no sound,
  // never recorded.
  static void AddButton(pf::DisplayObject* button, ButtonHandler onClick);
  // Its child "popup" (with the field "infoText" showing the text of
  // textKey) shows while the pointer is over it.
  static void AddInfoButton(pf::MovieClip* clip, const std::string& textKey);

  // Greyed, taking no mouse events; and back.
  static void DisableMCButton(pf::DisplayObject* clip);
  static void EnableMCButton(pf::DisplayObject* clip);
  // Presses, releases and moves over the clip go no further; the listeners
  // added (a button set-up keeps them with its own, to drop them together).
  static std::vector<pf::ListenerId> SetNonPropagateMouse(pf::DisplayObject* clip);
  static void StopPropagation(pf::Event& e) { e.stopImmediatePropagation(); }

  static const pf::ColorMatrixFilter greyFilter;
  static const pf::ColorMatrixFilter blackFilter;
  static constexpr bool muteButtonReverse = true;

  // ---- mute buttons (never recorded, no click sound)
  // A click toggles the effects and then the music; toggleIcon shows while
  // the effects are muted.
  static void AddAnimatedSFXMuteButton(pf::MovieClip* clip, std::optional<std::string> helpText = {});
  static void SetupAnimatedSFXMuteButton(pf::DisplayObject* clip);
  static void RemoveAnimatedSFXMuteButton(pf::DisplayObject* clip);
  static void AddAnimatedMusicMuteButton(pf::MovieClip* clip, std::optional<std::string> helpText = {});
  static void SetupAnimatedMusicMuteButton(pf::DisplayObject* clip);
  static void RemoveAnimatedMusicMuteButton(pf::DisplayObject* clip);
  // Three-frame mute buttons: a press toggles one kind.
  static void InitSFXMuteButton(pf::MovieClip* clip);
  static void SetupSFXMuteButton(pf::DisplayObject* clip);
  static void KeypressSFXMuteButton(pf::MovieClip* clip);
  static void InitMusicMuteButton(pf::MovieClip* clip);
  static void SetupMusicMuteButton(pf::DisplayObject* clip);
  static void KeypressMusicMuteButton(pf::MovieClip* clip);

  // ---- the top bar (the child "generic" of a screen clip)
  static void AddGeneric(pf::DisplayObjectContainer* screenClip, bool hideHome = false);
  static void UpdateGeneric();
  static void RemoveGeneric();
  static void Generic_HomeClicked(pf::MouseEvent& e);
  static pf::DisplayObjectContainer* GenericMC();

  // ---- the yes/no dialog
  static void AddAreYouSureDialog(pf::DisplayObjectContainer* parent, const std::string& question,
                                  std::function<void(bool)> onAnswer);
  static void RemoveAreYouSureDialog();
  static pf::MovieClip* DialogMC();

  // ---- the paged help overlay "Screen_Help"
  static void InitHelp(pf::DisplayObjectContainer* parent);
  static pf::MovieClip* HelpMC();
  static inline int helpPage = 0;
  static inline int numHelpPages = 0;

  // Run by the preparing screen once everything is prepared; the title
  // screen when unset (tools set it to start elsewhere).
  static inline std::function<void()> whenPrepared;

  // Told "Exit <name>" just before a screen's exit runs and "Enter <name>"
  // just before a screen's entry runs (a test aid).
  static inline std::function<void(std::string_view)> transitionProbe;

 private:
  static void Transition(const std::string& name, std::function<void()> onDone,
                         const std::string& returnName);
  static void ShowHelpPage();
  static inline std::string current_;
};
