#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// What a name with no screen of its own shows: the backdrop and its bar.
class UI_Backdrop : public UIScreen {
 public:
  void Enter() override { clip = PlaceholderClip(); }
};

}  // namespace

std::unique_ptr<UIScreen> MakeBackdrop() { return std::make_unique<UI_Backdrop>(); }
