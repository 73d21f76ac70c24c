#pragma once
// The screens built so far; every other name shows a plain backdrop.
#include <memory>
#include <string>

#include "ui/UI.h"

namespace pf {
class Sprite;
}

// A new visit of the named screen.
std::unique_ptr<UIScreen> MakeScreen(const std::string& name);

// The game screen: the screen bitmap in a container that the run draws
// into, the level started, one tick and one frame at once, 50 frames a
// second.
class UI_GameScreen : public UIScreen {
 public:
  void Enter() override;
  void Exit() override;

 private:
  std::shared_ptr<pf::Sprite> container_;
};

// Until the level-complete screen is drawn: the run's distance and cash on
// a panel over the last frame of the run.
class UI_LevelCompletePlaceholder : public UIScreen {
 public:
  void Enter() override;
};

// Until the preparing screen is drawn: on its first frame it loads the road
// data (what the preparing screen ends with), then goes on.
class UI_PreparingScreen : public UIScreen {
 public:
  void Enter() override;
};
