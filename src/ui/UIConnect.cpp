/*
 * Ties the game code's outgoing calls to the UI by filling the slots in Upcalls with lambdas and
 * static functions. Transition and button calls go to UI, HUD calls go to the current
 * HudController, and the rest go to the pause, help, hint and achievement code. The HUD slots look
 * up the controller when they are called, so they can be bound before hudInitOnce has built it.
 * Car events are turned into changes to the counters the achievement tests read.
 */
#include <memory>

#include "core/AppRoot.h"
#include "game/Upcalls.h"
#include "platform/MovieClip.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"
#include "ui/HintPopups.h"
#include "ui/HudController.h"
#include "ui/PauseMenu.h"
#include "ui/UI.h"

// Each assignment replaces what its slot held, so a second call binds the same targets again and
// builds no UI objects.
void UI::ConnectToGame() {
  Upcalls::startTransition = [](const std::string& name) { UI::StartTransition(name); };
  Upcalls::startTransitionImmediate = [](const std::string& name) { UI::StartTransitionImmediate(name); };
  Upcalls::addAnimatedButton = [](pf::MovieClip* clip, std::function<void(pf::MouseEvent&)> onClick) {
    return UI::AddAnimatedMCButton(clip, std::move(onClick));
  };

  // The instance is stored before InitOnce runs, so code reached from InitOnce can already find
  // it. Running this again destroys the former controller.
  Upcalls::hudInitOnce = [] {
    HudController::instance = std::make_unique<HudController>();
    HudController::instance->InitOnce();
  };
  // Makes a slot from a member function. The closure keeps the method pointer alone and tests the
  // instance on each call, so a HUD call without a controller does nothing.
  auto hud = [](void (HudController::*method)()) {
    return [method] {
      if (HudController::instance) (*HudController::instance.*method)();
    };
  };
  // The return type is spelled out because the two returns have different types and could not be
  // deduced.
  Upcalls::hudClip = []() -> std::shared_ptr<pf::DisplayObject> {
    if (!HudController::instance) return nullptr;
    return HudController::instance->hudMC;
  };
  Upcalls::hudSetupMuteButtons = hud(&HudController::SetupMuteButtons);
  Upcalls::hudUpdate = hud(&HudController::Update);
  Upcalls::hudInitForLevel = hud(&HudController::InitForLevel);
  Upcalls::hudStartZoneChange = hud(&HudController::StartZoneChange);
  Upcalls::hudStartGoodOverlay = hud(&HudController::StartGoodOverlay);
  Upcalls::hudStartBadOverlay = hud(&HudController::StartBadOverlay);

  Upcalls::isPaused = PauseMenu::IsPaused;
  Upcalls::helpInitOnce = HelpPopups::InitOnce;
  Upcalls::helpResetEverything = HelpPopups::ResetEverything;
  Upcalls::helpInitForLevel = HelpPopups::InitForLevel;
  Upcalls::helpExitForLevel = HelpPopups::ExitForLevel;
  Upcalls::helpIsActive = HelpPopups::IsActive;
  Upcalls::helpShowOnce = [](std::int32_t page) { HelpPopups::ShowOnce(page); };
  Upcalls::helpUpdate = HelpPopups::Update;
  Upcalls::hintInitOnce = HintPopups::InitOnce;
  Upcalls::hintResetEverything = HintPopups::ResetEverything;
  Upcalls::hintInitForLevel = HintPopups::InitForLevel;
  // The root is read when the level exits, not when the slot is bound.
  Upcalls::hintExitForLevel = [] { HintPopups::ExitForLevel(AppRoot::theRoot); };
  Upcalls::achievementsInitOnce = Achievements::InitOnce;
  Upcalls::achievementsClearAll = Achievements::ClearAll;
  Upcalls::achievementsResetForLevel = Achievements::ResetForLevel;
  Upcalls::achievementsTestAll = Achievements::TestAll;
  Upcalls::achievementsUpdateDisplayQueue = Achievements::UpdateDisplayQueue;
  Upcalls::achievementsCarEvent = [](Upcalls::CarEvent e) {
    AchievementTestFunctions& t = Achievements::testFunctions;
    switch (e) {
      case Upcalls::CarEvent::BoostUsed:
        // Each boost restarts the overtake count, so numNitroOvertakes covers the time since the
        // latest boost.
        t.boost_times_used++;
        t.numNitroOvertakes = 0;
        break;
      case Upcalls::CarEvent::FullBoost: t.at_full_boost = true; break;
      case Upcalls::CarEvent::Crashed:
        t.num_crashes++;
        t.crashed = true;
        break;
    }
  };
}
