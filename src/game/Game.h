#pragma once
// The game controller: build flags, shared state, the one-time start-up
// chain, the full progress reset, the gameplay tick and the frame render.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Camera.h"
#include "platform/Geom.h"

#include "game/ObjectParameters.h"

class Main;
class GameObj;
class HudController;
class Road;
struct PhysObjs;
namespace pf {
class BitmapData;
class DisplayObjectContainer;
class Sprite;
}  // namespace pf

// A physics material of the objects data.
struct PhysObj_Material {
  std::string name;
  double density = 1, friction = 1, restitution = 1;

  PhysObj_Material Clone() const { return *this; }
};

struct Game {
  static constexpr std::int32_t gameState_UI = 0;
  static constexpr std::int32_t gameState_Play = 1;

  static constexpr std::int32_t levelState_LevelStart = 0;
  static constexpr std::int32_t levelState_Play = 1;
  static constexpr std::int32_t levelState_Null = 2;
  static constexpr std::int32_t levelState_Editor = 3;
  static constexpr std::int32_t levelState_Complete = 4;
  static constexpr std::int32_t levelState_EndScreen = 5;
  static constexpr std::int32_t levelState_BonusSectionStart = 6;
  static constexpr std::int32_t levelState_BonusSection = 7;
  static constexpr std::int32_t levelState_PlayerDead = 8;

  // Build flags (fixed in a build; tests may flip them).
  static inline bool usedebug = false;
  static inline bool onlyFinalLevels = true;
  static inline bool autoPlay = false;
  static inline bool use_localisation = false;
  static inline bool use_texturepages = false;
  static inline bool skipUI = false;
  static inline bool doRaceIntro = false;
  static inline bool unlockEverything = false;
  static inline bool lotsOfCash = false;
  static inline bool doLevelEndTests = true;
  static inline bool debugPrint = false;
  static inline bool debugPrintError = true;
  static constexpr double version = 0.91;

  static inline Main* main = nullptr;
  static inline std::int32_t gameState = gameState_UI;
  static inline std::int32_t levelState = levelState_Null;
  static inline std::int32_t levelStateTimer = 0;
  static inline std::int32_t levelTimer = 0;
  static inline bool pause = false;
  static inline bool levelSuccessFlag = false;
  // Every object-parameter definition of the run.
  static inline ObjectParameters objectParameters;

  // (Defined in Game.cpp, where their types are complete.)
  static std::unique_ptr<HudController> hudController;
  static inline Camera camera, cameraA, cameraB;
  static std::unique_ptr<PhysObjs> objectDefs;
  static inline std::vector<PhysObj_Material> physMaterials;
  static std::unique_ptr<Road> road;

  static inline std::shared_ptr<pf::BitmapData> copyScreenBD, backgroundScreenBD;
  static inline std::shared_ptr<pf::Sprite> fillScreenMC, fillScreenMC1;

  static inline GameObj* goPlayer = nullptr;
  static inline GameObj* goLauncher = nullptr;
  static inline GameObj* goFloor = nullptr;
  static inline pf::DisplayObjectContainer* currentMC = nullptr;
  static inline pf::Rectangle boundingRectangle{0, 0, 640, 480};
  static inline bool buttonPressed = false, buttonJustPressed = false, buttonReleased = false;
  static inline double zsortoffset = 0;
  static inline std::int32_t scoreMultiplier = 1, numLevels = 8, numLives = 3;

  // Told the name of each start-up step just before it runs (a test aid).
  static inline std::function<void(std::string_view)> startupProbe;

  // Called once by the shell when the embedded data is loaded.
  static void InitOnce(Main* root);
  // Creates and sets up every game-side component, then InitGame.
  static void InitOnceA();
  static void InitBitmaps();
  // Fresh progress, the saved progress over it, and the first screen.
  static void InitGame();
  static void StartTitleScreen();

  // Every piece of progress back to a fresh start.
  static void ResetEverything();
  static void CalculateScore() {}
  // The statistic "Furthest Distance" to the portal.
  static void SubmitStats();

  static void LoadPhysMaterials();
  // The first material of that name, else a default one.
  static PhysObj_Material GetPhysMaterialByName(std::string_view name);
  // Parses the objects data and levels again (a debug key).
  static void ReloadData();
  static void Reload(const std::function<void()>& done);

  static void UpdateGameplay();
  static void Render(pf::BitmapData& bmp);
};
