#include "core/SaveData.h"
#include "game/Game.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/screens/Screens.h"

namespace {

// Asks before all saved progress goes: Yes resets to a new game and saves
// at once, No changes nothing; both go back to the title.
class UI_AreYouSure_ClearData : public UIScreen {
 public:
  void Enter() override;
  // Nothing: the title opens a new button list, which replaces this one.
  void Exit() override {}
};

void UI_AreYouSure_ClearData::Enter() {
  UI::StartAddButtons();
  std::shared_ptr<pf::MovieClip> mc = pf::Library::Create("Screen_ClearSave");
  clip = mc;
  if (!mc) return;
  auto button = [&mc](const char* name) { return dynamic_cast<pf::MovieClip*>(mc->getChildByName(name)); };
  UI::AddAnimatedMCButton(button("btn_yes"), [](pf::MouseEvent&) {
    Game::ResetEverything();
    SaveData::Save();
    UI::StartTransition("title");
  });
  UI::AddAnimatedMCButton(button("btn_no"), [](pf::MouseEvent&) { UI::StartTransition("title"); });
}

}  // namespace

std::unique_ptr<UIScreen> MakeClearSave() { return std::make_unique<UI_AreYouSure_ClearData>(); }
