#include "ui/screens/Screens.h"

namespace {

// Until the story movie is drawn: once shown, it goes straight on to the
// game screen, as the movie's Continue does.
class UI_StartMovie : public UIScreen {
 public:
  void Enter() override {
    onTransitionComplete = [] { UI::StartTransition("gamescreen"); };
  }
};

}  // namespace

std::unique_ptr<UIScreen> MakeStartMovie() { return std::make_unique<UI_StartMovie>(); }
