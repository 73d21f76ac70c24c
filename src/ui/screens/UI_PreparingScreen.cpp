#include "platform/Display.h"
#include "road/RoadData.h"
#include "road/TexturePages.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// Until the preparing screen is drawn: on its first frame it loads the road
// data (what the preparing screen ends with), then goes on.
class UI_PreparingScreen : public UIScreen {
 public:
  void Enter() override;
};

void UI_PreparingScreen::Enter() {
  clip = PlaceholderClip();
  auto done = std::make_shared<bool>(false);
  clip->addEventListener(pf::EventType::ENTER_FRAME, [done](pf::Event&) {
    if (*done) return;
    *done = true;
    TexturePages::Create();
    RoadData::InitOnce();
    if (UI::whenPrepared)
      UI::whenPrepared();
    else
      UI::StartTransition("title");
  });
}

}  // namespace

std::unique_ptr<UIScreen> MakePreparingScreen() { return std::make_unique<UI_PreparingScreen>(); }
