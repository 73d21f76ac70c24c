// A level's polygon lines into bodies by material, each with its line
// object; the material-free builder; lines the engine could not take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/EdLine.h"
#include "game/Game.h"
#include "game/Levels.h"
#include "game/PolyMaterials.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "physics/PhysicsBase.h"
#include "physics/PhysicsFixture.h"
#include "support/TestSupport.h"

namespace {

// Builds a one-line level for a check, runs the game's line builder on it and looks at the objects
// and bodies that come out. Build stores the level in Levels::list, calls Game::InitLines or
// InitLines1 and gathers the line objects from the GameObjects pool; Body then reads an object's
// first body. World, pool, materials and levels are global, so a test that builds repeatedly
// renews the world and the pool in between, or the earlier line's objects would be counted too.
// Bodies hold metres, at 20 pixels each, and are turned back into pixels to be compared.
PolyMaterial Material(const std::string& name, const std::string& kind, bool fixed) {
  PolyMaterial m;
  m.name = name;
  m.materialName = "test";
  m.fixed = fixed;
  m.initType = kind;
  return m;
}

const std::vector<pf::Point> kSquare{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
// The side from (100, 0) to (0, 100) crosses the closing side from (100, 100) to (0, 0) at (50,
// 50), so this outline comes out as one body a side instead of one polygon.
const std::vector<pf::Point> kBowTie{{0, 0}, {100, 0}, {0, 100}, {100, 100}};
// Three kinds of centre differ on this outline: its points average (50, 50), its triangles'
// centroids (41.67, 45.83), and its area balances at (41.67, 41.67). On the square they coincide,
// so a mix-up would not show there.
const std::vector<pf::Point> kL{{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}};

class LevelLinesTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObjects::InitOnce(16);
    // Build picks from these by name. "rock" and "mud" differ only in being fixed, so a difference
    // between their bodies comes from that flag alone.
    PolyMaterials::list = {Material("rock", "poly", true), Material("mud", "poly", false),
                           Material("lawn", "surface", true), Material("paint", "nophysics", true),
                           Material("odd", "other", true)};
  }
  void TearDown() override {
    Levels::list.clear();
    PolyMaterials::list.clear();
    PhysicsFixture::TearDown();
  }
  // A level of one line, built; its line objects in slot order.
  std::vector<GameObj*> Build(std::vector<pf::Point> points, const std::string& material,
                              bool withMaterials = true, std::int32_t type = 0) {
    Level level;
    level.fullyLoaded = true;
    // The fixture and the level share this one EdLine. That lets a test read the centre the
    // builder wrote into it, and compare its address with an object's linkedPhysLine.
    line = std::make_shared<EdLine>();
    line->id = "l";
    line->type = type;
    line->points = std::move(points);
    line->objParameters.SetParam("line_material", material);
    level.lines = {line};
    Levels::list = {level};
    Levels::currentIndex = 0;
    if (withMaterials)
      Game::InitLines();
    else
      Game::InitLines1();
    std::vector<GameObj*> out;
    // The whole pool is scanned, so line objects still active from an earlier build would be
    // returned as well.
    for (auto& o : GameObjects::objs)
      if (o->active && o->isPolyObject) out.push_back(o.get());
    return out;
  }
  static PhysicsBase::BodyInfo Body(const GameObj& o) {
    PhysicsBase::BodyInfo info;
    // This has to be EXPECT: a fatal ASSERT returns without a value, which a function returning
    // BodyInfo cannot do. After a failure the test goes on with info as the call left it.
    EXPECT_TRUE(PhysicsBase::GetBodyInfo(o, 0, info));
    return info;
  }
  std::shared_ptr<EdLine> line;
  testing_support::TraceCapture quiet;
};

TEST_F(LevelLinesTest, WhatEachLineBuilds) {
  struct Case {
    const char* what;
    std::vector<pf::Point> points;
    const char* material;
    std::int32_t type;
    std::size_t objects;
    // A polygon of n corners is cut into n - 2 triangles, 2 for the square and 4 for the L; a band
    // has one fixture for each segment that is not upright; an edge body has one.
    std::int32_t fixtures;  // of the first object's body; -1 for none
    // Objects with edge bodies are expected at (0, 0), although the bow tie's points average (50,
    // 50).
    pf::Point at;           // the first object
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // 1e40 is a finite double, but the largest float is about 3.4e38, and even at 20 pixels a metre
  // 5e38 is left, so such lines build nothing. The repeated corner has four sides counting the
  // closing one; one has no length, which leaves three bodies.
  const std::vector<Case> cases{
      {"square poly", kSquare, "rock", 0, 1, 2, {50, 50}},
      {"L poly, the object at the points' mean", kL, "rock", 0, 1, 4, {50, 50}},
      {"bow tie: edge bodies", kBowTie, "rock", 0, 4, 1, {0, 0}},
      {"surface of 3", {{0, 0}, {100, 20}, {200, 0}}, "lawn", 0, 1, 2, {100, 20.0 / 3}},
      {"surface of 1", {{0, 0}}, "lawn", 0, 0, -1, {}},
      // Away from x = 0 the band's corners round to a small area in
      // absolute coordinates, which the engine's own test refuses.
      {"surface, a vertical segment skipped",
       {{157, 0}, {157, 37}, {257, 37}},
       "lawn",
       0,
       1,
       1,
       {571.0 / 3, 74.0 / 3}},
      {"nophysics", kSquare, "paint", 0, 1, -1, {50, 50}},
      {"another kind", kSquare, "odd", 0, 0, -1, {}},
      {"a path line", kSquare, "rock", 1, 0, -1, {}},
      {"no material", kSquare, "none", 0, 0, -1, {}},
      {"no points", {}, "rock", 0, 0, -1, {}},
      {"a point not finite", {{0, 0}, {kNaN, 0}, {0, 100}}, "rock", 0, 0, -1, {}},
      {"a point beyond a float", {{0, 0}, {1e40, 0}, {0, 100}}, "rock", 0, 0, -1, {}},
      {"a band beyond a float", {{1e40, 0}, {1e40, 10}, {2e40, 10}}, "lawn", 0, 0, -1, {}},
      {"a repeated corner: edge bodies, the empty edge skipped",
       {{0, 0}, {100, 0}, {100, 0}, {0, 100}},
       "rock",
       0,
       3,
       1,
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(16);
    const std::vector<GameObj*> objs = Build(c.points, c.material, true, c.type);
    ASSERT_EQ(objs.size(), c.objects);
    if (objs.empty()) continue;
    EXPECT_NEAR(objs[0]->xpos, c.at.x, 1e-6);
    EXPECT_NEAR(objs[0]->ypos, c.at.y, 1e-6);
    EXPECT_EQ(objs[0]->linkedPhysLine, line.get());
    // A count below zero means the object must exist without a body, as a "nophysics" line does.
    if (c.fixtures < 0) {
      EXPECT_TRUE(objs[0]->bodies.empty());
      continue;
    }
    EXPECT_EQ(Body(*objs[0]).fixtures, c.fixtures);
    // Counting fixtures does not put them to use; a few steps make the engine work with the new
    // bodies while the case's name is still in the trace.
    for (int i = 0; i < 5; ++i) PhysicsBase::Step();
  }
}

// Upright segments anywhere along a level: none reaches the engine, the
// band's other pieces do.
TEST_F(LevelLinesTest, UprightSegmentsOfABandAreSkippedWherever) {
  for (double x : {0.0, 1.0, 3.0, 7.0, 29.0, 157.0, 313.0, 1001.0, 18000.0, 123457.0})
    for (double h : {1.0, 37.0, 50.0, 99.0}) {
      SCOPED_TRACE(testing::Message() << "x " << x << ", height " << h);
      PhysicsBase::InitPhysicsWorld();
      GameObjects::InitOnce(16);
      // The band hangs straight down from its line, so the piece under the upright segment has no
      // width. Only the flat segment, 100 pixels long, is left to give a fixture.
      const std::vector<GameObj*> objs = Build({{x, 0}, {x, h}, {x + 100, h}}, "lawn");
      ASSERT_EQ(objs.size(), 1u);
      EXPECT_EQ(Body(*objs[0]).fixtures, 1);
    }
}

// Far along a level, moving bands and edge bodies, and fixed ones set free,
// take their mass (which the engine asserts has an inertia about its centre):
// their bodies are not made at the origin.
TEST_F(LevelLinesTest, FarLinesMoveLikeNearOnes) {
  PolyMaterials::list.push_back(Material("loose", "surface", false));
  struct Case {
    const char* what;
    std::vector<pf::Point> points;
    const char* material;
    bool setFree;
    double mass;  // of the first body, kilograms
  };
  for (double x : {0.0, 18000.0, 250000.0}) {
    SCOPED_TRACE(testing::Message() << "at x " << x);
    // With density 1, a band 40 pixels long and 100 deep is 2 x 5 metres and weighs 10. An edge of
    // the same length is 0.35 metres thick and weighs 0.7. None of this may depend on x.
    const std::vector<Case> far{
        {"a moving band", {{x, 0}, {x + 40, 0}}, "loose", false, 2 * 5},
        {"a fixed band set free", {{x, 0}, {x + 40, 0}}, "lawn", true, 2 * 5},
        {"a moving edge body", {{x, 0}, {x + 40, 0}, {x, 40}, {x + 40, 40}}, "mud", false, 2 * 0.35},
        {"a fixed edge body set free", {{x, 0}, {x + 40, 0}, {x, 40}, {x + 40, 40}}, "rock", true, 2 * 0.35},
    };
    for (const Case& c : far) {
      SCOPED_TRACE(c.what);
      PhysicsBase::InitPhysicsWorld();
      GameObjects::InitOnce(16);
      const std::vector<GameObj*> objs = Build(c.points, c.material);
      ASSERT_FALSE(objs.empty());
      // This comes before the mass is read, because a fixed body reports a mass of 0.
      if (c.setFree) objs[0]->SetBodyFixed(-1, false);
      EXPECT_NEAR(Body(*objs[0]).mass, c.mass, 1e-3);
      for (int i = 0; i < 3; ++i) PhysicsBase::Step();
      // The first segment runs from x to x + 40, so its middle is at x + 20. Only x is compared,
      // since a free body may fall during the steps.
      EXPECT_NEAR(Body(*objs[0]).x * PhysicsBase::p2w, x + 20, 1);
    }
  }
}

TEST_F(LevelLinesTest, TheCentreIsTheMeanOfTheTriangleCentroids) {
  const std::vector<GameObj*> objs = Build(kL, "rock");
  ASSERT_EQ(objs.size(), 1u);
  // Each of the four triangles counts alike, whatever its size. Weighting them by area would move
  // y from 45.83 to 41.67, so this expectation tells the two rules apart.
  EXPECT_NEAR(line->centrex, 41.6667, 1e-3);
  EXPECT_NEAR(line->centrey, 45.8333, 1e-3);
  EXPECT_NEAR(Body(*objs[0]).x * PhysicsBase::p2w, 41.6667, 1e-3);
}

// Drawn about their objects' places, bands and drawn-only lines keep the
// mean of their points as their centre, so they are drawn at their points.
TEST_F(LevelLinesTest, BandsAndDrawnOnlyLinesAreCentredOnTheirObjects) {
  for (const char* material : {"lawn", "paint"}) {
    SCOPED_TRACE(material);
    PhysicsBase::InitPhysicsWorld();
    GameObjects::InitOnce(16);
    // On the L the points' mean (50, 50) is not the triangles' mean, so a centre computed the
    // polygon way would fail the exact comparisons below.
    const std::vector<GameObj*> objs = Build(kL, material);
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(line->centrex, objs[0]->xpos);
    EXPECT_EQ(line->centrey, objs[0]->ypos);
  }
}

TEST_F(LevelLinesTest, ASurfaceReachesAHundredPixelsDown) {
  const std::vector<GameObj*> objs = Build({{0, 0}, {100, 0}}, "lawn");
  ASSERT_EQ(objs.size(), 1u);
  // Given mass, its centre lies half the band down.
  objs[0]->SetBodyFixed(0, false);
  EXPECT_NEAR(objs[0]->GetBodyWorldCenter(0).y * PhysicsBase::p2w, 50, 1e-3);
}

TEST_F(LevelLinesTest, MaterialsDecideTheMass) {
  const std::vector<GameObj*> fixed = Build(kSquare, "rock");
  EXPECT_EQ(Body(*fixed[0]).mass, 0);
  EXPECT_TRUE(Body(*fixed[0]).isStatic);
  // Without a fresh world and pool the "rock" object would still be active, and moving[0] could be
  // that one.
  PhysicsBase::InitPhysicsWorld();
  GameObjects::InitOnce(16);
  const std::vector<GameObj*> moving = Build(kSquare, "mud");
  EXPECT_NEAR(Body(*moving[0]).mass, 25, 1e-3);  // 5 x 5 metres of density 1
  EXPECT_TRUE(Body(*moving[0]).awake);
}

TEST_F(LevelLinesTest, TheMaterialFreeBuilderMakesStaticPolygonsAtTheOrigin) {
  Game::physMaterials.push_back({"average", 2, 0.5, 0});
  // "mud" is a moving material, yet this builder must give a static body, and the object stands at
  // (0, 0) instead of the points' mean (50, 50).
  const std::vector<GameObj*> objs = Build(kSquare, "mud", false);
  ASSERT_EQ(objs.size(), 1u);
  EXPECT_EQ(objs[0]->xpos, 0);
  EXPECT_EQ(objs[0]->ypos, 0);
  EXPECT_TRUE(Body(*objs[0]).isStatic);
  PhysicsBase::InitPhysicsWorld();
  GameObjects::InitOnce(16);
  // Two points enclose no area, so no object is made.
  EXPECT_TRUE(Build({{0, 0}, {100, 0}}, "mud", false).empty());
}

}  // namespace
