// What happens to the hero on the floor and on a creature: the bounce with
// its speed changes, the statistics, sounds and effects of a hit, the cash
// it pays, and the protocol by which a ride takes the hero and hands it back.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/Stats.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "objects/PhysObjs.h"

using ObjectHelpers::ZoneIndexAt;

namespace {

// The floor bounce's lift lost, and the size bonus at scale 10.
constexpr double kMaxSizeBonus = 50, kMaxSizeBonusScale = 10;
// Ticks of success trail after a ride that ended well.
constexpr std::int32_t kRideSuccessTrail = 150;
// Hit sounds play quietly: there are many of them.
constexpr double kHitSoundVolume = 0.2;

// An object without a physobj gives an empty name, which matches no creature definition and spares
// callers a null test.
std::string DefName(const GameObj& o) { return o.physobj ? o.physobj->name : std::string(); }

bool IsBiscuit(const GameObj& o) {
  const std::string def = DefName(o);
  return def == "obj_floor_biscuits" || def == "obj_floater_biscuits";
}

void ShowHelpOnce(std::int32_t page) { Upcalls::helpShowOnce(page); }

// In creature crash, every creature hit while attacking counts.
void CountCreatureCrash(const GameObj& hero) {
  // The attack flag is read here, so this has to be called before PlayerResetDiveAttack.
  if (GameVars::gameMode != 2 || !hero.IsPlayerAttacking()) return;
  GameVars::creatureCrash_NumHit += 1;
  GameVars::creatureCrash_BestNumHit =
      std::max(GameVars::creatureCrash_BestNumHit, GameVars::creatureCrash_NumHit);
  Stats::Test("Creature Crash Best", GameVars::creatureCrash_NumHit);
}

void CountSpecialHit() {
  Stats::Add("Total Special Animals Hit", 1);
  GameVars::numLevelSpecialsHit += 1;
  Stats::Test("Most Special Animals Hit", GameVars::numLevelSpecialsHit);
}

// Calls a ride start from a copy: the start may clear its own slot.
void StartRide(GameObj& ride) {
  GameObj::Slot start = ride.floaterInitEffectFunction;
  start();
}

void SetClip(GameObj& o, const char* clip) {
  o.dobj = GraphicObjects::GetDisplayObjByName(clip);
  o.frame = 0;
}

// What every ride end shares.
void LeaveRide(GameObj& hero, const char* clip, const char* sound) {
  // The hero goes back to the depth of play. IsPlayerRiding looks at both the ride pointer and the
  // scale, so both must be restored or the hero would still count as riding.
  hero.zpos = GameVars::actionZpos;
  hero.frameVel = 0.5;
  hero.playerRidingGO = nullptr;
  SetClip(hero, clip);
  hero.StopBossMusic();
  hero.scale = hero.origScale;
  hero.SFX_OneShot(sound);
  // Clearing the press keeps code that runs later from acting on the one still pending as the ride
  // ends.
  Game::buttonJustPressed = false;
}

}  // namespace

// In game mode 2 the floor ends the run instead of bouncing the hero. Otherwise an attacking hero
// takes no speed change from the floor, only the bounce and the vertical limit.
void GameObj::PlayerHitFloor() {
  Stats::Add("Total Bounces", 1);
  if (GameVars::gameMode == 2) {
    xvel = 50;
    InitPlayerDie();
    return;
  }
  GameVars::prevHitAnimalName.clear();
  GameObj* floor = Game::goFloor;
  if (IsPlayerAttacking()) {
    PlayerBounce(floor);
    PlayerLimitSpeedY();
  } else {
    PlayerHitChangeXvel_Floor(floor);
    // The bounce turns the fall into a rise before PlayerHitChangeYvel adds its lift. In the other
    // order the lift would first slow the fall and so weaken the rebound.
    PlayerBounce(floor);
    PlayerHitChangeYvel(floor);
  }
  PlayerResetDiveAttack();
  PlayerChangeBounceAnim();
  GenerateFloorBounce();
  if (floor) floor->PlayPlayerHitAnimalSound();
}

// Runs on the hero, with the creature as the argument. The hit totals go up first, so they include
// hits that then return without a bounce, such as those made while riding.
void GameObj::OnHitPlayer(GameObj* other) {
  if (!other) return;
  Stats::Add("Total Animals Hit", 1);
  GameVars::numLevelAnimalsHit += 1;
  Stats::Test("Most Animals Hit", GameVars::numLevelAnimalsHit);
  Stats::Add("Total Bounces", 1);
  // Sampled once at the top, because a ride started further down can change the answer.
  const bool riding = IsPlayerRiding();
  if (!riding) other->PlayPlayerHitAnimalSound();

  // Bosses are handled before the state and riding tests, so a boss can take over a hero who is
  // already on a ride.
  if (other->collisionExtra == "boss") {
    if (other->floaterInitEffectFunction) {
      CountSpecialHit();
      StartRide(*other);
    }
    return;
  }
  // A creature whose state has left 0 has already been dealt with, and a rider passes through the
  // others with only the count.
  if (other->state != 0 || riding) return;

  if (other->name == "baddie") {
    CountCreatureCrash(*this);
    other->HitObj_DoStats();
    // Emptying the slot before the death starts keeps this creature from answering a second hit.
    other->onHitFunction = nullptr;
    other->StartGummyDead();
    PlayerBounce(other);
    if (!IsPlayerAttacking()) {
      other->CreatureGiveBoostToPlayer(0, 1, UpgradeItems::GetItemNormalisedLevel("baddies"));
      InitBadStars();
    }
    PlayerResetDiveAttack();
    // The shake uses the speed after the bounce and any boost: a yvel of -150 gives 0.5, and 300
    // or more in either direction gives the full 1.
    Game::StartShake(std::clamp(std::abs(yvel) / 300, 0.0, 1.0));
    ShowHelpOnce(HelpPages::page_CREATURE_BADDIE);
    return;
  }
  if (other->collisionType != "landon") return;

  CountCreatureCrash(*this);
  if (IsBiscuit(*other)) ShowHelpOnce(HelpPages::page_CREATURE_DOLVETS);
  if (other->physobj) GameVars::AddMatch3Item(other->physobj->matchID);
  other->HitObj_DoStats();
  PlayerResetDiveAttack();
  // A creature with a start function becomes a ride. It takes over the hero's movement, so there
  // is no bounce and the creature is not killed here.
  if (other->floaterInitEffectFunction) {
    CountSpecialHit();
    StartRide(*other);
  } else {
    other->StartGummyDead();
    PlayerHitChangeXvel(other);
    PlayerBounce(other);
    PlayerHitChangeYvel(other);
    // Moves the hero one step with the new speed in this same tick, instead of leaving him at the
    // point of contact.
    ypos += yvel;
    PlayerChangeBounceAnim();
    // The total was raised at the top of this method, so 3 means that this is the third hit.
    if (Stats::GetValueByName("Total Animals Hit") == 3) ShowHelpOnce(HelpPages::page_CREATURE_GUMMY);
  }
  // Both branches pay. A ride therefore pays once when it starts and again through
  // StopPlayerRide_Success if it ends well.
  PlayerAddHitterCash(other);
}

void GameObj::PlayerHitChangeXvel(GameObj* other) {
  if (other) xvel += other->GetObjectBounceX();
  PlayerLimitSpeedX();
}

void GameObj::PlayerHitChangeXvel_Floor(GameObj* floor) {
  if (floor)
    xvel += floor->GetObjectBounceX() *
            std::pow(Vars::GetVarAsNumber("zone_floor_bad_multiplier"), ZoneIndexAt(xpos));
  PlayerLimitSpeedX();
}

void GameObj::PlayerHitChangeYvel(GameObj* other) {
  // Upwards is negative, so a positive bounce value is subtracted to lift the hero.
  if (other) yvel -= other->GetObjectBounceY();
  PlayerLimitSpeedY();
}

void GameObj::PlayerBounce(GameObj*) {
  // A hero who is already rising keeps his speed; reversing it would throw him downwards.
  if (yvel < 0) return;
  const double size = std::clamp(scale, origScale, kMaxSizeBonusScale);
  const double bonus = Utils::ScaleTo(0, kMaxSizeBonus, origScale, kMaxSizeBonusScale, size);
  // A larger hero bounces higher. With a fall of 100, a subtractor of 20 and a scale of 10, the
  // result is -100 + 20 - 50 = -130.
  yvel = -yvel + Vars::GetVarAsNumber("player_normal_bounce_subtractor") - bonus;
}

void GameObj::PlayerAddHitterCash(GameObj* other) {
  if (!other) return;
  const std::int32_t c = other->GetObjectCash();
  double m = Vars::GetVarAsNumber("general_cash_multiplier") *
             std::pow(Vars::GetVarAsNumber("zone_cash_multiplier"), ZoneIndexAt(xpos));
  // The particles follow the base amount, before the zone and dream multipliers, so high
  // multipliers do not flood the object list.
  InitCashParticles(c);
  InitHitStars();
  if (GameVars::dreamMode) m *= 2;
  GameVars::AddCash(c * m);
  if (GameVars::gameMode == 1) {
    GameVars::timetrial_BestScore = std::max(GameVars::timetrial_BestScore, GameVars::levelCash);
    Stats::Test("TimeTrial Best", GameVars::levelCash);
  }
}

void GameObj::PlayerChangeBounceAnim() {
  static constexpr const char* kLoops[] = {"a0", "a1", "a2", "b0", "b1", "b2", "c0",
                                           "c1", "c2", "d0", "d1", "d2", "e",  "f"};
  // An enlarged hero keeps his present clip, since the loops below are for normal size.
  if (scale > origScale) return;
  const auto pick = Utils::RandBetweenInt(0, std::int32_t(std::size(kLoops)) - 1);
  dobj = GraphicObjects::GetDisplayObjByName(std::string("vellup_fly_loop_") + kLoops[pick]);
}

void GameObj::GenerateFloorBounce() {
  GameObjects::AddObjBackwards(xpos, 0, zpos - 0.01)->InitFloorBounce(this);
}

void GameObj::InitHitStars() { GameObjects::AddObjBackwards(xpos, ypos, zpos - 0.01)->InitHitStar(this); }

void GameObj::InitBadStars() { GameObjects::AddObjBackwards(xpos, ypos, zpos - 0.01)->InitBadStar(this); }

void GameObj::InitCashParticles(std::int32_t amount) {
  // One particle for each 10 of cash, but at least two: 100 gives 10, and 5 still gives 2.
  const std::int32_t n = std::max(2, amount / 10);
  for (std::int32_t i = 0; i < n; i++)
    GameObjects::AddObjBackwards(xpos, ypos, zpos - 0.01)->InitCashParticle(this);
}

bool GameObj::IsPlayerRiding() const { return scale > origScale || playerRidingGO; }

void GameObj::StartPlayerRide(GameObj* ride) { playerRidingGO = ride; }

void GameObj::StopPlayerRide_Success() {
  // The payment must come first, because LeaveRide clears the pointer it needs. With no ride
  // object nothing is paid.
  PlayerAddHitterCash(playerRidingGO);
  LeaveRide(*this, "vellup_fly_loop_h", "sfx_creature_success");
  successTrailTimer = kRideSuccessTrail;
}

void GameObj::StopPlayerRide_Fail() { LeaveRide(*this, "vellup_fly_loop_d_roll", "sfx_creature_fail"); }

// Unlike the other two endings, this one also removes the ride object, shows the hero again and
// returns the view to camera A. The object is removed while the pointer to it is still held.
void GameObj::StopPlayerRideWhenHitBoss() {
  zpos = GameVars::actionZpos;
  frameVel = 0.5;
  if (playerRidingGO) playerRidingGO->RemoveObject();
  playerRidingGO = nullptr;
  PlayerChangeBounceAnim();
  scale = origScale;
  visible = true;
  Game::SetCameraA();
  StopBossMusic();
  RemoveAnyRidingObjects();
}

void GameObj::RemoveAnyRidingObjects() {
  for (const auto& o : GameObjects::objs)
    if (o->active && (o->name == "gliderPickup" || o->name == "badgerPickup")) o->RemoveObject();
  MakeRopeInvisible();
}

void GameObj::UpdatePlayerFromPos(double x, double y, std::optional<double> newDir) {
  xpos = x;
  ypos = y;
  if (newDir) dir = *newDir;
}

void GameObj::StartBossMusic() {
  // Dream mode leaves the flag alone here and in StopBossMusic, so a ride that starts or ends in a
  // dream does not alter it.
  if (!GameVars::dreamMode) GameVars::bossMusicPlaying = true;
}

void GameObj::StopBossMusic() {
  if (!GameVars::dreamMode) GameVars::bossMusicPlaying = false;
}

void GameObj::PlayPlayerHitAnimalSound() {
  if (!physobj || physobj->hitSounds.empty()) return;
  const auto& sounds = physobj->hitSounds;
  const auto pick = Utils::RandBetweenInt(0, std::int32_t(sounds.size()) - 1);
  SFX_OneShot(sounds[std::size_t(pick)], true, kHitSoundVolume);
}
