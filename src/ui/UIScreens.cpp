#include "ui/UIScreens.h"

#include <iterator>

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

// The screens the layers above provide, by table position.
std::unique_ptr<UIScreen> (*provided[std::size(kScreens)])() = {};

}  // namespace

std::span<const UIScreenEntry> ScreenTable() { return kScreens; }

std::unique_ptr<UIScreen> MakeScreen(const std::string& name) {
  for (std::size_t i = 0; i < std::size(kScreens); i++)
    if (name == kScreens[i].name) return provided[i] ? provided[i]() : kScreens[i].make();
  return nullptr;
}

bool ProvideScreen(std::string_view name, std::unique_ptr<UIScreen> (*make)()) {
  for (std::size_t i = 0; i < std::size(kScreens); i++)
    if (name == kScreens[i].name) {
      provided[i] = make;
      return true;
    }
  return false;
}
