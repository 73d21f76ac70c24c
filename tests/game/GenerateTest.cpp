// Generation ahead of the hero: the cursor stepping, the sparsity of the
// creature spacings, and what each generator places, from the shipped zones
// and from small documents of our own.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "support/RunFixture.h"

namespace {

using testing_support::TraceCapture;

std::vector<double> g_fired;
void Record(double x) { g_fired.push_back(x); }

TEST(GenerateStepping, FiresWhenTheDistanceSinceTheLastFiringPassesTheSpacing) {
  struct Case {
    double spacing, step, target;
    std::vector<double> fired;
    double accumulatorAfter;
  } cases[] = {
      // First on the 4th step (400 > 300, leaving 100), then every 3rd.
      {300, 100, 1000, {400, 700, 1000}, 100},
      // Exactly the spacing does not fire.
      {300, 150, 300, {}, 300},
      {300, 150, 450, {450}, 150},
      // A step equal to the spacing fires from the second step on.
      {100, 100, 400, {200, 300, 400}, 100},
      // A step above the spacing fires every step; the surplus piles up.
      {30, 100, 300, {100, 200, 300}, 210},
      // The cursor only moves while it is short of the target.
      {30, 100, 0, {}, 0},
  };
  for (const auto& c : cases) {
    g_fired.clear();
    double cursor = 0, accumulator = 0;
    Game::AdvanceGenerator(cursor, accumulator, c.target, c.step, c.spacing, Record);
    EXPECT_EQ(g_fired, c.fired) << c.spacing << " " << c.step << " " << c.target;
    EXPECT_EQ(accumulator, c.accumulatorAfter) << c.spacing << " " << c.step;
    EXPECT_GE(cursor, c.target);
  }
}

class GenerateTest : public RunFixture {
 protected:
  // A run under way with the hero at x, y; the generated objects cleared.
  void HeroAt(double x, double y = -330) {
    Game::StartLevel();
    GameVars::isLaunching = false;
    GameVars::disableFloaterGeneration = false;  // as every tick's object step leaves it
    Game::goPlayer->xpos = x;
    Game::goPlayer->ypos = y;
    baseline_ = CountActive();
    before_.clear();
    for (const auto& o : GameObjects::objs) before_.push_back(o->active);
  }
  // The objects made since HeroAt.
  std::vector<GameObj*> NewObjects() const {
    std::vector<GameObj*> out;
    for (std::size_t i = 0; i < GameObjects::objs.size(); i++)
      if (GameObjects::objs[i]->active && !before_[i]) out.push_back(GameObjects::objs[i].get());
    return out;
  }
  // The active objects made from the named definition.
  static std::vector<GameObj*> Made(std::string_view name) {
    std::vector<GameObj*> out;
    for (const auto& o : GameObjects::objs)
      if (o->active && o->physobj && o->physobj->name == name) out.push_back(o.get());
    return out;
  }
  // Replaces the definitions and zones with those of a document of our own
  // (before a run starts: objects link to their definitions).
  void UseDocument(const char* text) {
    ASSERT_TRUE(ExternalData::ParseText(doc_, text, "test"));
    Game::objectDefs->InitFromXml(doc_);
    Zones::InitFromXml(doc_.document_element());
    UpgradeItems::ResetEverything();
  }
  int baseline_ = 0;
  std::vector<bool> before_;
  pugi::xml_document doc_;
};

TEST_F(GenerateTest, CreatureSpacingsThinOutByZoneAndPastTheBestDistance) {
  struct Case {
    double x, best;
    std::int32_t launches;
    double m;
  } cases[] = {
      {0, 0, 1, 1},                              // not past the best distance
      {25000, 0, 1, 1},                          // past it, but not past 300 m
      {100000, 0, 1, 2},                         // early launches past 300 m and the best: doubled
      {200000, 0, 1, 1.1 * 2},                   // and one zone on
      {200000, 0, 5, 1.1 * 1.3},                 // later launches: the best-distance multiplier
      {200000, 300000, 5, 1.1},                  // short of the best: the zone alone
      {1300000, 9e9, 9, 1.1 * 1.1 * 1.1 * 1.1},  // the last play zone
  };
  for (const auto& c : cases) {
    HeroAt(c.x);
    GameVars::bestDistance = c.best;
    Stats::ResetStats();
    Stats::Add("Total Launches", c.launches);
    EXPECT_NEAR(Game::GetSparsityMultiplier(), c.m, 1e-12) << c.x << " " << c.launches;
  }
}

TEST_F(GenerateTest, CursorsRunToTheirTargetsBySteps) {
  struct Case {
    double xvel, nearCursor, farCursor;
  } cases[] = {{10, 1800, 10000}, {50, 1800, 10000}, {130, 1820, 10010}};
  for (const auto& c : cases) {
    HeroAt(0);
    Game::goPlayer->xvel = c.xvel;
    Game::GenerateObjectsInFront();
    ASSERT_EQ(Game::GenAdders.size(), 6u);
    EXPECT_EQ(Game::GenAdders[0], c.nearCursor) << c.xvel;
    EXPECT_EQ(Game::GenAdders[4], c.farCursor) << c.xvel;
  }
  // Held while the hero waits in the launcher.
  HeroAt(0);
  GameVars::isLaunching = true;
  Game::GenerateObjectsInFront();
  EXPECT_EQ(Game::GenAdders[0], 0);
  EXPECT_EQ(CountActive(), baseline_);
}

TEST_F(GenerateTest, TheGeneratorsOfEachMode) {
  struct Case {
    std::int32_t mode;
    std::vector<Game::GenFunction> fns;
  } cases[] = {
      {2,
       {Game::GenerateObjectsInFront_GenObject_CreatureGroup0, Game::GenerateObjectsInFront_GenParticle,
        Game::GenerateObjectsInFront_GenBackgroundObj}},
      {3, {Game::GenerateObjectsInFront_GenBackgroundObj_CaveGame}},
      {9, {}},
  };
  for (const auto& c : cases) {
    GameVars::gameMode = c.mode;
    Game::InitGenerateObjectsInFront();
    EXPECT_EQ(Game::GenFunctions, c.fns) << c.mode;
    EXPECT_EQ(Game::GenAdders.size(), c.fns.size());
  }
}

TEST_F(GenerateTest, ParticlesComeByTheHerosHeightBand) {
  // The first zone's particles: dandelions low, leaves in the middle, cloud
  // wisps high; the ceiling is 12000.
  DisplayObj* lo = GraphicObjects::GetDisplayObjByName("particle_dandelion");
  DisplayObj* med = GraphicObjects::GetDisplayObjByName("particle_leaf");
  DisplayObj* hi = GraphicObjects::GetDisplayObjByName("particle_cloudwisp");
  struct Case {
    double y;
    std::set<DisplayObj*> clips;
  } cases[] = {{0, {lo}},      {-0.33 * 12000, {lo, med}},
               {-5000, {med}}, {-0.66 * 12000, {med, hi}},
               {-12000, {hi}}, {-12001, {}}};
  for (const auto& c : cases) {
    HeroAt(0, c.y);
    for (int i = 0; i < 40; i++) Game::GenerateObjectsInFront_GenParticle(1000 + i);
    std::set<DisplayObj*> seen;
    for (GameObj* p : Made("obj_particle")) {
      seen.insert(p->dobj);
      double bottom = p->dobj == lo ? 0 : p->dobj == med ? -3960 : -7920;
      double top = p->dobj == lo ? -3960 : p->dobj == med ? -7920 : -12000;
      EXPECT_LE(p->ypos, bottom);
      EXPECT_GT(p->ypos, top - 1e-9);
      EXPECT_LT(p->frame, p->dobj->GetNumFrames());
      EXPECT_GE(p->zpos, 215);
      EXPECT_LT(p->zpos, 225);
    }
    EXPECT_EQ(seen, c.clips) << c.y;
  }
}

TEST_F(GenerateTest, CreaturesComeFromTheHerosZoneOntoThePlayLane) {
  HeroAt(0);
  for (int i = 0; i < 30; i++) Game::GenerateObjectsInFront_GenObject_CreatureGroup0(5000 + i);
  GameVars::disableFloaterGeneration = true;
  for (int i = 0; i < 30; i++) Game::GenerateObjectsInFront_GenObject_CreatureGroup1(6000);
  GameVars::disableFloaterGeneration = false;
  for (int i = 0; i < 30; i++) Game::GenerateObjectsInFront_GenObject_CreatureGroup1(7000);
  const Zone& meadow = Zones::GetZoneByIndex(0);
  int ground = 0, air = 0;
  for (GameObj* o : NewObjects()) {
    const ZoneCreature* c = nullptr;
    for (const ZoneCreature& z : meadow.creatures)
      if (z.name == o->physobj->name) c = &z;
    ASSERT_NE(c, nullptr) << o->physobj->name << " is no creature of the zone";
    if (c->group == 0) {
      ground++;
      EXPECT_GE(o->xpos, 5000);
      EXPECT_LT(o->xpos, 5030);
      EXPECT_GE(o->zpos, 200);
      EXPECT_LE(o->zpos, 240);
    } else {
      air++;
      EXPECT_EQ(o->xpos, 7000) << "none while floaters are held back";
    }
  }
  // The ground chances add up to 95 % and the air ones to 75 %.
  EXPECT_GT(ground, 20);
  EXPECT_GT(air, 12);
}

TEST_F(GenerateTest, PickupsLandAheadOfTheCursor) {
  HeroAt(0);
  for (int i = 0; i < 400; i++) Game::GenerateObjectsInFront_GenBiscuit(10000);
  auto floor = Made("obj_floor_biscuits"), floater = Made("obj_floater_biscuits");
  EXPECT_FALSE(floor.empty());
  EXPECT_FALSE(floater.empty());
  // About one in ten at the chance of 100 in 1000.
  EXPECT_LT(floor.size() + floater.size(), 80u);
  for (auto* list : {&floor, &floater})
    for (GameObj* b : *list) {
      EXPECT_GE(b->xpos, 10100);
      EXPECT_LE(b->xpos, 15000);
    }
}

constexpr const char* kZonesDoc = R"(<data>
  <physobj name="obj_prop" initfunction="InitBackgoundObject"><graphic clip="scenery_fence" scale="2" /></physobj>
  <physobj name="obj_spec1" initfunction="InitFloater_Normal">
    <vellup name="Air Shark" upgrade="1,0" /><graphic clip="Test_Critter" />
  </physobj>
  <physobj name="obj_spec2" initfunction="InitFloater_Normal">
    <vellup name="UFO" upgrade="2,0" /><graphic clip="Test_Critter" />
  </physobj>
  <background_groups>
    <bggroup name="g_ok"><obj name="obj_prop" scale="1,1.5" /><obj name="obj_undefined" /></bggroup>
    <bggroup name="g_empty" />
  </background_groups>
  <z_zones><zzone name="b" zrange="100,200" /></z_zones>
  <gamezones>
    <gamezone name="one" length="1000">
      <bgarea bgobjgroup="nosuch" zzone="b" />
      <bgarea bgobjgroup="g_empty" zzone="b" />
      <bgarea bgobjgroup="g_ok" zzone="nosuch" />
      <bgarea bgobjgroup="g_ok" zzone="b" />
      <bgarea x0="50" x1="100" bgobjgroup="g_ok" zzone="b" />
    </gamezone>
    <gamezone name="two" length="1000" />
    <gamezone name="rest" />
  </gamezones>
</data>)";

TEST_F(GenerateTest, SceneryAreasNamingNothingOrAnEmptyGroupAreSkipped) {
  UseDocument(kZonesDoc);
  HeroAt(0);
  for (int i = 0; i < 200; i++) Game::GenerateObjectsInFront_GenBackgroundObj(3000);
  auto props = Made("obj_prop");
  EXPECT_EQ(NewObjects().size(), props.size()) << "only the one good area places";
  EXPECT_GT(props.size(), 25u);
  EXPECT_LT(props.size(), 75u) << "half the firings, and half of those pick the defined item";
  for (GameObj* p : props) {
    EXPECT_EQ(p->xpos, 3000);
    EXPECT_GE(p->zpos, 320);
    EXPECT_LT(p->zpos, 420);
    EXPECT_GE(p->scale, 2);
    EXPECT_LT(p->scale, 3);
  }
  // Halfway through the zone the area of its second half places too.
  HeroAt(60000);
  for (int i = 0; i < 200; i++) Game::GenerateObjectsInFront_GenBackgroundObj(63000);
  EXPECT_GT(Made("obj_prop").size(), props.size() * 3 / 2);
}

TEST_F(GenerateTest, ASpecialComesOnlyWhenItsShopLevelIsUpAndNoneIsOnTheWay) {
  UseDocument(kZonesDoc);
  HeroAt(0);
  UpgradeItems::GetItemByName("creature1")->level = 7;  // chance 200 in 1000
  TraceCapture trace;
  for (int i = 0; i < 300; i++) Game::GenerateObjectsInFront_GenSpecialObject(4000 + i);
  auto made = Made("obj_spec1");
  ASSERT_EQ(made.size(), 1u) << "one on the way keeps the next away";
  EXPECT_TRUE(Made("obj_spec2").empty()) << "its shop level is 0";
  std::vector<std::string> added;
  for (const auto& l : trace.lines())
    if (l.rfind("Added special: ", 0) == 0) added.push_back(l);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(std::regex_match(added[0], std::regex("Added special: obj_spec1: [0-9]+ / 200"))) << added[0];
  EXPECT_GE(made[0]->xpos, 4000);

  // Nothing while the hero rides.
  made[0]->active = false;
  Game::goPlayer->scale = Game::goPlayer->origScale * 2;
  for (int i = 0; i < 300; i++) Game::GenerateObjectsInFront_GenSpecialObject(4000);
  EXPECT_TRUE(Made("obj_spec1").empty());
}

}  // namespace
