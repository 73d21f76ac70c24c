/*
 * Declares a hint and the static queue that shows hints. The list holds every hint with its shown
 * mark, while the display queue holds separate copies carrying the timer and clip. InitOnce has to
 * fill the list before ShowNext can queue anything or saved marks can be restored.
 */
#pragma once
// Racing-era hints: a queue of short messages, each closed by its OK button.
// Nothing in play queues one, so the queue stays empty.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveRecord.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/MovieClip.h"

struct HintPopup {
  static constexpr std::int32_t kQueuedTimer = 250;

  std::string text;
  bool shown = false;
  std::int32_t timer = 0;
  bool active = false;
  std::shared_ptr<pf::MovieClip> mc;

  static HintPopup WithText(std::string text) {
    HintPopup h;
    h.text = std::move(text);
    return h;
  }
  // Copies the text alone; the shown mark, timer, active flag and clip start at their defaults, so
  // two hints never share a clip.
  HintPopup Clone() const { return WithText(text); }
};

struct HintPopups {
  static inline std::vector<HintPopup> list;
  static inline std::vector<HintPopup> displayQueue;
  static inline bool active = true;

  static void InitOnce();
  // Also forgets which hints were shown and turns hints back on.
  static void ResetEverything() { InitOnce(); }
  static void ShowNext();
  // Does not take clips off their parent; ExitForLevel does that beforehand.
  static void InitForLevel() { displayQueue.clear(); }
  static void ExitForLevel(pf::DisplayObjectContainer* parent);
  static bool UpdateDisplayQueue(pf::DisplayObjectContainer* parent);
  static bool IsDisplayQueueActive() { return !displayQueue.empty(); }
  static void buttonOKPressed(pf::MouseEvent& event);
  static void buttonNoMorePressed(pf::MouseEvent& event);

  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord* record);
};
