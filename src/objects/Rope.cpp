// The rope a ride hangs the hero from: a rigid link of fixed length from an
// attach point on the ride to one on the hero, so the hero swings under the
// ride like a pendulum; and its ten pieces, pooled objects spread evenly
// along it from the hero's end to the ride's.
#include <cmath>
#include <vector>

#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "game/Game.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "road/RoadObj.h"
#include "road/RoadRender.h"

namespace {

// The attach point (ox, oy) of the object's clip, scaled, turned and placed.
pf::Point AttachPoint(const GameObj& o, double ox, double oy) {
  const double s = std::isnan(o.scale) ? 1 : o.scale;
  const double t = std::isnan(o.dir) ? 0 : o.dir;
  const double x = ox * s, y = oy * s;
  return {x * std::cos(t) - y * std::sin(t) + o.xpos, x * std::sin(t) + y * std::cos(t) + o.ypos};
}

}  // namespace

pf::Point PlayerRope::Update(const GameObj& hero, const GameObj& ride) {
  const pf::Point a = AttachPoint(hero, player_offsetX, player_offsetY);
  const pf::Point b = AttachPoint(ride, go_offsetX, go_offsetY);
  // atan2 of two zeros is 0: a hero on the attach point hangs to the right.
  const double t = std::atan2(a.y - b.y, a.x - b.x);
  ropePosA = {b.x + distance * std::cos(t), b.y + distance * std::sin(t)};
  ropePosB = b;
  return ropePosA;
}

void GameObj::InitRopeObject() {
  name = "ropeObject";
  is3DObject = true;
  dobj = GraphicObjects::GetDisplayObjByName("animal_sheepplane_rope");
  scale = 1;
  frame = 0;
  updateFunction = nullptr;
  renderFunction = [this](RoadObj& r, RoadDrawSeg& s, RoadRender& rr) { RenderRopeObject(r, s, rr); };
  visible = false;
}

void GameObj::RenderRopeObject(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  if (!visible) return;
  renderer.RenderBlockColorTransform(strip, r.zpos, dobj, ToInt32(frame), r.xpos, r.ypos, 0, r.scale * scale,
                                     false, &ct);
}

void GameObj::MakeRopeInvisible() {
  for (GameObj* piece : GameObjects::GetGameObjListByName("ropeObject")) piece->visible = false;
}

void GameObj::InitRope(double playerOffsetX, double playerOffsetY, double goOffsetX, double goOffsetY,
                       double distance) {
  rope.emplace(playerOffsetX, playerOffsetY, goOffsetX, goOffsetY, distance);
}

pf::Point GameObj::UpdateRope(bool show) {
  GameObj* hero = Game::goPlayer;
  if (!rope || !hero) return hero ? pf::Point{hero->xpos, hero->ypos} : pf::Point{xpos, ypos};
  const pf::Point e = rope->Update(*hero, *this);
  const pf::Point& b = rope->GetRopePosB();
  const std::vector<GameObj*> pieces = GameObjects::GetGameObjListByName("ropeObject");
  // One piece sits on the hero's end: there is no gap to divide.
  const double gaps = pieces.size() > 1 ? double(pieces.size() - 1) : 1;
  const pf::Point step{(b.x - e.x) / gaps, (b.y - e.y) / gaps};
  for (std::size_t i = 0; i < pieces.size(); i++) {
    GameObj& piece = *pieces[i];
    piece.visible = show;
    piece.xpos = e.x + double(i) * step.x;
    piece.ypos = e.y + double(i) * step.y;
    piece.zpos = zpos - 0.1;
  }
  return e;
}
