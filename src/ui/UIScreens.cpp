/*
 * Finds the maker of a screen by its name. A fixed table holds the built-in makers, and a second
 * array of the same length holds replacements set at run time. A replacement wins over the table's
 * maker at the same position, and each request calls the chosen maker anew.
 */
#include "ui/UIScreens.h"

#include <iterator>

#include "ui/screens/Screens.h"

namespace {

// The names without a screen of their own yet show the plain backdrop.
// clang-format off
constexpr UIScreen kScreens[] = {
    {"title", false, MakeTitleScreen},
    {"achievements", false, MakeAchievements},
    {"levelselect", false, MakeBackdrop},
    {"levelcomplete", false, MakeLevelComplete},
    {"gamecomplete", false, MakeBackdrop},
    {"areyousure_cleardata", false, MakeClearSave},
    {"levelfailed", false, MakeBackdrop},
    {"preparingscreen", false, MakePreparingScreen},
    {"gamescreen", false, MakeGameScreen},
    {"credits", false, MakeCredits},
    {"endmovie", false, MakeEndMovie},
    {"startmovie", false, MakeStartMovie},
    {"seasonscreen", false, MakeBackdrop},
    {"trackscreen", false, MakeBackdrop},
    {"upgradescreen", false, MakeBackdrop},
    {"racestatsscreen", false, MakeBackdrop},
    {"trackinfoscreen", false, MakeBackdrop},
    {"shop", false, MakeShop},
    {"bonusmodes", false, MakeBonusModes},
};
// clang-format on

// The screens the layers above provide, by table position.
std::unique_ptr<UIScreenInstance> (*provided[std::size(kScreens)])() = {};

}  // namespace

// Shows the built-in makers only; replacements from ProvideScreen do not appear here, so make
// screens through MakeScreen.
std::span<const UIScreen> ScreenTable() { return kScreens; }

std::unique_ptr<UIScreenInstance> MakeScreen(const std::string& name) {
  // The index links both arrays, so a row can be moved or added as long as both keep one length.
  // Names must match exactly, including case.
  for (std::size_t i = 0; i < std::size(kScreens); i++)
    if (name == kScreens[i].name) return provided[i] ? provided[i]() : kScreens[i].theClass();
  return nullptr;
}

bool ProvideScreen(std::string_view name, std::unique_ptr<UIScreenInstance> (*make)()) {
  for (std::size_t i = 0; i < std::size(kScreens); i++)
    if (name == kScreens[i].name) {
      // Affects later MakeScreen calls; a screen already made stays as it is.
      provided[i] = make;
      return true;
    }
  return false;
}
