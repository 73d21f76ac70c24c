#pragma once
// The screens, one a file in this folder. Each file gives the maker of a new
// visit of its screen; the table in ui/UIScreens.cpp puts the makers under
// the screens' names.
#include <memory>
#include <string>

#include "ui/UI.h"

std::unique_ptr<UIScreen> MakeTitleScreen();
std::unique_ptr<UIScreen> MakeCredits();
std::unique_ptr<UIScreen> MakeClearSave();
std::unique_ptr<UIScreen> MakeLevelComplete();
// The run's distance in units (hundredths of a metre) as the results show it:
// taken up to the next whole unit, "1234.57m".
std::string LevelCompleteDistanceText(double units);
std::unique_ptr<UIScreen> MakeShop();
std::unique_ptr<UIScreen> MakePreparingScreen();
std::unique_ptr<UIScreen> MakeGameScreen();
std::unique_ptr<UIScreen> MakeStartMovie();
std::unique_ptr<UIScreen> MakeEndMovie();
std::unique_ptr<UIScreen> MakeAchievements();
std::unique_ptr<UIScreen> MakeBonusModes();
// The plain backdrop of the names that have no screen yet.
std::unique_ptr<UIScreen> MakeBackdrop();
