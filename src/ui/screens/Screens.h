#pragma once
// The screens, one a file in this folder. Each file gives the maker of a new
// visit of its screen; the table in ui/UIScreens.cpp puts the makers under
// the screens' names.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/UI.h"

std::unique_ptr<UIScreenInstance> MakeTitleScreen();
std::unique_ptr<UIScreenInstance> MakeCredits();
std::unique_ptr<UIScreenInstance> MakeClearSave();
std::unique_ptr<UIScreenInstance> MakeLevelComplete();
// The run's distance in units (hundredths of a metre) as the results show it:
// taken up to the next whole unit, "1234.57m".
std::string LevelCompleteDistanceText(double units);
// The results screen's handlers: Next to the shop; retry and the menu, which
// no button is wired to.
struct LevelCompleteButtons {
  static void buttonNextPressed(pf::MouseEvent& e);
  static void buttonRetryPressed(pf::MouseEvent& e);
  static void buttonMenuPressed(pf::MouseEvent& e);
};
std::unique_ptr<UIScreenInstance> MakeShop();
// The creature item (8 to 15) under the wheel's pointer at a rotation in
// degrees: 15 for (0, 45], 14 for (45, 90], ... 8 for (315, 360].
std::int32_t ShopWheelItemAt(double rotation);
// The shop's debug buttons: every item's level through a rule.
struct ShopDebug {
  static void SetAllLevels(std::int32_t (*level)(std::int32_t));
};
std::unique_ptr<UIScreenInstance> MakePreparingScreen();
std::unique_ptr<UIScreenInstance> MakeGameScreen();
std::unique_ptr<UIScreenInstance> MakeStartMovie();
std::unique_ptr<UIScreenInstance> MakeEndMovie();
std::unique_ptr<UIScreenInstance> MakeAchievements();
std::unique_ptr<UIScreenInstance> MakeBonusModes();
// The plain backdrop of the names that have no screen yet.
std::unique_ptr<UIScreenInstance> MakeBackdrop();
