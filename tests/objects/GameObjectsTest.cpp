// The pool: which slot each end hands out, the full pool's spare, what a
// hand-out sets, the kill pass, the look-ups and the flat drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/EdLine.h"
#include "game/Game.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "road/SceneClips.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

class GameObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameObjects::InitOnce(6); }
  void TearDown() override { GameObjects::InitOnce(0); }
};

// 'f' takes the lowest free slot, 'b' the highest, a digit frees that slot;
// each hand-out's slot in order (-1: the spare).
TEST_F(GameObjectsTest, HandOutsTakeTheLowestOrTheHighestFreeSlot) {
  struct Case {
    const char* ops;
    std::vector<int> want;
  } cases[] = {
      {"ffff", {0, 1, 2, 3}},
      {"bbbb", {5, 4, 3, 2}},
      {"fbfb", {0, 5, 1, 4}},
      {"ffffff2f4f", {0, 1, 2, 3, 4, 5, 2, 4}},
      {"ffffff13bb", {0, 1, 2, 3, 4, 5, 3, 1}},
      {"ffffff0b5f", {0, 1, 2, 3, 4, 5, 0, 5}},
      {"fffffffb", {0, 1, 2, 3, 4, 5, -1, -1}},
  };
  for (const auto& c : cases) {
    TraceCapture quiet;
    GameObjects::ClearAll();
    std::vector<int> got;
    for (const char* p = c.ops; *p; p++) {
      if (*p >= '0' && *p <= '9') {
        GameObjects::objs[std::size_t(*p - '0')]->active = false;
        continue;
      }
      GameObj* o = *p == 'f' ? GameObjects::AddObj(1, 2, 3) : GameObjects::AddObjBackwards(1, 2, 3);
      got.push_back(o == GameObjects::spareObject.get() ? -1 : o->listIndex);
    }
    EXPECT_EQ(got, c.want) << c.ops;
  }
}

// Emptying the pool frees every slot whatever it held: the next hand-outs
// start again at 0 and at the top, and a slot freed still marked for
// removal is handed out like any other, unmarked.
TEST_F(GameObjectsTest, AfterClearAllTheEndsStartAgain) {
  for (int i = 0; i < 6; i++) GameObjects::AddObj(0, 0, 0)->name = "old";
  GameObjects::objs[0]->killed = true;
  GameObjects::objs[0]->removeFunction = [] { FAIL() << "ClearAll runs no removal"; };
  GameObjects::ClearAll();
  EXPECT_EQ(GameObjects::CountActive(), 0);
  EXPECT_TRUE(GameObjects::objs[0]->killed) << "ClearAll leaves the mark";
  EXPECT_EQ(GameObjects::objs[0]->name, "old") << "and every other field";
  GameObj* first = GameObjects::AddObj(10, -20, 220);
  GameObj* top = GameObjects::AddObjBackwards(0, 0, 0);
  EXPECT_EQ(first, GameObjects::objs[0].get());
  EXPECT_EQ(top, GameObjects::objs[5].get());
  EXPECT_FALSE(first->killed);
  EXPECT_TRUE(first->active);
  EXPECT_EQ(first->name, "") << "Init ran";
  EXPECT_EQ(first->listIndex, 0);
  struct Pos {
    double got, want;
  } pos[] = {{first->xpos, 10},   {first->ypos, -20},   {first->zpos, 220},
             {first->startx, 10}, {first->starty, -20}, {first->startz, 220}};
  for (const Pos& p : pos) EXPECT_EQ(p.got, p.want);
}

// A full pool hands back the same inactive spare again and again, each time
// with the message, without placing or resetting it.
TEST_F(GameObjectsTest, AFullPoolHandsOutTheSameSpareWithItsMessage) {
  for (int i = 0; i < 6; i++) GameObjects::AddObj(0, 0, 0);
  TraceCapture trace;
  GameObj* a = GameObjects::AddObj(5, 5, 5);
  a->name = "left by its last user";
  a->xpos = 77;
  GameObj* b = GameObjects::AddObjBackwards(6, 6, 6);
  ASSERT_EQ(a, b);
  EXPECT_EQ(a, GameObjects::spareObject.get());
  EXPECT_FALSE(b->active);
  EXPECT_EQ(b->name, "left by its last user");
  EXPECT_EQ(b->xpos, 77);
  EXPECT_EQ(trace.lines(), std::vector<std::string>(2, "ERROR! NO FREE OBJECTS"));
  for (const auto& o : GameObjects::objs) EXPECT_TRUE(o->active);
}

// The kill pass takes out every marked object in slot order before the
// first removal call runs; objects keep their fields, the mark included.
TEST_F(GameObjectsTest, TheKillPassTakesAllOutBeforeAnyRemovalCall) {
  std::vector<std::string> seen;
  for (int i = 0; i < 4; i++) GameObjects::AddObj(0, 0, 0);
  for (int i : {3, 1}) {
    GameObj& o = *GameObjects::objs[std::size_t(i)];
    o.RemoveObject([&seen, i] {
      seen.push_back(std::to_string(i) + (GameObjects::objs[1]->active || GameObjects::objs[3]->active
                                              ? " with one still in"
                                              : " after both went"));
    });
  }
  GameObjects::objs[2]->RemoveObject();
  GameObjects::objs[2]->RemoveObject();  // twice is harmless
  GameObjects::KillObjects();
  EXPECT_EQ(seen, (std::vector<std::string>{"1 after both went", "3 after both went"}));
  EXPECT_EQ(GameObjects::CountActive(), 1);
  EXPECT_TRUE(GameObjects::objs[2]->killed);
  GameObjects::KillObjects();
  EXPECT_EQ(seen.size(), 2u) << "an object goes once";
}

// A hand-out after a given object takes the lowest free slot above it,
// whatever is free below; with none there, the spare and no message.
TEST_F(GameObjectsTest, AHandOutAfterAnObjectTakesTheFirstFreeSlotAboveIt) {
  struct Case {
    const char* taken;  // 'x': the slot is active
    int after;
    int want;  // -1: the spare
  } cases[] = {
      {"......", 0, 1}, {"xx.x..", 0, 2},  {"xx.x..", 3, 4},  {"xx.x..", 2, 4},
      {"...x.x", 3, 4}, {"...x.x", 4, -1}, {"......", 5, -1}, {"xxxxxx", 1, -1},
  };
  for (const auto& c : cases) {
    GameObjects::ClearAll();
    for (int i = 0; i < 6; i++) {
      GameObj& o = *GameObjects::objs[std::size_t(i)];
      o.active = c.taken[i] == 'x';
      o.name = "before";
    }
    TraceCapture trace;
    GameObj* o = GameObjects::AddObjAfterThis(*GameObjects::objs[std::size_t(c.after)], 4, 5, 6);
    EXPECT_TRUE(trace.lines().empty()) << c.taken << " after " << c.after;
    if (c.want < 0) {
      EXPECT_EQ(o, GameObjects::spareObject.get()) << c.taken << " after " << c.after;
      EXPECT_FALSE(o->active);
      continue;
    }
    ASSERT_EQ(o, GameObjects::objs[std::size_t(c.want)].get()) << c.taken << " after " << c.after;
    EXPECT_TRUE(o->active);
    EXPECT_EQ(o->name, "") << "Init ran";
    EXPECT_EQ(o->startz, 6);
  }
}

TEST_F(GameObjectsTest, LookupsByName) {
  for (int i = 0; i < 5; i++) GameObjects::AddObj(0, 0, 0)->name = i % 2 ? "rope" : "gummy";
  GameObjects::objs[0]->active = false;
  EXPECT_EQ(GameObjects::GetGameObjByName("gummy"), GameObjects::objs[2].get()) << "the lowest active";
  EXPECT_EQ(GameObjects::GetGameObjByName("none"), nullptr);
  EXPECT_EQ(GameObjects::GetGameObjListByName("rope"),
            (std::vector<GameObj*>{GameObjects::objs[1].get(), GameObjects::objs[3].get()}));
  EXPECT_TRUE(GameObjects::GetGameObjListByName("none").empty());
}

// Six objects: slot, active, name, id.
class LookupTest : public GameObjectsTest {
 protected:
  void SetUp() override {
    GameObjectsTest::SetUp();
    struct Obj {
      bool active;
      const char* name;
      const char* id;
    } objs[] = {{false, "gummy", "a"}, {true, "rope", "b"},  {true, "gummy", "a"},
                {true, "rope", "a"},   {true, "gummy", "c"}, {false, "rope", "d"}};
    for (const Obj& d : objs) {
      GameObj* o = GameObjects::AddObj(0, 0, 0);
      o->name = d.name;
      o->id = d.id;
    }
    for (int i = 0; i < 6; i++) GameObjects::objs[std::size_t(i)]->active = objs[i].active;
  }
  static std::vector<int> Slots(const std::vector<GameObj*>& list) {
    std::vector<int> out;
    for (const GameObj* o : list) out.push_back(o->listIndex);
    return out;
  }
  static int Slot(const GameObj* o) { return o ? o->listIndex : -1; }
};

TEST_F(LookupTest, ListsByNamesCountsAndIdsSkipInactiveObjects) {
  struct Case {
    const char* names;
    std::vector<int> want;
  } lists[] = {
      {"rope", {1, 3}},
      {"rope,gummy", {1, 3, 2, 4}},
      {"gummy,rope", {2, 4, 1, 3}},
      {"gummy,gummy", {2, 4, 2, 4}},
      {"none,rope,", {1, 3}},
      {"Rope", {}},
      {"rope, gummy", {1, 3}},
  };
  for (const auto& c : lists)
    EXPECT_EQ(Slots(GameObjects::GetGameObjListByNameList(c.names)), c.want) << c.names;
  EXPECT_EQ(GameObjects::CountByName("gummy"), 2);
  EXPECT_EQ(GameObjects::CountByName("rope"), 2);
  EXPECT_EQ(GameObjects::CountByName("none"), 0);
  struct Id {
    const char* id;
    int want;
  } ids[] = {{"a", 2}, {"b", 1}, {"c", 4}, {"d", -1}, {"", -1}};
  for (const auto& c : ids) EXPECT_EQ(Slot(GameObjects::GetGameObjById(c.id)), c.want) << c.id;
}

// By line: the first object made from the line, active or not.
TEST_F(LookupTest, ByLineFindsInactiveObjectsToo) {
  EdLine l1, l2;
  l1.id = "line1";
  l2.id = "line2";
  GameObjects::objs[0]->linkedPhysLine = &l2;  // inactive
  GameObjects::objs[3]->linkedPhysLine = &l1;
  GameObjects::objs[4]->linkedPhysLine = &l2;
  GameObjects::objs[5]->linkedPhysLine = &l1;
  struct Case {
    const char* id;
    int want;
  } cases[] = {{"line1", 3}, {"line2", 0}, {"line3", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(Slot(GameObjects::GetGameObjByLineName(c.id)), c.want) << c.id;
}

// The nearest of a name, by straight distance; the first of equals; none
// that is not nearer than 999999.
TEST_F(LookupTest, TheNearestOfANameLiesWithinTheBound) {
  struct Place {
    double x, y;
  } places[] = {{0, 0}, {50, 0}, {100, 0}, {-100, 0}, {0, 200}, {0, -999999}};
  for (int i = 0; i < 6; i++) {
    GameObjects::objs[std::size_t(i)]->xpos = places[i].x;
    GameObjects::objs[std::size_t(i)]->ypos = places[i].y;
  }
  GameObjects::objs[3]->name = "far";
  struct Case {
    const char* name;
    double x, y;
    int want;
  } cases[] = {
      {"gummy", 0, 0, 2},  // the inactive one at 0 is skipped
      {"gummy", 0, 150, 4},       {"gummy", 100, 100, 2},          {"gummy", 0, 1e6, 4},
      {"gummy", 50, 100, 2},  // equal: the lower slot
      {"rope", 0, 0, 1},          {"far", -100, 999899, 3},        {"far", -100, 999898.5, 3},
      {"far", -100, 999899.5, 3}, {"far", -100, 999899 + 100, -1}, {"none", 0, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Slot(GameObjects::GetNearestGameObjByName(c.name, c.x, c.y)), c.want)
        << c.name << " at " << c.x << ", " << c.y;
}

TEST_F(LookupTest, SlotsByIndexAndEveryActiveObject) {
  for (int i : {-1, 6, 800, INT32_MIN, INT32_MAX}) EXPECT_EQ(GameObjects::GetGOByIndex(i), nullptr) << i;
  EXPECT_EQ(GameObjects::GetGOByIndex(0), GameObjects::objs[0].get()) << "inactive too";
  EXPECT_EQ(GameObjects::GetGOByIndex(5), GameObjects::objs[5].get());
  // One taken on the way above the current slot is visited too; one freed
  // before its turn is not.
  std::vector<int> seen;
  GameObjects::ForEachActive([&](GameObj& o) {
    seen.push_back(o.listIndex);
    if (o.listIndex == 1) {
      GameObjects::objs[2]->active = false;
      GameObjects::AddObjAfterThis(*GameObjects::objs[4], 0, 0, 0);  // slot 5
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(GameObjects::CountActive(), 4);
}

// The 24 collision flags: each name selects its own flag and no other.
TEST_F(LookupTest, EveryCollisionFlagIsSelectedByItsName) {
  const char* flags[] = {"colFlag_jumpon",
                         "colFlag_playercanbekilled",
                         "colFlag_killPlayer",
                         "colFlag_canBePickedUp",
                         "colFlag_dontDamagePlayer",
                         "colFlag_canBeShot",
                         "colFlag_isBullet",
                         "colFlag_isEnemy",
                         "colFlag_isEnemyBullet",
                         "colFlag_isPlatform",
                         "colFlag_isPowerup",
                         "colFlag_isSwitch",
                         "colFlag_isBouncyPad",
                         "colFlag_isCheckpoint",
                         "colFlag_isShop",
                         "colFlag_isBall",
                         "colFlag_isHose",
                         "colFlag_isPlayer",
                         "colFlag_isPhysObj",
                         "colFlag_isGoPhysObj",
                         "colFlag_isRemovable",
                         "colFlag_canHitPlayer",
                         "colFlag_useFloorSeparation",
                         "colFlag_onlyBounceOn"};
  GameObj& o = *GameObjects::objs[2];
  for (const char* flag : flags) {
    bool GameObj::*field = GameObj::FindBoolField(flag);
    ASSERT_NE(field, nullptr) << flag;
    o.*field = true;
    (*GameObjects::objs[0]).*field = true;  // inactive
    for (const char* other : flags)
      EXPECT_EQ(Slots(GameObjects::GetGameObjListByFlag(other)),
                other == flag ? std::vector<int>{2} : std::vector<int>{})
          << flag << " set, " << other << " asked";
    o.ClearColFlags();
    EXPECT_TRUE(GameObjects::GetGameObjListByFlag(flag).empty()) << flag << " is not a collision flag";
    GameObjects::objs[0]->ClearColFlags();
  }
}

// The record's other bool fields by name; a name that is no bool field
// gives none, with a trace line naming it.
TEST_F(LookupTest, FlagsByFieldName) {
  struct Case {
    const char* name;
    void (*set)(GameObj&, bool);
  } cases[] = {
      {"visible", [](GameObj& o, bool v) { o.visible = v; }},
      {"is3DObject", [](GameObj& o, bool v) { o.is3DObject = v; }},
      {"killed", [](GameObj& o, bool v) { o.killed = v; }},
      {"xflip", [](GameObj& o, bool v) { o.xflip = v; }},
      {"touchedPlayer", [](GameObj& o, bool v) { o.touchedPlayer = v; }},
      {"playerButtonDown", [](GameObj& o, bool v) { o.playerButtonDown = v; }},
      {"badgerIsClose", [](GameObj& o, bool v) { o.badgerIsClose = v; }},
      {"showAlert", [](GameObj& o, bool v) { o.showAlert = v; }},
  };
  for (const auto& c : cases) {
    for (auto& o : GameObjects::objs) c.set(*o, false);
    c.set(*GameObjects::objs[3], true);
    c.set(*GameObjects::objs[5], true);  // inactive
    TraceCapture trace;
    EXPECT_EQ(Slots(GameObjects::GetGameObjListByFlag(c.name)), std::vector<int>{3}) << c.name;
    EXPECT_TRUE(trace.lines().empty()) << c.name;
  }
  EXPECT_EQ(Slots(GameObjects::GetGameObjListByFlag("active")), (std::vector<int>{1, 2, 3, 4}));
  for (const char* name : {"xpos", "name", "colflag_jumpon", "", "visible "}) {
    TraceCapture trace;
    EXPECT_TRUE(GameObjects::GetGameObjListByFlag(name).empty()) << name;
    EXPECT_EQ(trace.lines(),
              std::vector<std::string>{"objects: no flag named \"" + std::string(name) + "\""});
  }
}

// The bookkeeping nothing reads: the index lists and counts as the pool is
// made and emptied, each slot's list places, and the last hand-out's slot.
TEST_F(GameObjectsTest, BookkeepingFollowsMakingEmptyingAndHandOuts) {
  auto expectFresh = [](const char* when) {
    EXPECT_EQ(GameObjects::activeIndices, std::vector<std::int32_t>(6, -1)) << when;
    EXPECT_EQ(GameObjects::inactiveIndices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5})) << when;
    EXPECT_EQ(GameObjects::numActive, 0) << when;
    EXPECT_EQ(GameObjects::numInactive, 6) << when;
  };
  expectFresh("made");
  for (std::int32_t i = 0; i < 6; i++) {
    EXPECT_EQ(GameObjects::objs[std::size_t(i)]->activeListIndex, -1);
    EXPECT_EQ(GameObjects::objs[std::size_t(i)]->inactiveListIndex, i);
  }
  struct Step {
    char op;  // 'f' from the front, 'b' from the back
    std::int32_t lastGenIndex;
  } steps[] = {{'f', 0}, {'b', 5}, {'f', 1}, {'f', 2}, {'f', 3}, {'f', 4}, {'f', -1}, {'b', -1}};
  for (const auto& s : steps) {
    if (s.op == 'f')
      GameObjects::AddObj(0, 0, 0);
    else
      GameObjects::AddObjBackwards(0, 0, 0);
    EXPECT_EQ(GameObjects::lastGenIndex, s.lastGenIndex);
  }
  EXPECT_EQ(GameObjects::numActive, 0) << "hand-outs leave the counts";
  GameObjects::ClearAll();
  expectFresh("emptied");
  GameObjects::AddObjAfterThis(*GameObjects::objs[2], 0, 0, 0);
  EXPECT_EQ(GameObjects::lastGenIndex, 3);
}

// Deferred calls run after the kill pass with their objects, in the order
// added, and only in the tick that added them.
TEST_F(GameObjectsTest, DeferredCallsRunWithTheirObjectsOnce) {
  GameObj* a = GameObjects::AddObj(0, 0, 0);
  GameObj* b = GameObjects::AddObj(0, 0, 0);
  std::vector<GameObj*> ran;
  auto note = [&](GameObj* o) { ran.push_back(o); };
  GameObjects::ClearAddList();
  GameObjects::AddToAddList(note, b);
  GameObjects::AddToAddList(note, a);
  GameObjects::AddToAddList(nullptr, a);
  GameObjects::DoAddList();
  EXPECT_EQ(ran, (std::vector<GameObj*>{b, a}));
  GameObjects::DoAddList();
  EXPECT_EQ(ran.size(), 2u) << "the list is used up";
  GameObjects::AddToAddList(note, a);
  GameObjects::ClearAddList();
  GameObjects::DoAddList();
  EXPECT_EQ(ran.size(), 2u) << "a new tick's list starts empty";
}

// The flat drawing: the active, visible objects from the farthest to the
// nearest, equals in slot order; the split draws take those nearer than z,
// or at z and beyond.
class FlatDrawTest : public GameObjectsTest {
 protected:
  void SetUp() override {
    GameObjectsTest::SetUp();
    Game::camera = {};
    // One colour a frame; frame i draws colour i + 1.
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 1; i <= 6; i++) colours.push_back(0xFF000000u | i);
    clip = scene_clips::RegisterSolid("flat_draw_test", 4, 4, colours);
    // slot: depth, and whether it is active and visible
    struct Obj {
      double z;
      bool active, visible;
    } objs[] = {{100, true, true}, {50, true, true},  {300, true, true},
                {50, true, true},  {10, false, true}, {5, true, false}};
    for (int i = 0; i < 6; i++) {
      GameObj* o = GameObjects::AddObj(8, 8, objs[i].z);
      o->dobj = clip;
      o->frame = i;
      o->visible = objs[i].visible;
    }
    for (int i = 0; i < 6; i++) GameObjects::objs[std::size_t(i)]->active = objs[i].active;
  }
  void TearDown() override {
    GraphicObjects::dict.erase("flat_draw_test");
    GameObjectsTest::TearDown();
  }
  // The slot whose colour is on top at the objects' place, -1 for none.
  static int Top(const pf::BitmapData& bmp) {
    std::uint32_t c = bmp.getPixel32(9, 9);
    return c == 0 ? -1 : int(c & 0xFF) - 1;
  }
  DisplayObj* clip = nullptr;
};

TEST_F(FlatDrawTest, ObjectsAreDrawnFromTheFarthest) {
  pf::BitmapData bmp(16, 16, true, 0);
  GameObjects::Render(bmp);
  std::vector<int> order;
  for (const GameObj* o : GameObjects::zorder) order.push_back(o->listIndex);
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(Top(bmp), 3) << "the nearest, and of two equals the higher slot";
  EXPECT_EQ(GameObjects::objs[2]->bd, &bmp);
  EXPECT_EQ(GameObjects::objs[5]->bd, nullptr) << "an invisible object is not drawn";

  struct Case {
    bool below;
    double z;
    int top;
  } cases[] = {{true, 100, 3},  {true, 50, -1},   {true, 51, 3}, {false, 100, 0},
               {false, 101, 2}, {false, 301, -1}, {false, 50, 3}};
  for (const auto& c : cases) {
    pf::BitmapData part(16, 16, true, 0);
    if (c.below)
      GameObjects::RenderZposBelow(part, c.z);
    else
      GameObjects::RenderZposAboveEqual(part, c.z);
    EXPECT_EQ(Top(part), c.top) << (c.below ? "below " : "at or above ") << c.z;
  }
  EXPECT_EQ(GameObjects::zorder.size(), 4u) << "the split draws keep their own lists";
}

TEST(GameObjectsZcompare, OrdersByYLargerFirst) {
  struct Case {
    pf::Point a, b;
    int want;
  } cases[] = {{{0, 5}, {0, 3}, -1}, {{0, 3}, {0, 5}, 1}, {{7, 4}, {-2, 4}, 0}, {{0, -1}, {9, -2}, -1}};
  for (const auto& c : cases) EXPECT_EQ(GameObjects::zcompare(c.a, c.b), c.want) << c.a.y << " vs " << c.b.y;
}

}  // namespace
