/*
 * Sells upgrade levels for GameVars::cash and runs a paid prize wheel that raises one creature by
 * a level. InitScreen builds the clip, wires the buttons and hooks UpdateWheel to each frame; Spin
 * takes the money and sets wheelState, and UpdateWheel carries the turn to its prize and back to
 * idle. Levels live in UpgradeItems and cash in GameVars, so the Refresh methods redraw from that
 * shared state and have to run after a change to it. ExitScreen finishes a running spin before it
 * removes the buttons and the frame listener.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Audio.h"
#include "core/BuildFlags.h"
#include "core/SaveData.h"
#include "core/Utils.h"
#include "game/CarData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/UpgradeItems.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// Upgrades are items 0 to 7 and creatures the eight items from kFirstCreature on; the clips count
// from 1, so item kFirstCreature + 2 is drawn by "creature3".
constexpr int kUpgrades = 8, kCreatures = 8, kFirstCreature = UpgradeItems::firstCreatureItem;
constexpr int kTopLevel = 7;

// Between runs: the eight upgrades bought a level a click, the prize wheel
// that raises a creature, and Next to the next run.
class UI_Shop : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;

 private:
  // Null when there is no clip, no child of that name, or a child that is not a MovieClip, so
  // callers either test the result or pass it to a helper that accepts null.
  pf::MovieClip* Child(const std::string& name) const {
    return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
  }
  // Takes a dotted path such as "buttonAnimation.Item", where Child looks up one name directly
  // under the screen.
  static pf::MovieClip* Sub(pf::MovieClip* c, const char* name) {
    return c ? dynamic_cast<pf::MovieClip*>(c->getChildByPath(name)) : nullptr;
  }
  void SetText(const char* name, const std::string& text);
  static void Show(pf::DisplayObject* obj, bool on) {
    if (obj) obj->visible = on;
  }
  static void Grey(pf::DisplayObject* obj, bool grey);
  // Cash equal to the cost is enough. The grey look, the "buyme" mark and Buy itself share this
  // test, so what is shown matches what a click does.
  static bool Buyable(const UpgradeItem& item) {
    return item.level < kTopLevel && GameVars::cash >= item.GetUpgradeCost();
  }
  bool WheelReady() const;

  void SetupTutorial();
  void SetupItems();
  void RefreshItems();
  void RefreshInfo();
  void RefreshWheelGrey();
  void ResetWheel();
  void Buy(int index);
  void Spin();
  void UpdateWheel();
  void Next();

  void SetupDebugButtons();

  std::shared_ptr<pf::MovieClip> mc_;
  // Kept so that ExitScreen can detach UpdateWheel, whose listener holds a bare this.
  pf::ListenerId frameId_ = 0;
  // While set, a boundary the pointer passes is only noted (the catch-up
  // when the screen is left mid-spin sounds once).
  bool quietClicks_ = false, clickDue_ = false;

 public:
  // The item in the information panel; 0 idle, 1 turning, 2 choosing the
  // prize; the wheel's rotation in degrees, kept in (0, 360], its speed and
  // its change per frame; the creature item under the pointer and the one
  // last clicked for.
  int selectedItem = 0;
  int wheelState = 0;
  double wheel_pos = 0.1, wheelVel = 5, wheelAcc = -1;
  int selectedWheelItem = 15, prevSelectedWheelItem = 0;
};

void UI_Shop::InitScreen() {
  Audio::PlayMusic("music_menus");
  UI::StartAddButtons();
  ShowMousePointer();
  mc_ = pf::Library::Create("Screen_Shop");
  clip = mc_;
  // Without a clip nothing has been wired yet; ExitScreen makes the same test and leaves early
  // too.
  if (!mc_) return;
  onTransitionCompleteFunction = [this] {
    // Clearing the callback makes it run once. It has to stay the last statement, since the
    // assignment can destroy the closure that holds the captured this.
    mc_->gotoAndPlay(1);
    onTransitionCompleteFunction = nullptr;
  };
  SetupTutorial();
  if (pf::DisplayObject* cost = mc_->getChildByName("textCreatureCost")) cost->mouseEnabled = false;
  UI::AddAnimatedMCButton(Child("buttonSpinWheel"), [this](pf::MouseEvent&) { Spin(); });
  UI::AddAnimatedMCButton(Child("btn_Next"), [this](pf::MouseEvent&) { Next(); });
  mc_->gotoAndStop(1);
  SetupDebugButtons();
  UI::AddGeneric(mc_.get());
  SponsorButtons::MoreGames(Child("btn_MoreGame"), "shop");
  // ResetWheel already calls RefreshItems, which calls UI::UpdateGeneric, so it follows
  // UI::AddGeneric.
  ResetWheel();
  SetText("textUpgradeInfo", "");
  SetText("textUpgradeName", "");
  SetupItems();
  RefreshItems();
  RefreshInfo();
  frameId_ = mc_->addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) { UpdateWheel(); });
  wheelState = 0;
  // RefreshItems greys the spin button but not the wheel, so the wheel needs this call of its own.
  RefreshWheelGrey();
}

void UI_Shop::ExitScreen() {
  if (!mc_) return;
  // A spin already paid for still gives its prize: the frames it has left
  // run at once (a full turn at most once the wheel has stopped), with one
  // click for them all.
  quietClicks_ = true;
  // Has to run while the clip, the buttons and the generic parts are still there, because
  // UpdateWheel redraws them. A spin slows for at most 187 frames (28 / 0.15) and then needs at
  // most about 45 steps of 8 degrees, far below the guard.
  for (int guard = 0; wheelState != 0 && guard < 10000; guard++) UpdateWheel();
  quietClicks_ = false;
  if (clickDue_) Audio::OneShot("sfx_click", 0, 0.2);
  clickDue_ = false;
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
  mc_->removeEventListener(frameId_);
}

// Hidden unless the debug build flag is on.
void UI_Shop::SetupDebugButtons() {
  struct Debug {
    const char* name;
    const char* label;
    void (*apply)();
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // constexpr. "btn_DebugAdd" adds one level to each item, so levels 6 and 7 both end at 7.
  static constexpr Debug kDebug[] = {
      {"btn_DebugEmpty", "EMPTY ALL", [] { ShopDebug::SetAllLevels([](std::int32_t) { return 0; }); }},
      {"btn_DebugFill", "FILL ALL", [] { ShopDebug::SetAllLevels([](std::int32_t) { return kTopLevel; }); }},
      {"btn_DebugAdd", "ADD 10%",
       [] { ShopDebug::SetAllLevels([](std::int32_t level) { return std::min(level + 1, kTopLevel); }); }},
      {"btn_DebugCash", "CASH+++", [] { GameVars::cash += 10000; }},
  };
  for (const Debug& d : kDebug) {
    pf::MovieClip* button = Child(d.name);
    UI::AddAnimatedMCButton(
        button,
        [this, apply = d.apply](pf::MouseEvent&) {
          apply();
          // The levels and cash were changed behind the screen's back, so all three refreshes are
          // needed: bars and buttons, the panel's cost, and the wheel's grey.
          RefreshItems();
          RefreshInfo();
          RefreshWheelGrey();
        },
        d.label);
    Show(button, BuildFlags::usedebug);
  }
}

void UI_Shop::SetText(const char* name, const std::string& text) {
  if (auto* field = dynamic_cast<pf::TextField*>(mc_ ? mc_->getChildByName(name) : nullptr))
    field->setText(text);
}

void UI_Shop::Grey(pf::DisplayObject* obj, bool grey) {
  if (!obj) return;
  // Replaces the whole filter list, so any other filter on the object is lost in both cases.
  obj->filters = grey ? std::vector<pf::BitmapFilter>{UI::greyFilter} : std::vector<pf::BitmapFilter>{};
}

// A spin needs the money, an idle wheel and at least one creature below the top level. The last
// condition matters to UpdateWheel, which steps on past full creatures until it finds one that can
// still rise.
bool UI_Shop::WheelReady() const {
  int full = 0;
  for (int j = 0; j < kCreatures; j++)
    if (UpgradeItems::GetItemByIndex(kFirstCreature + j).level >= kTopLevel) full++;
  return GameVars::cash >= UpgradeItems::GetSpecialCost() && wheelState == 0 && full < kCreatures;
}

void UI_Shop::SetupTutorial() {
  pf::MovieClip* overlay = Child("tutorialOverlay");
  if (!overlay) return;
  overlay->visible = false;
  pf::MovieClip* next = Sub(overlay, "buttonTutorialNext");
  // The first visit shows frame 1, whose button leads to frame 2; the second visit shows frame 3
  // without a button; later visits leave the overlay hidden. The flags are set when a page is
  // shown, not when it has been read.
  if (!GameVars::shopTutorialShown) {
    GameVars::shopTutorialShown = true;
    overlay->visible = true;
    overlay->gotoAndStop(1);
    // Looked up again after the jump, so the listener goes on the button that frame 1 holds.
    next = Sub(overlay, "buttonTutorialNext");
    UI::AddAnimatedMCButton(next, [overlay](pf::MouseEvent& e) {
      overlay->gotoAndStop(2);
      if (auto* b = dynamic_cast<pf::DisplayObject*>(e.currentTarget)) b->visible = false;
    });
  } else if (!GameVars::shopTutorial2Shown) {
    GameVars::shopTutorial2Shown = true;
    overlay->visible = true;
    overlay->gotoAndStop(3);
    Show(Sub(overlay, "buttonTutorialNext"), false);
  }
}

void UI_Shop::SetupItems() {
  for (int i = 0; i < kUpgrades; i++) {
    pf::MovieClip* c = Child("upgrade" + std::to_string(i + 1));
    const UpgradeItem& item = UpgradeItems::GetItemByIndex(i);
    // The index is captured by value and the item looked up again on use, so the handlers do not
    // depend on the loop's variables.
    UI::AddAnimatedMCButton(
        c, [this, i](pf::MouseEvent&) { Buy(i); }, item.displayName,
        [this, i](pf::MouseEvent&) {
          selectedItem = i;
          RefreshInfo();
          RefreshItems();
        });
    if (pf::MovieClip* icon = Sub(c, "buttonAnimation.Item")) icon->gotoAndStop(item.iconFrame);
  }
  for (int j = 0; j < kCreatures; j++) {
    pf::MovieClip* c = Child("creature" + std::to_string(j + 1));
    if (!c) continue;
    const int index = kFirstCreature + j;
    // Creatures get a handler that selects them but none that buys: their levels rise through the
    // wheel.
    UI::AddBarebonesMCButton(c, nullptr, [this, index](pf::MouseEvent&) {
      selectedItem = index;
      RefreshInfo();
      RefreshItems();
    });
    if (auto* name = dynamic_cast<pf::TextField*>(c->getChildByName("buttonName")))
      name->setText(UpgradeItems::GetItemByIndex(index).displayName);
  }
}

void UI_Shop::RefreshItems() {
  if (!mc_) return;
  SetText("textCreatureCost", std::to_string(UpgradeItems::GetSpecialCost()));
  pf::MovieClip* spin = Child("buttonSpinWheel");
  const bool ready = WheelReady();
  Grey(spin, !ready);
  Show(Sub(spin, "buyme"), ready);
  UI::UpdateGeneric();
  auto bar = [](pf::MovieClip* c, const UpgradeItem& item) {
    // Spreads levels 0 to 7 over the bar's frames, rounding down: with 15 frames level 0 shows
    // frame 1, level 3 shows 1 + 14 * 3 / 7 = 7, and level 7 the last one.
    if (pf::MovieClip* b = Sub(c, "upgradeLevel"))
      b->gotoAndStop(int(1 + double(b->totalFrames() - 1) * item.level / kTopLevel));
  };
  for (int i = 0; i < kUpgrades; i++) {
    pf::MovieClip* c = Child("upgrade" + std::to_string(i + 1));
    const UpgradeItem& item = UpgradeItems::GetItemByIndex(i);
    Show(Sub(c, "selected"), selectedItem == i);
    bar(c, item);
    Grey(c, !Buyable(item));
    Show(Sub(c, "buyme"), Buyable(item));
  }
  for (int j = 0; j < kCreatures; j++) {
    pf::MovieClip* c = Child("creature" + std::to_string(j + 1));
    bar(c, UpgradeItems::GetItemByIndex(kFirstCreature + j));
    if (pf::MovieClip* faces = Sub(c, "faces")) faces->gotoAndStop(j + 13);
    Show(Sub(c, "selected"), selectedItem == kFirstCreature + j);
    Show(Sub(c, "highlight"), selectedWheelItem == kFirstCreature + j);
  }
}

void UI_Shop::RefreshInfo() {
  const UpgradeItem& item = UpgradeItems::GetItemByIndex(selectedItem);
  SetText("textUpgradeName", item.displayName);
  SetText("textUpgradeInfo", item.description);
  if (pf::MovieClip* preview = Child("ItemPreview")) {
    int frame = item.iconFrame;
    // The launcher's previews lie on consecutive frames from iconFrame on, one for each launcher
    // type.
    if (item.name == "launch_power") frame += GameVars::GetLauncherType();
    preview->gotoAndStop(frame);
  }
  SetText("textUpgradeCost", std::to_string(item.GetUpgradeCost()));
}

void UI_Shop::RefreshWheelGrey() { Grey(Child("creatureWheel"), !WheelReady()); }

void UI_Shop::ResetWheel() {
  wheel_pos = 0.1;
  wheelState = 0;
  wheelAcc = -1;
  wheelVel = 5;
  selectedWheelItem = ShopWheelItemAt(wheel_pos);
  RefreshItems();
}

void UI_Shop::Buy(int index) {
  // Set before the test, so a click that cannot buy still moves the selection.
  selectedItem = index;
  UpgradeItem& item = UpgradeItems::GetItemByIndex(index);
  if (!Buyable(item)) return;
  // Paid before DoUpgrade, so the price is the one Buyable has just compared with the cash.
  GameVars::cash -= item.GetUpgradeCost();
  item.DoUpgrade();
  RefreshInfo();
  RefreshItems();
  RefreshWheelGrey();
}

void UI_Shop::Spin() {
  // Has to come before wheelState changes, as WheelReady asks for an idle wheel.
  if (!WheelReady()) return;
  // At 21 to 28 degrees a frame, losing 0.15 to 0.25 each frame, the wheel slows to a stop in 84
  // to 187 frames.
  wheelVel = Utils::RandBetweenFloat(21, 28);
  wheelState = 1;
  wheelAcc = -Utils::RandBetweenFloat(0.15, 0.25);
  Grey(Child("buttonSpinWheel"), true);
  // Next stays hidden until UpdateWheel has given the prize.
  Show(Child("btn_Next"), false);
  GameVars::cash -= UpgradeItems::GetSpecialCost();
  RefreshItems();
}

void UI_Shop::UpdateWheel() {
  // Noted before the state can change, so the frame that gives the prize still redraws the items
  // and shows the new level.
  const bool turning = wheelState == 1 || wheelState == 2;
  if (wheelState == 1) {
    wheelVel += wheelAcc;
    if (wheelVel <= 0) {
      wheelVel = 0;
      wheelState = 2;
    }
  }
  // Not an else: the frame that stops the wheel goes straight on to the prize. Its speed is 0 by
  // then, so selectedWheelItem from the frame before still matches the position.
  if (wheelState == 2) {
    UpgradeItem& prize = UpgradeItems::GetItemByIndex(selectedWheelItem);
    if (prize.level >= prize.maxLevel) {
      // A full creature is passed over by 8 degrees a frame. Sections are 45 degrees wide, so none
      // is jumped, and the item is worked out again below before the next try.
      wheel_pos += 8;
    } else {
      prize.DoUpgrade();
      Show(Child("btn_Next"), true);
      wheelState = 0;
      // Only after wheelState is back to 0, or WheelReady would still refuse and leave the wheel
      // grey.
      RefreshWheelGrey();
    }
  }
  // Also runs while idle: the wheel drifts at ResetWheel's 5 degrees a frame until the first spin,
  // and stands still after it. One subtraction is enough, since a frame adds less than 360.
  wheel_pos += wheelVel;
  if (wheel_pos > 360) wheel_pos -= 360;
  if (pf::DisplayObject* wheel = mc_ ? mc_->getChildByName("creatureWheel") : nullptr)
    wheel->setRotation(wheel_pos);
  if (turning) {
    selectedWheelItem = ShopWheelItemAt(wheel_pos);
    RefreshItems();
  }
  if (selectedWheelItem != prevSelectedWheelItem) {
    if (quietClicks_)
      clickDue_ = true;
    else
      Audio::OneShot("sfx_click", 0, 0.2);
    prevSelectedWheelItem = selectedWheelItem;
  }
}

void UI_Shop::Next() {
  // Without an owned car the button does nothing. Otherwise the save comes before the transition,
  // so the levels and cash changed here are stored before the next run.
  if (!CarData::GetPlayerInfo().owned) return;
  SaveData::Save();
  UI::StartTransition("gamescreen");
}

}  // namespace

std::int32_t ShopWheelItemAt(double rotation) {
  // Turning forward moves the pointer backward through eight sections of 45 degrees: rotation 100
  // gives 260 / 45 = 5.78, so creature offset 5, and 360 gives 0. Rotation 0 would give 8, which
  // the clamp brings back to 7.
  return std::clamp(std::int32_t((360 - rotation) / 45) + kFirstCreature, kFirstCreature,
                    kFirstCreature + kCreatures - 1);
}

void ShopDebug::SetAllLevels(std::int32_t (*level)(std::int32_t)) {
  // Covers every index up to the last creature and writes the level directly, without DoUpgrade
  // and without touching cash.
  for (int i = 0; i < kFirstCreature + kCreatures; i++) {
    UpgradeItem& item = UpgradeItems::GetItemByIndex(i);
    item.level = level(item.level);
  }
}

std::unique_ptr<UIScreenInstance> MakeShop() { return std::make_unique<UI_Shop>(); }
