#pragma once
// The game controller: build flags, shared state, the one-time start-up
// chain, the full progress reset, the gameplay tick and the frame render.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildFlags.h"
#include "core/EngineDebug.h"
#include "core/ObjectParameters.h"
#include "game/Camera.h"
#include "platform/Geom.h"

class EdObj;
class EditableObjectBase;
class EdJoint;
struct PhysObj_JointUserData;
class GameObj;
class EdLine;
struct Level;
class Road;
struct PhysObjs;
namespace pf {
class BitmapData;
class DisplayObjectContainer;
class MovieClip;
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

  // The build flags (core/BuildFlags.h) under their usual names.
  static inline bool& usedebug = BuildFlags::usedebug;
  static inline bool& onlyFinalLevels = BuildFlags::onlyFinalLevels;
  static inline bool& autoPlay = BuildFlags::autoPlay;
  static inline bool& use_localisation = BuildFlags::use_localisation;
  static inline bool& use_texturepages = BuildFlags::use_texturepages;
  static inline bool& skipUI = BuildFlags::skipUI;
  static inline bool& doRaceIntro = BuildFlags::doRaceIntro;
  static inline bool& unlockEverything = BuildFlags::unlockEverything;
  static inline bool& lotsOfCash = BuildFlags::lotsOfCash;
  static inline bool& doLevelEndTests = BuildFlags::doLevelEndTests;
  static inline bool& debugPrint = BuildFlags::debugPrint;
  static inline bool& debugPrintError = BuildFlags::debugPrintError;
  static constexpr double version = BuildFlags::version;

  static inline pf::Sprite* main = nullptr;
  static inline std::int32_t gameState = gameState_UI;
  static inline std::int32_t levelState = levelState_Null;
  static inline std::int32_t levelStateTimer = 0;
  static inline std::int32_t levelTimer = 0;
  static inline bool pause = false;
  static inline bool pauseGameplayInput = false;
  static inline bool levelSuccessFlag = false;
  // Every object-parameter definition of the run.
  static inline ObjectParameters& objectParameters = ObjectParameters::current;

  // (Defined in Game.cpp, where their types are complete.)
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
  // Told the name of each step of the gameplay tick as it runs (a test aid).
  static inline std::function<void(std::string_view)> tickProbe;

  // Called once by the shell when the embedded data is loaded.
  static void InitOnce(pf::Sprite* root);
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

  // ---- spawning from definitions (GameSpawn.cpp)
  // A pool object made from the named definition: its first graphic's clip
  // and frame, then its graphic's set-up and its init method by name. Never
  // null: for a name without a definition or without a graphic (with a trace
  // line), and when the pool is full, the pool's inactive spare.
  static GameObj* AddGameObjectAt(std::string_view name, double x, double y, double rotation, double scale,
                                  std::string_view instanceName = "", std::string_view initParams = "",
                                  std::string_view id = "");
  static GameObj* AddRoadGameObjectAt(std::string_view name, double x, double y, double z, double rotation,
                                      double scale, std::string_view instanceName = "",
                                      std::string_view initParams = "", std::string_view id = "");
  static GameObj* AddRoadGameObjectAtBackwards(std::string_view name, double x, double y, double z,
                                               double rotation, double scale,
                                               std::string_view instanceName = "",
                                               std::string_view initParams = "", std::string_view id = "");
  // The placement passes of a level's placed objects and road objects
  // (nothing runs them in play).
  static void InitLevelPlayFromEditorObjects();
  static void AddEdObj(const EdObj& inst);
  static void InitGameObjectsFromRoadEditorObjects();
  static void AddEdObj_Road(const EdObj& inst);

  // ---- one run: start, stop, restart and the play button (GameLevel.cpp)
  static void StartLevel();
  static void StopLevel();
  static void RestartLevel();
  // Debug: the next level, started without a stop.
  static void NextLevel();
  static void InitGameMouseHandler();
  static void ExitGameMouseHandler();
  static void MouseDownHandler();
  static void MouseUpHandler();
  static void InitLevelGameplay() {}
  static void InitBackgroundSounds() {}
  static void QuietAllSounds() {}
  static void StopAllLoops() {}
  static void StartLevelSounds() {}

  // ---- the level state machine and the end of a run (GameLevel.cpp)
  // Enters a state and runs its entry actions (again when already in it).
  static void InitLevelState(std::int32_t state);
  static void LevelFailed();
  // The statistics of a successful run and the portal statistic.
  static void DoEndLevelStuff();
  static void SubmitMinigameStats() {}
  static void UpdateLevel() {}
  // Percent of the levels' medals and qualifying times won (48 units).
  static std::int32_t CalculatePercentComplete();
  static std::int32_t GetHighestScore();
  static std::int32_t GetNumLevelsUnlocked();
  // The other object of the first switch joint naming this one; "" for none.
  static std::string GetSwitchJointName(std::string_view name);
  // ---- a physics level's lines and joints (GamePhysics.cpp)
  // Every polygon line of the current level into bodies by its material
  // ("nophysics", "surface" bands, "poly" triangles), each with a line
  // object; InitLines1 builds them all static, of the material "average".
  static void InitLines();
  static void InitLines1();
  // The physics joint of one record (hinge, slider or distance) between the
  // objects or lines its names give, the ground for an empty or unknown
  // name; each end found by id gets it as a reference, and the record's
  // "joint_initfunction" runs on a new pool object. Null for the other kinds
  // and for joints the engine would refuse.
  static PhysObj_JointUserData* AddJoint(const EdJoint& joint);
  static void InitJoints();
  // Every object's joint list rebuilt from the level joints' ends.
  static void RelinkAllJoints();
  // Stops and hides a score overlay on its last frame.
  static void scoreOverlay_EnterFrame(pf::MovieClip& clip);

  // ---- the gameplay tick (GameTick.cpp)
  static void UpdateGameplay();
  static void ReloadGameSpecificDataFromXml();
  static void ReloadGameSpecificDataFromXml_CB();

  // ---- generation ahead of the hero (GameGenerate.cpp)
  using GenFunction = void (*)(double x);
  static inline std::vector<GenFunction> GenFunctions;
  // Each generator's cursor (the x it has advanced to) and the distance it
  // has covered since it last fired.
  static inline std::vector<double> GenAdders, GenAddersA;
  static void InitGenerateObjectsInFront();
  static void GenerateObjectsInFront();
  // Pushes one generator's cursor toward the target by steps, firing it at
  // the cursor each time its accumulator passes the spacing.
  static void AdvanceGenerator(double& cursor, double& accumulator, double target, double step,
                               double spacing, GenFunction fire);
  static void GenerateObjectsInFront_GenObject_CreatureGroup0(double x);
  static void GenerateObjectsInFront_GenObject_CreatureGroup1(double x);
  static void GenerateObjectsInFront_GenSpecialObject(double x);
  static void GenerateObjectsInFront_GenParticle(double x);
  static void GenerateObjectsInFront_GenBackgroundObj(double x);
  static void GenerateObjectsInFront_GenBackgroundObj_CaveGame(double x);
  static void GenerateObjectsInFront_GenBiscuit(double x);
  // One air particle of the clip at x, its y between the two heights.
  static void AddParticleObj(std::string_view clipName, double yFrom, double yTo, double x);
  static double GetSlotXPos(std::int32_t slot) { return 500.0 * slot; }
  // The multiplier of every creature spacing at the hero's place.
  static double GetSparsityMultiplier();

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
