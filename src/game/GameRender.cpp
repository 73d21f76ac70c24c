// The frame render of play and the controller's small drawing and control
// operations around it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/AppRoot.h"
#include "core/EngineDebug.h"
#include "core/MouseControl.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadObjects.h"
#include "game/Upcalls.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "road/Road.h"
#include "road/RoadRender.h"

namespace {

// The frame drawn in dream mode, laid over the last: each channel
// value + offset, so an opaque pixel keeps alpha 55, shifted toward blue.
pf::ColorTransform DreamTint() {
  pf::ColorTransform ct;
  ct.redOffset = -64;
  ct.greenOffset = -32;
  ct.blueOffset = 128;
  ct.alphaOffset = -200;
  return ct;
}

}  // namespace

// Draws one frame of the running level: the road with its objects first, then the debug layers,
// then the panel and timer table on top. While paused or in the UI, end screen, null or editor
// states it leaves the target untouched.
void Game::Render(pf::BitmapData& target) {
  if (gameState == gameState_UI || pause || Upcalls::isPaused()) return;
  if (levelState == levelState_EndScreen || levelState == levelState_Null || levelState == levelState_Editor)
    return;

  bool dream = GameVars::dreamMode && copyScreenBD;
  // In dream mode everything below is drawn into the copy, and the target keeps its last frame
  // until the tinted copy is laid over it at the end. That is what leaves a fading trail.
  pf::BitmapData& draw = dream ? *copyScreenBD : target;
  EngineDebug::StartTimer("render");
  EngineDebug::RenderLines(&draw);

  if (RoadRender* renderer = road ? road->GetRenderer() : nullptr) {
    renderer->SetCameraPos(camera.x, camera.y, camera.z);
    EngineDebug::StartTimer("road");
    renderer->SetupRender(&draw, road->roadSegs);
    // Objects are added after SetupRender has been given the bitmap and segments, and before
    // Render draws them. The camera position must be in place before all three.
    RoadObjects::AddGameObjects(*renderer, GameObjects::objs);
    if (auto* sideOn = dynamic_cast<RoadRender_SideOn*>(renderer)) sideOn->scene = RoadObjects::SceneNow();
    renderer->Render();
    EngineDebug::EndTimer("road");
  }

  if (usedebug) Upcalls::editorRoadRenderFromGame(draw, camera.z);
  if (autoPlay) RenderAutoplayGraph(draw);
  if (usedebug) RenderMiniMap(draw);

  EngineDebug::EndTimer("render");
  // The timers are stopped before the table is drawn, so drawing the panel and the table is not
  // part of the measured time.
  EngineDebug::StopTimers();
  RenderPanel(&draw);
  EngineDebug::RenderTimers(&draw);

  if (dream) {
    pf::ColorTransform tint = DreamTint();
    target.draw(*copyScreenBD, nullptr, &tint);
  }
}

// Draws nothing itself; its one effect is a trace line when there is no current level.
void Game::RenderPanel(pf::BitmapData* bmp) {
  if (!bmp) return;
  if (!Levels::GetCurrent()) Utils::trace("null level " + std::to_string(Levels::currentIndex));
}

EngineDebug::LineOverlay Game::LevelLineOverlay() {
  EngineDebug::LineOverlay o;
  if (const Level* level = Levels::GetCurrent())
    for (const auto& line : level->lines) o.lines.push_back(line->points);
  // Each point is drawn less the view camera's position.
  o.cameraX = camera.x;
  o.cameraY = camera.y;
  return o;
}

void Game::RenderMiniMap(pf::BitmapData& bmp) {
  // The scale comes from the ceiling height. A ceiling of 4800 gives s = 0.1, so the map is 128 by
  // 96 with its top left corner at 507, 334. A ceiling of 0 makes the sizes infinite, which the
  // isfinite test catches before anything is drawn.
  double s = 480 / Vars::GetVarAsNumber("ceiling");
  double w = 640 * s * 2, h = 480 * s * 2;
  pf::Rectangle area{640 - 5 - w, 480 - 50 - h, w, h};
  if (!std::isfinite(w) || !std::isfinite(h)) return;
  bmp.fillRect(area, 0x80000000u);
  double centre = area.x + w / 2, bottom = area.bottom();
  double heroX = goPlayer ? goPlayer->xpos : 0;
  for (const auto& o : GameObjects::objs) {
    if (!o->active) continue;
    bool shown =
        o->colFlag_isPlayer || o->name == "gummy_floater" || o->name == "gummy" || o->name == "baddie";
    if (!shown) continue;
    // The hero stays in the middle of the map and others are placed relative to it: with s = 0.1
    // an object 200 further on appears 20 pixels to the right. Height is negative ypos, so adding
    // it moves a marker up from the bottom edge.
    double mx = (o->xpos - heroX) * s + centre, my = bottom + o->ypos * s;
    if (mx < area.x) continue;
    // The white 5 by 5 square under the 3 by 3 one leaves a one-pixel white border, which keeps a
    // red marker visible. The player's marker is white throughout.
    bmp.fillRect({mx - 2, my - 4, 5, 5}, 0xFFFFFFFFu);
    bmp.fillRect({mx - 1, my - 3, 3, 3}, o->colFlag_isPlayer ? 0xFFFFFFFFu : 0xFFFF0000u);
  }
}

void Game::RenderAutoplayGraph(pf::BitmapData& bmp) {
  // The values come in as a copy, so the run in progress can be added as the last bar without
  // changing the stored results. Adding it also means the list is not empty when its maximum is
  // taken.
  auto chart = [&](std::vector<double> values, double current, double base, std::uint32_t even,
                   std::uint32_t odd) {
    values.push_back(current);
    double largest = *std::max_element(values.begin(), values.end());
    // All bars share 600 pixels, so four values get 150 each. Heights are scaled so that the
    // largest is 100 pixels; if no value is above 0 the bars have no height, which avoids dividing
    // by zero.
    double w = 600.0 / double(values.size());
    for (std::size_t i = 0; i < values.size(); i++) {
      double hgt = largest > 0 ? values[i] * 100 / largest : 0;
      bmp.fillRect({20 + w * double(i), base - hgt, w, hgt}, i % 2 ? odd : even);
    }
  };
  chart(GameVars::autoPlayResults, goPlayer ? goPlayer->xpos / 100 : 0, 230, 0x80B0B0B0u, 0x80FFFFFFu);
  chart(GameVars::autoPlayCashResults, GameVars::levelCash, 460, 0x8000B0B0u, 0x8000FFFFu);
}

void Game::AddScore(std::int32_t points) {
  // The sum is made in double, so it cannot overflow a signed integer before ToInt32 brings it
  // back to one.
  GameVars::levelScore = ToInt32(double(GameVars::levelScore) + points);
}

// A miss gives -1 here, while GetLineIndexByTypeIndex gives 0 for one.
std::int32_t Game::GetLineIndexByName(std::string_view name) {
  const Level* level = Levels::GetCurrent();
  if (!level) return -1;
  for (std::size_t i = 0; i < level->lines.size(); i++)
    if (level->lines[i]->id == name) return std::int32_t(i);
  return -1;
}

void Game::DoGameObjSwitch(const GameObj& sw) {
  for (const auto& o : GameObjects::objs)
    if (o->active && o->switchFunction && o->switchName == sw.id) o->switchFunction();
}

namespace {

// Segments per step of the road plan: at least one.
std::int32_t PlanStep(const pf::Rectangle& rect, std::int32_t count) {
  // A count of 1000 over a height of 200 gives 5 segments per pixel. With fewer segments than
  // pixels the division gives 0, which is raised to 1, since the loop in RoadPlanPoints would not
  // advance on a step of 0.
  std::int32_t height = ToInt32(rect.height);
  return height > 0 ? std::max(1, count / height) : 1;
}

// The road plan's points: up the rectangle from its bottom centre, one
// pixel per step, moved right by the curve.
template <class Fn>
void RoadPlanPoints(const pf::Rectangle& rect, std::int32_t count, Fn each) {
  std::int32_t step = PlanStep(rect, count);
  pf::Point p{rect.x + rect.width / 2, rect.bottom()};
  const std::vector<RoadSeg>* segs = Game::road ? &Game::road->roadSegs : nullptr;
  std::int32_t n = 0;
  // Here i walks the road segments while n numbers the plan's points. The callback gets a point
  // before the move, so point 0 is the bottom centre. Only the sampled segment's changeX counts,
  // not those stepped over, and a missing segment continues straight up.
  for (std::int32_t i = 0; i < count; i += step, n++) {
    each(n, p);
    double change = segs && std::size_t(i) < segs->size() ? (*segs)[std::size_t(i)].changeX : 0;
    p.x += 10 * change;
    p.y -= 1;
  }
}

}  // namespace

void Game::DrawRoadPlan(pf::Sprite& container, const pf::Rectangle& rect, std::int32_t count) {
  // Drawing the whole plan in red also sets progress back to the start; UpdateRoadPlan then paints
  // over it in white, one piece per call. Both need the same rectangle and count, or the two lines
  // will not coincide.
  roadPlanCurrentPos = 0;
  pf::Graphics& g = container.graphics();
  g.lineStyle(5, 0xFF0000, 1);
  g.moveTo(rect.x + rect.width / 2, rect.bottom());
  RoadPlanPoints(rect, count, [&](std::int32_t, pf::Point p) { g.lineTo(p.x, p.y); });
}

void Game::UpdateRoadPlan(pf::Sprite& container, const pf::Rectangle& rect, std::int32_t count) {
  pf::Graphics& g = container.graphics();
  g.lineStyle(5, 0xFFFFFF, 1);
  // Filled at the current position and used at the next point to draw the single piece between
  // them. At the last point there is no next one, so nothing is drawn.
  std::optional<pf::Point> from;
  RoadPlanPoints(rect, count, [&](std::int32_t n, pf::Point p) {
    if (n == roadPlanCurrentPos) from = p;
    if (n == roadPlanCurrentPos + 1 && from) {
      g.moveTo(from->x, from->y);
      g.lineTo(p.x, p.y);
    }
  });
  // Progress moves at most one piece per call, and only while its segment number is behind the
  // player's. With a step of 5 and position 3, it advances when playerFinalZ is above 15.
  if (double(roadPlanCurrentPos) * PlanStep(rect, count) < GameVars::playerFinalZ) roadPlanCurrentPos++;
}

void Game::InitTestSubdivide() {
  subdiv_firsttime = false;
  // Three control points over a 640-pixel profile: flat at 400 for the left half, then falling
  // from 399 at x = 320 to 80 at x = 639. Smaller values are higher on the screen.
  pointSubDivSegList = {0, 320, 639};
  subdiv_ys.assign(640, 0);
  for (std::int32_t x = 0; x < 640; x++) subdiv_ys[std::size_t(x)] = x < 320 ? 400 : 399 - (x - 320);
}

void Game::RenderTestSubdivide(pf::BitmapData& bmp) {
  if (subdiv_firsttime) InitTestSubdivide();
  for (std::int32_t x = 0; x < 640 && std::size_t(x) < subdiv_ys.size(); x++) {
    std::int32_t y = ToInt32(subdiv_ys[std::size_t(x)]);
    bmp.setPixel32(x, y, 0xFFFFFFFFu);
    bmp.setPixel32(x, y + 1, 0xFF000000u);
  }
}

// Runs one pass of subdivision and smoothing. Its new points and heights become the input of the
// next call, so each call refines the curve further.
void Game::SubdivideListInner() {
  // The lookup and the writes below index up to 639, so a profile that has not been set up is left
  // alone.
  if (subdiv_ys.size() < 640) return;
  auto ys = [](std::int32_t x) { return subdiv_ys[std::size_t(std::clamp(x, 0, 639))]; };
  std::vector<std::int32_t> points;
  // A midpoint goes between each pair, so 0, 320, 639 becomes 0, 160, 320, 479, 639, and n points
  // become 2n - 1.
  for (std::size_t i = 0; i < pointSubDivSegList.size(); i++) {
    points.push_back(pointSubDivSegList[i]);
    if (i + 1 < pointSubDivSegList.size())
      points.push_back(ToInt32((double(pointSubDivSegList[i]) + pointSubDivSegList[i + 1]) / 2));
  }
  std::vector<double> heights;
  for (std::int32_t x : points) heights.push_back(ys(x));
  std::vector<double> smooth = heights;
  // Averages are read from the untouched heights, so no point sees a neighbour that is already
  // smoothed. The two ends keep their height. On the first pass the middle point becomes (400 +
  // 399 + 240) / 3, about 346.3.
  for (std::size_t i = 1; i + 1 < heights.size(); i++)
    smooth[i] = (heights[i - 1] + heights[i] + heights[i + 1]) / 3;
  for (std::size_t i = 0; i + 1 < points.size(); i++) {
    std::int32_t a = points[i], b = points[i + 1];
    // The half-open range means b - a is not zero whenever the division below is reached, even if
    // two points have met. It also leaves the last point's own pixel as it was.
    for (std::int32_t x = a; x < b; x++)
      if (x >= 0 && x < 640)
        subdiv_ys[std::size_t(x)] = smooth[i] + (smooth[i + 1] - smooth[i]) * (x - a) / (b - a);
  }
  pointSubDivSegList = points;
  pointSubDivSegListY = smooth;
}

// ------------------------------------------------------------ click control

void Game::UpdateControl() { DoOnClickedControl(); }

void Game::DoOnClickedControl() {
  HitTestPhysObjGraphics(MouseControl::x, MouseControl::y);
  if (!MouseControl::buttonPressed) return;
  // The press is used up before the hit test, so one click acts at most once, even if it lands on
  // nothing.
  MouseControl::buttonPressed = false;
  if (GameObj* hit = HitTestPhysObjGraphics(MouseControl::x, MouseControl::y))
    if (hit->onClickedFunction) hit->onClickedFunction();
}

// Finds the clicked object by drawing each candidate into screenBD and looking at the one pixel
// under the point, which overwrites whatever that bitmap held. The first match in pool order wins,
// not the one drawn in front.
GameObj* Game::HitTestPhysObjGraphics(double x, double y) {
  if (!AppRoot::screenBD) return nullptr;
  pf::BitmapData& scratch = *AppRoot::screenBD;
  scratch.fillRect(scratch.rect(), 0);
  for (auto& slot : GameObjects::objs) {
    GameObj& o = *slot;
    if (!o.active || !o.onClickedFunction) continue;
    // A cheap first test that avoids drawing objects far from the point. Only the 200 by 200 box
    // around the object's position can be clicked, however large its graphic is: an xpos of 300
    // with the camera at 50 covers 150 to 350.
    pf::Rectangle box{o.xpos - camera.x - 100, o.ypos - camera.y - 100, 200, 200};
    if (!box.contains(x, y)) continue;
    // Clears what an earlier candidate drew here, since its pixels would otherwise count as a hit
    // on this one.
    scratch.fillRect(box, 0);
    o.Render(scratch);
    if (scratch.getPixel32(ToInt32(x), ToInt32(y)) != 0) return &o;
  }
  return nullptr;
}
