// Game objects made from their definitions by name: the three spawns'
// slots, depths and scales, the set-up calls by name, names and definitions
// that cannot be spawned, and the shipped data's names against the method
// table and the clip library.
#include <gtest/gtest.h>

#include <set>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "platform/Library.h"
#include "support/RunFixture.h"

namespace {

using testing_support::TraceCapture;

// Spawns objects by name, first from a small document of five definitions and then against the
// shipped data, and checks what comes back. SpawnTest's set-up swaps kDoc's definitions into
// Game::objectDefs and empties the pool, so slot numbers and active counts start from a known
// state, while ShippedDataTest keeps what RunFixture leaves in place. The definitions, the pool
// and its spare object are global, so a test that changes one of them affects the spawns that
// follow it. Messages are checked through a TraceCapture, which has to exist before the call that
// writes them.
constexpr const char* kDoc = R"(<data>
  <physobj name="obj_a" initfunction="InitFloor">
    <graphic clip="Test_Critter" frame="3" zoffset="7" scale="2.5" />
    <graphic clip="scenery_fence" />
  </physobj>
  <physobj name="obj_first"><graphic clip="Test_Critter" frame="1" /></physobj>
  <physobj name="obj_bad_init" initfunction="NoSuchMethod"><graphic clip="Test_Critter" frame="2" /></physobj>
  <physobj name="obj_setup" initfunction="InitFloor">
    <graphic clip="Test_Critter" gameobjfunction="InitBackgoundObject_Air" gameobjvars="a=1" />
  </physobj>
  <physobj name="obj_no_graphic" initfunction="InitFloor" />
</data>)";

class SpawnTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // The base set-up has to come first: Game::objectDefs is dereferenced below without a check,
    // and clearing the pool last gives the first spawn slot 0.
    ASSERT_TRUE(ExternalData::ParseText(doc_, kDoc, "test"));
    Game::objectDefs->InitFromXml(doc_);
    GameObjects::ClearAll();
    Game::zsortoffset = 0;
  }
  pugi::xml_document doc_;
};

TEST_F(SpawnTest, TheThreeSpawnsDifferInSlotDepthAndScale) {
  // Only the plain spawn uses this offset: zoffset 7 plus 0.03 gives 7.03. The road spawns take
  // their depth from the caller, so theirs stays at exactly 300.
  Game::zsortoffset = 0.03;
  GameObj* plain = Game::AddGameObjectAt("obj_a", 10, -20, 90, 1, "inst", "p=1", "id7");
  GameObj* road = Game::AddRoadGameObjectAt("obj_a", 10, -20, 300, 0, 1);
  // This spawn searches for a free slot from the end of the pool, so it lands in the last one
  // although slot 2 is free. Its scale is the 2 asked for times the graphic's 2.5, which makes 5.
  GameObj* back = Game::AddRoadGameObjectAtBackwards("obj_a", 10, -20, 300, 0, 2);
  ASSERT_TRUE(plain && road && back);
  EXPECT_EQ(plain->listIndex, 0);
  EXPECT_EQ(road->listIndex, 1);
  EXPECT_EQ(back->listIndex, Defs::maxGameObjects - 1);
  EXPECT_DOUBLE_EQ(plain->zpos, 7.03) << "the graphic's depth plus the sort offset";
  EXPECT_EQ(road->zpos, 300);
  EXPECT_EQ(plain->scale, 1) << "the plain spawn keeps the scale asked for";
  EXPECT_EQ(road->scale, 2.5) << "the road spawns multiply the graphic's in";
  EXPECT_EQ(back->scale, 5);
  for (GameObj* o : {plain, road, back}) {
    EXPECT_EQ(o->dobj, GraphicObjects::GetDisplayObjByName("Test_Critter")) << "the first graphic";
    EXPECT_EQ(o->frame, 2) << "frames are counted from 1 in the data";
    EXPECT_EQ(o->physobj, Game::objectDefs->FindByName("obj_a"));
    EXPECT_FALSE(o->visible) << "its init method ran";
    EXPECT_EQ(o->xpos, 10);
    EXPECT_EQ(o->starty, -20);
  }
  // The angle goes in as 90 degrees and is kept in radians, hence half of pi and a tolerance.
  EXPECT_NEAR(plain->dir, 3.14159265358979 / 2, 1e-12);
  EXPECT_EQ(plain->initParams, "p=1");
  EXPECT_EQ(plain->id, "id7");
  GameObj* first = Game::AddGameObjectAt("obj_first", 0, 0, 0, 1);
  EXPECT_EQ(first->frame, 0);
}

TEST_F(SpawnTest, AMissingInitMethodIsReportedWhenDebugPrintingAndSkipped) {
  // Both passes expect the same usable object; only the trace line depends on the flag. An unknown
  // init method must not cost the caller its object.
  for (bool debug : {false, true}) {
    Game::debugPrint = debug;
    TraceCapture trace;
    GameObj* o = Game::AddRoadGameObjectAt("obj_bad_init", 0, 0, 220, 0, 1);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->active);
    EXPECT_EQ(o->frame, 1);
    EXPECT_NE(o->dobj, nullptr);
    EXPECT_EQ(trace.contains("init function doesn't exist: NoSuchMethod"), debug);
    // Without an init method at all.
    EXPECT_NE(Game::AddRoadGameObjectAt("obj_first", 0, 0, 220, 0, 1), nullptr);
    EXPECT_EQ(trace.contains("init function doesn't exist: "), debug);
  }
  // The flag is global and SpawnTest's own set-up does not reset it, so it is put back here for
  // the tests that follow.
  Game::debugPrint = false;
}

TEST_F(SpawnTest, TheGraphicsSetUpRunsBeforeTheInitMethod) {
  GameObj* o = Game::AddRoadGameObjectAt("obj_setup", 0, 0, 220, 0, 1);
  ASSERT_NE(o, nullptr);
  // The two set-up calls leave different marks: the graphic's sets is3DObject and moves the object
  // up from the y of 0 asked for, and the init method hides it.
  EXPECT_TRUE(o->is3DObject) << "the graphic's set-up";
  EXPECT_LE(o->ypos, -3000);
  EXPECT_FALSE(o->visible) << "then the init method";
  EXPECT_EQ(o->initFunctionVarString, "") << "the init method's own parameters last";
}

// A name that cannot be spawned hands back the pool's inactive spare, so a
// caller that sets the object up goes on safely and nothing reaches play.
TEST_F(SpawnTest, NamesThatCannotBeSpawnedGetTheInactiveSpare) {
  // There are two ways to fail: the name is not found at all, or it is found but its definition
  // has no graphic to take a clip, frame and scale from.
  struct Case {
    const char* name;
    const char* trace;
  } cases[] = {{"obj_nowhere", "spawn: no object definition named obj_nowhere"},
               {"obj_no_graphic", "spawn: object definition obj_no_graphic has no graphic"}};
  for (const auto& c : cases) {
    TraceCapture trace;
    GameObj* got[] = {Game::AddGameObjectAt(c.name, 0, 0, 0, 1),
                      Game::AddRoadGameObjectAt(c.name, 0, 0, 0, 0, 1),
                      Game::AddRoadGameObjectAtBackwards(c.name, 0, 0, 0, 0, 1)};
    for (GameObj* o : got) {
      // Compared by address, so all three spawns must return the one shared spare. The fatal check
      // also stops the test before the loop writes to some other object.
      ASSERT_EQ(o, GameObjects::spareObject.get()) << c.name;
      EXPECT_FALSE(o->active) << c.name;
      o->xpos = 100;  // what the generators do with what they get
    }
    EXPECT_TRUE(trace.contains(c.trace)) << c.name;
    EXPECT_EQ(CountActive(), 0) << c.name;
  }
  // The spare stays out of play: the pool's pass never reaches it.
  GameObjects::spareObject->updateFunction = [] { FAIL() << "the spare was updated"; };
  GameObjects::Update();
  // The spare is shared by later failed spawns, so the failing callback is taken off before the
  // level start below, where such spawns are expected.
  GameObjects::spareObject->updateFunction = nullptr;
  // A level start and a flight with none of their definitions there go on.
  StartAndLaunch();
  Tick(200);
  // kDoc has no obj_floor, so the level start stores the spare as the floor. Code that uses
  // goFloor then has an object to work on instead of a null pointer.
  EXPECT_EQ(Game::goFloor, GameObjects::spareObject.get());
  EXPECT_GT(Game::goPlayer->xpos, 0);
  // A particle whose clip the library lacks is made without a picture.
  Game::objectDefs->InitFromXml(ExternalData::xml);
  // The shipped definitions are back, so the particle's own definition is found and the clip is
  // the one thing missing. The level start makes objects of its own, which is why the count is
  // compared with the one before.
  Game::StartLevel();
  int before = CountActive();
  Game::AddParticleObj("no_such_clip", 0, -100, 500);
  EXPECT_EQ(CountActive(), before + 1);
}

TEST_F(SpawnTest, AFullPoolHandsBackTheInactiveSpare) {
  // Takes up every slot. Since obj_a itself can be spawned, the spare returned below is due to the
  // full pool alone.
  for (int i = 0; i < Defs::maxGameObjects; i++) GameObjects::AddObj(0, 0, 0);
  TraceCapture trace;
  GameObj* o = Game::AddRoadGameObjectAt("obj_a", 0, 0, 0, 0, 1);
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->active);
  EXPECT_EQ(o, GameObjects::spareObject.get());
  EXPECT_TRUE(trace.contains("ERROR! NO FREE OBJECTS"));
}

// The shipped objects data against the method table and the clip library.
class ShippedDataTest : public RunFixture {};

TEST_F(ShippedDataTest, EveryNamedMethodIsInTheTable) {
  for (const PhysObj& def : Game::objectDefs->list) {
    // Fatal because the next line dereferences the optional name.
    ASSERT_TRUE(def.initFunctionName.has_value()) << def.name;
    EXPECT_NE(GameObj::FindMethod(*def.initFunctionName), nullptr)
        << def.name << ": " << *def.initFunctionName;
    for (const PhysObj_Graphic& g : def.graphics) {
      // A graphic may do without a set-up call, so an empty name is passed over and not looked up.
      if (g.goInitFuntion.empty()) continue;
      EXPECT_NE(GameObj::FindMethod(g.goInitFuntion), nullptr) << def.name;
    }
  }
  {
    TraceCapture trace;
    EXPECT_EQ(GameObj::ReportUnboundNames(Game::objectDefs->list), 0);
    // The message calls front() on the lines, which is fine because it is evaluated only when the
    // check fails, that is when there is at least one line.
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front();
  }
  std::set<std::string_view> names;
  for (const auto& m : GameObj::namedMethods) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(names.insert(m.name).second) << "twice: " << m.name;
    EXPECT_NE(m.method, nullptr) << m.name;
  }
}

// Every "%" constant the shipped definitions name is there, and every
// definition the hero can meet carries its game values.
TEST_F(ShippedDataTest, ReadsWithoutAMissingConstant) {
  TraceCapture trace;
  // A separate set of definitions is loaded under the capture, because the messages are written
  // during loading. Game::objectDefs is left alone.
  PhysObjs defs;
  defs.InitFromXml(ExternalData::xml);
  for (const std::string& line : trace.lines())
    EXPECT_EQ(line.find("names no constant"), std::string::npos) << line;
  for (const PhysObj& def : defs.list) {
    const std::string init = def.initFunctionName.value_or("");
    // Matching by prefix takes in the variants of the three families as well, while the boss must
    // match exactly. A definition without an init method becomes an empty string here and is
    // skipped.
    if (init.starts_with("InitGummy") || init.starts_with("InitFloater") || init.starts_with("InitFloor") ||
        init == "InitBoss") {
      EXPECT_FALSE(trace.contains("objects data: " + def.name + " has no vellup")) << def.name;
    }
  }
}

TEST_F(ShippedDataTest, EverythingTheGameMakesByNameIsDefinedAndDrawn) {
  // Returns the reason as text, so a failed comparison prints what is wrong. Only the first
  // graphic is looked at, since that is the one a spawn uses, and the definition is tested for
  // null before its graphics are read.
  auto drawn = [](const std::string& name) {
    const PhysObj* def = Game::objectDefs->FindByName(name);
    if (!def || def->graphics.empty()) return std::string("no definition with a graphic");
    if (!pf::Library::Has(def->graphics.front().graphicName))
      return "no clip " + def->graphics.front().graphicName;
    return std::string();
  };
  for (const char* name : {"obj_best_distance_marker", "obj_boss", "obj_ceiling_shuttle", "obj_particle",
                           "obj_floater_biscuits", "obj_floor_biscuits"})
    EXPECT_EQ(drawn(name), "") << name;
  // The floor is only required to be defined; unlike the names above, its clip is not checked.
  EXPECT_NE(Game::objectDefs->FindByName("obj_floor"), nullptr);
  for (const Zone& z : Zones::list) {
    for (const ZoneCreature& c : z.creatures) EXPECT_EQ(drawn(c.name), "") << z.name << ": " << c.name;
    for (const ParticleZone& p : z.particleZones)
      EXPECT_TRUE(pf::Library::Has(p.mcName)) << z.name << ": " << p.mcName;
    for (const ZoneBackgroundObjArea& a : z.objAreas) {
      EXPECT_NE(Zones::GetBackgroundGroup(a.backgroundGroup), nullptr) << z.name << ": " << a.backgroundGroup;
      EXPECT_NE(Zones::GetZZone(a.z_zone), nullptr) << z.name << ": " << a.z_zone;
    }
  }
  for (const BackgroundGroup& g : Zones::backgroundGroups) {
    // An empty group would have no item to pick, and a random pick from it returns null.
    EXPECT_FALSE(g.objects.empty()) << g.name;
    for (const BackgroundGroupItem& item : g.objects)
      EXPECT_EQ(drawn(item.name), "") << g.name << ": " << item.name;
  }
}

}  // namespace
