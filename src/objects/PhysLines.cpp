// The objects that own and draw a physics level's polygon lines.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"

// Ties an object to a level line and its body, then draws that line as a polygon filled with its
// material's tile. The material supplies the clip and frame, which are set before its named init
// function runs, so that function can change them. The render callbacks go through DrawPolygon,
// which draws on the canvas shared through Game::fillScreenMC; each caller must copy it to bd
// before the next polygon clears it. The line is kept by pointer and has to outlive the object. A
// running invisibleTimer replaces the polygon with a countdown bar.
void GameObj::InitPhysicsLineObject(const EdLine* line, PhysBody* body) {
  isPolyObject = true;
  bodies.clear();
  if (body) bodies.push_back(body);
  linkedPhysLine = line;
  visible = true;
  updateFunction = [this] { UpdatePhysicsLineObject(); };
  renderFunction = [this] { RenderPhysicsLineObject(); };
  renderShadowFunction = [this] { RenderPhysicsLineObjectShadow(); };
  renderShadowFlag = true;
  InitInvisibleTimer();
  polyMaterial = line ? line->GetCurrentPolyMaterial() : nullptr;
  zpos = 0;
  if (!polyMaterial) return;
  frame = polyMaterial->fillFrame;
  dobj = GraphicObjects::GetDisplayObjByName(polyMaterial->graphicName);
  if (!polyMaterial->initFunctionName.empty() && !CallByName(polyMaterial->initFunctionName))
    Utils::trace("line init function doesn't exist: " + polyMaterial->initFunctionName);
}

void GameObj::InitInvisibleTimer() { invisibleTimer = invisibleTimerMax = 0; }

// Sets the maximum as well, since the bar shows the remaining time as a share of it.
void GameObj::SetInvisibleTimer(std::int32_t n) { invisibleTimer = invisibleTimerMax = n; }

// True only on the call where the timer runs out: from 2 the calls return false, true, and then
// false while it stays at 0.
bool GameObj::UpdateInvisibleTimer() {
  if (invisibleTimer == 0) return false;
  if (--invisibleTimer > 0) return false;
  invisibleTimer = 0;
  return true;
}

namespace {

// The line's points on the screen: about its centre, turned by dir, at the
// object's place, less the camera taken to whole pixels.
std::vector<pf::Point> ScreenPoints(const GameObj& o) {
  // The line is dereferenced unchecked; callers get here only after DrawPolygon's null test, or
  // after it has succeeded.
  const EdLine& line = *o.linkedPhysLine;
  const double cx = std::round(Game::camera.x), cy = std::round(Game::camera.y);
  const double c = std::cos(o.dir), s = std::sin(o.dir);
  std::vector<pf::Point> out;
  for (const pf::Point& p : line.points) {
    const double x = p.x - line.centrex, y = p.y - line.centrey;
    // Rotation comes before the move to the object's place, so the line turns about its own
    // centre: an offset of (10, 0) with dir at pi/2 becomes (0, 10).
    out.push_back({x * c - y * s + o.xpos - cx, x * s + y * c + o.ypos - cy});
  }
  return out;
}

// A fill frame's tile: the frame's bitmap without the margin it was cached
// with around the tile, which would show as seams between repeats.
std::shared_ptr<pf::BitmapData> Tile(const DisplayObj& clip, std::int32_t f) {
  // Keyed by the frame's own bitmap, held so that its address is never reused.
  static std::map<std::shared_ptr<pf::BitmapData>, std::shared_ptr<pf::BitmapData>> tiles;
  const auto whole = clip.GetBitmapData(f);
  if (!whole) return nullptr;
  // A first lookup inserts an empty entry; the reference to it is filled in below, so each frame
  // bitmap is cropped only once.
  auto& tile = tiles[whole];
  if (tile) return tile;
  // A negative offset gives the margin, taken off both sides: an offset of -2 on a bitmap 68 wide
  // leaves a tile of 64. Offsets of zero or more mean no margin.
  const int m = std::max(0, ToInt32(-clip.GetXOffset(f))), n = std::max(0, ToInt32(-clip.GetYOffset(f)));
  const int w = whole->width() - 2 * m, h = whole->height() - 2 * n;
  // If the margins would leave nothing, the uncropped bitmap is cached and used as the tile.
  if (w <= 0 || h <= 0) return tile = whole;
  tile = std::make_shared<pf::BitmapData>(w, h, true, 0);
  tile->copyPixels(*whole, pf::Rectangle{double(m), double(n), double(w), double(h)}, pf::Point{0, 0});
  return tile;
}

// The polygon on the scratch canvas; false when there is nothing to draw.
bool DrawPolygon(const GameObj& o, bool outlineOnly) {
  if (!o.linkedPhysLine || !o.dobj || o.linkedPhysLine->points.size() < 3) return false;
  const auto fill = Tile(*o.dobj, ToInt32(o.frame));
  if (!fill || !Game::fillScreenMC) return false;
  const std::vector<pf::Point> q = ScreenPoints(o);
  pf::Graphics& g = Game::fillScreenMC->graphics();
  g.clear();
  pf::Matrix shift;
  // Shifting the pattern by the same rounded camera position as the points keeps the texture fixed
  // to the ground; otherwise it would slide across the polygon as the view scrolls.
  shift.translate(-std::round(Game::camera.x), -std::round(Game::camera.y));
  g.beginBitmapFill(fill, &shift, true);
  if (outlineOnly) g.lineStyle(2, 0xFFFFFF, 1);
  g.moveTo(q[0].x, q[0].y);
  for (std::size_t i = 1; i < q.size(); ++i) g.lineTo(q[i].x, q[i].y);
  if (!outlineOnly) g.lineTo(q[0].x, q[0].y);
  g.endFill();
  return true;
}

}  // namespace

// While the timer runs only the bar is drawn; at 0 the bar call returns at once and the polygon
// shows.
void GameObj::RenderPhysicsLineObject() {
  if (invisibleTimer == 0) RenderPhysicsLineObjectInner();
  RenderInvisibleBar(0, 0);
}

void GameObj::RenderPhysicsLineObjectInner() {
  if (!bd || Game::gameState == Game::gameState_UI) return;
  const bool forShow = name == "line_for_show";
  if (!DrawPolygon(*this, forShow)) return;
  bd->draw(*Game::fillScreenMC);
  // Only lines named "death" go on to get spikes along their edges.
  if (forShow || name != "death") return;
  // The same spikes every frame.
  Utils::RandSetSeed(static_cast<std::int32_t>(2249144888u));
  DisplayObj* spikes = GraphicObjects::GetDisplayObjByName("terrainSpikes");
  if (!spikes || spikes->GetNumFrames() == 0) return;
  const std::int32_t last = spikes->GetNumFrames() - 1;
  const std::vector<pf::Point> q = ScreenPoints(*this);
  for (std::size_t i = 0; i < q.size(); ++i) {
    // The index wraps, so the last edge runs from the final point back to the first.
    const pf::Point a = q[i], d = q[(i + 1) % q.size()] - a;
    const double angle = std::atan2(d.y, d.x);
    // About one spike per 7 pixels: an edge of 30 gets 4, spaced 7.5 apart. An edge shorter than 7
    // gives 0, so the loop and its division by n never run.
    const auto n = static_cast<std::int32_t>(std::hypot(d.x, d.y) / 7);
    // Starts at 1 because the spike on the starting corner is left to the end of the previous
    // edge.
    for (std::int32_t k = 1; k <= n; ++k) {
      const pf::Point at = a + d * (static_cast<double>(k) / n);
      // Each spike takes three seeded numbers in a fixed order: x, y and frame. Changing their
      // number or order would alter the look of the spikes that follow.
      const double x = at.x + Utils::RandBetweenFloat_Seeded(-1, 1);
      const double y = at.y + Utils::RandBetweenFloat_Seeded(-1, 1);
      const std::int32_t f = Utils::RandBetweenInt_Seeded(0, last);
      spikes->RenderAtRotScaled(f, *bd, x, y, 1, angle, nullptr, true);
    }
  }
}

void GameObj::RenderPhysicsLineObjectInner_Shadow() {}
void GameObj::RenderPhysicsLineObjectInner_Surface() {}

void GameObj::RenderPhysicsLineObjectShadow() {
  if (!bd || Game::gameState == Game::gameState_UI || !DrawPolygon(*this, false)) return;
  bd->draw(*Game::fillScreenMC);
  // The second pass puts the same polygon, recoloured by shadowCT, over the plain one just drawn.
  bd->draw(*Game::fillScreenMC, nullptr, &shadowCT);
}

void GameObj::RenderInvisibleBar(double dx, double dy) {
  if (invisibleTimer == 0 || !bd) return;
  // The bar is 30 wide, so 15 to the left centres it on the object.
  const double x = std::round(xpos - std::round(Game::camera.x) + dx - 15);
  const double y = std::round(ypos - std::round(Game::camera.y) + dy);
  bd->fillRect({x, y, 30, 5}, 0xFF000000);
  // No maximum, or a timer past it, cannot overflow the bar.
  const double share =
      invisibleTimerMax > 0 ? std::clamp(double(invisibleTimer) / invisibleTimerMax, 0.0, 1.0) : 0;
  // Rounds down to whole pixels: 50 of 100 gives 15 red pixels, while 1 of 100 gives 0 and leaves
  // the bar black.
  const double red = std::floor(30 * share);
  if (red > 0) bd->fillRect({x, y, red, 5}, 0xFFFF0000);
}
