// The cave mini-game: the hero flies right through an endless wavy tunnel,
// rising while the button is held. Wall columns and pickups come 1200 ahead
// on a drifting cosine whose gap narrows; touching a wall ends the run.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"

namespace {

// These are the hero's states. Walls and pickups use their own, where 0 is in place and 1 is blown
// apart.
constexpr std::int32_t kFlying = 0, kCrashed = 100;
constexpr double kAhead = 1200, kMaxGain = 200, kLeaveBehind = 800;

double CaveVar(const char* name) { return Vars::GetVarAsNumber(name); }

// Moves v toward target by at most step.
double Toward(double v, double target, double step) {
  return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// A wall or pickup: depth-drawn, hit by the hero, moving at a share of the
// hero's speed.
void SetUpCavePiece(GameObj& o, const GameObj& hero, const char* clip, double box, double frame) {
  o.is3DObject = true;
  o.colFlag_canHitPlayer = true;
  o.scale = 1;
  o.renderFunction = nullptr;
  o.dobj = GraphicObjects::GetDisplayObjByName(clip);
  o.frame = frame;
  // box is half the side, centred on the position: 30 gives a 60 by 60 square starting at (-30,
  // -30).
  o.collisionData = {SimpleCollision{"", {-box, -box, 2 * box, 2 * box}}};
  // The speed is taken once, at creation, so pieces already placed do not speed up with the hero.
  o.xvel = hero.xvel * CaveVar("cavegame_wallvelmodifier");
  o.updateFunction = [&o] { o.UpdateCaveWall(); };
}

// The frame has to be set after InitCaveWall, which sets it to 1.
GameObj* AddWall(GameObj& hero, double y, double frame) {
  GameObj* wall = GameObjects::AddObjBackwards(hero.xpos + kAhead, y, hero.zpos);
  wall->InitCaveWall(&hero);
  wall->frame = frame;
  return wall;
}

}  // namespace

void GameObj::UpdatePlayer_CaveGame() {
  // After a crash the hero no longer moves. The timer runs down and then reports the race as
  // finished.
  if (state == kCrashed) {
    timer -= 1;
    if (timer <= 0) GameVars::playerFinishedRace = true;
    return;
  }
  // y grows downward, so holding the button needs the negative acceleration to climb.
  const double yaccel = CaveVar("cavegame_yacc");
  yacc = Game::buttonPressed ? -yaccel : yaccel;
  if (!ObjectHelpers::ShowsClip(*this, "vellup_fly_loop_a1"))
    dobj = GraphicObjects::GetDisplayObjByName("vellup_fly_loop_a1");
  const double maxy = CaveVar("cavegame_maxyvel");
  yvel = std::clamp(yvel + yacc, -maxy, maxy);
  ypos += yvel;
  // The forward speed is a fixed base plus a gain in xvel1, which grows each tick up to 200.
  xvel = xvel1 + CaveVar("cavegame_xvel");
  xpos += xvel;
  xvel1 = std::min(xvel1 + CaveVar("cavegame_xacc"), kMaxGain);
  frameVel = 0.5;
  CycleAnimation();
  if (Game::buttonPressed) GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitFireTrail(this);
  // Multiplying yvel by 5 exaggerates the tilt: a rise of 10 over a run of 50 aims at 45 degrees
  // instead of about 11.
  dir = RotateToRequiredRot(dir, 0.1, std::atan2(yvel * 5, xpos - oldxpos));

  // Copied before the narrowing below, so a column placed this tick still uses the previous width.
  const double gap = GameVars::caveGameWallDist;
  GameVars::caveGameWallDist =
      std::max(GameVars::caveGameWallDist + GameVars::caveGameWallDistVel, GameVars::caveGameWallDistMin);
  // New wave targets are drawn every 100 to 300 ticks, and the live values creep toward them. A
  // height going from 300 to 700 takes 100 ticks at 4 each, so the tunnel never jumps.
  GameVars::caveGameChangeTimer -= 1;
  if (GameVars::caveGameChangeTimer <= 0) {
    GameVars::caveGameChangeTimer = Utils::RandBetweenInt(100, 300);
    GameVars::caveGameShapeToMultiplier = Utils::RandBetweenFloat(0.05, 0.15);
    GameVars::caveGameShapeToDist = Utils::RandBetweenFloat(300, 700);
  }
  GameVars::caveGameShapeDist = Toward(GameVars::caveGameShapeDist, GameVars::caveGameShapeToDist, 4);
  GameVars::caveGameShapeMultiplier =
      Toward(GameVars::caveGameShapeMultiplier, GameVars::caveGameShapeToMultiplier, 0.01);

  // Everything past this return runs only on ticks that place a column.
  timer1 -= 1;
  if (timer1 > 0) return;
  // The multiplier is the phase step per column. At 0.1 radians a full wave takes about 63
  // columns.
  GameVars::caveGameTimer += GameVars::caveGameShapeMultiplier;
  const double w = std::cos(GameVars::caveGameTimer) * GameVars::caveGameShapeDist;
  timer1 = CaveVar("cavegame_wallspacer");
  const double wallFrame = 1 + std::fmod(GameVars::caveGameTimer, 2);
  // gap is measured from the centre line to each wall, so the opening between wall positions is
  // twice as large.
  const double topY = GameVars::caveGameCentreY + w - gap;
  const double bottomY = GameVars::caveGameCentreY + w + gap;
  AddWall(*this, topY, wallFrame);
  AddWall(*this, bottomY, wallFrame);
  if (Utils::RandBetweenInt(0, 100) < 50) AddWall(*this, topY - Utils::RandBetweenInt(50, 500), wallFrame);
  if (Utils::RandBetweenInt(0, 100) < 50) AddWall(*this, bottomY + Utils::RandBetweenInt(50, 500), wallFrame);

  // This counts columns, not ticks, because it is reached only after one was placed.
  GameVars::caveGameGenTimer1 -= 1;
  if (GameVars::caveGameGenTimer1 > 0) return;
  GameVars::caveGameGenTimer1 = CaveVar("cavegame_pickupspacer");
  GameVars::caveGameTimerPickup += 0.2;
  // The sine is mapped to a height at least 150 inside both walls. With walls at -400 and 400 the
  // pickups swing between -250 and 250.
  const double y = Utils::ScaleTo(topY + 150, bottomY - 150, -1, 1, std::sin(GameVars::caveGameTimerPickup));
  GameObjects::AddObjBackwards(xpos + kAhead, y, zpos)->InitCavePickup(this);
}

// The name is what OnHitCaveWall searches for when it blows up the whole tunnel.
void GameObj::InitCaveWall(GameObj* hero) {
  SetUpCavePiece(*this, *hero, "scenery_air", 30, 1);
  name = "cavewall";
  onHitFunction = [this](GameObj* h) { OnHitCaveWall(h); };
}

void GameObj::InitCavePickup(GameObj* hero) {
  SetUpCavePiece(*this, *hero, "biscuit_pickup1", 100, 2);
  onHitFunction = [this](GameObj* h) { OnHitCavePickup(h); };
}

// Pickups move through here too. Only a piece in state 0 is dropped once it falls 800 behind the
// hero; a burst one also uses its yvel.
void GameObj::UpdateCaveWall() {
  xpos += xvel;
  if (state == 0) {
    if (Game::goPlayer && xpos < Game::goPlayer->xpos - kLeaveBehind) RemoveObject();
  } else {
    ypos += yvel;
  }
}

// Only the first touch counts: it takes the hero out of kFlying and every listed wall, including
// this one, out of state 0.
void GameObj::OnHitCaveWall(GameObj* hero) {
  if (!hero || hero->state != kFlying || state != 0) return;
  hero->state = kCrashed;
  for (GameObj* wall : GameObjects::GetGameObjListByName("cavewall")) wall->CaveWallExplode();
}

// A random direction with a speed of 20 to 50 replaces the wall's drift, and state 1 makes
// UpdateCaveWall apply yvel.
void GameObj::CaveWallExplode() {
  state = 1;
  const double direction = Utils::RandBetweenFloat(0, 2 * std::numbers::pi);
  const double s = Utils::RandBetweenFloat(20, 50);
  xvel = std::cos(direction) * s;
  yvel = std::sin(direction) * s;
}

// The count goes up first, so the best score and the statistic both include this pickup.
void GameObj::OnHitCavePickup(GameObj*) {
  GameVars::caveGameNumCollected += 1;
  GameVars::caveGameBestNumCollected =
      std::max(GameVars::caveGameBestNumCollected, GameVars::caveGameNumCollected);
  Stats::Test("Space Vellup Best", GameVars::caveGameNumCollected);
  RemoveObject();
}
