/*
 * Lets the player tune, upgrade and paint the car, then start the race. The handlers write
 * straight into GameVars, and UpdateEverything redraws texts, bars and markers from there, so a
 * handler that changes levels, cash or tyres has to end by calling it. Colour goes its own way
 * through ApplyColour. The screen saves when the player leaves by the back or continue button, not
 * after each change.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/AppRoot.h"
#include "core/SaveData.h"
#include "game/GameVars.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

// The slider's left and right ends in stage units, 169 apart; UpdateSlider turns the mouse
// position into a level with them and UpdateEverything turns levels back into positions.
constexpr double sliderX0 = 82, sliderX1 = 251, sliderW = sliderX1 - sliderX0;
constexpr const char* kSliders[] = {"levelEngine", "levelHandling", "levelBoost"};

// The car: three sliders shared out under the upgrade level's limit, the
// upgrade itself, tyres and colour; continue starts the race.
class UI_UpgradeCar : public RaceCarScreen {
 public:
  void InitScreen() override {
    race::EnterMenu();
    mc_ = pf::Library::Create("Screen_RaceUpgrade");
    clip = mc_;
    if (!mc_) return;
    mc_->gotoAndStop(1);
    pf::MovieClip* root = mc_.get();
    UI::AddAnimatedMCButton(race::Clip(root, "btn_back"), [](pf::MouseEvent&) {
      SaveData::Save();
      UI::StartTransition("trackscreen");
    });
    UI::AddAnimatedMCButton(race::Clip(root, "btn_continue"), [](pf::MouseEvent&) {
      SaveData::Save();
      // Wipes the 640 by 480 area of the shared bitmap before the game screen takes over; the
      // bitmap may not exist yet.
      if (AppRoot::screenBD) AppRoot::screenBD->fillRect({0, 0, 640, 480}, 0);
      UI::StartTransition("gamescreen");
    });
    UI::AddAnimatedMCButton(race::Clip(root, "btn_upgrade"), [this](pf::MouseEvent&) { Upgrade(); });
    UI::AddBarebonesMCButton(race::Clip(root, "buttonTyreDry"), [this](pf::MouseEvent&) {
      GameVars::selectedTyres = 0;
      UpdateEverything();
    });
    UI::AddBarebonesMCButton(race::Clip(root, "buttonTyreWet"), [this](pf::MouseEvent&) {
      GameVars::selectedTyres = 1;
      UpdateEverything();
    });
    UI::AddBarebonesMCButton(race::Clip(root, "buttonReset"), [this](pf::MouseEvent&) { Reset(); });
    SponsorButtons::MoreGames(race::Clip(root, "buttonMoreGames"), "upgrade");
    UI::AddGeneric(root);
    for (int i = 0; i < 3; i++) AddSlider(i);
    race::SetText(root, "weatherText", "Weather: Dry");
    for (int i = 0; i < 10; i++) {
      pf::MovieClip* picker = race::Clip(root, "picker" + std::to_string(i + 1));
      race::Frame(picker, i + 1);
      UI::AddBarebonesMCButton(picker, [this, i](pf::MouseEvent&) {
        GameVars::SetSelectedColorIndex(i);
        ApplyColour(i);
      });
    }
    // Puts the stored choice back on the car, since the pickers call ApplyColour only when
    // clicked.
    ApplyColour(GameVars::GetSelectedColorIndex());
    UpdateEverything();
  }
  void ExitScreen() override {
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }
  // Takes both mouse listeners off one slider. An id of 0 means none is attached, so a second
  // call, or one for a slider that was never added, does nothing; an index outside 0 to 2 is
  // ignored.
  void RemoveSlider(int i) override {
    if (i < 0 || i >= 3) return;
    pf::MovieClip* slider = race::Clip(mc_.get(), kSliders[i]);
    if (!slider) return;
    for (pf::ListenerId& id : sliderIds_[std::size_t(i)]) {
      if (id) slider->removeEventListener(id);
      id = 0;
    }
  }

 private:
  void AddSlider(int i) {
    pf::MovieClip* slider = race::Clip(mc_.get(), kSliders[i]);
    if (!slider) return;
    if (pf::MovieClip* bar = race::Clip(slider, "powerBar"))
      bar->setScaleX(GameVars::GetLevels()[std::size_t(i)]);
    // Makes the slider itself the target of the mouse, not the clips inside it.
    slider->mouseChildren = false;
    slider->buttonMode = true;
    auto& ids = sliderIds_[std::size_t(i)];
    ids[0] =
        slider->addEventListener(pf::EventType::MOUSE_DOWN, [this, i](pf::Event& e) { UpdateSlider(i, e); });
    // Dragging is a move with the button held; a plain hover must not change the level.
    ids[1] = slider->addEventListener(pf::EventType::MOUSE_MOVE, [this, i](pf::Event& e) {
      if (auto* m = dynamic_cast<pf::MouseEvent*>(&e); m && m->buttonDown) UpdateSlider(i, e);
    });
    if (pf::MovieClip* marker = race::Clip(mc_.get(), "marker" + std::to_string(i)))
      marker->mouseEnabled = false;
  }

  // Turns the mouse's stage position into a level from 0 to 1, capped by the upgrade's own
  // maximum. Halfway, at x = 166.5, (166.5 - 82) / 169 gives 0.5; with a maximum of 0.4 the level
  // becomes 0.4.
  void UpdateSlider(int i, pf::Event& e) {
    auto* m = dynamic_cast<pf::MouseEvent*>(&e);
    if (!m) return;
    auto& levels = GameVars::GetLevels();
    const double v =
        std::min(std::clamp((m->stageX - sliderX0) / sliderW, 0.0, 1.0), GameVars::GetUpgradeMaxPC());
    // Stored before the loop below, so that the total it tests already counts the new value.
    levels[std::size_t(i)] = v;
    if (pf::MovieClip* bar = race::Clip(race::Clip(mc_.get(), kSliders[i]), "powerBar")) bar->setScaleX(v);
    // The other two give way a hundredth at a time.
    while (GameVars::GetTotalLevels() > GameVars::GetTotalValueAllowed() + 1e-9)
      for (int j = 0; j < 3; j++)
        if (j != i) levels[std::size_t(j)] -= 0.01;
    UpdateEverything();
  }

  // Gives all three sliders the same value, so the player's own sharing out is lost.
  void Reset() {
    for (double& l : GameVars::GetLevels()) l = GameVars::GetUpgradeMaxPC() + GameVars::GetAverageModifier();
    UpdateEverything();
  }

  void Upgrade() {
    // Read before the level goes up, because the cost belongs to the current level. A cost of 0
    // means there is nothing to buy.
    const int cost = GameVars::GetCurrentUpgradeCost();
    if (cost == 0 || cost > GameVars::cash) return;
    GameVars::cash -= cost;
    const int max = GameVars::GetUpgradeLevelMax();
    // Upgrade levels count from 0, so the highest is max - 1; the screen shows them plus one.
    GameVars::SetUpgradeLevel(std::min(GameVars::GetUpgradeLevel() + 1, max - 1));
    // Over the max - 1 steps from first level to last, each slider gains 0.6 in all: with a max of
    // 7, 0.1 a step.
    for (double& l : GameVars::GetLevels()) l += 0.6 / (max - 1);
    UpdateEverything();
  }

  // Stores the colour in GameVars, then shows it on the selected season's car. The storing comes
  // first, so the choice holds even when there is no car clip to paint.
  void ApplyColour(int index) {
    const std::uint32_t rgb = std::uint32_t(GameVars::CarPickerColors[std::size_t(std::clamp(index, 0, 9))]);
    // Each channel becomes an offset down from full, between -255 and 0: 0xFF8000 gives 0, -127
    // and -255.
    GameVars::playerColorR = double((rgb >> 16) & 0xFF) - 255;
    GameVars::playerColorG = double((rgb >> 8) & 0xFF) - 255;
    GameVars::playerColorB = double(rgb & 0xFF) - 255;
    // The first four colours use one overlay and the others the second; the unused one is hidden
    // below so that the two never show together.
    GameVars::playerColorStyle = index < 4 ? 0 : 1;
    pf::MovieClip* car = nullptr;
    for (int n = 1; n <= 3; n++) {
      pf::MovieClip* c = race::Clip(mc_.get(), "season" + std::to_string(n) + "_car");
      race::Show(c, n == GameVars::selectedSeason);
      if (n == GameVars::selectedSeason) car = c;
    }
    if (!car) return;
    pf::ColorTransform ct;
    ct.redOffset = GameVars::playerColorR;
    ct.greenOffset = GameVars::playerColorG;
    ct.blueOffset = GameVars::playerColorB;
    pf::MovieClip* painted =
        race::Clip(car, GameVars::playerColorStyle == 0 ? "colour_overlay" : "colour_overlay2");
    pf::MovieClip* other =
        race::Clip(car, GameVars::playerColorStyle == 0 ? "colour_overlay2" : "colour_overlay");
    race::Show(painted, true);
    race::Show(other, false);
    if (painted) painted->colorTransform = ct;
  }

  void UpdateEverything() {
    pf::MovieClip* root = mc_.get();
    UI::UpdateGeneric();
    const bool wet = GameVars::selectedTyres == 1;
    race::SetText(root, "textTyreSelect", wet ? "WET" : "DRY");
    race::Show(race::Clip(root, "tyreHilight1"), !wet);
    race::Show(race::Clip(root, "tyreHilight2"), wet);
    race::SetText(root, "upgradeLevelText",
                  std::to_string(GameVars::GetUpgradeLevel() + 1) + "/" +
                      std::to_string(GameVars::GetUpgradeLevelMax()));
    const int cost = GameVars::GetCurrentUpgradeCost();
    pf::MovieClip* upgrade = race::Clip(root, "btn_upgrade");
    race::Show(upgrade, cost != 0);
    race::SetText(root, "upgradeCost", cost == 0 ? "" : race::Money(cost));
    // An upgrade that exists but costs too much stays visible with its button disabled; at cost 0
    // the button was already hidden above.
    if (upgrade && cost != 0) {
      if (GameVars::cash < cost)
        UI::DisableMCButton(upgrade);
      else
        UI::EnableMCButton(upgrade);
    }
    // With 0.5 allowed, the limit line stands at 166.5 and the dotted one, a fifth of the range
    // further left, at 132.7.
    const double allowed = GameVars::GetUpgradeMaxPC();
    if (pf::MovieClip* line = race::Clip(root, "upgradeMaxLine")) line->setX(sliderX0 + sliderW * allowed);
    if (pf::MovieClip* line = race::Clip(root, "dottedLine"))
      line->setX(sliderX0 + sliderW * (allowed - 0.2));
    for (int i = 0; i < 3; i++) {
      // Rounds to a whole percent and shows a level below zero as 0. A level of 0.375 gives 38,
      // and the marker lands at floor(82 + 64.22) = 146.
      const double p = std::max(std::floor(GameVars::GetLevels()[std::size_t(i)] * 100 + 0.5), 0.0);
      pf::MovieClip* slider = race::Clip(root, kSliders[i]);
      race::SetText(slider, "percentText", std::to_string(int(p)) + "%");
      if (pf::MovieClip* bar = race::Clip(slider, "powerBar")) bar->setScaleX(p / 100);
      if (pf::MovieClip* marker = race::Clip(root, "marker" + std::to_string(i)))
        marker->setX(std::floor(sliderX0 + sliderW * p / 100));
    }
  }

  std::shared_ptr<pf::MovieClip> mc_;
  std::array<std::array<pf::ListenerId, 2>, 3> sliderIds_{};
};

}  // namespace

std::unique_ptr<RaceCarScreen> MakeRaceCarScreen() { return std::make_unique<UI_UpgradeCar>(); }
std::unique_ptr<UIScreenInstance> MakeUpgradeCar() { return MakeRaceCarScreen(); }
