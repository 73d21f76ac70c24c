/*
 * Brings the game from loaded data to its first screen and owns the progress reset and the physics
 * material table. InitOnce runs InitOnceA's table of named steps, whose last entry, InitGame, runs
 * a second table that loads levels, resets progress, applies the save and opens the title screen.
 * Table order is the dependency order, so moving a step can leave a later one with missing or
 * overwritten state. ExternalData must be loaded beforehand, since several steps read its XML.
 */
#include "game/Game.h"

#include <iterator>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/Defs.h"
#include "core/EngineDebug.h"
#include "core/ExternalData.h"
#include "core/LevelDobjCache.h"
#include "core/MouseControl.h"
#include "core/Num.h"
#include "core/ObjectParameters.h"
#include "core/SaveData.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "game/QTEs.h"
#include "game/RoadObjects.h"
#include "game/Stats.h"
#include "game/Upcalls.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/Particles.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "road/Road.h"
#include "road/RoadBlocks.h"

// Both stay null until their steps in InitOnceA run, so code that may run earlier has to test
// them, as EdObj does.
std::unique_ptr<PhysObjs> Game::objectDefs;
std::unique_ptr<Road> Game::road;

namespace {

// A plain function pointer lets the tables be constexpr, so their lambdas cannot capture and work
// on static state.
struct Step {
  const char* name;
  void (*run)();
};

// The probe hears a name before its step runs, so the last name heard is the step that stopped a
// failed start. InitGame's steps are reported after "Game.InitGame" itself, as they run inside it.
template <std::size_t N>
void RunSteps(const Step (&steps)[N]) {
  for (const Step& s : steps) {
    if (Game::startupProbe) Game::startupProbe(s.name);
    s.run();
  }
}

}  // namespace

void Game::InitOnce(pf::Sprite* root) {
  main = root;
  InitOnceA();
}

void Game::InitOnceA() {
  static constexpr Step kSteps[] = {
      {"Game.counters",
       [] {
         scoreMultiplier = 1;
         numLevels = 8;
         Levels::currentIndex = 0;
       }},
      {"HudController.InitOnce", [] { Upcalls::hudInitOnce(); }},
      {"Game.gameState", [] { gameState = gameState_UI; }},
      {"Game.InitBitmaps", [] { InitBitmaps(); }},
      {"Game.cameras",
       [] {
         camera = Camera{};
         cameraA = Camera{};
         cameraB = Camera{};
         // Stores the function without calling it, so the lines are gathered when the debug view
         // asks.
         EngineDebug::levelLinesSource = LevelLineOverlay;
       }},
      {"Vars.InitOnce", [] { Vars::InitOnce(); }},
      {"HelpPopups.InitOnce", [] { Upcalls::helpInitOnce(); }},
      {"GhostRecordings.InitOnce", [] { Upcalls::racingInitGhosts(); }},
      {"QTEs.InitOnce", [] { QTEs::InitOnce(); }},
      {"Game_Skelvane3D.InitRacerProfiles", [] { Upcalls::racingInitRacerProfiles(); }},
      {"LevelDobjCache.InitOnce", [] { LevelDobjCache::InitOnce(); }},
      {"Rain.InitOnce", [] { Upcalls::racingInitRain(); }},
      {"ObjectParameters.LoadObjectParams",
       [] {
         // Starts from an empty set, so later steps that register definitions, such as the road
         // block schema, have to come after this one.
         objectParameters = ObjectParameters{};
         objectParameters.LoadObjectParams();
       }},
      {"PhysEditor.InitEditorObjectParameters", [] { RoadBlock_RegisterSchema(objectParameters); }},
      {"Game.LoadPhysMaterials", [] { LoadPhysMaterials(); }},
      {"PhysObjs.InitFromXml",
       [] {
         objectDefs = std::make_unique<PhysObjs>();
         objectDefs->InitFromXml(ExternalData::xml);
         // Needs the list that InitFromXml has just filled.
         GameObj::ReportUnboundNames(objectDefs->list);
       }},
      {"PolyMaterials.InitOnce", [] { PolyMaterials::InitOnce(ExternalData::xml); }},
      {"Zones.InitOnce", [] { Zones::InitOnce(); }},
      {"UpgradeItems.InitOnce", [] { UpgradeItems::InitOnce(); }},
      {"GameVars.InitOnce", [] { GameVars::InitOnce(); }},
      {"Stats.InitOnce", [] { Stats::InitOnce(); }},
      {"CarData.InitOnce", [] { CarData::InitOnce(); }},
      {"CarLog.InitOnce", [] { Upcalls::racingInitTelemetry(); }},
      {"Road.InitOnce",
       [] {
         road = std::make_unique<Road>();
         road->InitOnce();
         RoadObjects::Connect();
       }},
      {"Game.InitGame", [] { InitGame(); }},
  };
  // InitGame comes last because it loads levels and shows a screen, which rely on the definitions,
  // materials and road set up above.
  RunSteps(kSteps);
}

void Game::InitBitmaps() {
  backgroundScreenBD = std::make_shared<pf::BitmapData>(Defs::displayarea_w, Defs::displayarea_h, true, 0);
  copyScreenBD = std::make_shared<pf::BitmapData>(Defs::displayarea_w, Defs::displayarea_h, true, 0);
  fillScreenMC = std::make_shared<pf::Sprite>();
  fillScreenMC1 = std::make_shared<pf::Sprite>();
}

// Levels load before ResetEverything so that there is a first level to unlock. The reset comes
// before SaveData::Load, or it would wipe the restored progress, and SubmitStats follows the load
// so that it reports the saved distance.
void Game::InitGame() {
  static constexpr Step kSteps[] = {
      {"Game.state",
       [] {
         // Holds only during this chain; StartTitleScreen, the last step, sets the state back to
         // UI.
         gameState = gameState_Play;
         EngineDebug::debugMode = 0;
         numLives = 3;
         Levels::currentIndex = 0;
         pause = true;
       }},
      {"Levels.LoadAll", [] { Levels::LoadAll(); }},
      {"Game_Skelvane3D.InitLevelWeather", [] { Upcalls::racingInitLevelWeather(); }},
      {"Achievements.InitOnce", [] { Upcalls::achievementsInitOnce(); }},
      {"Particles.Reset", [] { Particles::Reset(); }},
      {"MouseControl.Reset", [] { MouseControl::Reset(); }},
      {"Particles.Reset", [] { Particles::Reset(); }},
      {"GameObjects.ClearAll", [] { GameObjects::ClearAll(); }},
      {"HintPopups.InitOnce", [] { Upcalls::hintInitOnce(); }},
      {"Game.ResetEverything", [] { ResetEverything(); }},
      {"SaveData.Load", [] { SaveData::Load(); }},
      {"Game.SubmitStats", [] { SubmitStats(); }},
      {"Audio.PlayMusic", [] { Audio::PlayMusic("music_menus"); }},
      {"Game.StartTitleScreen", [] { StartTitleScreen(); }},
  };
  RunSteps(kSteps);
}

void Game::StartTitleScreen() {
  gameState = gameState_UI;
  // Clears the stage before the transition starts, so that the clearing cannot remove the new
  // screen.
  AppRoot::ClearStage();
  Upcalls::startTransition(skipUI ? "gamescreen" : "preparingscreen");
}

void Game::ResetEverything() {
  Utils::trace("Reset everything");
  Levels::ClearAll();
  // Runs after ClearAll so the first level's flags stand; an empty list is left alone.
  if (!Levels::list.empty()) {
    Level& first = Levels::list[0];
    first.available = true;
    first.locked = false;
    first.newlyAvailable = true;
  }
  Levels::currentIndex = 0;
  Stats::ResetStats();
  CarData::ResetEverything();
  UpgradeItems::ResetEverything();
  CalculateScore();
  Upcalls::achievementsClearAll();
  GameVars::ResetEverything();
  Upcalls::hintResetEverything();
  Upcalls::helpResetEverything();
  // Set after GameVars::ResetEverything so that the build flag's starting cash is not overwritten.
  GameVars::cash = lotsOfCash ? 1000000 : 0;
  GameVars::currentScore = 0;
}

void Game::SubmitStats() {
  Upcalls::submitStat(Stats::GetValueByName("Furthest Distance"), "Furthest Distance");
}

void Game::LoadPhysMaterials() {
  // Emptied first, so loading again replaces the table instead of adding duplicates. If the XML
  // has no "data" node, the loop runs zero times and the table stays empty.
  physMaterials.clear();
  for (pugi::xml_node n : ExternalData::xml.child("data").children("material")) {
    PhysObj_Material& m = physMaterials.emplace_back();
    m.name = XmlHelper::GetAttrString(n.attribute("name"));
    m.density = XmlHelper::GetAttrNumber(n.attribute("density"), 1);
    m.friction = XmlHelper::GetAttrNumber(n.attribute("friction"), 1);
    m.restitution = XmlHelper::GetAttrNumber(n.attribute("restitution"), 1);
    Utils::trace(" Phys Material " + m.name + "  d:" + Num::ToText(m.density) +
                 "  f:" + Num::ToText(m.friction) + "  r:" + Num::ToText(m.restitution));
  }
}

// Returns a copy, so changing the result does not alter the table. An unknown name is logged and
// yields an unnamed material with density, friction and restitution all 1.
PhysObj_Material Game::GetPhysMaterialByName(std::string_view name) {
  for (const PhysObj_Material& m : physMaterials)
    if (m.name == name) return m;
  Utils::traceerror("ERROR, missing physics material: " + std::string(name));
  return PhysObj_Material{};
}

void Game::ReloadData() {
  // The callback does nothing, so this method itself does not rebuild physMaterials or objectDefs
  // after the load.
  ExternalData::Load([] {});
}

// Passes the caller's follow-up to the loader, for work that depends on the new data.
void Game::Reload(const std::function<void()>& done) { ExternalData::Load(done); }
