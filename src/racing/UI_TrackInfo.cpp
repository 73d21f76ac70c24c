/*
 * Shows one track's description, records and prizes, for the level that Levels::currentIndex names
 * when the screen opens. The prize table needs only that index and is written first; the rest
 * needs the level itself, so a missing level ends InitScreen early with the dashes still in place.
 * Nothing here changes the game's data.
 */
#include <memory>
#include <string>

#include "core/Utils.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/UI.h"

namespace {

// The current track's description, bests and prize table.
class UI_TrackInfo : public UIScreenInstance {
 public:
  void InitScreen() override {
    race::EnterMenu();
    mc_ = pf::Library::Create("Screen_RaceTrackInfo");
    clip = mc_;
    if (!mc_) return;
    mc_->gotoAndStop(1);
    UI::AddAnimatedMCButton(race::Clip(mc_.get(), "btn_back"),
                            [](pf::MouseEvent&) { UI::StartTransition("trackscreen"); });
    UI::AddGeneric(mc_.get());
    race::Frame(race::Clip(mc_.get(), "season"), GameVars::selectedSeason);
    race::SetText(mc_.get(), "bestTime", "--------");
    race::SetText(mc_.get(), "bestPlace", "--------");
    const int index = Levels::currentIndex;
    std::string places[2], prizes[2];
    // Places 0 to 15 go into the first pair of columns and 16 to 31 into the second, as p / 16
    // gives 0 or 1. Place and prize are added in the same turn, so line for line they match.
    for (int p = 0; p < 32; p++) {
      places[p / 16] += Utils::GetCardinalString(p) + "\r";
      prizes[p / 16] += race::Money(GameVars::GetPlacePrize(index, p)) + "\r";
    }
    race::SetText(mc_.get(), "trackPrizeMoney1", places[0]);
    race::SetText(mc_.get(), "trackPrizeMoney2", prizes[0]);
    race::SetText(mc_.get(), "trackPrizeMoney3", places[1]);
    race::SetText(mc_.get(), "trackPrizeMoney4", prizes[1]);
    pf::MovieClip* track = race::Clip(mc_.get(), "track");
    const Level* l = Levels::GetLevelLight(index);
    race::Show(track, l != nullptr);
    if (!l) return;
    race::SetText(mc_.get(), "trackDescription", l->description);
    // A time at or above the limit is not printed, and the dashes set earlier stay.
    if (l->bestTime < 9999999)
      race::SetText(mc_.get(), "bestTime", Utils::CounterToMinutesSecondsMilisecondsString(l->bestTime));
    if (l->bestPlace < 9999999) race::SetText(mc_.get(), "bestPlace", Utils::GetCardinalString(l->bestPlace));
    if (!track) return;
    pf::MovieClip* pos = race::Clip(track, "racePos");
    race::Show(pos, l->bestPlace < 999999);
    // Best places count from 0, so a stored 0 is written on the badge as 1.
    race::SetText(pos, "bestplace", std::to_string(l->bestPlace + 1));
    race::Frame(race::Clip(track, "inner"), index + 1);
    race::Show(race::Clip(track, "lockedIcon"), false);
    track->gotoAndStop(1);
  }
  void ExitScreen() override {
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }

 private:
  std::shared_ptr<pf::MovieClip> mc_;
};

}  // namespace

std::unique_ptr<UIScreenInstance> MakeTrackInfo() { return std::make_unique<UI_TrackInfo>(); }
