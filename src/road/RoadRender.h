#pragma once
// The road's scene renderers. The base projects the road segments in front
// of the camera into draw strips (one per segment), copies the road's
// billboards into them, drops game objects and editor road objects into the
// strip of their depth and draws sprites in perspective; its own Render
// draws nothing. The side-on renderer draws the game scene.
//
// A point at view depth z (realZStep units per segment from the camera) is
// scaled by fov / (1 + z) about the vanishing point (horizonX, horizonY).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/BitmapFill.h"
#include "platform/Display.h"
#include "platform/DrawList.h"
#include "platform/Geom.h"
#include "road/Road.h"
#include "road/RoadObj.h"

class DisplayObj;
struct Zone;
class EdObj;
class GameObj;
namespace pf {
class BitmapData;
}

// A 3 by 3 matrix, columns x, y and z.
struct M3 {
  double x0 = 1, x1 = 0, x2 = 0;
  double y0 = 0, y1 = 1, y2 = 0;
  double z0 = 0, z1 = 0, z2 = 1;
};

// A 3D point: the input (x, y, z) and its projection (x1, y1, z1).
struct V3 {
  double x = 0, y = 0, z = 0;
  double x1 = 0, y1 = 0, z1 = 0;
  bool active = false;
  std::int32_t type = 0;
  std::uint32_t color = 0;

  void FromXYZ(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  void FromV3(const V3& p) { FromXYZ(p.x, p.y, p.z); }
  void PerspectiveTransform(double cx, double cy, double fov);
  void PerspectiveTransform1(double fov) { PerspectiveTransform(0, 0, fov); }
  void MatrixTransform(const M3& m);
};

// One draw strip: a road segment projected, and the things drawn in it.
struct RoadDrawSeg {
  static constexpr std::int32_t kSlots = 200;
  // Slots handed out per frame before the last one is reused.
  static constexpr std::int32_t kDrawnSlots = kSlots - 1;

  double ypos = 0;        // screen y of the floor line
  double x0 = 0, x1 = 0;  // screen x of the road's left and right edge
  double z = 0;           // view depth
  double wz = 0;          // world depth, segment index x realZStep
  double cx = 0, cy = 0;  // the road's accumulated offsets here
  double highestY = 0;    // clip line of the strip's floor band
  double peakL = 0, peakR = 0;
  std::int32_t surface = 0;
  const RoadSeg* rs = nullptr;
  // Grown as slots are handed out (most strips hold a few things), never
  // moved: room for every slot is reserved with the first.
  std::vector<RoadObj> objs;
  std::int32_t nextFreeObj = 0;

  // The next slot; from the 200th call of a frame on, slot 199 again (and
  // only 199 slots are drawn).
  RoadObj& GetNextFreeObj();
  void ClearObjs() { nextFreeObj = 0; }
};

class RoadRender {
 public:
  virtual ~RoadRender() { pf::DrawList::Settle(); }

  std::vector<RoadDrawSeg> roadDrawSegs;
  const std::vector<RoadSeg>* roadSegs = nullptr;
  // Its lap length is read by the bucketing (objects are drawn one lap on
  // too); null: no second entry.
  const Road* road = nullptr;
  double renderXPos = 0, renderYPos = 0, renderZPos = 0;
  std::int32_t realZStep = 3;
  std::int32_t numSegsToRender = 1000;
  double ZStepOffset = 0;
  pf::BitmapData* bd = nullptr;
  double render_cx = 0, render_cy = 0;
  std::int32_t render_z0 = 0, render_z1 = 0;
  std::int32_t render_count = 0;
  std::int32_t render_highestY = 99999;
  pf::ColorTransform blankCT;
  pf::Matrix block_m;
  pf::Point block_p0, block_p1;
  pf::Rectangle block_r1;

  // fov / (1 + z); 0 for a view depth of -1 or less (behind the eye),
  // which is never drawn.
  static double ScaleAt(double z);
  static double ScaleAt(double z, double fov);
  static bool Drawable(double z) { return z > -1; }

  // Makes numSegsToRender + 1 strips with their slots.
  virtual void InitOnce();
  virtual void Render() {}

  void SetCameraPos(double x, double y, double z) {
    renderXPos = x;
    renderYPos = y;
    renderZPos = z;
  }
  // Keeps the target and the segments and projects with the stored camera.
  void SetupRender(pf::BitmapData* target, const std::vector<RoadSeg>& segs);
  void BuildDrawSegs(double startX, double startY, double camZ, double fov, std::int32_t count);
  // How a strip's game objects and editor road objects are drawn: the
  // game sets these (the renderer knows only billboards).
  using DrawObject = void (*)(RoadObj& o, RoadDrawSeg& rds, RoadRender& renderer);
  static inline DrawObject drawGameObject = nullptr;
  static inline DrawObject drawEditorObject = nullptr;
  // Draws a strip's slots in order (at most 199).
  void RenderRDSObjects(RoadDrawSeg& rds);

  // One frame of a display object in perspective at view depth z: its
  // registration point at screen (x, y - y1 x ...) as the draw rules say;
  // rot in radians. Nothing without a target, a display object, a bitmap
  // for the frame, a scale, or in front of the eye.
  void RenderBlockColorTransform(RoadDrawSeg& rds, double z, DisplayObj* dobj, std::int32_t frame, double x,
                                 double y, double y1, double scale, bool xflip, const pf::ColorTransform* ct,
                                 double dx = 0, double dy = 0,
                                 std::optional<pf::BlendMode> blend = std::nullopt, double rot = 0);
  // The placement's translation, without drawing; (0, 0) when there is
  // nothing to place.
  pf::Point GetScreenPos(RoadDrawSeg& rds, double z, DisplayObj* dobj, std::int32_t frame, double x, double y,
                         double y1, double scale, bool xflip, const pf::ColorTransform* ct, double dx = 0,
                         double dy = 0, std::optional<pf::BlendMode> blend = std::nullopt, double rot = 0);
  pf::Point GetScreenPosSimple(double x, double y, double z) const {
    double s = ScaleAt(z);
    return {x * s, y * s};
  }
  // The target, for drawing straight into it: what was recorded for it so
  // far is painted first.
  pf::BitmapData* GetDrawBD();
  // A projected rectangle set to the colour (not blended).
  void FillBlockRectangle(double z, double x, double y, double y1, double scale, const pf::Rectangle& rect,
                          std::uint32_t colour);

 protected:
  // While a frame is rendered, the sprites, rectangles and fills drawn
  // through the renderer are recorded and painted in bands on the worker
  // pool (pf::DrawList) at its end, or when someone takes the target.
  // What waits to be painted from the last frame is painted before the
  // fill list it reads is built again.
  void BeginRecording() {
    pf::DrawList::Settle();
    recording_ = bd != nullptr;
  }
  void EndRecording();
  bool recording_ = false;
  pf::DrawList recorded_;

 public:
  // Off: every frame is drawn on the calling thread in one pass (tests
  // compare).
  bool banded = true;

 private:
  // Steps 2 to 5 of the sprite placement into block_m and block_r1; false
  // when there is nothing to place.
  bool Place(DisplayObj* dobj, std::int32_t frame, double z, double x, double y, double y1, double scale,
             bool xflip, double dx, double dy, double rot, bool turnAboutCentre);
};

// The game scene: the zone's sky, the sun or moon, two parallax strips
// standing on the farthest floor line, the textured floor strip by strip,
// then every strip's objects far to near. In the cave mini-game the cave
// background and the sun or moon stand in for sky, strips and floor.
class RoadRender_SideOn : public RoadRender {
 public:
  // What the frame shows, set by the game before each Render: the zone's
  // sky (and floor pair), far strip and clouds as 1-based frames, the cave
  // backdrop in place of sky, strips and floor, and the sun or moon.
  struct Scene {
    std::int32_t bg0 = 1, bg1 = 1, bg2 = 1;
    // The zone the hero is about to reach, as bg0 to bg2 (0: none near):
    // its frames are unpacked one a frame before it shows.
    std::int32_t nextBg0 = 0, nextBg1 = 0, nextBg2 = 0;
    bool cave = false;
    bool moon = false;
    double moonX = 0, moonY = 0;
    std::int32_t moonFrame = 0;
    // The game's render camera x, which the parallax strips follow even
    // when another camera was given to SetCameraPos (the editor's road mode).
    double cameraX = 0;
  };
  Scene scene;

  ~RoadRender_SideOn() override { pf::DrawList::Settle(); }

  // The backgrounds and floor of the frame, recorded, then drawn at once.
  pf::BitmapFillList g;

  void InitOnce() override;
  void Render() override;
  // The first part of Render: the backgrounds and floor recorded and drawn.
  void DrawBackdrop();
  // Only the zone shown, and the zone about to show, keep their sky,
  // clouds, far strip and floor frames as pixels; every other zone's are
  // packed until that zone comes near. Run by DrawBackdrop: at most one
  // frame is packed or unpacked a frame, but for a zone that shows without
  // having come near first.
  void KeepZoneFrames();

 private:
  void RecordBackgrounds();
  void RecordFloor(std::int32_t surfaceShift);
  using ZoneKey = std::array<std::int32_t, 3>;
  // The cached sky, clouds, far strip and floor frames a zone shows.
  static std::vector<std::shared_ptr<pf::BitmapData>> ZoneFrames(const ZoneKey& zone);
  ZoneKey keptZone_{0, 0, 0};
  ZoneKey nextZone_{0, 0, 0};
  // Frames neither zone needs, still to be packed.
  std::vector<std::weak_ptr<pf::BitmapData>> toPack_;
};
