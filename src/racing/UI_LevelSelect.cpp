/*
 * Lets the player choose a level, buy entrance to a locked one, and start a race or one of three
 * time trials. A click on a level makes it current, refreshes the overlay for it, and then opens
 * the overlay or asks about the purchase. The overlay's buttons set the game mode and lead to the
 * shop, while hovering only fills in the details and stars. Button looks are worked out from the
 * level data and the cash, so UpdateLevelButtons has to follow a change to either.
 */
#include <memory>
#include <string>

#include "core/SaveData.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

constexpr int kLevels = 12;
constexpr const char* kTrialLabels[] = {"Easy", "Hard", "Insane"};

// Best times are in ticks, 50 to a second, and meeting the limit exactly counts: a limit of 30
// seconds passes at 1500.
bool TrialCounts(const Level& l, double best) { return best <= double(l.timetrialtimeSeconds) * 50; }

// Twelve level buttons; an unlocked level opens the race overlay (a race or
// a time trial), a locked one the cash can pay for asks to buy its entrance.
// A level the list lacks shows no button.
class UI_LevelSelect : public RaceLevelSelectScreen {
 public:
  void InitScreen() override {
    race::EnterMenu();
    mc_ = pf::Library::Create("Screen_RaceLevelSelect");
    clip = mc_;
    if (!mc_) return;
    pf::MovieClip* root = mc_.get();
    root->gotoAndStop(1);
    UI::AddAnimatedMCButton(race::Clip(root, "btn_Back"),
                            [](pf::MouseEvent&) { UI::StartTransition("title"); });
    UI::AddAnimatedMCButton(race::Clip(root, "btn_Achievements"), [](pf::MouseEvent&) {
      UI::StartTransition("achievements", nullptr, "levelselect");
    });
    SponsorButtons::MoreGames(race::Clip(root, "btn_MoreGame"), "levelselect");
    UI::AddGeneric(root);
    race::SetText(root, "txt_LevelName", "");
    race::SetText(root, "txt_LevelDetails", "");
    race::Show(root->getChildByName("levelstar"), false);
    race::Show(root->getChildByName("level_surface"), false);
    InitLevelButtons();
    race::SetText(root, "completion", std::to_string(Game::CalculatePercentComplete()) + "% Complete");

    pf::MovieClip* overlay = race::Clip(root, "overlay");
    race::Show(overlay, false);
    // The captured pointer stays good because the overlay belongs to the clip that mc_ keeps
    // alive.
    UI::AddAnimatedMCButton(race::Clip(overlay, "btn_Back"),
                            [overlay](pf::MouseEvent&) { race::Show(overlay, false); });
    UI::AddAnimatedMCButton(race::Clip(overlay, "buttonStartRace"), [](pf::MouseEvent&) {
      GameVars::gameMode = 0;
      UI::StartTransition("shop");
    });
    for (int k = 0; k < 3; k++) {
      UI::AddAnimatedMCButton(
          race::Clip(overlay, "buttonTimeTrial" + std::to_string(k)),
          [this, k](pf::MouseEvent&) {
            // A greyed button still takes clicks, so the handler itself has to turn away a closed
            // trial.
            if (!trialAvailable_[k]) return;
            GameVars::gameMode = 1;
            GameVars::trial_difficulty = k;
            UI::StartTransition("shop");
          },
          kTrialLabels[k]);
      // Trial buttons are numbered from 0 but their stars from 1. The frame is set once here;
      // later only the star's visibility changes.
      race::Frame(race::Clip(overlay, "levelstar" + std::to_string(k + 1)), 4);
    }
    race::SetText(root, "txt_LevelTIme", "");
    for (int k = 1; k <= 3; k++) {
      pf::MovieClip* star = race::Clip(root, "levelstar" + std::to_string(k));
      // Hidden until levelHovered shows those the hovered level has earned.
      race::Show(star, false);
      race::Frame(star, 4);
    }
  }
  void ExitScreen() override {
    // The screen may be left with the purchase question still open.
    UI::RemoveAreYouSureDialog();
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }
  void LevelRollOver(int level) override {
    if (!Levels::GetLevelLight(level)) return;
    // An index the list lacks has been turned away above, so currentIndex always names a real
    // level here.
    chosen_ = level;
    Levels::currentIndex = level;
    UpdateLevelButtons();
  }
  // The game's current level stays: a run always needs one.
  void LevelRollOut() override {
    chosen_ = -1;
    UpdateLevelButtons();
  }
  int ChosenLevel() const override { return chosen_; }
  void BackToCar() override { UI::StartTransition("upgradescreen"); }

 private:
  // Clip names count from 1: index 0 is "level1".
  pf::MovieClip* Button(int i) const { return race::Clip(mc_.get(), "level" + std::to_string(i + 1)); }

  void InitLevelButtons() {
    for (int i = 0; i < kLevels; i++) {
      pf::MovieClip* b = Button(i);
      const Level* l = Levels::GetLevelLight(i);
      if (!l) {
        race::Show(b, false);
        continue;
      }
      // The handlers capture i by value, since they run after the loop has ended.
      UI::AddAnimatedMCButton(
          b, [this, i](pf::MouseEvent&) { LevelClicked(i); }, std::to_string(i + 1),
          [this, i](pf::MouseEvent&) { levelHovered(i); });
      race::Frame(race::Clip(b, "levelstar"), GameVars::GetMedalFromPlace(l->bestPlace) + 1);
    }
    UpdateLevelButtons();
  }

  void UpdateLevelButtons() {
    for (int i = 0; i < kLevels; i++) {
      pf::MovieClip* b = Button(i);
      const Level* l = Levels::GetLevelLight(i);
      if (!b || !l) continue;
      const bool affordable = GameVars::GetLevelEntranceFee(i) <= GameVars::cash;
      // Grey means locked, whatever the cash. The mark shows only on a locked level the player can
      // pay for, and cash equal to the fee is enough.
      if (l->locked)
        b->filters = {UI::greyFilter};
      else
        b->filters.clear();
      race::Show(race::Clip(b, "available"), l->locked && affordable);
    }
  }

  void levelHovered(int i) {
    const Level* l = Levels::GetLevelLight(i);
    if (!l) return;
    pf::MovieClip* root = mc_.get();
    // The prize grows with the level's place in the list: index 4 shows $5000.
    std::string details = "TOP PRIZE: $" + std::to_string(1000 * (i + 1));
    if (!l->available) details += "\nUNLOCK FEE: $" + std::to_string(GameVars::GetLevelEntranceFee(i));
    pf::MovieClip* star = race::Clip(root, "levelstar");
    race::Show(star, true);
    race::Frame(star, GameVars::GetMedalFromPlace(l->bestPlace) + 1);
    pf::MovieClip* surface = race::Clip(root, "level_surface");
    race::Show(surface, true);
    race::Frame(surface, l->cartype + 1);
    race::SetText(root, "txt_LevelName", l->name);
    race::SetText(root, "txt_LevelDetails", details);
    // A best time of 999999 or more stands for no time yet, so dashes are shown in place of both
    // results.
    race::SetText(root, "txt_LevelTIme",
                  l->bestTime >= 999999
                      ? "Best time: --- / Best Place: ---"
                      : "Best time: " + Utils::CounterToMinutesSecondsMilisecondsString(l->bestTime) +
                            " / Best Place: " + Utils::GetCardinalString(l->bestPlace));
    const double bests[] = {l->bestTimetrialTime0, l->bestTimetrialTime1, l->bestTimetrialTime2};
    // A star needs the level completed as well as its trial time met.
    for (int k = 0; k < 3; k++)
      race::Show(race::Clip(root, "levelstar" + std::to_string(k + 1)),
                 l->complete && TrialCounts(*l, bests[k]));
  }

  // The purchase question for a locked level the cash can pay for.
  void TryBuyCar(int i, int fee) {
    Level* l = Levels::GetLevelLight(i);
    if (!l) return;
    // The answer arrives later, so the level is looked up again by index. The fee charged is the
    // one quoted in the question, and LevelClicked has checked that the cash covers it.
    UI::AddAreYouSureDialog(mc_.get(), "Buy entrance to " + l->name + " for $" + std::to_string(fee) + " ?",
                            [this, i, fee](bool yes) {
                              Level* bought = Levels::GetLevelLight(i);
                              if (!yes || !bought) return;
                              GameVars::cash -= fee;
                              bought->locked = false;
                              // The refreshes and the save come after both changes, so the
                              // buttons, the generic display and the saved game reflect the
                              // purchase.
                              UpdateLevelButtons();
                              UI::UpdateGeneric();
                              SaveData::Save();
                            });
  }

  void LevelClicked(int i) {
    Level* l = Levels::GetLevelLight(i);
    if (!l) return;
    // Set before UpdateOverlay, which reads it. This happens for a locked level too, so one the
    // player cannot afford still becomes current although nothing opens.
    Levels::currentIndex = i;
    UpdateOverlay();
    const int fee = GameVars::GetLevelEntranceFee(i);
    if (!l->locked) {
      race::Show(race::Clip(mc_.get(), "overlay"), true);
    } else if (fee <= GameVars::cash) {
      TryBuyCar(i, fee);
    }
  }

  void UpdateOverlay() {
    pf::MovieClip* overlay = race::Clip(mc_.get(), "overlay");
    const Level* l = Levels::GetLevelLight(Levels::currentIndex);
    if (!overlay || !l) return;
    // Everything is closed and hidden first, so nothing from the level shown before carries over.
    for (int k = 0; k < 3; k++) {
      trialAvailable_[k] = false;
      if (pf::MovieClip* b = race::Clip(overlay, "buttonTimeTrial" + std::to_string(k)))
        b->filters = {UI::greyFilter};
      race::Show(race::Clip(overlay, "levelstar" + std::to_string(k + 1)), false);
    }
    race::Frame(race::Clip(overlay, "levelstar"), GameVars::GetMedalFromPlace(l->bestPlace) + 1);
    auto open = [&](int k) {
      trialAvailable_[k] = true;
      if (pf::MovieClip* b = race::Clip(overlay, "buttonTimeTrial" + std::to_string(k))) b->filters.clear();
    };
    // An uncompleted level leaves all three trials closed.
    if (!l->complete) return;
    open(0);
    const double bests[] = {l->bestTimetrialTime0, l->bestTimetrialTime1, l->bestTimetrialTime2};
    // Completion opens the first trial, and each trial met opens the next, all against the same
    // limit. With a limit of 1500 ticks and bests of 1400, 1600 and 999999, the first star shows
    // and the second trial opens, but the third stays closed.
    for (int k = 0; k < 3; k++) {
      if (!TrialCounts(*l, bests[k])) continue;
      race::Show(race::Clip(overlay, "levelstar" + std::to_string(k + 1)), true);
      if (k < 2) open(k + 1);
    }
  }

  std::shared_ptr<pf::MovieClip> mc_;
  bool trialAvailable_[3] = {false, false, false};
  // Follows the roll-over handlers alone, with -1 for no level; a click changes currentIndex but
  // not this.
  int chosen_ = -1;
};

}  // namespace

std::unique_ptr<RaceLevelSelectScreen> MakeRaceLevelSelectScreen() {
  return std::make_unique<UI_LevelSelect>();
}
std::unique_ptr<UIScreenInstance> MakeLevelSelect() { return MakeRaceLevelSelectScreen(); }
