/*
 * Slides a help page into view once, holds it until it is closed, then slides it out. ShowOnce
 * starts the rise, Update advances the timer and state each tick, and Place turns the timer into a
 * height. One clip serves all pages, so InitOnce has to create it before any page can show.
 */
#include "ui/HelpPopups.h"

#include <algorithm>

#include "core/AppRoot.h"
#include "core/Ease.h"
#include "game/Game.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "ui/UI.h"

namespace {

// Can still be null when neither root exists, so callers check the result.
pf::DisplayObjectContainer* GameRoot() { return Game::main ? Game::main : AppRoot::theRoot; }

}  // namespace

void HelpPopups::InitOnce() {
  mc_ = pf::Library::Create("HelpOverlays");
  active_ = false;
  state = 0;
  if (mc_) {
    mc_->stop();
    mc_->visible = false;
    UI::AddAnimatedMCButton(dynamic_cast<pf::MovieClip*>(mc_->getChildByName("buttonClose")), CloseClicked);
  }
  viewedList.clear();
}

void HelpPopups::InitForLevel() {
  if (!mc_) return;
  if (pf::DisplayObjectContainer* root = GameRoot()) root->addChild(mc_);
  mc_->stop();
  mc_->visible = false;
}

void HelpPopups::ExitForLevel() {
  // Ends the page at once, without the slide down.
  active_ = false;
  state = 0;
  if (!mc_) return;
  if (mc_->parent()) mc_->parent()->removeChild(mc_.get());
  mc_->stop();
  mc_->visible = false;
}

void HelpPopups::ShowOnce(std::int32_t page, int x, int y) {
  // Without its clip a page could never be closed.
  if (Game::autoPlay || !mc_) return;
  if (std::find(viewedList.begin(), viewedList.end(), page) != viewedList.end()) return;
  cy = y;
  // Recorded as soon as the page starts to rise, so closing it early still counts as viewed.
  viewedList.push_back(page);
  active_ = true;
  timer = 0;
  timerMax = 10;
  state = 1;
  mc_->visible = true;
  mc_->setX(x);
  mc_->gotoAndStop(page);
  // Places the page at its starting height now instead of waiting for the next Update.
  Place();
  if (pf::DisplayObjectContainer* root = GameRoot()) root->addChild(mc_);
}

void HelpPopups::Update() {
  if (!active_) return;
  if (state == 1) {
    timer += 1;
    if (timer >= timerMax) {
      timer = timerMax;
      state = 2;
    }
  } else if (state == 3) {
    timer -= 1;
    if (timer <= 0) {
      active_ = false;
      if (mc_) {
        mc_->visible = false;
        mc_->stop();
      }
    }
  }
  Place();
}

void HelpPopups::CloseClicked(pf::MouseEvent&) { Hide(); }

void HelpPopups::Hide() {
  // The timer keeps its value, so a page closed while rising turns back from where it is: closed
  // at timer 4, it is gone after 4 ticks.
  if (active_) state = 3;
}

// 480 below the resting height at timer 0, at rest at timerMax, eased out.
void HelpPopups::Place() {
  if (!mc_) return;
  const double t = double(timer) / timerMax;
  mc_->setY(cy + 480 * (1 - Ease::Power_Out(t, 3)));
}
