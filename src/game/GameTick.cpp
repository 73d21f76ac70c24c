// The gameplay tick: one fixed step of a run.
#include "core/Defs.h"
#include "core/EngineDebug.h"
#include "core/ExternalData.h"
#include "core/KeyReader.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/HelpPages.h"
#include "game/LaunchGauge.h"
#include "game/Levels.h"
#include "game/QTEs.h"
#include "game/Stats.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/CarCollision.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/PhysObjs.h"
#include "platform/Trace.h"
#include "road/RoadData.h"

namespace {

// Reports a step's name to an optional hook just before the step runs, so the sequence of names
// shows the order of the tick. A step that is moved must take its probe along.
void Probe(std::string_view step) {
  if (Game::tickProbe) Game::tickProbe(step);
}

void ShowHelpOnce(std::int32_t page) {
  if (Game::tickProbe) Game::tickProbe("HelpPopups.ShowOnce " + std::to_string(page));
  Upcalls::helpShowOnce(page);
}

// The zone index at the hero's distance (read afresh: a restart inside the
// tick makes a new run).
std::int32_t HeroZoneIndex() {
  // Zones are measured in units of 100 xpos, so an xpos of 2500 is looked up as 25. Without a hero
  // the index is 0.
  return Game::goPlayer ? Zones::GetZoneIndexFromXpos(Game::goPlayer->xpos / 100) : 0;
}

std::int32_t ModeHelpPage() {
  switch (GameVars::gameMode) {
    case 1: return HelpPages::page_GAMEMODE_TIMETRIAL;
    case 2: return HelpPages::page_GAMEMODE_CREATURECRASH;
    case 3: return HelpPages::page_GAMEMODE_SPACEVELLUP;
    case 4: return HelpPages::page_GAMEMODE_UNLIMITED;
    default: return HelpPages::page_LAUNCHER;
  }
}

// The keys are tested independently, so several can act in one tick, and later ones see what
// earlier ones changed.
void DebugKeys() {
  using K = KeyReader;
  if (K::Pressed(K::KEY_Z) && Game::goPlayer) {
    // Moves the hero to the start of the next zone, wrapping after the last: with five zones,
    // index 4 goes to 0. The zone start is multiplied by 100 to undo the division in
    // HeroZoneIndex.
    std::int32_t next = HeroZoneIndex() + 1;
    if (next >= std::int32_t(Zones::list.size())) next = 0;
    Game::goPlayer->xpos = Zones::GetZoneByIndex(next).x0 * 100.0;
    Upcalls::hudStartZoneChange();
  }
  if (K::Pressed(K::KEY_V)) {
    Game::ReloadGameSpecificDataFromXml();
    Vars::ReloadXML();
    Vars::TraceAll();
  }
  if (K::Pressed(K::KEY_K)) RoadData::renderType = RoadData::renderType == 0 ? 1 : 0;
  if (K::Pressed(K::KEY_F)) {
    Upcalls::racingCalculateRacePositions(true);
    // The success flag is set before the complete state is entered, as EndOfRunTests also does.
    Game::levelSuccessFlag = true;
    Game::InitLevelState(Game::levelState_Complete);
    if (Game::goPlayer) {
      Game::goPlayer->state = 90;
      Game::goPlayer->xvel = 0;
    }
  }
  if (K::Pressed(K::KEY_SPACE)) {
    Game::InitLevelState(Game::levelState_Editor);
    Upcalls::editorRoadSetCameraZ(Game::camera.z);
  }
  if (K::Pressed(K::KEY_5)) RoadData::renderCollision = !RoadData::renderCollision;
  if (K::Pressed(K::KEY_3)) EngineDebug::debugMode ^= EngineDebug::kLevelLines;
  if (K::Pressed(K::KEY_4)) EngineDebug::debugMode ^= EngineDebug::kTimerTable;
  if (K::Pressed(K::KEY_2)) Game::ReloadData();
  if (K::Pressed(K::KEY_7)) Game::RestartLevel();
  if (K::Pressed(K::KEY_8)) {
    // The level index has to change first, so that the restart picks up the lower level.
    Levels::DecrementLevel();
    Game::RestartLevel();
  }
  if (K::Pressed(K::KEY_9)) Game::NextLevel();
}

// Autoplay: upgrades bought, the run's results written out, the next run
// started at once.
void AutoplayNextRun() {
  UpgradeItems::AutoPlay_DoUpgrade();
  // Both results are added before autoplayToCSV, so the run just ended is among them when it is
  // called. Distance is stored in the same unit of 100 that the autoplay graph uses for the
  // current run.
  GameVars::autoPlayResults.push_back(GameVars::lastDistance / 100);
  GameVars::autoPlayCashResults.push_back(GameVars::levelCash);
  GameVars::autoplayToCSV();
  pf::Trace("Distance " + Utils::NumberToString2DP(GameVars::lastDistance / 100));
  Upcalls::startTransition("gamescreen");
}

// The end-of-run tests. Conditions that hold together in one tick end the
// run once: the complete state (bookkeeping and save) is entered a single
// time, a failure outweighing a success.
void EndOfRunTests() {
  bool ended = false, success = Game::levelSuccessFlag;
  // Time running out counts as a success. A timer at 1 drops to 0 and ends the run in that tick;
  // it is held at 0 rather than going negative.
  auto countDown = [&](std::int32_t& timer) {
    timer -= 1;
    if (timer > 0) return;
    timer = 0;
    success = true;
    ended = true;
  };
  if (GameVars::gameMode == 1)
    countDown(GameVars::timetrial_timer);
  else if (GameVars::gameMode == 2)
    countDown(GameVars::creatureCrash_timer);
  if (GameVars::playerFinishedRace) {
    success = true;
    if (Level* level = Levels::GetCurrent()) level->complete = true;
    // Autoplay leaves here without entering the complete state, and the failure test below is not
    // reached.
    if (Game::autoPlay) {
      Game::levelSuccessFlag = true;
      AutoplayNextRun();
      return;
    }
    ended = true;
  }
  // Tested last, so that it overrides a success set by a timer or by finishing in the same tick.
  if (GameVars::playerFailedRace) {
    success = false;
    ended = true;
  }
  if (!ended) return;
  Game::levelSuccessFlag = success;
  Game::InitLevelState(Game::levelState_Complete);
}

// The slot of every active object in order, read by index: a slot may be
// taken or freed by the calls made on the way.
template <class Fn>
void ForEachActive(Fn fn) {
  for (std::size_t i = 0; i < GameObjects::objs.size(); i++) {
    GameObj* o = GameObjects::objs[i].get();
    if (o->active) fn(*o);
  }
}

}  // namespace

// Advances the run by one step. The early returns form a ladder: pause, end screen and editor stop
// nearly everything, then help, quick events and the tutorial each let only a few parts move.
// Below them the order is objects, statistics, cameras, HUD, end tests and collisions, and later
// steps read what earlier ones changed.
void Game::UpdateGameplay() {
  Probe("EngineDebug.StartTimers");
  EngineDebug::StartTimers();
  if (gameState == gameState_UI || pause || Upcalls::isPaused()) return;
  if (levelState == levelState_EndScreen || levelState == levelState_Null) return;
  if (levelState == levelState_Editor) {
    Probe("PhysEditor.UpdateEditor");
    Upcalls::editorUpdate();
    return;
  }
  if (usedebug) {
    Probe("DebugKeys");
    DebugKeys();
  }

  if (levelState == levelState_Play) {
    // Tested before the timer goes up, so the page is asked for on the one tick that begins with
    // the timer at 1. The help test further down can then hold the game in that same tick.
    if (levelStateTimer == 1) ShowHelpOnce(ModeHelpPage());
    if (!GameVars::isLaunching && Stats::GetValueByName("Total Launches") == 2 && goPlayer &&
        goPlayer->yvel > 10)
      ShowHelpOnce(HelpPages::page_CREATURE_ROCKETPOWER);
    Probe("levelStateTimer");
    levelStateTimer += 1;
  }
  auto shakeAndCameras = [] {
    Probe("UpdateShake");
    UpdateShake();
    Probe("UpdateCameras");
    UpdateCameras();
  };
  auto hud = [] {
    Probe("LaunchGauge.Update");
    LaunchGauge::Update();
    if (!Upcalls::hudUpdate) return;
    Probe("hudController.Update");
    Upcalls::hudUpdate();
  };
  // While a help page is up, shake and cameras go on but objects, levelTimer and the mode
  // countdowns stand still. In play, levelStateTimer has already been raised by this point.
  if (Upcalls::helpIsActive()) {
    shakeAndCameras();
    Probe("HelpPopups.Update");
    Upcalls::helpUpdate();
    return;
  }
  // A quick event that pauses the game holds the cameras and HUD too, unlike help and the
  // tutorial.
  if (QTEs::ShouldPauseGameplay()) {
    Probe("QTEs.Update");
    QTEs::Update();
    return;
  }
  if (GameVars::doingTutorial) {
    shakeAndCameras();
    hud();
    return;
  }

  Probe("zone before");
  // Taken after the debug keys, so a jump made with Z, which starts its own HUD change, is not
  // announced a second time below.
  const std::int32_t zoneBefore = HeroZoneIndex();
  Probe("StartTimer update GOs");
  EngineDebug::StartTimer("update GOs");
  Probe("disableFloaterGeneration");
  // Cleared on every full tick before the objects update, so code that wants generation off has to
  // set it again each tick. InitForLevel's value lasts only until here.
  GameVars::disableFloaterGeneration = false;
  if (levelState == levelState_Play || levelState == levelState_Complete ||
      levelState == levelState_LevelStart || levelState == levelState_BonusSectionStart ||
      levelState == levelState_BonusSection) {
    Probe("GameObjects.ClearAddList");
    // The add list is emptied before the update that may fill it, and handled after KillObjects,
    // so the list is not left over from the previous tick.
    GameObjects::ClearAddList();
    Probe("GameObjects.Update");
    GameObjects::Update();
    Probe("GameObjects.KillObjects");
    GameObjects::KillObjects();
    Probe("GameObjects.DoAddList");
    GameObjects::DoAddList();
  }

  Probe("Stats");
  if (goPlayer) Stats::Test("Furthest Distance", ToInt32(goPlayer->xpos / 100));
  Stats::Test("Longest Time", levelTimer);
  Stats::Test("Most Cash", GameVars::levelCash);
  Stats::Add("Total Time", 1);

  shakeAndCameras();
  Probe("QTEs.Update");
  QTEs::Update();
  Probe("HelpPopups.Update");
  Upcalls::helpUpdate();
  Probe("GenerateObjectsInFront");
  GenerateObjectsInFront();
  // The countdown from InitForLevel's 500 waits until raceStartFlag has been cleared.
  if (!GameVars::raceStartFlag) {
    Probe("checkpointTimer");
    GameVars::checkpointTimer -= 1;
  }
  hud();
  Probe("zone after");
  if (HeroZoneIndex() != zoneBefore && Upcalls::hudStartZoneChange) {
    Probe("hudController.StartZoneChange");
    Upcalls::hudStartZoneChange();
  }

  // The state is read again because the object updates can have ended the run. levelTimer
  // therefore counts only ticks that are still in play here, while levelStateTimer was raised at
  // the top.
  if (levelState == levelState_Play) {
    Probe("levelTimer");
    levelTimer += 1;
    if (doLevelEndTests) {
      Probe("EndOfRunTests");
      EndOfRunTests();
    }
    if (levelTimer > 50) {
      Probe("Achievements.TestAll");
      Upcalls::achievementsTestAll();
      Probe("Achievements.UpdateDisplayQueue");
      Upcalls::achievementsUpdateDisplayQueue();
    }
  }
  Probe("GameVars.UpdateBossMusic");
  GameVars::UpdateBossMusic();

  Probe("CarCollision.PlayerCaveGameCollision");
  CarCollision::PlayerCaveGameCollision(goPlayer);
  Probe("CarCollision.PlayerBounceCollision");
  CarCollision::PlayerBounceCollision(goPlayer);
  Probe("CarCollision.PlayerTrolleyCollision");
  CarCollision::PlayerTrolleyCollision(goPlayer);
  Probe("collision slots");
  ForEachActive([](GameObj& o) {
    if (!o.collisionFunction) return;
    // Runs a copy, so the handler may replace or clear the object's collisionFunction without
    // destroying the function that is executing.
    auto fn = o.collisionFunction;
    fn();
  });

  // A run ended by the tests above can pass through here in the same tick.
  if (levelState == levelState_Complete) {
    Probe("Achievements.TestAll");
    Upcalls::achievementsTestAll();
    Probe("Achievements.UpdateDisplayQueue");
    bool pending = Upcalls::achievementsUpdateDisplayQueue();
    Probe("levelStateTimer");
    levelStateTimer += 1;
    // The end screen waits for two things: more than one second's worth of ticks, and no
    // achievement still waiting in the display queue.
    if (levelStateTimer > Defs::fps * 1 && !pending) {
      Probe("levelState_EndScreen");
      InitLevelState(levelState_EndScreen);
    }
  }
  Probe("EndTimer update GOs");
  EngineDebug::EndTimer("update GOs");
  Probe("UpdateScroll");
  UpdateScroll();
}

void Game::ReloadGameSpecificDataFromXml() {
  // A debug aid: a build without debugging never reads the file.
  if (!usedebug) return;
  // Only asks for the data; the definitions take it over in the callback, which reads it from
  // ExternalData::xml.
  ExternalData::LoadObjectsExternal(ReloadGameSpecificDataFromXml_CB);
}

void Game::ReloadGameSpecificDataFromXml_CB() {
  if (objectDefs) objectDefs->ReloadGameSpecificDataFromXml(ExternalData::xml);
  Utils::trace("HERE");
}
