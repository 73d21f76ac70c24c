// The best-distance marker: it stands at the best distance ever flown and,
// moved to a new best, falls back onto the floor from high up.
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/ObjectHelpers.h"

using ObjectHelpers::DrawWithoutShadow;

void GameObj::InitBestDistanceMarker() {
  name = "best_distance_marker";
  is3DObject = true;
  updateFunction = [this] { UpdateBestDistanceMarker(); };
  DrawWithoutShadow(*this);
  zpos = GameVars::actionZpos + 5;
  xpos = GameVars::bestDistance;
  ypos = 0;
  scale = 3;
}

void GameObj::UpdateBestDistanceMarker() {
  ypos += yvel;
  yvel += 10;
  if (ypos >= 0) ypos = 0;
  CycleAnimation();
}

void GameObj::BestDistanceMarker_SetNewDistance(double x) {
  xpos = x;
  ypos = -5000;
  yvel = 10;
}
