// One run: its start, stop and restart, the play button, the level state
// machine and the end-of-run bookkeeping.
#include <cmath>
#include <memory>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/Defs.h"
#include "core/KeyReader.h"
#include "core/LevelDobjCache.h"
#include "core/Num.h"
#include "core/SaveData.h"
#include "core/Utils.h"
#include "game/CarData.h"
#include "game/EdJoint.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/Stats.h"
#include "game/Upcalls.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/Particles.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "road/Road.h"

namespace {

// The stage the play button's handlers listen on, and their ids.
std::weak_ptr<pf::DisplayObject> g_mouseStage;
// Valid only for the stage held in g_mouseStage; 0 when no handlers are installed.
pf::ListenerId g_mouseDownId = 0, g_mouseUpId = 0;

}  // namespace

// ------------------------------------------------------------ start and stop

void Game::StartLevel() {
  InitGameMouseHandler();
  Level* level = Levels::GetCurrent();
  InitShake();
  InitCamerasForLevel();
  CarData::InitForLevel();
  if (road) {
    // A level without a road layout gets an empty road, nothing of the last.
    static const RoadBlocks none;
    road->InitForLevel(level && level->roadLayout ? level->roadLayout->GetBlocks() : none,
                       level ? level->laps : 1);
  }
  LevelDobjCache::InitForLevel();
  gameState = gameState_Play;
  if (pf::Runtime* rt = pf::Runtime::Current()) rt->backend().showCursor(true);
  KeyReader::InitOnce(AppRoot::theStage);
  QuietAllSounds();
  boundingRectangle = {0, 0, 640, 480};
  Audio::PlayMusic(GameVars::dreamMode ? "music_special" : "music_ingame");
  Audio::Loop("music_boss", 99999999, 0, 0, true);
  Particles::Reset();
  Upcalls::physicsInitWorld();
  camera.ResetBounds();
  GameVars::InitForLevel();
  // Everything the run needs is added after this point; an object added earlier would be cleared
  // away with the last run's.
  GameObjects::ClearAll();
  InitLevelState(levelState_LevelStart);

  goPlayer = GameObjects::AddObj(0, 0, 30);
  goPlayer->InitPlayer();
  if (GameVars::gameMode != 3) {
    goLauncher = GameObjects::AddObj(0, 0, 30);
    goLauncher->InitLauncher();
  } else {
    // Mode 3 has no launcher to end the launch, and GenerateObjectsInFront places nothing while
    // this flag is set.
    GameVars::isLaunching = false;
    GameVars::InitCaveGame();
    SetCameraA();
  }
  GameVars::goMoon = GameObjects::AddObj(0, 0, 0);
  GameVars::goMoon->InitMoon();
  for (int i = 0; i < 10; i++) GameObjects::AddObj(0, 0, 30)->InitRopeObject();
  goFloor = AddGameObjectAt("obj_floor", 0, 0, 0, 0);
  AddGameObjectAt("obj_best_distance_marker", 0, 0, 0, 0);
  // These are the modes that also get the full list of generators.
  if (GameVars::gameMode == 0 || GameVars::gameMode == 1 || GameVars::gameMode == 4) {
    AddRoadGameObjectAtBackwards("obj_boss", 0, 0, 0, 0, 1);
    AddRoadGameObjectAt("obj_ceiling_shuttle", 0, 0, 0, 0, 1);
  }
  pause = false;
  pauseGameplayInput = false;
  levelTimer = 0;
  if (auto hud = Upcalls::hudClip(); hud && currentMC) currentMC->addChild(hud);
  scoreMultiplier = 1;
  InitLevelGameplay();
  GameObjects::AddObj(0, 0, 15000)->InitBackground();
  InitControl();
  StartLevelSounds();
  Upcalls::hudSetupMuteButtons();
  LaunchGauge::Update();
  Upcalls::hudUpdate();
  InitScroll();
  createdForegroundBitmaps = false;
  Upcalls::achievementsResetForLevel();
  Upcalls::hintInitForLevel();
  LaunchGauge::InitForLevel();
  Upcalls::hudInitForLevel();
  // Resets the generator cursors to 0 for the new hero, and reads the game mode to choose the
  // list.
  InitGenerateObjectsInFront();
  Upcalls::helpInitForLevel();
  // A starting gift: with fewer than two launches, 999 cash becomes 1999, while 1000 stays as it
  // is. It goes into levelCash too, so a completed run counts it as collected.
  if (Stats::GetValueByName("Total Launches") < 2 && GameVars::cash < 1000) {
    GameVars::cash += 1000;
    GameVars::levelCash += 1000;
  }
}

void Game::StopLevel() {
  ExitGameMouseHandler();
  Upcalls::helpExitForLevel();
  Upcalls::hintExitForLevel();
  LevelDobjCache::ExitForLevel();
  Audio::StopAllSFX();
  gameState = gameState_UI;
}

// The level index is left alone, so the same level is set up afresh; stopping first removes the
// mouse handlers, which StartLevel installs again.
void Game::RestartLevel() {
  Audio::StopAllSFX();
  StopLevel();
  StartLevel();
}

void Game::NextLevel() {
  Audio::StopAllSFX();
  Levels::IncrementLevel();
  // Indices 0 to 2 give season 1, 3 to 6 give season 2, and 7 upwards give season 3. It follows
  // the increment, so it describes the level about to start.
  GameVars::selectedSeason = Levels::currentIndex >= 7 ? 3 : Levels::currentIndex >= 3 ? 2 : 1;
  StartLevel();
}

// ------------------------------------------------------------ the play button

void Game::InitGameMouseHandler() {
  pf::Stage* stage = AppRoot::theStage;
  auto current = g_mouseStage.lock();
  // Installs the handlers only when the stage has changed, so starting level after level without a
  // stop does not add them twice.
  if (stage && current.get() != stage) {
    ExitGameMouseHandler();
    g_mouseStage = stage->weak_from_this();
    g_mouseDownId =
        stage->addEventListener(pf::EventType::MOUSE_DOWN, [](pf::Event&) { MouseDownHandler(); });
    g_mouseUpId = stage->addEventListener(pf::EventType::MOUSE_UP, [](pf::Event&) { MouseUpHandler(); });
  }
  // With no release seen yet, a press is not reported as just pressed. A button still held from
  // before the level must be let go and pressed again to count.
  buttonPressed = false;
  buttonReleased = false;
}

void Game::ExitGameMouseHandler() {
  // The weak pointer may have expired; the listeners went with the stage, and only the ids need
  // clearing.
  if (auto stage = g_mouseStage.lock()) {
    stage->removeEventListener(g_mouseDownId);
    stage->removeEventListener(g_mouseUpId);
  }
  g_mouseStage.reset();
  g_mouseDownId = g_mouseUpId = 0;
}

void Game::MouseDownHandler() {
  buttonPressed = true;
  // Only a press that follows a release counts as new; repeated down events leave the flag as it
  // is.
  if (buttonReleased) buttonJustPressed = true;
  buttonReleased = false;
}

void Game::MouseUpHandler() {
  buttonPressed = false;
  buttonJustPressed = false;
  buttonReleased = true;
}

// ------------------------------------------------------------ level states

void Game::InitLevelState(std::int32_t state) {
  // Enters a state and does its one-time work. The tests below read levelState rather than the
  // argument, because some states pass straight on to another: LevelStart becomes Play here, and
  // EndScreen becomes Null.
  levelState = state;
  levelStateTimer = 0;
  if (state == levelState_LevelStart) levelState = levelState_Play;
  if (levelState == levelState_Complete) {
    // Only a successful run is added to the totals and saved; the totals go first so that the save
    // includes them.
    if (levelSuccessFlag) {
      DoEndLevelStuff();
      SaveData::Save();
    }
    levelStateTimer = 0;
  }
  if (levelState == levelState_EndScreen) {
    // Leaves EndScreen before the transition starts. The nested call resets the state, so none of
    // the tests after this block matches.
    InitLevelState(levelState_Null);
    const char* next = GameVars::playerFinishedGame ? "endmovie"
                       : levelSuccessFlag           ? "levelcomplete"
                                                    : "levelfailed";
    Upcalls::startTransitionImmediate(next);
  }
  // Timers count ticks, so seconds are multiplied by the frame rate: 1.5 seconds here, 10 for the
  // bonus section.
  if (levelState == levelState_PlayerDead) levelTimer = ToInt32(Defs::fps * 1.5);
  if (levelState == levelState_BonusSection) levelTimer = ToInt32(Defs::fps * 10);
  if (levelState == levelState_Play) levelStateTimer = 0;
  if (levelState == levelState_Editor) {
    Upcalls::editorInit(camera.x, camera.y, Levels::currentIndex);
  }
}

void Game::LevelFailed() {
  InitLevelState(levelState_Null);
  Upcalls::startTransition("levelfailed");
}

// Distance is stored in units of 100, made whole per run, so fractions are not carried from one
// run to the next.
void Game::DoEndLevelStuff() {
  Stats::Add("Total Cash Collected", GameVars::levelCash);
  Stats::Add("Total Distance", ToInt32(GameVars::lastDistance / 100));
  SubmitStats();
}

// A completed level earns up to four units: one for a medal value of 3 and one for each of its
// three best times within the limit. Levels not completed earn none.
std::int32_t Game::CalculatePercentComplete() {
  std::int32_t units = 0;
  for (const Level& l : Levels::list) {
    if (!l.complete) continue;
    if (GameVars::GetMedalFromPlace(l.bestPlace) == 3) units++;
    double limit = double(l.timetrialtimeSeconds) * Defs::fps;
    for (double t : {l.bestTimetrialTime0, l.bestTimetrialTime1, l.bestTimetrialTime2})
      if (t <= limit) units++;
  }
  // Rounds to the nearest whole percent: 5 units give 10.4, so 10; 12 units give 25 and 48 give
  // 100.
  return ToInt32(std::floor(100.0 / 48 * units + 0.5));
}

// Gives 0 when there are no levels or no score above 0.
std::int32_t Game::GetHighestScore() {
  std::int32_t best = 0;
  for (const Level& l : Levels::list)
    if (l.bestScore > best) best = l.bestScore;
  return best;
}

std::int32_t Game::GetNumLevelsUnlocked() {
  std::int32_t n = 0;
  for (const Level& l : Levels::list)
    if (l.available) n++;
  return n;
}

// Finds the object at the other end of a switch joint, whichever end the name is on. The first
// match in list order wins; no joints or no match gives an empty string.
std::string Game::GetSwitchJointName(std::string_view name) {
  if (auto* joints = Levels::GetCurrentLevelJoints())
    for (const auto& j : *joints) {
      if (!j || j->type != EdJoint::Type_Switch) continue;
      if (j->obj0Name == name) return j->obj1Name;
      if (j->obj1Name == name) return j->obj0Name;
    }
  return "";
}

void Game::scoreOverlay_EnterFrame(pf::MovieClip& clip) {
  // Does nothing until the clip reaches its last frame, then stops it there and hides it, so it
  // plays through once and does not loop.
  if (clip.currentFrame() < clip.totalFrames()) return;
  clip.stop();
  clip.visible = false;
}
