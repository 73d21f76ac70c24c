#pragma once
// The game controller: build flags, shared state, the one-time start-up
// chain, the full progress reset, the gameplay tick and the frame render.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineDebug.h"
#include "game/Camera.h"
#include "platform/Geom.h"

#include "game/ObjectParameters.h"

class Main;
class EditableObjectBase;
class GameObj;
class EdLine;
struct Level;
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

  // ---- cameras and screen shake (GameCamera.cpp)
  static inline GameObj* cameraGOA = nullptr;
  static inline std::string cameraFunctionA;
  static inline GameObj* cameraGOB = nullptr;
  static inline std::string cameraFunctionB;
  // 0 all camera A, 1 all camera B; and its change per tick.
  static inline double cameraTransitionAmt = 0, cameraTransitionVel = 0;
  static inline double shakeX = 0, shakeY = 0, shakeZ = 0;
  static inline std::int32_t shakeTimer = 0, shakeTimerMax = 0;
  static constexpr double cameraTransitionStep = 0.05;

  static void SetCameraA();
  // Camera B follows the object's named camera method.
  static void SetCameraB(GameObj* obj, std::string_view method);
  static void SetCameraActive(std::int32_t which);
  static void InitCamerasForLevel();
  // Runs both camera methods, then the view = the eased blend + the shake.
  static void UpdateCameras();
  static void InitShake();
  // A new shake of 10 + 20 x strength ticks.
  static void StartShake(double strength);
  static void UpdateShake();

  // ---- the frame render and its debug views (GameRender.cpp)
  static inline std::int32_t roadPlanCurrentPos = 0;
  static inline std::vector<double> subdiv_ys;
  static inline std::vector<std::int32_t> pointSubDivSegList;
  static inline std::vector<double> pointSubDivSegListY;
  static inline bool subdiv_firsttime = true;
  static inline bool scrollFirstTime = false;
  static inline bool createdForegroundBitmaps = false;
  static inline std::int32_t dragState = 0;

  // One frame of play into the screen bitmap (nothing in menus, paused,
  // between runs or in the editor); dream mode lays the frame over the
  // last one, tinted.
  static void Render(pf::BitmapData& bmp);
  static void RenderPanel(pf::BitmapData* bmp);
  // The current level's lines about the view camera (the debug line view).
  static EngineDebug::LineOverlay LevelLineOverlay();
  static void RenderMiniMap(pf::BitmapData& bmp);
  static void RenderAutoplayGraph(pf::BitmapData& bmp);
  static void InitScroll() { scrollFirstTime = true; }
  static void UpdateScroll() {}
  // Queries on the current level (none of them runs in play).
  static std::vector<EdLine*> GetLineListByType(std::int32_t type);
  static std::int32_t GetNumLinesByType(std::int32_t type);
  // The index of the path line (type 1) whose first point is nearest; 0
  // when there is none.
  static std::int32_t GetNearestPathLine(double x, double y);
  // The whole-list index of the n-th line of that type; 0 when there are
  // not that many.
  static std::int32_t GetLineIndexByTypeIndex(std::int32_t type, std::int32_t n);
  static EdLine* GetLineByIndex(std::int32_t i);
  static bool FindObjInInstances(const Level& level, std::string_view typeName);
  // The map-grid value at a world point; 0 outside the grid.
  static std::int32_t GetMapData(std::int32_t x, std::int32_t y);

  static void InitControl() {}
  // The click control (nothing runs it in play): a press on an object with a
  // click function calls it.
  static void UpdateControl();
  static void DoOnClickedControl();
  // The clickable object whose flat drawing covers the screen point, or null;
  // draws into the screen bitmap as scratch.
  static GameObj* HitTestPhysObjGraphics(double x, double y);
  static void AddScore(std::int32_t points);
  // The current level's first line of that id, counted from 0; -1 for none.
  static std::int32_t GetLineIndexByName(std::string_view name);
  // Runs the switch function of every active object driven by the switch.
  static void DoGameObjSwitch(const GameObj& sw);
  static void DoSwitch(const GameObj& sw) { DoGameObjSwitch(sw); }
  static void DoSwitchPOI(const EditableObjectBase&) {}
  // The road's curve as a line up the rectangle, and the hero's progress
  // along it one step per call.
  static void DrawRoadPlan(pf::Sprite& container, const pf::Rectangle& rect, std::int32_t count);
  static void UpdateRoadPlan(pf::Sprite& container, const pf::Rectangle& rect, std::int32_t count);
  static void InitTestSubdivide();
  static void RenderTestSubdivide(pf::BitmapData& bmp);
  static void SubdivideListInner();
};
