#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// The story before the very first run: "Screen_Story" plays once its clip
// is on display, each labelled frame playing the sound of its label, and
// waits on its last frame; Continue goes to the game screen at any time.
class UI_StartMovie : public UIScreenInstance {
 public:
  void InitScreen() override;

 private:
  void StartMovie();
  void OnEnterFrame();
  void OnClick();

  std::shared_ptr<pf::MovieClip> mc_;
  pf::ListenerId frameId_ = 0;
};

void UI_StartMovie::InitScreen() {
  onTransitionCompleteFunction = [this] { StartMovie(); };
  mc_ = pf::Library::Create("Screen_Story");
  clip = mc_;
  if (!mc_) return;
  mc_->gotoAndStop(1);
  UI::AddAnimatedMCButton(dynamic_cast<pf::MovieClip*>(mc_->getChildByName("btn_Continue")),
                          [this](pf::MouseEvent&) { OnClick(); });
}

void UI_StartMovie::StartMovie() {
  if (!mc_) {
    UI::StartTransition("gamescreen");
    return;
  }
  frameId_ = mc_->addEventListener(pf::EventType::EXIT_FRAME, [this](pf::Event&) { OnEnterFrame(); });
  mc_->gotoAndPlay(1);
}

void UI_StartMovie::OnEnterFrame() {
  PlayFrameSound(*mc_);
  if (mc_->currentFrame() == mc_->totalFrames()) mc_->stop();
}

void UI_StartMovie::OnClick() {
  if (mc_) {
    mc_->removeEventListener(frameId_);
    mc_->stop();
  }
  UI::StartTransition("gamescreen");
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeStartMovie() { return std::make_unique<UI_StartMovie>(); }
