#include "platform/Events.h"

#include <algorithm>

namespace pf {
namespace {
ListenerId g_nextId = 1;

using Slots = std::vector<std::shared_ptr<EventDispatcher*>>;

// Dispatchers listening for enter-frame (exit-frame), in the order they
// started. A slot is cleared (set to null) when its dispatcher stops
// listening or dies.
Slots& FrameListeners() {
  static Slots list;
  return list;
}
Slots& ExitListeners() {
  static Slots list;
  return list;
}

void UpdateSlot(EventDispatcher* self, bool wants, std::shared_ptr<EventDispatcher*>& slot, Slots& list) {
  if (wants && !slot) {
    slot = std::make_shared<EventDispatcher*>(self);
    list.push_back(slot);
  } else if (!wants && slot) {
    *slot = nullptr;
    slot.reset();
  }
}

void Broadcast(Slots& list, std::string_view type) {
  std::erase_if(list, [](const std::shared_ptr<EventDispatcher*>& s) { return !*s; });
  auto snapshot = list;
  for (auto& slot : snapshot) {
    if (!*slot) continue;
    Event e(type);
    (*slot)->dispatchEvent(e);
  }
}
}  // namespace

EventDispatcher::~EventDispatcher() {
  *alive_ = false;
  if (frameSlot_) *frameSlot_ = nullptr;
  if (exitSlot_) *exitSlot_ = nullptr;
}

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener fn) {
  ListenerId id = g_nextId++;
  listeners_.push_back({id, std::string(type), std::make_shared<Listener>(std::move(fn))});
  updateFrameRegistration();
  return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  updateFrameRegistration();
}

void EventDispatcher::removeEventListeners(std::string_view type) {
  std::erase_if(listeners_, [type](const Entry& e) { return e.type == type; });
  updateFrameRegistration();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::isRegistered(ListenerId id) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::updateFrameRegistration() {
  UpdateSlot(this, hasEventListener(EventType::ENTER_FRAME), frameSlot_, FrameListeners());
  UpdateSlot(this, hasEventListener(EventType::EXIT_FRAME), exitSlot_, ExitListeners());
}

void EventDispatcher::notify(Event& e) {
  // Snapshot, so listeners may add and remove listeners (or drop the last
  // reference to this object) while we run them.
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> todo;
  for (auto& entry : listeners_)
    if (entry.type == e.type) todo.emplace_back(entry.id, entry.fn);
  std::shared_ptr<bool> alive = alive_;
  for (auto& [id, fn] : todo) {
    if (e.immediateStopped || !*alive) break;  // stopped, or a listener destroyed us
    if (!isRegistered(id)) continue;
    e.currentTarget = this;
    (*fn)(e);
  }
}

void EventDispatcher::dispatchEvent(Event& e) {
  // The bubbling path is fixed before any listener runs; a dispatcher on it
  // that a listener destroys is skipped.
  std::vector<std::pair<EventDispatcher*, std::shared_ptr<bool>>> path;
  path.emplace_back(this, alive_);
  if (e.bubbles)
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) path.emplace_back(p, p->alive_);
  e.target = this;
  for (auto& [d, alive] : path) {
    if (e.propagationStopped) break;
    if (*alive) d->notify(e);
  }
}

void EventDispatcher::BroadcastEnterFrame() { Broadcast(FrameListeners(), EventType::ENTER_FRAME); }

void EventDispatcher::BroadcastExitFrame() { Broadcast(ExitListeners(), EventType::EXIT_FRAME); }

}  // namespace pf
