#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// The ending, once the game is finished: "Screen_Ending" plays once its
// clip is on display, labelled frames playing their sounds; its last frame
// or a click anywhere on it goes on to the results, once.
class UI_EndMovie : public UIScreenInstance {
 public:
  void InitScreen() override;

 private:
  void StartMovie();
  void OnEnterFrame();
  void Finish();

  std::shared_ptr<pf::MovieClip> mc_;
  pf::ListenerId frameId_ = 0, clickId_ = 0;
};

void UI_EndMovie::InitScreen() {
  onTransitionCompleteFunction = [this] { StartMovie(); };
  mc_ = pf::Library::Create("Screen_Ending");
  clip = mc_;
  if (mc_) mc_->gotoAndStop(1);
}

void UI_EndMovie::StartMovie() {
  if (!mc_) {
    UI::StartTransition("levelcomplete");
    return;
  }
  frameId_ = mc_->addEventListener(pf::EventType::EXIT_FRAME, [this](pf::Event&) { OnEnterFrame(); });
  clickId_ = mc_->addEventListener(pf::EventType::CLICK, [this](pf::Event&) { Finish(); });
  mc_->gotoAndPlay(1);
}

void UI_EndMovie::OnEnterFrame() {
  PlayFrameSound(*mc_);
  if (mc_->currentFrame() == mc_->totalFrames()) Finish();
}

void UI_EndMovie::Finish() {
  mc_->removeEventListener(frameId_);
  mc_->removeEventListener(clickId_);
  mc_->stop();
  UI::StartTransition("levelcomplete");
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeEndMovie() { return std::make_unique<UI_EndMovie>(); }
