/*
 * Fills a ten-row board from the racer profiles and keeps it moving with a frame listener.
 * InitScreen builds the buttons, starts the listener and writes the first page; from then on
 * OnFrame counts down two separate timers, one for the board page and one for the line of
 * statistics. The listener calls back into this object, so ExitScreen has to remove it before the
 * screen goes away.
 */
#include <memory>
#include <string>

#include "core/Utils.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/Racing.h"
#include "racing/RacingScreens.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

constexpr int kRows = 10, kPages = 4;

// The race results, ten racers a page turning by itself, over a ticker of
// the statistics.
class UI_RaceStats : public RaceStatsScreen {
 public:
  void InitScreen() override {
    race::EnterMenu();
    mc_ = pf::Library::Create("Screen_RaceStats");
    clip = mc_;
    if (!mc_) return;
    pf::MovieClip* root = mc_.get();
    onTransitionCompleteFunction = [this] { mc_->gotoAndPlay(1); };
    UI::AddAnimatedMCButton(race::Clip(root, "btn_NextLevel"),
                            [](pf::MouseEvent&) { UI::StartTransition("levelselect"); });
    SponsorButtons::PlayWithScores(root->getChildByName("buttonPlayWithHighcores"));
    UI::AddGeneric(root);
    frameId_ = root->addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) { OnFrame(); });
    pageTimer_ = RacingScreens::kBoardPageFrames;
    page_ = 0;
    race::Frame(race::Clip(root, "levelstar1"), 4);
    race::Frame(race::Clip(root, "levelstar2"), 3);
    race::Frame(race::Clip(root, "levelstar3"), 2);
    SetupResults(page_);
    statIndex_ = 0;
    // At 0 the ticker is due on the very first frame, while the board page just written waits out
    // its full count.
    statTimer_ = 0;
  }
  void ExitScreen() override {
    if (mc_) mc_->removeEventListener(frameId_);
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
  }
  void MainMenu() override { UI::StartTransition("title"); }

 private:
  void SetupResults(int page) {
    for (int k = 0; k < kRows; k++) {
      // Indices count from 0, shown places and row clips from 1: on page 1, k = 4 gives index 14,
      // shown as place 15 in clip board5.
      const int index = page * kRows + k;
      const RacerProfile* p = Game_Skelvane3D::GetRacerProfile(index);
      if (!p) continue;
      pf::MovieClip* row = race::Clip(mc_.get(), "board" + std::to_string(k + 1));
      race::SetText(row, "txt_LbPos", std::to_string(index + 1));
      race::SetText(row, "txt_LbName", p->name);
      race::SetText(row, "txt_LbStat", Utils::CounterToMinutesSecondsMilisecondsString(p->finishTime));
      race::SetText(row, "txt_LbCash", race::Money(GameVars::GetPlacePrize(Levels::currentIndex, index)));
      race::Show(race::Clip(row, "playerMarker"), p->isPlayer);
    }
  }

  void OnFrame() {
    if (--pageTimer_ <= 0) {
      pageTimer_ = RacingScreens::kBoardPageFrames;
      // After page 3 the remainder brings the board back to page 0.
      page_ = (page_ + 1) % kPages;
      SetupResults(page_);
    }
    if (--statTimer_ <= 0) {
      statTimer_ = RacingScreens::kBoardPageFrames;
      // Without this test an empty list would make the remainder below divide by zero.
      if (Stats::GetCount() > 0) {
        race::SetText(mc_.get(), "txt_stats", Stats::GetString(statIndex_));
        statIndex_ = (statIndex_ + 1) % Stats::GetCount();
      }
    }
  }

  pf::ListenerId frameId_ = 0;
  int pageTimer_ = 0, page_ = 0, statTimer_ = 0, statIndex_ = 0;
};

}  // namespace

std::unique_ptr<RaceStatsScreen> MakeRaceStatsScreen() { return std::make_unique<UI_RaceStats>(); }
std::unique_ptr<UIScreenInstance> MakeRaceStats() { return MakeRaceStatsScreen(); }
