// The shared button list, the button kinds and the mute buttons.
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/Audio.h"
#include "core/TextStrings.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/UI.h"

namespace {

// What a registration keeps with its clip.
struct ButtonState {
  // Listeners look these up at the time of the event instead of capturing them, so the callbacks
  // have one home and each registration replaces them.
  ButtonHandler clickCallback, hoverCallback, outCallback;
  ButtonHandler _clickCB, _overCB, _outCB;  // the barebones kind
  // Read only when a tick button decides whether to flip its mark; it does not hold back
  // clickCallback. DisableMCButton stops clicks through mouseEnabled.
  bool canClick = true;
  bool useTick = false;
  bool tickState = false;
  bool reorderWhenOver = false;
  std::string helpText;
  // The ids of the listeners a registration added. A listener left out of this list survives
  // DropListeners and would fire twice after the clip is registered again.
  std::vector<pf::ListenerId> listeners;
};

// The map owns the state but only watches the clip, so being registered never keeps a clip alive.
struct Registered {
  std::weak_ptr<pf::DisplayObject> clip;
  std::shared_ptr<ButtonState> state;
};
// Keyed by the clip; an entry whose clip is gone is stale.
std::unordered_map<const pf::DisplayObject*, Registered> g_states;

std::shared_ptr<ButtonState> Find(const pf::DisplayObject* clip) {
  auto it = g_states.find(clip);
  if (it == g_states.end()) return nullptr;
  // A new clip can be allocated at the address of a dead one. Without this check it would inherit
  // the dead clip's callbacks, tick state and listener ids.
  if (it->second.clip.expired()) {
    g_states.erase(it);
    return nullptr;
  }
  return it->second.state;
}

// The clip's state, made on its first registration.
std::shared_ptr<ButtonState> StateOf(pf::DisplayObject* clip) {
  if (auto s = Find(clip)) return s;
  // Find drops a stale entry only when that same address is looked up, so others would pile up.
  // Once the map holds more than 256 entries, making a new state first sweeps out those whose
  // clips are gone; live ones stay however many there are.
  if (g_states.size() > 256) std::erase_if(g_states, [](const auto& kv) { return kv.second.clip.expired(); });
  auto s = std::make_shared<ButtonState>();
  g_states[clip] = {clip->weak_from_this(), s};
  return s;
}

// Takes off the listeners but keeps the state, so tickState and canClick outlast a removal. The
// registrations that keep a state call this first, which makes registering a clip twice replace
// the button instead of doubling its clicks.
void DropListeners(pf::DisplayObject* clip) {
  auto s = Find(clip);
  if (!s) return;
  for (pf::ListenerId id : s->listeners) clip->removeEventListener(id);
  s->listeners.clear();
}

// Answers null when the clip is null, is no container, has no such child, or the child is not a
// MovieClip, so callers need just one test.
pf::MovieClip* ChildClip(pf::DisplayObject* clip, std::string_view name) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(clip);
  return c ? dynamic_cast<pf::MovieClip*>(c->getChildByName(name)) : nullptr;
}

pf::DisplayObject* Child(pf::DisplayObject* clip, std::string_view name) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(clip);
  return c ? c->getChildByName(name) : nullptr;
}

pf::TextField* ChildField(pf::DisplayObject* clip, std::string_view name) {
  return dynamic_cast<pf::TextField*>(Child(clip, name));
}

void PlayFrom(pf::MovieClip* clip, std::string_view label) {
  // Buttons without a "buttonAnimation" child pass null here and simply show no animation.
  if (clip) clip->gotoAndPlay(label);
}

void Click() { Audio::OneShot("sfx_click", 0, 0.2); }

// The cast is unchecked, so use it only in listeners for mouse event types such as CLICK,
// ROLL_OVER or MOUSE_DOWN.
pf::MouseEvent& AsMouse(pf::Event& e) { return static_cast<pf::MouseEvent&>(e); }

// A label fitted onto one line of its field.
class FieldFit : public FittedText {
 public:
  explicit FieldFit(pf::TextField& f) : f_(f) {}
  std::string text() const override { return f_.text(); }
  void setText(const std::string& t) override { f_.setText(t); }
  int numLines() const override { return f_.numLines(); }
  // A field whose format names no size is taken as 12.
  double fontSize() const override { return f_.getTextFormat().size.value_or(12); }
  void setFontSize(double size) override {
    pf::TextFormat fmt;
    fmt.size = size;
    f_.setTextFormat(fmt);
  }

 private:
  pf::TextField& f_;
};

void SetHandCursor(pf::DisplayObject* clip, bool on) {
  if (auto* s = dynamic_cast<pf::Sprite*>(clip)) {
    s->buttonMode = on;
    s->useHandCursor = on;
  }
}

// With the children out of the way the button itself is the target of mouse events, whichever part
// of it is under the pointer.
void NoMouseOnChildren(pf::DisplayObject* clip) {
  if (auto* c = dynamic_cast<pf::DisplayObjectContainer*>(clip)) c->mouseChildren = false;
}

// Shows the tick mark exactly when the state is on.
void SyncTick(pf::DisplayObject* clip, const ButtonState& s) {
  if (pf::DisplayObject* tick = Child(clip, "tick")) tick->visible = s.tickState;
}

// The label and its copy inside the animation.
void SetUpLabel(pf::MovieClip* clip, const std::optional<std::string>& label) {
  pf::TextField* name = ChildField(clip, "buttonName");
  if (label && name) name->setText(TextStrings::GetLocalisedText(*label));
  // Without a label the text already in the field is kept and still fitted. Without a "buttonName"
  // field there is nothing to set up.
  if (!name) return;
  FieldFit fit(*name);
  TextStrings::ReplaceTextFieldText(fit);
  pf::MovieClip* anim = ChildClip(clip, "buttonAnimation");
  pf::DisplayObject* inner = anim ? anim->getChildByName("buttonText") : nullptr;
  if (inner) {
    if (pf::TextField* innerName = ChildField(inner, "buttonName")) {
      // Copied after the fitting above, so the inner field takes the fitted size along with the
      // text.
      innerName->setTextFormat(name->getTextFormat());
      innerName->setText(name->text());
      innerName->mouseEnabled = false;
      // Centred on the face whatever the size the label came in.
      const double h = innerName->textHeight() + 2 * pf::TextField::kGutter;
      innerName->setHeight(h);
      // Puts the field's middle at y = 1 for every height: with h = 24 the top is at -11 and the
      // bottom at 13.
      innerName->setY(1 - h / 2);
    }
    // The copy in the animation now shows the text, so the outer field is hidden to avoid drawing
    // the label twice.
    name->visible = false;
    inner->visible = true;
    inner->mouseEnabled = false;
  }
  name->mouseEnabled = false;
}

// The animated kind and the tick kind.
void AddAnimated(pf::MovieClip* clip, ButtonHandler onClick, const std::optional<std::string>& label,
                 ButtonHandler onHover, bool tick, bool initialState) {
  if (!clip) return;
  NoMouseOnChildren(clip);
  DropListeners(clip);
  auto s = StateOf(clip);
  // Assigning over the list loses no ids, because DropListeners has just emptied it. These
  // blockers may come first here, since the button's own listeners are for other event types.
  s->listeners = UI::SetNonPropagateMouse(clip);
  s->canClick = true;
  s->reorderWhenOver = false;
  s->helpText = label.value_or("");
  s->useTick = tick;
  // A plain animated registration leaves an earlier tickState as it was; only a tick registration
  // sets it.
  if (tick) s->tickState = initialState;
  SetUpLabel(clip, label);
  s->clickCallback = std::move(onClick);
  s->hoverCallback = std::move(onHover);
  if (pf::MovieClip* anim = ChildClip(clip, "buttonAnimation")) anim->gotoAndStop(1);
  if (tick) SyncTick(clip, *s);
  // The listeners hold the state weakly, so the map remains its owner. Once the entry is gone, the
  // roll-over and click listeners find null and do nothing.
  std::weak_ptr<ButtonState> weak = s;
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OVER, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    if (st->reorderWhenOver) UI::ReorderButtonList(clip);
    if (st->hoverCallback) st->hoverCallback(AsMouse(e));
    PlayFrom(ChildClip(clip, "buttonAnimation"), "over");
  }));
  s->listeners.push_back(clip->addEventListener(
      pf::EventType::ROLL_OUT, [clip](pf::Event&) { PlayFrom(ChildClip(clip, "buttonAnimation"), "out"); }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::CLICK, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    // The flip comes before the callback, so a handler that asks GetAnimatedMCTickState gets the
    // new value: a button made with initialState false reads true during its first click.
    if (st->useTick && st->canClick) {
      st->tickState = !st->tickState;
      SyncTick(clip, *st);
    }
    PlayFrom(ChildClip(clip, "buttonAnimation"), "clicked");
    Click();
    // The callback may switch screens; st keeps the state alive meanwhile.
    if (st->clickCallback) st->clickCallback(AsMouse(e));
  }));
  SetHandCursor(clip, true);
  // Recorded with its remove function, so RemoveAllButtons can undo it. If no list is open nothing
  // is recorded, and the caller has to remove the button itself.
  UI::AddToButtonList(clip, UI::RemoveAnimatedMCButton);
}

// The animated kinds set the icon to show while not muted, then invert it
// (muteButtonReverse); the plain kinds show it while muted.
void SyncIcon(pf::DisplayObject* clip, bool muted, bool animated) {
  pf::DisplayObject* icon = Child(clip, "toggleIcon");
  if (!icon) return;
  if (animated) {
    // With muteButtonReverse on, a muted sound gives false here and true after the inversion, so
    // the icon shows while muted, just as in the plain branch. Turning the constant off would make
    // the animated icons show while the sound is on.
    icon->visible = !muted;
    if (UI::muteButtonReverse) icon->visible = !icon->visible;
  } else {
    icon->visible = muted;
  }
}

// The animated mute kinds: a click toggles, then the icon follows.
void AddAnimatedMute(pf::MovieClip* clip, const std::optional<std::string>& helpText, bool sfx) {
  if (!clip) return;
  NoMouseOnChildren(clip);
  DropListeners(clip);
  auto s = StateOf(clip);
  s->listeners = UI::SetNonPropagateMouse(clip);
  s->helpText = helpText.value_or("");
  // Sets the icon from the present mute state, so it is right before the first click.
  if (sfx)
    UI::SetupAnimatedSFXMuteButton(clip);
  else
    UI::SetupAnimatedMusicMuteButton(clip);
  clip->gotoAndStop(1);
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OVER, [clip](pf::Event&) {
    PlayFrom(ChildClip(clip, "buttonAnimation"), "over");
  }));
  s->listeners.push_back(clip->addEventListener(
      pf::EventType::ROLL_OUT, [clip](pf::Event&) { PlayFrom(ChildClip(clip, "buttonAnimation"), "out"); }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::CLICK, [clip, sfx](pf::Event&) {
    PlayFrom(ChildClip(clip, "buttonAnimation"), "clicked");
    // The effects button switches the music as well, but its icon follows the effects alone.
    if (sfx) {
      Audio::ToggleMuteSFX();
      Audio::ToggleMuteMusic();
      UI::SetupAnimatedSFXMuteButton(clip);
    } else {
      Audio::ToggleMuteMusic();
      UI::SetupAnimatedMusicMuteButton(clip);
    }
  }));
  // Nothing goes into the button list, so RemoveAllButtons does not reach this button; its own
  // remove function has to be called.
  SetHandCursor(clip, true);
}

// The three-frame mute kinds.
void InitMute(pf::MovieClip* clip, bool sfx) {
  if (!clip) return;
  DropListeners(clip);
  auto s = StateOf(clip);
  // Only the frame is set here, not the icon. Until the first press the icon follows the mute
  // state only if SetupSFXMuteButton or SetupMusicMuteButton is called.
  clip->gotoAndStop(1);
  s->listeners.push_back(
      clip->addEventListener(pf::EventType::ROLL_OVER, [clip](pf::Event&) { clip->gotoAndStop(2); }));
  s->listeners.push_back(
      clip->addEventListener(pf::EventType::ROLL_OUT, [clip](pf::Event&) { clip->gotoAndStop(1); }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::MOUSE_DOWN, [clip, sfx](pf::Event&) {
    if (sfx)
      UI::KeypressSFXMuteButton(clip);
    else
      UI::KeypressMusicMuteButton(clip);
  }));
  // These must be added after the MOUSE_DOWN listener above. They call stopImmediatePropagation,
  // which also cuts off later listeners on the same clip, so added first they would swallow the
  // press that toggles the sound.
  for (pf::ListenerId id : UI::SetNonPropagateMouse(clip)) s->listeners.push_back(id);
  SetHandCursor(clip, true);
}

}  // namespace

// Red, green and blue each get the same weighted sum, which gives a grey, and the last row passes
// alpha through. The weights add up to 1, so white stays white, while pure red of 255 becomes
// about 79 in all three channels.
const pf::ColorMatrixFilter UI::greyFilter{
    {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0, 0, 0, 0, 1, 0}};
// The colour rows are all zero and alpha is kept, which leaves a black silhouette of the clip.
const pf::ColorMatrixFilter UI::blackFilter{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

// ---------------------------------------------------------------- the list

namespace {
// The clip is held weakly, so the list neither keeps it alive nor calls removeFunc on one that is
// gone.
struct ListEntry {
  std::weak_ptr<pf::DisplayObject> clip;
  std::function<void(pf::DisplayObject*)> removeFunc;
};
// No value means the list is closed, which differs from open and empty: a closed list ignores
// additions.
std::optional<std::vector<ListEntry>> addButtonList;
}  // namespace

// Replaces a list that is still open and forgets its entries without running their remove
// functions. Call RemoveAllButtons first if those buttons must lose their listeners.
void UI::StartAddButtons() { addButtonList.emplace(); }

void UI::AddToButtonList(pf::DisplayObject* clip, std::function<void(pf::DisplayObject*)> removeFunc) {
  if (!addButtonList || !clip) return;
  addButtonList->push_back({clip->weak_from_this(), std::move(removeFunc)});
}

void UI::RemoveAllButtons() {
  if (!addButtonList) return;
  // The list is moved out and closed before the remove functions run, so one that calls back into
  // the list functions cannot disturb the loop. Afterwards the list stays closed until
  // StartAddButtons.
  auto list = std::move(*addButtonList);
  addButtonList.reset();
  for (ListEntry& e : list)
    if (auto clip = e.clip.lock(); clip && e.removeFunc) e.removeFunc(clip.get());
}

void UI::ReorderButtonList(pf::DisplayObject* clip) {
  if (!addButtonList || !clip || !clip->parent()) return;
  pf::DisplayObjectContainer* parent = clip->parent();
  // The last index is drawn on top: among 5 children the clip moves to index 4. The clip need not
  // be in the list, but a list has to be open.
  parent->setChildIndex(clip, parent->numChildren() - 1);
}

std::size_t UI::ButtonListSize() { return addButtonList ? addButtonList->size() : 0; }
bool UI::IsButtonListOpen() { return addButtonList.has_value(); }

// ---------------------------------------------------------------- kinds

pf::ListenerId UI::AddAnimatedMCButton(pf::MovieClip* clip, ButtonHandler onClick,
                                       std::optional<std::string> label, ButtonHandler onHover) {
  AddAnimated(clip, std::move(onClick), label, std::move(onHover), false, false);
  auto s = clip ? Find(clip) : nullptr;
  // The click listener's id is the last one because AddAnimated pushes CLICK after the others. A
  // listener added after it there would change what is answered here. A null clip gives 0.
  return s && !s->listeners.empty() ? s->listeners.back() : 0;
}

void UI::RemoveAnimatedMCButton(pf::DisplayObject* clip) {
  // Only the listeners go; the label, the hand cursor and the stored state remain, so the tick
  // state can still be read.
  if (clip) DropListeners(clip);
}

void UI::AddAnimatedMCTickButton(pf::MovieClip* clip, ButtonHandler onClick, std::optional<std::string> label,
                                 ButtonHandler onHover, bool initialState) {
  AddAnimated(clip, std::move(onClick), label, std::move(onHover), true, initialState);
}

bool UI::GetAnimatedMCTickState(pf::DisplayObject* clip) {
  auto s = clip ? Find(clip) : nullptr;
  // A clip that was never registered reads as not ticked.
  return s && s->tickState;
}

void UI::AnimatedMCTickButtonSetCanPress(pf::DisplayObject* clip, bool canPress) {
  // Changes only a clip that already has a state. With false the tick mark stays put on a click,
  // yet the animation, the sound and the callback still run.
  if (auto s = clip ? Find(clip) : nullptr) s->canClick = canPress;
}

void UI::AddAnimatedMCButton_Mobile(pf::MovieClip* clip, ButtonHandler onClick,
                                    std::optional<std::string> label, ButtonHandler onHover) {
  if (!clip) return;
  NoMouseOnChildren(clip);
  DropListeners(clip);
  auto s = StateOf(clip);
  s->canClick = true;
  s->helpText = label.value_or("");
  SetUpLabel(clip, label);
  s->clickCallback = std::move(onClick);
  s->hoverCallback = std::move(onHover);
  if (pf::MovieClip* anim = ChildClip(clip, "buttonAnimation")) anim->gotoAndStop(1);
  std::weak_ptr<ButtonState> weak = s;
  // Acts on the press, without waiting for the release. SetNonPropagateMouse is not used here,
  // which is why the press travels on to the stage.
  s->listeners.push_back(clip->addEventListener(pf::EventType::MOUSE_DOWN, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    PlayFrom(ChildClip(clip, "buttonAnimation"), "clicked");
    Click();
    if (st->clickCallback) st->clickCallback(AsMouse(e));
  }));
  // The animated kind's remove function serves here too, since all it does is drop the recorded
  // listeners.
  AddToButtonList(clip, RemoveAnimatedMCButton);
}

void UI::AddMCButton(pf::MovieClip* clip, ButtonHandler onClick, std::optional<std::string> helpText,
                     ButtonHandler onOver, ButtonHandler onOut) {
  if (!clip) return;
  DropListeners(clip);
  auto s = StateOf(clip);
  s->canClick = true;
  s->helpText = helpText.value_or("");
  s->clickCallback = std::move(onClick);
  s->hoverCallback = std::move(onOver);
  s->outCallback = std::move(onOut);
  clip->gotoAndStop(1);
  std::weak_ptr<ButtonState> weak = s;
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OVER, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    if (st->hoverCallback) st->hoverCallback(AsMouse(e));
    // Frame 3 is the pressed look, which a roll-over must not overwrite. Rolling out resets to
    // frame 1 in every case, so coming back shows frame 2 even if the mouse button is still held.
    if (clip->currentFrame() != 3) clip->gotoAndStop(2);
  }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OUT, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    if (st->outCallback) st->outCallback(AsMouse(e));
    clip->gotoAndStop(1);
  }));
  s->listeners.push_back(
      clip->addEventListener(pf::EventType::MOUSE_DOWN, [clip](pf::Event&) { clip->gotoAndStop(3); }));
  // No earlier press is asked for: a release over the clip counts even if the press began
  // elsewhere.
  s->listeners.push_back(clip->addEventListener(pf::EventType::MOUSE_UP, [clip, weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    Click();
    // Back to idle before the callback runs, so a frame the callback chooses is not overwritten
    // afterwards.
    clip->gotoAndStop(1);
    if (st->clickCallback) st->clickCallback(AsMouse(e));
  }));
  SetHandCursor(clip, true);
  AddToButtonList(clip, RemoveMCButton);
}

void UI::RemoveMCButton(pf::DisplayObject* clip) {
  if (clip) DropListeners(clip);
}

void UI::AddBarebonesMCButton(pf::DisplayObject* clip, ButtonHandler onClick, ButtonHandler onOver,
                              ButtonHandler onOut) {
  if (!clip) return;
  // The listener list is shared between the kinds, so making a clip a barebones button takes off
  // the listeners of any recorded kind it was before.
  DropListeners(clip);
  auto s = StateOf(clip);
  s->canClick = true;
  // Kept in fields apart from the other kinds' callbacks, so those stay untouched in the state.
  s->_clickCB = std::move(onClick);
  s->_overCB = std::move(onOver);
  s->_outCB = std::move(onOut);
  std::weak_ptr<ButtonState> weak = s;
  s->listeners.push_back(clip->addEventListener(pf::EventType::CLICK, [weak](pf::Event& e) {
    auto st = weak.lock();
    if (!st) return;
    Click();
    if (st->_clickCB) st->_clickCB(AsMouse(e));
  }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OVER, [weak](pf::Event& e) {
    if (auto st = weak.lock(); st && st->_overCB) st->_overCB(AsMouse(e));
  }));
  s->listeners.push_back(clip->addEventListener(pf::EventType::ROLL_OUT, [weak](pf::Event& e) {
    if (auto st = weak.lock(); st && st->_outCB) st->_outCB(AsMouse(e));
  }));
  SetHandCursor(clip, true);
  AddToButtonList(clip, RemoveBarebonesMCButton);
}

void UI::RemoveBarebonesMCButton(pf::DisplayObject* clip) {
  if (clip) DropListeners(clip);
}

void UI::AddButton(pf::DisplayObject* button, ButtonHandler onClick) {
  // No state is kept for this kind, so DropListeners cannot take the listener off, and calling
  // this twice makes one click run both handlers.
  if (!button || !onClick) return;
  button->addEventListener(pf::EventType::CLICK,
                           [onClick = std::move(onClick)](pf::Event& e) { onClick(AsMouse(e)); });
}

void UI::AddInfoButton(pf::MovieClip* clip, const std::string& textKey) {
  if (!clip) return;
  pf::DisplayObject* popup = Child(clip, "popup");
  if (!popup) return;
  popup->visible = false;
  if (pf::TextField* info = ChildField(popup, "infoText"))
    info->setText(TextStrings::GetLocalisedText(textKey));
  // The popup is captured as a plain pointer, so it has to live as long as the clip can send these
  // events; do not swap the child for another afterwards.
  clip->addEventListener(pf::EventType::ROLL_OVER, [popup](pf::Event&) { popup->visible = true; });
  clip->addEventListener(pf::EventType::ROLL_OUT, [popup](pf::Event&) { popup->visible = false; });
  SetHandCursor(clip, false);
}

void UI::DisableMCButton(pf::DisplayObject* clip) {
  if (!clip) return;
  // Replaces whatever filters the clip had. EnableMCButton clears the list and does not bring them
  // back, so a clip with filters of its own must have them set again.
  clip->filters = {greyFilter};
  clip->mouseEnabled = false;
  // Makes a state if the clip has none yet. Registering the clip later sets canClick again but
  // leaves the grey filter and mouseEnabled as they are, so the button stays dead until
  // EnableMCButton.
  StateOf(clip)->canClick = false;
}

void UI::EnableMCButton(pf::DisplayObject* clip) {
  if (!clip) return;
  clip->filters.clear();
  clip->mouseEnabled = true;
  StateOf(clip)->canClick = true;
}

std::vector<pf::ListenerId> UI::SetNonPropagateMouse(pf::DisplayObject* clip) {
  std::vector<pf::ListenerId> ids;
  if (!clip) return ids;
  // CLICK, ROLL_OVER and ROLL_OUT are not blocked, so a click on the button can still reach
  // listeners further up. A caller that ignores the returned ids cannot take the blockers off
  // again.
  for (std::string_view type :
       {pf::EventType::MOUSE_DOWN, pf::EventType::MOUSE_UP, pf::EventType::MOUSE_MOVE})
    ids.push_back(clip->addEventListener(type, [](pf::Event& e) { StopPropagation(e); }));
  return ids;
}

// ---------------------------------------------------------------- mute buttons

void UI::AddAnimatedSFXMuteButton(pf::MovieClip* clip, std::optional<std::string> helpText) {
  AddAnimatedMute(clip, helpText, true);
}

// Reads the mute state but changes nothing, so it can be called at any time. Call it when the
// sound is muted from elsewhere, as the icon does not follow by itself; a null clip is ignored.
void UI::SetupAnimatedSFXMuteButton(pf::DisplayObject* clip) { SyncIcon(clip, Audio::IsMuteSFX(), true); }

void UI::RemoveAnimatedSFXMuteButton(pf::DisplayObject* clip) {
  if (clip) DropListeners(clip);
}

void UI::AddAnimatedMusicMuteButton(pf::MovieClip* clip, std::optional<std::string> helpText) {
  AddAnimatedMute(clip, helpText, false);
}

void UI::SetupAnimatedMusicMuteButton(pf::DisplayObject* clip) { SyncIcon(clip, Audio::IsMuteMusic(), true); }

void UI::RemoveAnimatedMusicMuteButton(pf::DisplayObject* clip) {
  if (clip) DropListeners(clip);
}

void UI::InitSFXMuteButton(pf::MovieClip* clip) { InitMute(clip, true); }

void UI::SetupSFXMuteButton(pf::DisplayObject* clip) { SyncIcon(clip, Audio::IsMuteSFX(), false); }

void UI::KeypressSFXMuteButton(pf::MovieClip* clip) {
  // The pressed frame stays until the pointer next rolls over or out. With a null clip the sound
  // is still toggled, so a key can use this without a button.
  if (clip) clip->gotoAndStop(3);
  Audio::ToggleMuteSFX();
  SetupSFXMuteButton(clip);
}

void UI::InitMusicMuteButton(pf::MovieClip* clip) { InitMute(clip, false); }

void UI::SetupMusicMuteButton(pf::DisplayObject* clip) { SyncIcon(clip, Audio::IsMuteMusic(), false); }

void UI::KeypressMusicMuteButton(pf::MovieClip* clip) {
  if (clip) clip->gotoAndStop(3);
  Audio::ToggleMuteMusic();
  // Comes after the toggle so that the icon shows the new state, and updates this one clip only;
  // other music buttons on display need their own call.
  SetupMusicMuteButton(clip);
}
