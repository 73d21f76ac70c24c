/*
 * Offers three seasons and sells entry to the locked ones. InitScreen wires the clips, then
 * UpdateEverything works out from GameVars which slots are usable or buyable, and SeasonClicked
 * acts on those stored answers. A purchase changes GameVars first and then runs UpdateEverything
 * again, so the slots must be refreshed after any change to cash or availability. The chosen
 * season is left in GameVars::selectedSeason for the screens that follow.
 */
#include <array>
#include <memory>
#include <string>

#include "core/SaveData.h"
#include "game/GameVars.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/UI.h"

namespace {

constexpr const char* kSeasonTexts[] = {
    "3 races, Class 1 is a fast stable car, ideal for a newcomer",
    "4 races, Class 2 car is even faster.",
    "5 races, Class 3 car, the fastest available.",
};

// Three seasons: a usable one leads to its tracks, a locked one the cash can
// pay for asks to buy its entrance.
class UI_SeasonSelect : public UIScreenInstance {
 public:
  void InitScreen() override {
    mc_ = race::OpenListScreen("Screen_RaceSeasons", "title", "seasonscreen");
    clip = mc_;
    if (!mc_) return;
    GameVars::selectedSeason = 0;
    for (int n = 1; n <= 3; n++) {
      // Seasons count from 1 and slots from 0, so season 3 lives in slots_[2].
      Slot& s = slots_[std::size_t(n - 1)];
      s.mc = race::Clip(mc_.get(), "track" + std::to_string(n));
      if (!s.mc) continue;
      if (pf::MovieClip* pos = race::Clip(s.mc, "racePos")) {
        pos->stop();
        pos->visible = false;
      }
      race::Frame(race::Clip(s.mc, "inner"), n);
      UI::AddMCButton(
          s.mc, [this, n](pf::MouseEvent&) { SeasonClicked(n); }, std::nullopt,
          [this, n](pf::MouseEvent&) { SeasonOver(n); });
    }
    race::SetText(mc_.get(), "textDescription", "");
    UpdateEverything();
  }
  void ExitScreen() override {
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }

 private:
  struct Slot {
    pf::MovieClip* mc = nullptr;
    bool usable = true, buyable = false;
    int price = 0;
  };

  // Each pass starts a slot as usable and not buyable, then corrects it if the season is locked.
  // The price is refreshed for locked seasons only, which is enough because SeasonClicked reads it
  // only when the slot is buyable.
  void UpdateEverything() {
    for (int n = 1; n <= 3; n++) {
      Slot& s = slots_[std::size_t(n - 1)];
      s.usable = true;
      s.buyable = false;
      pf::MovieClip* lock = race::Clip(s.mc, "lockedIcon");
      race::Show(lock, false);
      if (GameVars::IsSeasonAvailable(n)) continue;
      s.usable = false;
      race::Show(lock, true);
      // The fee is looked up from 0, though availability is asked by the season's own number.
      s.price = GameVars::GetSeasonEntranceFee(n - 1);
      race::SetText(lock, "textPrice", race::Money(s.price));
      const bool affordable = GameVars::cash >= s.price;
      race::Show(race::Clip(lock, "buttonBuy"), affordable);
      s.buyable = affordable;
    }
    UI::UpdateGeneric();
  }

  void SeasonOver(int n) { race::SetText(mc_.get(), "textDescription", kSeasonTexts[n - 1]); }

  void SeasonClicked(int n) {
    GameVars::selectedSeason = n;
    const Slot& s = slots_[std::size_t(n - 1)];
    if (s.usable) {
      UI::StartTransition("trackscreen");
    } else if (s.buyable) {
      // Copied so that the sum taken on a yes is the one the question named, whatever happens to
      // the slot meanwhile.
      const int price = s.price;
      UI::AddAreYouSureDialog(mc_.get(),
                              "Would you like to enter this season for $" + std::to_string(price) + " ?",
                              [this, n, price](bool yes) {
                                if (yes) {
                                  GameVars::MakeSeasonAvailable(n);
                                  GameVars::cash -= price;
                                  SaveData::Save();
                                }
                                // Runs on a no as well; nothing has been charged then, and the
                                // slots come out of the current cash again.
                                UpdateEverything();
                              });
    }
  }

  std::shared_ptr<pf::MovieClip> mc_;
  std::array<Slot, 3> slots_;
};

}  // namespace

std::unique_ptr<UIScreenInstance> MakeSeasonSelect() { return std::make_unique<UI_SeasonSelect>(); }
