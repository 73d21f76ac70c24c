// The HUD's pieces that nothing in play shows: the tutorial pages and the
// racing ones (checkpoint bar, lap overlay, bend arrow, start lights, rev
// needle, start message, extra time, drift texts, lap and position).
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Audio.h"
#include "core/Ease.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/HudController.h"
#include "ui/UI.h"

namespace {

void SetVisible(pf::DisplayObject* obj, bool on) {
  if (obj) obj->visible = on;
}

// Pages after which the next one follows at once.
bool PageLeadsOn(std::int32_t page) { return page == 1 || page == 3 || page == 4 || page == 6; }

}  // namespace

void HudController::HideSwitchedOffPieces() {
  for (const char* name : {"tutorial", "raceOver", "lapComplete", "bendArrow", "lights", "needle_rpm",
                           "start_msg", "extraTime", "startDrift", "flipIt", "driftChain", "lap", "pos"}) {
    pf::DisplayObject* piece = Child(name);
    // "lap" and "pos" are used as text fields elsewhere, so the cast below gives null for such
    // pieces and they are only hidden. Clips are stopped too, so that they do not play on unseen.
    if (!piece) continue;
    piece->visible = false;
    if (auto* mc = dynamic_cast<pf::MovieClip*>(piece)) mc->stop();
  }
}

// ------------------------------------------------------------ tutorial

void HudController::InitTutorial() {
  tutorialPage = 1;
  GameVars::doingTutorial = false;
  pf::MovieClip* next = ChildClip("tutorial.nextBtn");
  if (!next) return;
  // The handler holds this controller's pointer, so the controller must outlive the button. The
  // click is stopped first, so it does not also act on what lies around the button.
  UI::AddAnimatedMCButton(next, [this](pf::MouseEvent& e) {
    UI::StopPropagation(e);
    TutorialNextPressed();
  });
}

void HudController::ShowTutorialPage(std::int32_t page) {
  // The page is recorded even when it was seen before, but then the tutorial ends instead of
  // skipping ahead. A page counts as visited once it is shown, not when its button is pressed.
  tutorialPage = page;
  if (GameVars::HasTutorialPageBeenVisited(page)) {
    GameVars::doingTutorial = false;
    return;
  }
  GameVars::doingTutorial = true;
  GameVars::AddVisitedTutorialPage(page);
}

void HudController::EndTutorialPage() {
  // This gives the runs 1-2, 3-4-5 and 6-7. Ending page 3 shows page 4, while ending page 5 closes
  // the tutorial. A run also breaks off at a page already visited.
  if (PageLeadsOn(tutorialPage))
    ShowTutorialPage(tutorialPage + 1);
  else
    GameVars::doingTutorial = false;
}

void HudController::TutorialNextPressed() { EndTutorialPage(); }

void HudController::UpdateTutorial() {
  pf::MovieClip* tutorial = ChildClip("tutorial");
  if (!tutorial) return;
  // The page number is used directly as the clip's frame, so the two must stay in step.
  tutorial->visible = GameVars::doingTutorial;
  if (GameVars::doingTutorial) tutorial->gotoAndStop(tutorialPage);
}

// ------------------------------------------------------------ progress bar

void HudController::InitProgressBarForLevel() {
  // Emptied first, so that no depths from the last level remain. Objects that are not active at
  // this moment are left out.
  progressBarCheckpoints.clear();
  GameObjects::ForEachActive([this](GameObj& go) {
    if (go.name == "checkpoint") progressBarCheckpoints.push_back(go.zpos);
  });
}

void HudController::UpdateProgressBar() {
  if (!overlaySpr) return;
  // The marks are added to the graphics that the distance meter's bar also uses, and nothing is
  // cleared here. A redraw of that bar clears them.
  pf::Graphics& g = overlaySpr->graphics();
  const double span = GameVars::FinalCheckpointZ - GameVars::StartCheckpointZ;
  // The start checkpoint lies at y 360 and the final one at 162, so halfway comes to 360 - 198 *
  // 0.5 = 261. Without a span every mark falls at 360. Depths outside the two run past the ends.
  auto barY = [span](double z) {
    const double t = span != 0 ? (z - GameVars::StartCheckpointZ) / span : 0;
    return 360 + (162 - 360) * t;
  };
  for (double z : progressBarCheckpoints) {
    g.beginFill(0x999999);
    g.drawRect(20, barY(z) - 1, 11, 2);
    g.endFill();
  }
  if (Game::goPlayer) {
    g.beginFill(0xFFFF00);
    g.drawRect(22, barY(Game::goPlayer->zpos) - 1, 6, 6);
    g.endFill();
  }
}

// ------------------------------------------------------------ lap overlay

void HudController::StartLapOverlay(bool finished) {
  // Starting again while an overlay runs gives the new one its full time.
  lapOverlayFinished = finished;
  lapOverlayActive = true;
  lapOverlayTimer = 0;
}

void HudController::UpdateLapOverlay() {
  pf::DisplayObject* over = Child("raceOver");
  pf::DisplayObject* lap = Child("lapComplete");
  // The timer moves only while the overlay is active. Updates 1 to 150 show it and update 151 ends
  // it. Both clips are then set from the same flags, so at most one of them is visible.
  if (lapOverlayActive && ++lapOverlayTimer > lapOverlayTicks) lapOverlayActive = false;
  SetVisible(over, lapOverlayActive && lapOverlayFinished);
  SetVisible(lap, lapOverlayActive && !lapOverlayFinished);
}

void HudController::ResetLapOverlay() {
  lapOverlayActive = false;
  lapOverlayFinished = false;
  lapOverlayTimer = 0;
  // Hidden at once rather than left to the next UpdateLapOverlay.
  SetVisible(Child("raceOver"), false);
  SetVisible(Child("lapComplete"), false);
}

// ------------------------------------------------------------ bend arrow

void HudController::SetBendArrow(std::int32_t frame) {
  pf::MovieClip* arrow = ChildClip("bendArrow");
  if (frame == 0) {
    bendArrowTimer = 0;
    SetVisible(arrow, false);
    return;
  }
  // The timer runs even when the clip is missing. The arrow starts at scale 0 and gets its first
  // size from UpdateBendArrow; calling this again makes it grow anew.
  bendArrowTimer = bendArrowTimerMax;
  if (!arrow) return;
  arrow->visible = true;
  arrow->gotoAndStop(frame);
  arrow->setScaleX(0);
  arrow->setScaleY(0);
}

void HudController::UpdateBendArrow() {
  pf::MovieClip* arrow = ChildClip("bendArrow");
  if (bendArrowTimer <= 0) return;
  bendArrowTimer--;
  if (!arrow) return;
  // The 60th update after SetBendArrow hides the arrow and rewinds it, and later ones return early
  // on the spent timer.
  if (bendArrowTimer == 0) {
    arrow->visible = false;
    arrow->gotoAndStop(1);
    return;
  }
  // Ticks since the arrow came on: the first update gives 1, so the spring gets 1 / 20 = 0.05.
  // From tick 20 the input is held at 1 and the size no longer changes.
  const std::int32_t shown = bendArrowTimerMax - bendArrowTimer;
  const double scale = Ease::Spring_Out(std::min(1.0, double(shown) / bendArrowGrowTicks));
  arrow->setScaleX(scale);
  arrow->setScaleY(scale);
}

// ------------------------------------------------------------ start lights

void HudController::StartStartLights() {
  startLightTimer = 0;
  startLightVisible = true;
  if (pf::MovieClip* lights = ChildClip("lights")) {
    lights->visible = true;
    lights->gotoAndStop(1);
  }
}

void HudController::UpdateStartLights() {
  if (!startLightVisible) return;
  startLightTimer++;
  // The timer is both the beeps' clock and the clip's frame number. The beep comes before the end
  // test, so all three sound only if the clip has at least 49 frames.
  if (startLightTimer == 1 || startLightTimer == 23 || startLightTimer == 50) Audio::OneShot("sfx_beep");
  pf::MovieClip* lights = ChildClip("lights");
  // With no clip the length counts as 1: the first update beeps and the second ends the sequence.
  const std::int32_t last = lights ? lights->totalFrames() : 1;
  if (startLightTimer > last) {
    startLightVisible = false;
    SetVisible(lights, false);
    return;
  }
  if (lights) lights->gotoAndStop(startLightTimer);
}

// ------------------------------------------------------------ rev needle

void HudController::UpdateTacho() {
  double target = 0;
  if (GameObj* hero = Game::goPlayer) {
    const double speed = Utils::ScaleToPreLimit(0, 1, 0, 10, hero->zvel + hero->turboVel);
    // With ypos below 0 the gear time is held at its maximum, whatever the speed.
    const double gear = hero->ypos < 0 ? GameVars::GetGearTimeMax() : GameVars::GetGearTime(speed);
    target = Utils::ScaleTo(0, 320, 1, 2, gear);
  }
  // A tenth of the gap is closed each tick: a target of 90 gives 9, then 17.1. With no player the
  // target is 0, so the needle falls back to its rest at -180 degrees.
  tachoAngle += (target - tachoAngle) * 0.1;
  if (pf::DisplayObject* needle = Child("needle_rpm")) needle->setRotation(tachoAngle - 180);
}

// ------------------------------------------------------------ start message

void HudController::InitStartPopup() {
  if (pf::MovieClip* msg = ChildClip("start_msg")) {
    msg->stop();
    msg->visible = false;
  }
}

void HudController::StartPopup() {
  startPopupFrame = 1;
  if (pf::MovieClip* msg = ChildClip("start_msg")) {
    // The message is held on this frame and does not play by itself.
    msg->visible = true;
    msg->gotoAndStop(startPopupFrame);
  }
}

// ------------------------------------------------------------ extra time

void HudController::ShowExtraTime(bool show) {
  pf::MovieClip* extra = ChildClip("extraTime");
  if (!extra) return;
  // Showing it again while it is visible starts it over from frame 1, unlike the drift texts.
  extra->visible = show;
  if (show)
    extra->gotoAndPlay(1);
  else
    extra->stop();
}

void HudController::UpdateExtraTime() {
  pf::MovieClip* extra = ChildClip("extraTime");
  // Visibility stands for running here, so a hidden clip is left alone.
  if (!extra || !extra->visible || extra->currentFrame() < extra->totalFrames()) return;
  extra->visible = false;
  extra->stop();
}

// ------------------------------------------------------------ drift texts

namespace {

// Starts from frame 1 when it comes on, stops when it goes.
void ShowText(pf::MovieClip* mc, bool show) {
  if (!mc) return;
  // The old visibility is read before it is set below. Calls with true on every tick therefore
  // leave a running text alone instead of sending it back to frame 1.
  if (show && !mc->visible) mc->gotoAndPlay(1);
  if (!show) mc->stop();
  mc->visible = show;
}

}  // namespace

void HudController::ShowStartDrifting(bool show) { ShowText(ChildClip("startDrift"), show); }

void HudController::ShowFlipIt(bool show) { ShowText(ChildClip("flipIt"), show); }

void HudController::ShowChain(bool show, std::int32_t count) {
  pf::MovieClip* chain = ChildClip("driftChain");
  // The count is written whether or not the clip is shown; 3 reads "x3".
  ShowText(chain, show);
  if (pf::TextField* text = ChildText("driftChain.textChain")) {
    // Appended: "x" + std::to_string(...) raises GCC 12's false -Wrestrict at -O3.
    std::string label = "x";
    label += std::to_string(count);
    text->setText(label);
  }
}

// ------------------------------------------------------------ lap and position

void HudController::UpdateLap() {
  // At least 1, because std::clamp needs its upper bound to be no lower than its lower one. With
  // three laps, lap 0 reads "1/3" and lap 4 reads "3/3".
  const std::int32_t laps = std::max(1, GameVars::numLaps);
  const std::int32_t lap = Game::goPlayer ? std::clamp(Game::goPlayer->currentLap, 1, laps) : 1;
  if (pf::TextField* text = ChildText("lap")) text->setText(std::to_string(lap) + "/" + std::to_string(laps));
}

void HudController::UpdatePosition() {
  // racePosition counts from 0, so the leader's 0 reads as 1.
  const std::int32_t position = Game::goPlayer ? Game::goPlayer->racePosition + 1 : 1;
  // Calling an empty std::function would throw, so it is tested first. Without one the text ends
  // in "/0".
  const std::int32_t racers = numRacers ? numRacers() : 0;
  if (pf::TextField* text = ChildText("pos"))
    text->setText(std::to_string(position) + "/" + std::to_string(racers));
}
