// The shape every ride follows: start, the hero taken over, and the ends.
#include "objects/rides/RideShape.h"

#include <utility>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/Upcalls.h"
#include "road/RoadRender.h"

namespace RideShape {

GameObj* Hero() { return Game::goPlayer; }

bool CanStart(const GameObj& ride) {
  const GameObj* hero = Hero();
  return hero && !hero->IsPlayerRiding() && ride.state == 0;
}

// The hero must exist, so callers ask CanStart first. State 1 then makes CanStart refuse a second
// start.
void TakeHero(GameObj& ride, std::int32_t helpPage) {
  GameObj& hero = *Hero();
  hero.StartBossMusic();
  ride.state = 1;
  hero.StartPlayerRide(&ride);
  if (helpPage != kNoHelpPage) Upcalls::helpShowOnce(helpPage);
}

// Called after the hero has been released. Zeroing yvel before the vertical change keeps the fall
// or climb of the ride out of the bounce.
void Boost(GameObj& ride) {
  GameObj& hero = *Hero();
  hero.PlayerHitChangeXvel(&ride);
  hero.yvel = 0;
  hero.PlayerHitChangeYvel(&ride);
}

void GoodOverlay() { Upcalls::hudStartGoodOverlay(); }
void BadOverlay() { Upcalls::hudStartBadOverlay(); }

// Both flags go, or a held button would count again on the next tick. Rides that need the button
// held do not call this.
void ConsumePress() {
  Game::buttonPressed = false;
  Game::buttonJustPressed = false;
}

// Has to follow InitFloater, which fills the update and hit slots with its own and clears the
// start slot.
void SetSlots(GameObj& ride, GameObj::Slot update, GameObj::RenderSlot render, GameObj::Slot start) {
  ride.updateFunction = std::move(update);
  ride.renderFunction = std::move(render);
  ride.onHitFunction = nullptr;
  ride.floaterInitEffectFunction = std::move(start);
}

// The slot refers to the ride itself, so it must not outlive it.
GameObj::RenderSlot PlainDraw(GameObj& ride) {
  return [&ride](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { ride.RenderObjectWithoutShadow(r, s, rr); };
}

void DrawOnScreen(RoadRender& renderer, const std::string& clip, std::int32_t frame, double x, double y) {
  DisplayObj* d = GraphicObjects::GetDisplayObjByName(clip);
  pf::BitmapData* bd = renderer.GetDrawBD();
  if (d && bd && d->GetNumFrames() > 0) d->RenderAt(frame, *bd, x, y);
}

}  // namespace RideShape
