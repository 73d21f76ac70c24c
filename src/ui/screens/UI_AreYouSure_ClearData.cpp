#include "core/SaveData.h"
#include "game/Game.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/screens/Screens.h"

namespace {

// Asks before all saved progress goes: Yes resets to a new game and saves
// at once, No changes nothing; both go back to the title.
class UI_AreYouSure_ClearData : public UIScreenInstance {
 public:
  void InitScreen() override;
  // Nothing: the title opens a new button list, which replaces this one.
  void ExitScreen() override {}

  static void buttonOKPressed(pf::MouseEvent&) {
    Game::ResetEverything();
    SaveData::Save();
    UI::StartTransition("title");
  }
  static void buttonCancelPressed(pf::MouseEvent&) { UI::StartTransition("title"); }
};

void UI_AreYouSure_ClearData::InitScreen() {
  UI::StartAddButtons();
  std::shared_ptr<pf::MovieClip> mc = pf::Library::Create("Screen_ClearSave");
  clip = mc;
  if (!mc) return;
  auto button = [&mc](const char* name) { return dynamic_cast<pf::MovieClip*>(mc->getChildByName(name)); };
  UI::AddAnimatedMCButton(button("btn_yes"), buttonOKPressed);
  UI::AddAnimatedMCButton(button("btn_no"), buttonCancelPressed);
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeClearSave() { return std::make_unique<UI_AreYouSure_ClearData>(); }
