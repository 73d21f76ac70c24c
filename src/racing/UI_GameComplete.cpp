/*
 * Sets up its clip and buttons on entry and drops the buttons on exit, without starting the menu
 * music.
 */
#include <memory>

#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

// Every race won: continue on to the results, or more games.
class UI_GameCompleteScreen : public UIScreenInstance {
 public:
  void InitScreen() override {
    race::EnterMenu(false);
    mc_ = pf::Library::Create("Screen_RaceGameComplete");
    clip = mc_;
    // Without the clip there is nothing to attach buttons to, so the screen stays empty.
    if (!mc_) return;
    UI::AddMCButton(race::Clip(mc_.get(), "buttonContinue"),
                    [](pf::MouseEvent&) { UI::StartTransition("levelcomplete"); });
    SponsorButtons::MoreGames(race::Clip(mc_.get(), "buttonMoreGames"), "gamecomplete");
    SponsorButtons::MoreGames(race::Clip(mc_.get(), "buttonMoreGames1"), "gamecomplete");
  }
  // No generic buttons were added on entry, so none need removing here.
  void ExitScreen() override { UI::RemoveAllButtons(); }

 private:
  std::shared_ptr<pf::MovieClip> mc_;
};

}  // namespace

std::unique_ptr<UIScreenInstance> MakeGameComplete() { return std::make_unique<UI_GameCompleteScreen>(); }
