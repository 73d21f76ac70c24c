/*
 * Lists the chosen season's tracks and sells entry to locked ones. InitScreen hides the clips of
 * all seasons, then AddSlot brings back those whose level exists; UpdateEverything sets each
 * slot's lock and price from the level and the cash. Clicks act on that stored state and leave the
 * level in Levels::currentIndex for the next screen. Since the season comes from
 * GameVars::selectedSeason, it must be set before this screen opens.
 */
#include <array>
#include <memory>
#include <string>

#include "core/SaveData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/UI.h"

namespace {

constexpr int kTracks[] = {3, 4, 5};      // a season's tracks
// Each entry is the sum of the track counts before it (0, 3, 3 + 4), so a change to kTracks must
// be carried over here.
constexpr int kFirstLevel[] = {0, 3, 7};  // and its first level

// The tracks of the chosen season: a usable one leads to the car screen, a
// locked one the cash can pay for asks to buy its entry, its info button
// shows its information. A level the list lacks shows no slot.
class UI_TrackSelect : public UIScreenInstance {
 public:
  void InitScreen() override {
    mc_ = race::OpenListScreen("Screen_RaceTracks", "seasonscreen", "trackscreen");
    clip = mc_;
    if (!mc_) return;
    for (int season = 1; season <= 3; season++)
      for (int k = 1; k <= kTracks[season - 1]; k++) {
        const std::string name = "track" + std::to_string(season) + "_" + std::to_string(k);
        race::Show(race::Clip(mc_.get(), name), false);
        race::Show(race::Clip(mc_.get(), name + "i"), false);
      }
    const int season = GameVars::selectedSeason;
    race::Frame(race::Clip(mc_.get(), "season"), season);
    // Outside 1 to 3 the tables have no entry; the screen then keeps all its track clips hidden
    // and makes no slots.
    if (season >= 1 && season <= 3)
      for (int k = 1; k <= kTracks[season - 1]; k++) AddSlot(season, k, kFirstLevel[season - 1] + k - 1);
    UpdateEverything();
  }
  void ExitScreen() override {
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }

 private:
  struct Slot {
    pf::MovieClip* mc = nullptr;
    int level = 0;
    bool usable = true, buyable = false;
    int price = 0;
  };

  void AddSlot(int season, int k, int level) {
    const Level* l = Levels::GetLevelLight(level);
    // Returning before the slot is added leaves the clips hidden, as InitScreen set them.
    if (!l) return;
    const std::string name = "track" + std::to_string(season) + "_" + std::to_string(k);
    Slot& s = slots_.emplace_back();
    s.mc = race::Clip(mc_.get(), name);
    s.level = level;
    if (!s.mc) return;
    s.mc->visible = true;
    pf::MovieClip* pos = race::Clip(s.mc, "racePos");
    race::Show(pos, l->bestPlace < 999999);
    race::SetText(pos, "bestplace", std::to_string(l->bestPlace + 1));
    race::Frame(race::Clip(s.mc, "inner"), level + 1);
    // The click handler keeps the slot's index, not a reference: a later emplace_back may move the
    // vector's elements and leave a reference dangling.
    const std::size_t index = slots_.size() - 1;
    UI::AddMCButton(s.mc, [this, index](pf::MouseEvent&) { TrackClicked(index); });
    if (pf::MovieClip* info = race::Clip(mc_.get(), name + "i")) {
      info->visible = true;
      UI::AddAnimatedMCButton(info, [level](pf::MouseEvent& e) { buttonInfoPressed(e, level); });
    }
  }

  // Lock state is read from the level each time, so a purchase shows as soon as this runs again.
  // Cash equal to the price is enough to buy.
  void UpdateEverything() {
    for (Slot& s : slots_) {
      s.usable = true;
      s.buyable = false;
      pf::MovieClip* lock = race::Clip(s.mc, "lockedIcon");
      race::Show(lock, false);
      const Level* l = Levels::GetLevelLight(s.level);
      if (!l || !l->locked) continue;
      s.usable = false;
      race::Show(lock, true);
      s.price = GameVars::GetLevelEntranceFee(s.level);
      race::SetText(lock, "textPrice", race::Money(s.price));
      const bool affordable = GameVars::cash >= s.price;
      race::Show(race::Clip(lock, "buttonBuy"), affordable);
      s.buyable = affordable;
    }
    UI::UpdateGeneric();
  }

  // The info button: the click goes no further than it.
  static void buttonInfoPressed(pf::MouseEvent& e, int level) {
    UI::StopPropagation(e);
    Levels::currentIndex = level;
    UI::StartTransition("trackinfoscreen");
  }

  void TrackClicked(std::size_t index) {
    const Slot& s = slots_[index];
    // Set before the lock is checked, so clicking a locked track also makes it the current one.
    Levels::currentIndex = s.level;
    if (s.usable) {
      UI::StartTransition("upgradescreen");
    } else if (s.buyable) {
      // The answer comes after this method may have returned, so the handler takes copies of price
      // and level and does not hold on to the slot.
      const int price = s.price, level = s.level;
      UI::AddAreYouSureDialog(mc_.get(),
                              "Would you like to buy entry to this race for $" + std::to_string(price) + " ?",
                              [this, price, level](bool yes) {
                                if (yes)
                                  if (Level* l = Levels::GetLevelLight(level)) {
                                    l->locked = false;
                                    GameVars::cash -= price;
                                    SaveData::Save();
                                  }
                                UpdateEverything();
                              });
    }
  }

  std::shared_ptr<pf::MovieClip> mc_;
  std::vector<Slot> slots_;
};

}  // namespace

std::unique_ptr<UIScreenInstance> MakeTrackSelect() { return std::make_unique<UI_TrackSelect>(); }
