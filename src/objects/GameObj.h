#pragma once
// The one record for every live thing of a run.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/SimpleCollision.h"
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
  double xvel = 0, yvel = 0;
  double xvel1 = 0, yvel1 = 0;
  double scale = 1;
  double dir = 0;
  double frame = 0;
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
  // Draws the object in its draw strip; unset: the renderer's default draw.
  std::function<void(RoadObj&, RoadDrawSeg&, RoadRender&)> renderFunction;
  // Run before the default draw.
  std::function<void(RoadObj&, RoadDrawSeg&)> road_preRenderCallback;
  std::function<void()> switchFunction;
  // Run by the click control when the object is clicked.
  std::function<void()> onClickedFunction;

  // Behaviours found by name at run time (camera functions, init methods),
  // registered by the code that defines them.
  using NamedMethod = std::function<void(GameObj&)>;
  static inline std::map<std::string, NamedMethod, std::less<>> namedMethods;
  // Runs the method registered under the name; false (nothing run) when
  // there is none.
  bool CallByName(std::string_view method);

  // Draws the object flat into the bitmap, relative to the view camera.
  void Render(pf::BitmapData& bmp) const;

  // Back to a fresh object, as taking it from the pool does.
  void Reset();
};
