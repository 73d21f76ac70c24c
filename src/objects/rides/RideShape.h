#pragma once
// The steps every ride shares: the start's checks, taking the hero, the two
// ends that hand it back, and the pieces a ride draws straight onto the
// screen. Internal to the rides' files.
#include <cstdint>
#include <string>

#include "objects/GameObj.h"

class RoadRender;

namespace RideShape {

// No help page for this ride.
constexpr std::int32_t kNoHelpPage = -1;

// The hero, when there is one.
GameObj* Hero();

// Whether the ride may start: a hero that rides nothing yet, and the ride
// still waiting (state 0).
bool CanStart(const GameObj& ride);

// Takes the hero: boss music on, state 1, the hero rides it, the ride's help
// page once.
void TakeHero(GameObj& ride, std::int32_t helpPage);

// The boost of a ride that ended well: the ride's bounce pairs on the hero,
// from a level vertical speed.
void Boost(GameObj& ride);

// The HUD's overlays of a ride's end.
void GoodOverlay();
void BadOverlay();

// Takes the press the ride has read: one click acts once.
void ConsumePress();

// Sets the ride's slots: update, draw and ride start; the hit slot emptied.
void SetSlots(GameObj& ride, GameObj::Slot update, GameObj::RenderSlot render, GameObj::Slot start);
// The draw slot of the shared draw without a shadow.
GameObj::RenderSlot PlainDraw(GameObj& ride);

// Draws a frame of a library clip unscaled at a point of the screen, onto
// the renderer's target bitmap.
void DrawOnScreen(RoadRender& renderer, const std::string& clip, std::int32_t frame, double x, double y);

}  // namespace RideShape
