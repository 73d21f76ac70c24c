#pragma once
// Sponsor editions and portal services: the start-up hooks the shell calls.
#include <functional>
#include <string>

namespace pf {
class DisplayObjectContainer;
class Stage;
}  // namespace pf

struct Lic {
  static void InitFromMain();
  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
  static void Playtomic_Log();
  // Plays the edition's intro clips, then calls done once.
  static void ShowIntro(std::function<void()> done);
  static void Vandorel_SubmitStat(double value, const std::string& name);
  static std::string Vandorel_GetUserName(const std::string& fallback);
};

struct LicDef {
  // The preloader step: the root clip, handed over before it joins the stage.
  static void SetRoot(pf::DisplayObjectContainer* root);
  static pf::DisplayObjectContainer* GetRoot();
  static pf::Stage* GetStage();
};
