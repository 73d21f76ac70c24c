// A level's polygon lines into bodies, each owned by a line object.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "game/EdLine.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsWorld.h"
#include "physics/Triangulate.h"

using namespace physics_internal;

namespace {

constexpr double kW2p = PhysicsBase::w2p;

struct LineBuild {
  World& w;
  EdLine& line;
  PhysObj_Material material;
  bool moves;  // takes its mass from its shapes and is woken
};

b2Body* NewBody(World& w, pf::Point at, bool moves) {
  b2BodyDef def;
  def.type = moves ? b2_dynamicBody : b2_staticBody;
  def.position = ToB2(at * kW2p);
  return w.world.CreateBody(&def);
}

// One polygon shape (pixels, less the body's place at); false, with a trace
// line, for one the engine would refuse.
bool AddPolygon(LineBuild& b, b2Body* body, pf::Point at, const std::vector<pf::Point>& corners) {
  b2Vec2 v[4];
  const int n = static_cast<int>(corners.size());
  for (int i = 0; i < n; ++i) v[i] = ToB2((corners[i] - at) * kW2p);
  if (!PolygonFits(v, n)) {
    Utils::trace("line " + b.line.id + ": a piece too small or not finite skipped");
    return false;
  }
  b2PolygonShape poly;
  poly.Set(v, n);
  b2FixtureDef fd;
  fd.shape = &poly;
  fd.friction = static_cast<float>(b.material.friction);
  fd.restitution = static_cast<float>(b.material.restitution);
  fd.density = static_cast<float>(b.material.density);
  fd.filter.categoryBits = 1;
  fd.filter.maskBits = 31;
  b.w.shapeData.push_back(std::make_unique<ShapeUserData>());
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(b.w.shapeData.back().get());
  if (!MakeFixture(*body, fd)) {
    Utils::trace("line " + b.line.id + ": a piece that would not turn skipped");
    return false;
  }
  return true;
}

// The body's line object at (x, y), and the body's owner record; a body
// without shapes, or a full pool, is dropped.
void Finish(LineBuild& b, b2Body* body, pf::Point at) {
  if (!body->GetFixtureList()) {
    b.w.world.DestroyBody(body);
    return;
  }
  GameObj* obj = GameObjects::AddObj(at.x, at.y, 0);
  if (!obj || obj == GameObjects::Spare()) {
    Utils::trace("line " + b.line.id + ": the pool is full");
    b.w.world.DestroyBody(body);
    return;
  }
  if (b.moves) {
    if (MassFits(*body)) body->ResetMassData();
    body->SetAwake(true);
  }
  PhysBody* record = b.w.bodies.emplace_back(std::make_unique<PhysBody>()).get();
  record->body = body;
  b.w.bodyData.push_back(
      std::make_unique<PhysObj_BodyUserData>(PhysObj_BodyUserData{"", "wall", obj->listIndex, 0, record}));
  body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(b.w.bodyData.back().get());
  obj->InitPhysicsLineObject(&b.line, record);
}

pf::Point Mean(const std::vector<pf::Point>& p) {
  pf::Point m{0, 0};
  for (const pf::Point& q : p) m = m + q;
  return m * (1.0 / static_cast<double>(p.size()));
}

// Triangulated about the mean of the triangles' centroids, else one body a
// 7-pixel band along each edge.
void BuildPoly(LineBuild& b, bool objectAtMean) {
  const std::vector<pf::Point>& p = b.line.points;
  const auto tris = Triangulate().process(p);
  if (!tris || tris->empty()) {
    Utils::trace("failed triangulating: " + std::to_string(p.size()) +
                 " type: " + std::to_string(b.line.type));
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
      const pf::Point a = p[i], c = p[(i + 1) % n];
      const double theta = std::atan2(c.y - a.y, c.x - a.x) + std::numbers::pi / 2;
      const pf::Point d{7 * std::cos(theta), 7 * std::sin(theta)};
      // Each body at its edge, where a float holds its corners closely.
      b2Body* body = NewBody(b.w, a, b.moves);
      AddPolygon(b, body, a, {a, c, c + d, a + d});
      Finish(b, body, {0, 0});
    }
    return;
  }
  pf::Point k{0, 0};
  const std::size_t t = tris->size() / 3;
  for (std::size_t i = 0; i < t * 3; ++i) k = k + *(*tris)[i] * (1.0 / 3);
  k = k * (1.0 / static_cast<double>(t));
  b.line.centrex = k.x;
  b.line.centrey = k.y;
  b2Body* body = NewBody(b.w, k, b.moves);
  for (std::size_t i = 0; i < t; ++i)
    AddPolygon(b, body, k, {*(*tris)[3 * i], *(*tris)[3 * i + 1], *(*tris)[3 * i + 2]});
  Finish(b, body, objectAtMean ? Mean(p) : pf::Point{0, 0});
}

// A band 100 pixels deep under each segment.
void BuildSurface(LineBuild& b) {
  const std::vector<pf::Point>& p = b.line.points;
  // The body at the mean of the points, where a float holds the pieces closely.
  const pf::Point at = Mean(p);
  b2Body* body = NewBody(b.w, at, b.moves);
  const pf::Point down{0, 100};
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    AddPolygon(b, body, at, {p[i], p[i + 1], p[i + 1] + down, p[i] + down});
  Finish(b, body, Mean(p));
}

// Every point where the engine can hold a body, the 100-pixel band below
// included.
bool Fit(const std::vector<pf::Point>& p) {
  for (const pf::Point& q : p)
    if (!Fits(ToB2((q + pf::Point{0, 100}) * kW2p)) || !Fits(ToB2(q * kW2p))) return false;
  return true;
}

}  // namespace

void PhysicsBase::BuildLines(bool withMaterials) {
  World* w = Current();
  Level* level = Levels::GetCurrent();
  if (!w || !level) return;
  for (const auto& lp : level->lines) {
    if (!lp || lp->type != 0) continue;
    EdLine& line = *lp;
    if (!Fit(line.points)) {
      Utils::trace("line " + line.id + ": a point not finite or out of range");
      continue;
    }
    if (!withMaterials) {
      if (line.points.size() < 3) continue;
      LineBuild b{*w, line, Game::GetPhysMaterialByName("average"), false};
      BuildPoly(b, false);
      continue;
    }
    const PolyMaterial* m = line.GetCurrentPolyMaterial();
    if (!m || line.points.empty()) {
      Utils::trace("line " + line.id + ": no material or no points");
      continue;
    }
    LineBuild b{*w, line, Game::GetPhysMaterialByName(m->materialName), !m->fixed};
    // A band or a drawn-only line is drawn about the place of its object.
    if (m->initType == "nophysics" || m->initType == "surface") {
      line.centrex = Mean(line.points).x;
      line.centrey = Mean(line.points).y;
    }
    if (m->initType == "nophysics") {
      GameObj* obj = GameObjects::AddObj(Mean(line.points).x, Mean(line.points).y, 0);
      if (obj && obj != GameObjects::Spare()) obj->InitPhysicsLineObject(&line, nullptr);
    } else if (m->initType == "surface") {
      if (line.points.size() >= 2) BuildSurface(b);
    } else if (m->initType == "poly") {
      if (line.points.size() >= 3) BuildPoly(b, true);
    }
  }
}
