#include "ui/UIScreens.h"

#include "ui/screens/Screens.h"

namespace {

// The names without a screen of their own yet show the plain backdrop.
// clang-format off
constexpr UIScreenEntry kScreens[] = {
    {"title", MakeTitleScreen},
    {"achievements", MakeAchievements},
    {"levelselect", MakeBackdrop},
    {"levelcomplete", MakeLevelComplete},
    {"gamecomplete", MakeBackdrop},
    {"areyousure_cleardata", MakeClearSave},
    {"levelfailed", MakeBackdrop},
    {"preparingscreen", MakePreparingScreen},
    {"gamescreen", MakeGameScreen},
    {"credits", MakeCredits},
    {"endmovie", MakeEndMovie},
    {"startmovie", MakeStartMovie},
    {"seasonscreen", MakeBackdrop},
    {"trackscreen", MakeBackdrop},
    {"upgradescreen", MakeBackdrop},
    {"racestatsscreen", MakeBackdrop},
    {"trackinfoscreen", MakeBackdrop},
    {"shop", MakeShop},
    {"bonusmodes", MakeBonusModes},
};
// clang-format on

}  // namespace

std::span<const UIScreenEntry> ScreenTable() { return kScreens; }

std::unique_ptr<UIScreen> MakeScreen(const std::string& name) {
  for (const UIScreenEntry& e : kScreens)
    if (name == e.name) return e.make();
  return nullptr;
}
