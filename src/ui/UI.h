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
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class TextField;
}  // namespace pf

class UIScreenInstance;

// A screen template: the name a screen is asked for by and the class of its
// visits. overlay and params are kept empty.
struct UIScreen {
  const char* name = "";
  bool overlay = false;
  std::unique_ptr<UIScreenInstance> (*theClass)() = nullptr;
  const char* params = nullptr;
};

// One visit of a screen. Start clears the completion callback and runs
// InitScreen, which builds the root clip (and may open the button list and
// set onTransitionCompleteFunction); the framework then puts the clip on the
// root and runs OnComplete. Stop runs ExitScreen while the clip is still on.
class UIScreenInstance {
 public:
  virtual ~UIScreenInstance() = default;
  void Start();
  void Stop();
  void OnComplete();
  // Draws the root clip into the bitmap (the cross-fade's halves).
  virtual void RenderForTransition(pf::BitmapData& bitmap);
  virtual void InitScreen() {}
  virtual void ExitScreen() {}
  pf::DisplayObject* GetMC() const { return clip.get(); }

  // The template the visit was made from, and its flag (nothing reads them).
  const UIScreen* screenTemplate = nullptr;
  bool active = false;
  std::shared_ptr<pf::DisplayObject> clip;
  // Run once the clip is on display; cleared before InitScreen.
  std::function<void()> onTransitionCompleteFunction;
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
  // that started the switch may return through them. With useFullTransition
  // the switch is the cross-fade, spread over the "Transition" clip's frames.
  static void StartTransition(const std::string& name, std::function<void()> onDone = nullptr,
                              const std::string& returnName = "");
  // The same switch, never the cross-fade.
  static void StartTransitionImmediate(const std::string& name, std::function<void()> onDone = nullptr,
                                       const std::string& returnName = "");
  // The return name passed with the latest transition.
  static inline std::string returnScreenName;
  // The completion passed with the latest transition.
  static inline std::function<void()> trans_completeFunction;
  // Off, and nothing in play turns it on.
  static inline bool useFullTransition = false;
  // Set while a cross-fade runs.
  static inline bool isInTransition = false;
  // The screen showing now (none before the first switch and while a switch
  // is between the old screen and the new one).
  static inline std::unique_ptr<UIScreenInstance> currentScreen;
  // The screen a cross-fade is building, or the overlay screen.
  static inline std::unique_ptr<UIScreenInstance> nextScreen;
  // The name of the screen showing now ("" for none, and while a new one is
  // being built).
  static const std::string& CurrentScreenName();
  // The clip of the screen showing now (null for none).
  static pf::DisplayObject* CurrentScreenClip();
  static const std::vector<std::string>& ScreenNames();
  static bool IsScreenName(const std::string& name);
  // The table of screens, filled by InitOnce (and on first use).
  static inline std::vector<UIScreen> screenTemplates;
  // The first template of the name, or null.
  static const UIScreen* GetUIScreenTemplateByName(const std::string& name);
  // Makes and starts the named screen; its clip is not on display yet.
  static std::unique_ptr<UIScreenInstance> TransitionMakeInstance(const std::string& name);
  // The running cross-fade's clip (null when none runs).
  static pf::MovieClip* TransitionMC();

  // An overlay screen: made and put on top of the root without stopping the
  // current screen and without its completion; removed again (its exit runs).
  static void StartOverlay(const std::string& name);
  static void RemoveOverlay();

  // Record a clip as the last one made, and forget it; both answer the clip.
  static pf::DisplayObject* AddScreen(pf::DisplayObject* clip);
  static pf::DisplayObject* RemoveScreen(pf::DisplayObject* clip);
  static inline pf::DisplayObject* lastCreatedScreen = nullptr;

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
  // Tells the debug print; no button is wired to it.
  static void Generic_OptionsClicked(pf::MouseEvent& e);
  static pf::DisplayObjectContainer* GenericMC();

  // ---- the yes/no dialog
  static void AddAreYouSureDialog(pf::DisplayObjectContainer* parent, const std::string& question,
                                  std::function<void(bool)> onAnswer);
  static void RemoveAreYouSureDialog();
  // The dialog's two buttons: it goes, then the answer is told.
  static void AddAreYouSureDialog_Yes(pf::MouseEvent& e);
  static void AddAreYouSureDialog_No(pf::MouseEvent& e);
  static pf::MovieClip* DialogMC();

  // ---- the paged help overlay "Screen_Help"
  static void InitHelp(pf::DisplayObjectContainer* parent);
  static pf::MovieClip* HelpMC();
  static inline int helpPage = 0;
  static inline int numHelpPages = 0;

  // ---- the movie player (no path in play calls it)
  // Plays the clip (or a new clip of the class) from frame 1 on the root;
  // one that does not loop closes at its last frame, a click closes one that
  // may be skipped. Closing runs onDone. With debugSkipMovies onDone runs at
  // once and nothing shows.
  static void PlayMovie(const std::string& className, std::function<void()> onDone, bool clickToSkip = false,
                        bool loop = false);
  static void PlayMovie(std::shared_ptr<pf::MovieClip> movie, std::function<void()> onDone,
                        bool clickToSkip = false, bool loop = false);
  static void StopMovie();
  static pf::MovieClip* MovieMC();
  static inline bool debugSkipMovies = false;

  // ---- two-colour lines (no path in play calls them)
  // Empties the text; each line added takes the next of the two greys.
  static void StartColorLines();
  static void AddLine(const std::string& text, bool newline = true);
  // The field shows the lines, colour 0 in grey 192, colour 1 in grey 224.
  static void SetColorLines(pf::TextField* field);
  static inline std::string colorLinesText;

  // Run by the preparing screen once everything is prepared; the title
  // screen when unset (tools set it to start elsewhere).
  static inline std::function<void()> whenPrepared;

  // Told "Exit <name>" just before a screen's exit runs and "Enter <name>"
  // just before a screen's entry runs (a test aid).
  static inline std::function<void(std::string_view)> transitionProbe;

 private:
  static void Transition(const std::string& name, std::function<void()> onDone,
                         const std::string& returnName);
  static void FullTransition(const std::string& name, std::function<void()> onDone,
                             const std::string& returnName);
  static void EndFullTransition(pf::Event& e);
  // The current screen stopped, drawn into `picture` when one is given (the
  // cross-fade's first half), taken off the root and kept until the frame ends.
  static void RetireCurrentScreen(pf::BitmapData* picture);
  static void ShowHelpPage();
  static inline std::string current_;
};
