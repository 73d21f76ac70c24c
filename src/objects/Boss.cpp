// The boss at the end of every zone: it hangs at the hero's height at the
// zone's end (or at the hero, once past it), catches a hero too slow for its
// zone, and otherwise sucks the hero in while a marker swings along its bar;
// one timed click frees the hero with speed kept by how near the centre the
// marker was, and running out of time spits it out at a tenth of its speed.
// Then it leaves and waits at the next zone's end; the fifth encounter
// finishes the game outside the unlimited mode.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/ObjectHelpers.h"
#include "platform/Trace.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"

using ObjectHelpers::SetClip;

namespace {

// Encounters in a game; the unlimited mode plays on without a boss.
constexpr std::int32_t kBosses = 5;
constexpr std::int32_t kUnlimitedMode = 4;
// Ticks the boss takes to leave after an encounter.
constexpr double kExitTicks = 250;
// The hero's drawing scale outside the suck-in, and inside it at the end.
constexpr double kHeroScale = 1.5, kHeroSmallest = 0.1;
// The hero is put this far in front of a boss that caught it.
constexpr double kCaughtHeroOffset = 180;
// A riding hero keeps the boss this far ahead.
constexpr double kRiderClearance = 1300;
// The bar's marker swings this far each side of its centre at scale 1.
constexpr double kBarHalfWidth = 180;

void ShowHelpOnce(std::int32_t page) { Upcalls::helpShowOnce(page); }

void TraceEncounter(const GameObj& boss, const char* what) {
  pf::Trace("boss " + std::to_string(boss.bossCurrentZone + 1) + ": " + what + " at tick " +
            std::to_string(Game::levelTimer));
}

// The fifth encounter, won or lost, ends the game (not in the unlimited
// mode): the hero stops, and the run's end plays the end movie.
void TestForFinishedGame(const GameObj& boss, GameObj& hero) {
  if (GameVars::gameMode == kUnlimitedMode || boss.bossCurrentZone != kBosses) return;
  GameVars::playerFinishedGame = true;
  hero.InitPlayerDie();
}

// A puff following the boss at a random offset within 300.
void InitPuff(GameObj& o, GameObj* boss, const char* clip) {
  o.parentObj = boss;
  o.is3DObject = true;
  o.renderFunction = nullptr;
  SetClip(o, clip);
  o.frameVel = 1;
  o.scale = 1;
  o.dir = 0;
  const pf::Point at = Utils::RandCirclePosition(300);
  o.xpos1 = at.x;
  o.ypos1 = at.y;
}

void FollowParent(GameObj& o) {
  if (!o.parentObj) return;
  o.xpos = o.parentObj->xpos + o.xpos1;
  o.ypos = o.parentObj->ypos + o.ypos1;
}

}  // namespace

void GameObj::InitBoss() {
  InitFloater();
  collisionExtra = "boss";
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderBoss(r, s, rr); };
  updateFunction = [this] { UpdateBoss(); };
  zpos = GameVars::actionZpos;
  onHitFunction = nullptr;
  floaterInitEffectFunction = [this] { HitBoss(); };
  bossCurrentZone = 0;
  state = bossState_Waiting;
  visible = true;
  BossSetXpos();
  dobj1 = GraphicObjects::GetDisplayObjByName("animal_bighead_overlay");
  frame1 = 0;
}

void GameObj::BossSetXpos() {
  const Zone& zone = Zones::GetZoneByIndex(bossCurrentZone);
  xpos = double(zone.x1) * 100 - 1000;
  dir = 0;
  CycleAnimation();
  const GameObj* hero = Game::goPlayer;
  if (!hero) return;
  if (hero->IsPlayerRiding()) {
    if (xpos <= hero->xpos + kRiderClearance) xpos = hero->xpos + kRiderClearance;
  } else if (xpos < hero->xpos) {
    xpos = hero->xpos;
  }
}

void GameObj::HitBoss() {
  GameObj* hero = Game::goPlayer;
  if (!hero) return;
  const double m = 1 + 0.4 * UpgradeItems::GetItemNormalisedLevel("boss");
  // "boss_speed_1" to "boss_speed_5"; a boss met again after the fifth (by
  // a finished game's sliding hero) asks the fifth's.
  const std::int32_t encounter = std::clamp(bossCurrentZone, 0, kBosses - 1) + 1;
  const std::string neededVar = "boss_speed_" + std::to_string(encounter);
  const double needed = Vars::GetVarAsNumber(neededVar);
  if (hero->xvel * m < needed) {
    hero->StopPlayerRideWhenHitBoss();
    hero->xpos = xpos - kCaughtHeroOffset;
    hero->InitPlayerDieBoss();
    hero->scale = kHeroScale;
    floaterInitEffectFunction = nullptr;
    TraceEncounter(*this, "caught the hero");
    state = bossState_Caught;
    timer = 0;
    SetClip(*this, "animal_bighead_float");
    frameVel = 0.7;
    return;
  }
  hero->StopPlayerRideWhenHitBoss();
  if (state != bossState_Waiting) return;

  floaterInitEffectFunction = nullptr;
  TraceEncounter(*this, "sucks the hero in");
  hero->StartBossMusic();
  state = bossState_Sucking;
  xpos1 = xpos;
  ypos1 = ypos;
  hero->StartPlayerRide(this);
  ShowHelpOnce(HelpPages::page_CREATURE_BOSS);
  Game::SetCameraB(this, "CamFunction_Boss");
  debounceButtonDown = Game::buttonPressed;
  SetClip(*this, "animal_bighead_suck");
  SetClip(*hero, "vellup_fly_loop_g_roll");
  hero->zpos = zpos - 0.1;
  bossTimer1 = bossTimer2 = 0;
  timer = timerMax = std::int32_t(50 * Vars::GetVarAsNumber("boss_totaltime"));
  bossPlayerScale = kHeroScale;
}

void GameObj::Boss_Destroyed() {
  TraceEncounter(*this, "beaten");
  timer = kExitTicks;
  state = bossState_Beaten;
  bossCurrentZone += 1;
  zvel = 1;
  SetClip(*this, "animal_bighead_hit");
}

void GameObj::Boss_Wins() {
  TraceEncounter(*this, "won");
  timer = kExitTicks;
  state = bossState_Won;
  bossCurrentZone += 1;
  zvel = 1;
  SetClip(*this, "animal_bighead_float");
}

void GameObj::UpdateBoss() {
  GameObj* hero = Game::goPlayer;
  if (!hero) return;
  switch (state) {
    case bossState_Sucking: {
      timer1 -= 1;
      if (timer1 <= 0) {
        GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitBossBreath(this);
        timer1 = 2;
      }
      frameVel = 0.3;
      frameVel1 = 1;
      CycleAnimation1();
      CycleAnimation();
      xpos = xpos1 + Utils::RandBetweenFloat(-50, 50);
      ypos = ypos1 + Utils::RandBetweenFloat(-50, 50);
      bossTimer2 += Vars::GetVarAsNumber("boss_barspeed");
      bossTimer1 = std::cos(bossTimer2);
      timer -= 1;
      if (timer <= 0) {
        // Too late: a press on this tick is not looked at.
        hero->StopPlayerRide_Fail();
        hero->scale = bossPlayerScale;
        Game::SetCameraA();
        Boss_Wins();
        hero->xvel *= 0.1;
        xvel = hero->xvel + 20;
        frameVel = 1;
        TestForFinishedGame(*this, *hero);
      } else {
        hero->scale = kHeroSmallest + (kHeroScale - kHeroSmallest) * timer / timerMax;
        bool held = Game::buttonPressed;
        if (Game::autoPlay) {
          held = true;
          bossTimer1 = 0;
        }
        if (held && !debounceButtonDown) {
          Game::buttonPressed = Game::buttonJustPressed = false;
          hero->StopPlayerRide_Success();
          hero->scale = kHeroScale;
          Game::SetCameraA();
          Boss_Destroyed();
          const double skill =
              std::clamp(Vars::GetVarAsNumber("boss_skill_min") +
                             (1 - std::abs(bossTimer1)) * Vars::GetVarAsNumber("boss_skill_spread"),
                         0.0, 1.0);
          hero->xvel *= skill;
          hero->PlayerHitChangeXvel(this);
          hero->yvel = 0;
          hero->PlayerHitChangeYvel(this);
          TestForFinishedGame(*this, *hero);
        } else if (!held) {
          debounceButtonDown = false;
        }
      }
      hero->UpdatePlayerFromPos(xpos, ypos);
      break;
    }
    case bossState_Beaten:
      CycleAnimation();
      xpos = hero->xpos;
      zpos += zvel;
      zvel += 1;
      dir += 0.2;
      timer -= 1;
      if (timer <= 0) {
        BossSetXpos();
        state = bossState_Waiting;
        visible = true;
        zpos = GameVars::actionZpos;
        GenerateBadSign();
      }
      break;
    case bossState_Won:
      CycleAnimation();
      zpos += zvel;
      xvel -= 0.4;
      xpos += xvel;
      ypos = hero->ypos;
      timer -= 1;
      if (timer <= 0) {
        state = bossState_Waiting;
        visible = true;
        zpos = GameVars::actionZpos;
      }
      break;
    case bossState_Caught:
      CycleAnimation();
      ypos = hero->ypos;
      BossSetXpos();
      timer += 1;
      if (timer == 100) ShowHelpOnce(HelpPages::page_CREATURE_BOSS_HIT);
      timer1 -= 1;
      if (timer1 <= 0) {
        GameObjects::AddObjBackwards(xpos, ypos, zpos)->InitBossLaugh(this);
        timer1 = 5;
      }
      break;
    default:
      if (!ObjectHelpers::ShowsClip(*this, "animal_bighead_float")) SetClip(*this, "animal_bighead_float");
      CycleAnimation();
      if (GameVars::gameMode == kUnlimitedMode && bossCurrentZone == kBosses) {
        RemoveObject();
        return;
      }
      floaterInitEffectFunction = [this] { HitBoss(); };
      UpdateGeneric_Init();
      ypos = hero->ypos;
      BossSetXpos();
      break;
  }
}

void GameObj::CamFunction_Boss() {
  Game::cameraB.x = xpos;
  Game::cameraB.y = -ypos;
  Game::cameraB.z = zpos - 60 + 3 * bossTimer1;
}

void GameObj::RenderBoss(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  RenderObjectWithoutShadow(r, strip, renderer);
  if (state != bossState_Sucking) return;
  // The wind rushing into its mouth.
  renderer.RenderBlockColorTransform(strip, r.zpos, dobj1, ToInt32(frame1), r.xpos, r.ypos, 0,
                                     r.scale * scale, xflip, &ct);
  const double s = Vars::GetVarAsNumber("boss_bar_scale"), oy = Vars::GetVarAsNumber("boss_bar_ypos");
  renderer.RenderBlockColorTransform(strip, r.zpos, GraphicObjects::GetDisplayObjByName("hud_bossbar"), 0,
                                     r.xpos, r.ypos, 0, r.scale * s, xflip, &ct, 0, oy);
  renderer.RenderBlockColorTransform(strip, r.zpos, GraphicObjects::GetDisplayObjByName("hud_bossbar_ball"),
                                     0, r.xpos, r.ypos, 0, r.scale * s, xflip, &ct,
                                     bossTimer1 * kBarHalfWidth * s, oy);
}

// ---------------------------------------------------------------- puffs

void GameObj::InitBossBreath(GameObj* boss) {
  InitPuff(*this, boss, "gfx_breath");
  const double z = boss ? boss->zpos : zpos;
  zpos = z - 100;
  zpos1 = z;
  zvel = 5;
  updateFunction = [this] { UpdateBossBreath(); };
}

void GameObj::UpdateBossBreath() {
  FollowParent(*this);
  zpos += zvel;
  if (zpos >= zpos1) RemoveObject();
}

void GameObj::InitBossLaugh(GameObj* boss) {
  InitPuff(*this, boss, "gfx_ha");
  zpos = boss ? boss->zpos : zpos;
  zvel = -5;
  updateFunction = [this] { UpdateBossLaugh(); };
}

void GameObj::UpdateBossLaugh() {
  FollowParent(*this);
  zpos += zvel;
  CycleAnimation();
  if (zpos < Game::camera.z) RemoveObject();
}
