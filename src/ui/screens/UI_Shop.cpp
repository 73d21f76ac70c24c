#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Audio.h"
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
#include "ui/screens/Screens.h"

namespace {

constexpr int kUpgrades = 8, kCreatures = 8, kFirstCreature = UpgradeItems::firstCreatureItem;
constexpr int kTopLevel = 7;

// Between runs: the eight upgrades bought a level a click, the prize wheel
// that raises a creature, and Next to the next run.
class UI_Shop : public UIScreen {
 public:
  void Enter() override;
  void Exit() override;

 private:
  pf::MovieClip* Child(const std::string& name) const {
    return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
  }
  static pf::MovieClip* Sub(pf::MovieClip* c, const char* name) {
    return c ? dynamic_cast<pf::MovieClip*>(c->getChildByPath(name)) : nullptr;
  }
  void SetText(const char* name, const std::string& text);
  static void Show(pf::DisplayObject* obj, bool on) {
    if (obj) obj->visible = on;
  }
  static void Grey(pf::DisplayObject* obj, bool grey);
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

  std::shared_ptr<pf::MovieClip> mc_;
  pf::ListenerId frameId_ = 0;
  int selectedItem_ = 0;
  int wheelState_ = 0;
  double wheelPos_ = 0.1, wheelVel_ = 5, wheelAcc_ = -1;
  int selectedWheelItem_ = 15, prevSelectedWheelItem_ = 0;
};

void UI_Shop::Enter() {
  Audio::PlayMusic("music_menus");
  UI::StartAddButtons();
  mc_ = pf::Library::Create("Screen_Shop");
  clip = mc_;
  if (!mc_) return;
  onTransitionComplete = [this] {
    mc_->gotoAndPlay(1);
    onTransitionComplete = nullptr;
  };
  SetupTutorial();
  if (pf::DisplayObject* cost = mc_->getChildByName("textCreatureCost")) cost->mouseEnabled = false;
  UI::AddAnimatedMCButton(Child("buttonSpinWheel"), [this](pf::MouseEvent&) { Spin(); });
  UI::AddAnimatedMCButton(Child("btn_Next"), [this](pf::MouseEvent&) { Next(); });
  mc_->gotoAndStop(1);
  UI::AddGeneric(mc_.get());
  SponsorButtons::MoreGames(Child("btn_MoreGame"), "shop");
  ResetWheel();
  SetText("textUpgradeInfo", "");
  SetText("textUpgradeName", "");
  SetupItems();
  RefreshItems();
  RefreshInfo();
  frameId_ = mc_->addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) { UpdateWheel(); });
  wheelState_ = 0;
  RefreshWheelGrey();
}

void UI_Shop::Exit() {
  if (!mc_) return;
  // A spin already paid for still gives its prize: the frames it has left
  // run at once (a full turn at most once the wheel has stopped).
  for (int guard = 0; wheelState_ != 0 && guard < 10000; guard++) UpdateWheel();
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
  mc_->removeEventListener(frameId_);
}

void UI_Shop::SetText(const char* name, const std::string& text) {
  if (auto* field = dynamic_cast<pf::TextField*>(mc_ ? mc_->getChildByName(name) : nullptr))
    field->setText(text);
}

void UI_Shop::Grey(pf::DisplayObject* obj, bool grey) {
  if (!obj) return;
  obj->filters.clear();
  if (grey) obj->filters.push_back(UI::greyFilter);
}

bool UI_Shop::WheelReady() const {
  int full = 0;
  for (int j = 0; j < kCreatures; j++)
    if (UpgradeItems::GetItemByIndex(kFirstCreature + j).level >= kTopLevel) full++;
  return GameVars::cash >= UpgradeItems::GetSpecialCost() && wheelState_ == 0 && full < kCreatures;
}

void UI_Shop::SetupTutorial() {
  pf::MovieClip* overlay = Child("tutorialOverlay");
  if (!overlay) return;
  overlay->visible = false;
  pf::MovieClip* next = Sub(overlay, "buttonTutorialNext");
  if (!GameVars::shopTutorialShown) {
    GameVars::shopTutorialShown = true;
    overlay->visible = true;
    overlay->gotoAndStop(1);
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
    UI::AddAnimatedMCButton(
        c, [this, i](pf::MouseEvent&) { Buy(i); }, item.displayName,
        [this, i](pf::MouseEvent&) {
          selectedItem_ = i;
          RefreshInfo();
          RefreshItems();
        });
    if (pf::MovieClip* icon = Sub(c, "buttonAnimation.Item")) icon->gotoAndStop(item.iconFrame);
  }
  for (int j = 0; j < kCreatures; j++) {
    pf::MovieClip* c = Child("creature" + std::to_string(j + 1));
    if (!c) continue;
    const int index = kFirstCreature + j;
    UI::AddBarebonesMCButton(c, nullptr, [this, index](pf::MouseEvent&) {
      selectedItem_ = index;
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
    if (pf::MovieClip* b = Sub(c, "upgradeLevel"))
      b->gotoAndStop(int(1 + double(b->totalFrames() - 1) * item.level / kTopLevel));
  };
  for (int i = 0; i < kUpgrades; i++) {
    pf::MovieClip* c = Child("upgrade" + std::to_string(i + 1));
    const UpgradeItem& item = UpgradeItems::GetItemByIndex(i);
    Show(Sub(c, "selected"), selectedItem_ == i);
    bar(c, item);
    Grey(c, !Buyable(item));
    Show(Sub(c, "buyme"), Buyable(item));
  }
  for (int j = 0; j < kCreatures; j++) {
    pf::MovieClip* c = Child("creature" + std::to_string(j + 1));
    bar(c, UpgradeItems::GetItemByIndex(kFirstCreature + j));
    if (pf::MovieClip* faces = Sub(c, "faces")) faces->gotoAndStop(j + 13);
    Show(Sub(c, "selected"), selectedItem_ == kFirstCreature + j);
    Show(Sub(c, "highlight"), selectedWheelItem_ == kFirstCreature + j);
  }
}

void UI_Shop::RefreshInfo() {
  const UpgradeItem& item = UpgradeItems::GetItemByIndex(selectedItem_);
  SetText("textUpgradeName", item.displayName);
  SetText("textUpgradeInfo", item.description);
  if (pf::MovieClip* preview = Child("ItemPreview")) {
    int frame = item.iconFrame;
    if (item.name == "launch_power") frame += GameVars::GetLauncherType();
    preview->gotoAndStop(frame);
  }
  SetText("textUpgradeCost", std::to_string(item.GetUpgradeCost()));
}

void UI_Shop::RefreshWheelGrey() { Grey(Child("creatureWheel"), !WheelReady()); }

void UI_Shop::ResetWheel() {
  wheelPos_ = 0.1;
  wheelState_ = 0;
  wheelAcc_ = -1;
  wheelVel_ = 5;
  selectedWheelItem_ = std::clamp(int((360 - wheelPos_) / 45) + kFirstCreature, 8, 15);
  RefreshItems();
}

void UI_Shop::Buy(int index) {
  selectedItem_ = index;
  UpgradeItem& item = UpgradeItems::GetItemByIndex(index);
  if (!Buyable(item)) return;
  GameVars::cash -= item.GetUpgradeCost();
  item.DoUpgrade();
  RefreshInfo();
  RefreshItems();
  RefreshWheelGrey();
}

void UI_Shop::Spin() {
  if (!WheelReady()) return;
  wheelVel_ = Utils::RandBetweenFloat(21, 28);
  wheelState_ = 1;
  wheelAcc_ = -Utils::RandBetweenFloat(0.15, 0.25);
  Grey(Child("buttonSpinWheel"), true);
  Show(Child("btn_Next"), false);
  GameVars::cash -= UpgradeItems::GetSpecialCost();
  RefreshItems();
}

void UI_Shop::UpdateWheel() {
  const bool turning = wheelState_ == 1 || wheelState_ == 2;
  if (wheelState_ == 1) {
    wheelVel_ += wheelAcc_;
    if (wheelVel_ <= 0) {
      wheelVel_ = 0;
      wheelState_ = 2;
    }
  }
  if (wheelState_ == 2) {
    UpgradeItem& prize = UpgradeItems::GetItemByIndex(selectedWheelItem_);
    if (prize.level >= prize.maxLevel) {
      wheelPos_ += 8;
    } else {
      prize.DoUpgrade();
      Show(Child("btn_Next"), true);
      wheelState_ = 0;
      RefreshWheelGrey();
    }
  }
  wheelPos_ += wheelVel_;
  if (wheelPos_ > 360) wheelPos_ -= 360;
  if (pf::DisplayObject* wheel = mc_ ? mc_->getChildByName("creatureWheel") : nullptr)
    wheel->setRotation(wheelPos_);
  if (turning) {
    selectedWheelItem_ = std::clamp(int((360 - wheelPos_) / 45) + kFirstCreature, 8, 15);
    RefreshItems();
  }
  if (selectedWheelItem_ != prevSelectedWheelItem_) {
    Audio::OneShot("sfx_click", 0, 0.2);
    prevSelectedWheelItem_ = selectedWheelItem_;
  }
}

void UI_Shop::Next() {
  if (!CarData::GetPlayerInfo().owned) return;
  SaveData::Save();
  UI::StartTransition("gamescreen");
}

}  // namespace

std::unique_ptr<UIScreen> MakeShop() { return std::make_unique<UI_Shop>(); }
