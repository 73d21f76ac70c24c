/*
 * Keeps the hint texts and runs a queue that shows one hint at a time. ShowNext queues a copy of
 * the first hint not yet shown, and UpdateDisplayQueue creates its clip on one call and handles it
 * on later ones. The button handlers do not remove anything themselves; they set timers to 0, and
 * the next update drops the clip.
 */
#include "ui/HintPopups.h"

#include "platform/Library.h"
#include "platform/TextField.h"
#include "ui/UI.h"

namespace {

// The order matters: ShowNext follows it, and the saved shown flags are matched to the hints by
// position.
const char* const kHints[] = {
    "1. Use your handbrake [CTRL] to start drifting on a corner.\nUse it again to flip the car when you hit "
    "a "
    "corner.",
    "2. Drifting increases your top speed. The longer the drift chain, the higher the top speed.",
    "3. Hitting other cars or objects reduces your drift chain.",
    "4. Collect all 3 COINS on a race to get a 20% cash bonus when you finish.",
    "5. Get medals for each race.\nGOLD = 1st place.\n SILVER = 2nd-5th.\nBRONZE = 6th-15th",
};

// Gives null for a missing clip, a missing child or a child that is no movie clip.
pf::MovieClip* Inner(pf::MovieClip* mc, const char* name) {
  return mc ? dynamic_cast<pf::MovieClip*>(mc->getChildByPath(std::string("inner.") + name)) : nullptr;
}

void SetHintText(HintPopup& h) {
  if (auto* field = dynamic_cast<pf::TextField*>(h.mc ? h.mc->getChildByPath("inner.hint_text") : nullptr))
    field->setText(h.text);
}

// Drops a hint's clip from parent, its buttons released (the no-more button
// is never wired; releasing it does nothing).
void DropClip(HintPopup& h, pf::DisplayObjectContainer* parent) {
  if (!h.mc) return;
  UI::RemoveAnimatedMCButton(Inner(h.mc.get(), "buttonOK"));
  UI::RemoveAnimatedMCButton(Inner(h.mc.get(), "buttonNoMore"));
  // Removed only if this parent really holds the clip; the hint's own reference is released either
  // way.
  if (parent && h.mc->parent() == parent) parent->removeChild(h.mc.get());
  h.mc.reset();
}

}  // namespace

void HintPopups::InitOnce() {
  displayQueue.clear();
  list.clear();
  for (const char* text : kHints) list.push_back(HintPopup::WithText(text));
  active = true;
}

void HintPopups::ShowNext() {
  if (!active) return;
  for (HintPopup& h : list) {
    if (h.shown) continue;
    // The mark goes on the list entry, which is the one saved. The queued copy has its own timer
    // and clip.
    h.shown = true;
    HintPopup queued = h.Clone();
    queued.timer = HintPopup::kQueuedTimer;
    displayQueue.push_back(std::move(queued));
    return;
  }
}

void HintPopups::ExitForLevel(pf::DisplayObjectContainer* parent) {
  // Releases the clips but leaves the entries queued; InitForLevel empties the queue.
  for (HintPopup& h : displayQueue) DropClip(h, parent);
}

bool HintPopups::UpdateDisplayQueue(pf::DisplayObjectContainer* parent) {
  if (displayQueue.empty()) return false;
  HintPopup& head = displayQueue.front();
  if (!head.active) {
    head.active = true;
    head.mc = pf::Library::Create("Popup_Hint");
    if (head.mc) {
      if (parent) parent->addChild(head.mc);
      head.mc->gotoAndPlay("on");
      UI::AddAnimatedMCButton(Inner(head.mc.get(), "buttonOK"), buttonOKPressed);
      SetHintText(head);
    }
    return true;
  }
  SetHintText(head);
  // Nothing here counts the timer down, so a hint stays at its queued value until a button handler
  // sets it to 0.
  if (head.timer == 0) {
    head.active = false;
    DropClip(head, parent);
    displayQueue.erase(displayQueue.begin());
  }
  return true;
}

void HintPopups::buttonOKPressed(pf::MouseEvent& event) {
  if (auto* button = dynamic_cast<pf::DisplayObject*>(event.currentTarget)) button->visible = false;
  // Covers the waiting hints as well as the visible one: each of them is started by one update and
  // dropped by the next.
  for (HintPopup& h : displayQueue) h.timer = 0;
}

void HintPopups::buttonNoMorePressed(pf::MouseEvent&) {
  for (HintPopup& h : displayQueue) h.timer = 0;
}

SaveValue HintPopups::ToSharedObject() {
  SaveValue shown = SaveValue::array();
  for (const HintPopup& h : list) shown.push_back(h.shown);
  return {{"active", active}, {"shown", shown}};
}

void HintPopups::FromSharedObject(const SaveRecord* record) {
  // Without a usable record the present state is kept, including whether hints are active.
  if (!record || !record->Present() || !record->ListSize("shown")) return;
  record->Get("active", active);
  record->GetEach<bool>("shown", list.size(), [](std::size_t i, bool v) { list[i].shown = v; });
}
