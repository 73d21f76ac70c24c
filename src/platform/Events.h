#pragma once
// Events and the dispatcher that display objects are built on. Listeners may
// be added and removed while an event is being dispatched: a listener removed
// during dispatch is not called any more, one added is called from the next
// dispatch on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class EventDispatcher;
class DisplayObject;

namespace EventType {
inline constexpr std::string_view ADDED = "added";
inline constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
inline constexpr std::string_view REMOVED = "removed";
inline constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr std::string_view ENTER_FRAME = "enterFrame";
inline constexpr std::string_view EXIT_FRAME = "exitFrame";
inline constexpr std::string_view COMPLETE = "complete";
inline constexpr std::string_view KEY_DOWN = "keyDown";
inline constexpr std::string_view KEY_UP = "keyUp";
inline constexpr std::string_view MOUSE_MOVE = "mouseMove";
inline constexpr std::string_view MOUSE_DOWN = "mouseDown";
inline constexpr std::string_view MOUSE_UP = "mouseUp";
inline constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
inline constexpr std::string_view CLICK = "click";
inline constexpr std::string_view MOUSE_OVER = "mouseOver";
inline constexpr std::string_view MOUSE_OUT = "mouseOut";
inline constexpr std::string_view ROLL_OVER = "rollOver";
inline constexpr std::string_view ROLL_OUT = "rollOut";
inline constexpr std::string_view TEXT_INPUT = "textInput";
inline constexpr std::string_view CHANGE = "change";
inline constexpr std::string_view FOCUS_IN = "focusIn";
inline constexpr std::string_view FOCUS_OUT = "focusOut";
}  // namespace EventType

struct Event {
  explicit Event(std::string_view type, bool bubbles = false) : type(type), bubbles(bubbles) {}
  virtual ~Event() = default;

  std::string type;
  bool bubbles;
  EventDispatcher* target = nullptr;
  EventDispatcher* currentTarget = nullptr;

  void stopPropagation() { propagationStopped = true; }
  void stopImmediatePropagation() {
    propagationStopped = true;
    immediateStopped = true;
  }
  bool propagationStopped = false;
  bool immediateStopped = false;
};

struct KeyboardEvent : Event {
  KeyboardEvent(std::string_view type, int keyCode) : Event(type, true), keyCode(keyCode) {}
  int keyCode;
  bool shiftKey = false;
  bool ctrlKey = false;
};

struct MouseEvent : Event {
  MouseEvent(std::string_view type, bool bubbles, double stageX, double stageY)
      : Event(type, bubbles), stageX(stageX), stageY(stageY) {}
  double stageX;
  double stageY;
  double localX = 0;  // in the target's own coordinates
  double localY = 0;
  int delta = 0;  // wheel steps, positive away from the user
  bool buttonDown = false;
  DisplayObject* relatedObject = nullptr;
};

struct TextEvent : Event {
  TextEvent(std::string_view type, std::string text) : Event(type, true), text(std::move(text)) {}
  std::string text;
};

using ListenerId = std::uint64_t;

class EventDispatcher {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  // Returns the handle that removes the listener again.
  ListenerId addEventListener(std::string_view type, Listener fn);
  void removeEventListener(ListenerId id);
  void removeEventListeners(std::string_view type);
  bool hasEventListener(std::string_view type) const;

  // Runs the target's listeners, then those of each parent while the event
  // bubbles and nobody stopped it.
  void dispatchEvent(Event& e);

  // The next object up for bubbling (display objects answer their parent).
  virtual EventDispatcher* eventParent() const { return nullptr; }

  // Sends one enter-frame event to every dispatcher that listens for it,
  // whether on the stage or not, in the order they started listening.
  static void BroadcastEnterFrame();
  // The same for exit-frame, sent once the frame's own actions have run.
  static void BroadcastExitFrame();

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    std::shared_ptr<Listener> fn;
  };
  void notify(Event& e);
  bool isRegistered(ListenerId id) const;
  void updateFrameRegistration();

  std::vector<Entry> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
  std::shared_ptr<EventDispatcher*> frameSlot_;                 // set while listening for enter-frame
  std::shared_ptr<EventDispatcher*> exitSlot_;                  // set while listening for exit-frame
};

}  // namespace pf
