#pragma once
// The one record for every live thing of a run.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleCollision.h"
#include "platform/Geom.h"

class DisplayObj;
namespace pf {
class BitmapData;
}
class RoadRender;
struct PhysObj;
struct RoadDrawSeg;
struct RoadObj;

class GameObj {
 public:
  bool active = false;
  double xpos = 0, ypos = 0, zpos = 0;
  double startx = 0, starty = 0, startz = 0;
  double xvel = 0, yvel = 0, zvel = 0;
  double xvel1 = 0, yvel1 = 0;
  double xpos1 = 0, ypos1 = 0;
  double scale = 1;
  // The scale the object was made at (the hero: a larger scale means a ride
  // has enlarged it).
  double origScale = 1;
  double dir = 0;
  double frame = 0;
  double frameVel = 1;
  double timer = 0;
  DisplayObj* dobj = nullptr;
  bool visible = true;
  bool is3DObject = false;
  bool xflip = false;
  bool killed = false;
  std::optional<pf::ColorTransform> colorTransform;
  std::string id;
  std::string initParams;
  std::string initFunctionVarString;
  std::int32_t listIndex = 0;
  std::int32_t state = 0;
  std::int32_t type = 0;
  std::string name;
  bool colFlag_isPlayer = false;
  // Its definition, or null.
  const PhysObj* physobj = nullptr;
  // The id of the switch that drives it.
  std::string switchName;
  // Its own hit boxes (empty: none).
  std::vector<SimpleCollision> collisionData;

  std::function<void()> updateFunction;
  std::function<void()> removalFunction;
  std::function<void(GameObj*)> onHitFunction;
  // Run once per tick after the player collision tests; may be unset.
  std::function<void()> collisionFunction;
  // Draws the object in its draw strip; unset: the renderer's default draw.
  std::function<void(RoadObj&, RoadDrawSeg&, RoadRender&)> renderFunction;
  // Run before the default draw.
  std::function<void(RoadObj&, RoadDrawSeg&)> road_preRenderCallback;
  std::function<void()> switchFunction;
  // Run by the click control when the object is clicked.
  std::function<void()> onClickedFunction;

  // Behaviours that data and the cameras name: one fixed table from each
  // name to its method.
  using Method = void (GameObj::*)();
  struct NamedMethod {
    std::string_view name;
    Method method;
  };
  static const std::span<const NamedMethod> namedMethods;
  // The method of that name, or null.
  static Method FindMethod(std::string_view name);
  // Runs the method of that name; false (nothing run) when there is none.
  bool CallByName(std::string_view method);

  // Draws the object flat into the bitmap, relative to the view camera.
  void Render(pf::BitmapData& bmp) const;

  // Back to a fresh object, as taking it from the pool does: the fields of
  // the reset list; everything else keeps what the last user left.
  void Reset();

  // Marks the object for the pool's next kill pass.
  void RemoveObject() { killed = true; }

  // Each behaviour family below is declared in one block, headed by the
  // file that holds it.

  // ---- shared render slots (GameObjRender.cpp)
  // The clip at its frame, scale, mirroring, colour and turn; nothing while
  // invisible.
  void RenderObjectWithoutShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);
  // The same over a shadow on the floor line while within 1000 of the floor.
  void RenderObjectWithShadow(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer);

  // ---- the hero (hero/Hero.cpp)
  // The creature or vehicle the hero rides, or null.
  GameObj* playerRidingGO = nullptr;
  void InitPlayer();
  void UpdatePlayer();
  bool IsPlayerRiding() const;

  // ---- the hero's cameras (hero/HeroCamera.cpp)
  void PlayerDoNormalCamera();
  void PlayerDoSpaceVellupCamera();

  // ---- the launcher (hero/Launcher.cpp)
  void InitLauncher();
  void UpdateLauncher();
  void Launcher_StartLaunch();
  void LauncherUpdateCamera();

  // ---- the best-distance marker (hero/Markers.cpp)
  void InitBestDistanceMarker();
  void UpdateBestDistanceMarker();
  void BestDistanceMarker_SetNewDistance(double x);

  // ---- floor animals, floaters, baddies and biscuits (creatures/Creatures.cpp)
  void InitGummy();
  void InitGummy_Baddie();
  void InitGummy_ExtraBounce();
  void InitFloater_Normal();
  void InitFloater_Baddie();
  void InitFloater_ExtraBounce();
  void InitFloater_Biscuit();
  void InitFloor_Biscuit();

  // ---- the boss (Boss.cpp)
  void InitBoss();

  // ---- the ceiling shuttle (rides/Shuttle.cpp)
  void InitFloater_Shuttle();

  // ---- the rope (Rope.cpp)
  void InitRopeObject();

  // ---- the floor (Floor.cpp)
  void InitFloor();

  // ---- effects and decor (Effects.cpp)
  // Air particles, scenery, the sun or moon, the background.
  void InitParticle();
  void UpdateParticle();
  void InitBackgoundObject();
  void InitBackgoundObject_Air();
  void UpdateBackgoundObject();
  void InitMoon();
  void UpdateMoon();
  void InitBackground();
  void UpdateBackground();
};
