/*
 * Shows how far a lost race got on a plan of the road and offers a replay or the level select.
 * InitScreen builds the buttons, the ad slot and the plan, a frame listener keeps the plan up to
 * date, and ExitScreen takes them down again.
 */
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "racing/RacingScreens.h"
#include "ui/UI.h"

namespace {

constexpr int kPlanSteps = 100;

// A lost race: the road plan with the distance reached, the ad slot, back
// to the level select or a replay.
class UI_LevelFailedScreen : public RaceFailedScreen {
 public:
  void InitScreen() override {
    race::EnterMenu();
    mc_ = pf::Library::Create("Screen_RaceFailed");
    clip = mc_;
    if (!mc_) return;
    pf::MovieClip* root = mc_.get();
    root->gotoAndStop(1);
    awardsOverlay = std::make_shared<pf::MovieClip>();
    // The clip waits on its first frame until the transition is over, so its animation is not
    // played unseen.
    onTransitionCompleteFunction = [this] { mc_->gotoAndPlay(1); };
    UI::AddGeneric(root);
    UI::AddAnimatedMCButton(race::Clip(root, "btn_MainMenu"),
                            [](pf::MouseEvent&) { UI::StartTransition("levelselect"); });
    UI::AddAnimatedMCButton(race::Clip(root, "btn_Replay"),
                            [](pf::MouseEvent&) { UI::StartTransition("gamescreen"); });
    pf::MovieClip* ad = race::Clip(root, "adloader");
    race::Show(ad, false);
    // Each function is tested before use because calling an empty std::function throws. The flag
    // is set only when the slot can be filled, and ExitScreen relies on it to empty only a filled
    // one.
    adsShown_ = ad && RacingScreens::adsAllowed && RacingScreens::adsAllowed() && RacingScreens::fillAdSlot;
    if (adsShown_) {
      RacingScreens::fillAdSlot(ad);
      ad->visible = true;
    }
    plan_ = std::make_shared<pf::Sprite>();
    // The plan lies on top of the clip and would otherwise catch clicks meant for the buttons
    // beneath it.
    plan_->mouseEnabled = false;
    root->addChild(plan_);
    // The bounds are taken in root's coordinates because the plan is root's child. Without a
    // marker the rectangle keeps its default.
    if (pf::DisplayObject* box = root->getChildByName("mapMarker")) planRect_ = box->getBounds(root);
    Game::DrawRoadPlan(*plan_, planRect_, kPlanSteps);
    frameId_ = root->addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) {
      Game::UpdateRoadPlan(*plan_, planRect_, kPlanSteps);
    });
  }
  void ExitScreen() override {
    if (!mc_) return;
    // The listener holds this screen's pointer, so it must go before the screen does.
    mc_->removeEventListener(frameId_);
    UI::RemoveAllButtons();
    UI::RemoveGeneric();
    if (adsShown_ && RacingScreens::emptyAdSlot)
      RacingScreens::emptyAdSlot(race::Clip(mc_.get(), "adloader"));
    mc_->removeChild(plan_.get());
  }

 private:
  std::shared_ptr<pf::Sprite> plan_;
  pf::Rectangle planRect_;
  pf::ListenerId frameId_ = 0;
  bool adsShown_ = false;
};

}  // namespace

std::unique_ptr<RaceFailedScreen> MakeRaceFailedScreen() { return std::make_unique<UI_LevelFailedScreen>(); }
std::unique_ptr<UIScreenInstance> MakeLevelFailed() { return MakeRaceFailedScreen(); }
