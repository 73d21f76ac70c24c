#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// What a name with no screen of its own shows: the backdrop and its bar.
class UI_Backdrop : public UIScreenInstance {
 public:
  void InitScreen() override { clip = PlaceholderClip(); }
};

}  // namespace

std::unique_ptr<UIScreenInstance> MakeBackdrop() { return std::make_unique<UI_Backdrop>(); }
