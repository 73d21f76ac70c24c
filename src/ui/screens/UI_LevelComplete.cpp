#include <cmath>
#include <string>

#include "core/Defs.h"
#include "core/Num.h"
#include "game/GameVars.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "ui/screens/ScreenParts.h"
#include "ui/screens/Screens.h"

namespace {

// Until the level-complete screen is drawn: the run's distance and cash on
// a panel over the last frame of the run; a click goes back to the title.
class UI_LevelComplete : public UIScreen {
 public:
  void Enter() override;
};

void UI_LevelComplete::Enter() {
  const int w = Defs::displayarea_w, h = Defs::displayarea_h;
  pf::BitmapData* screen = ScreenBitmap();
  auto backdrop = screen ? screen->clone() : std::make_shared<pf::BitmapData>(w, h, false, 0xFF6FBFEA);
  auto root = std::make_shared<pf::Sprite>();
  root->addChild(std::make_shared<pf::Bitmap>(backdrop));

  auto panel = std::make_shared<pf::Sprite>();
  pf::Graphics& g = panel->graphics();
  g.beginFill(0x000000, 0.35);
  g.drawRect(0, 0, w, h);
  g.endFill();
  g.lineStyle(4, 0x2B1A12);
  g.beginFill(0x3F78B0);
  g.drawRoundRect(150, 130, 340, 200, 36);
  g.endFill();
  root->addChild(panel);

  const double distance = std::trunc(GameVars::lastDistance / 100);
  AddWords(*root,
           {{"Run complete!", 1.6},
            {"Distance: " + Num::ToText(distance) + " m", 1.25},
            {"Cash: " + std::to_string(GameVars::levelCash), 1.25},
            {"Click to go on", 0.9}},
           148);
  GoOnClick(*root, [] { UI::StartTransition("title"); });
  clip = root;
}

}  // namespace

std::unique_ptr<UIScreen> MakeLevelComplete() { return std::make_unique<UI_LevelComplete>(); }
