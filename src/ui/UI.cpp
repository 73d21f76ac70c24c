#include "ui/UI.h"

#include "core/Defs.h"
#include "core/Main.h"

const std::vector<std::string>& UI::ScreenNames() {
  static const std::vector<std::string> names = {
      "title",         "achievements",      "levelselect",     "levelcomplete", "gamecomplete",
      "areyousure_cleardata", "levelfailed", "preparingscreen", "gamescreen",    "credits",
      "endmovie",      "startmovie",        "seasonscreen",    "trackscreen",   "upgradescreen",
      "racestatsscreen", "trackinfoscreen", "shop",            "bonusmodes"};
  return names;
}

void UI::InitOnce() { current_.clear(); }

void UI::StartTransition(const std::string& name) {
  if (Main::theStage) {
    Main::theStage->frameRate = Defs::ui_fps;
    Main::theStage->quality = "high";
  }
  current_ = name;
}

void UI::StartTransitionImmediate(const std::string& name) { StartTransition(name); }

const std::string& UI::CurrentScreenName() { return current_; }
