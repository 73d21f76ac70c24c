/*
 * Keeps one event in currentActive and passes start, stop and tick calls on to it. The event
 * builds its panel, collects the panel's buttons and hooks up their clicks. Clicks feed energy
 * while ticks feed the timer. When the timer runs out, the energy becomes the hero's velocity and
 * the event ends itself through QTEs::Stop.
 */
#include "game/QTEs.h"

#include <cmath>

#include "core/AppRoot.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"

void QTEs::Start(std::int32_t) {
  currentActive = std::make_shared<QTE_Test1>();
  currentActive->Start();
}

void QTEs::Stop() {
  // Held until the call returns: an event may stop itself from its Update.
  std::shared_ptr<QTEBase> active = currentActive;
  if (active) active->Stop();
  currentActive.reset();
}

void QTEs::Update() {
  std::shared_ptr<QTEBase> active = currentActive;
  if (active) active->Update();
}

void QTE_Test1::Start() {
  QTEBase::Start();
  titleMC = pf::Library::Create(clipName);
  if (titleMC) {
    titleMC->gotoAndStop(1);
    if (AppRoot::theRoot) AppRoot::theRoot->addChild(titleMC);
  }
  pauseGameplay = true;
  buttons.clear();
  for (int i = 0; i < 4; i++) {
    auto* b = titleMC ? dynamic_cast<pf::MovieClip*>(titleMC->getChildByName("button" + std::to_string(i)))
                      : nullptr;
    // Missing buttons are stored as null so that position i in the list stays button i, the number
    // that currentButton and the click handlers compare.
    buttons.push_back(b);
  }
  StartButtons();
  ChangeButtons();
  UpdateHealthBar();
}

void QTE_Test1::StartButtons() {
  for (std::size_t i = 0; i < buttons.size(); i++) {
    pf::MovieClip* b = buttons[i];
    if (!b) continue;
    if (pf::DisplayObject* colour = b->getChildByName("color")) colour->visible = false;
    std::int32_t index = std::int32_t(i);
    // The handler captures this, so it must be gone before the event is destroyed; Stop removes it
    // through the id kept here.
    clicks.emplace_back(
        b, Upcalls::addAnimatedButton(b, [this, index](pf::MouseEvent&) { buttonPressed(index); }));
  }
}

void QTE_Test1::ChangeButtons() {
  currentButton = Utils::RandBetweenInt(0, 3);
  for (std::size_t i = 0; i < buttons.size(); i++) {
    if (!buttons[i]) continue;
    if (pf::DisplayObject* colour = buttons[i]->getChildByName("color"))
      colour->visible = std::int32_t(i) == currentButton;
  }
}

void QTE_Test1::UpdateHealthBar() {
  auto* bar = titleMC ? dynamic_cast<pf::MovieClip*>(titleMC->getChildByName("bar")) : nullptr;
  // Maps energy 0 to 1 onto the frames: a bar of 21 frames at energy 0.5 shows frame 11.
  if (bar) bar->gotoAndStop(ToInt32(1 + double(bar->totalFrames() - 1) * energy));
}

void QTE_Test1::buttonPressed(std::int32_t index) {
  if (index != currentButton) return;
  energy += 0.1;
  UpdateHealthBar();
  ChangeButtons();
}

void QTE_Test1::Update() {
  QTEBase::Update();
  UpdateButtons();
}

void QTE_Test1::UpdateButtons() {
  timer++;
  if (timer != duration) return;
  // Five hits give energy 0.5 and speed 50, so xvel is about 31.7 and yvel about -38.7.
  double speed = 100 * energy;
  if (Game::goPlayer) {
    // The angle is -70 radians: up and forward.
    Game::goPlayer->xvel = std::cos(-70.0) * speed;
    Game::goPlayer->yvel = std::sin(-70.0) * speed;
  }
  // This drops currentActive, after which the event lives only through the reference held in
  // QTEs::Update.
  QTEs::Stop();
}

void QTE_Test1::Stop() {
  QTEBase::Stop();
  for (auto& [button, id] : clicks) button->removeEventListener(id);
  clicks.clear();
  if (titleMC && titleMC->parent()) titleMC->parent()->removeChild(titleMC.get());
}
