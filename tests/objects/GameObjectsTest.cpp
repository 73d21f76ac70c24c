// The pool: which slot each end hands out, the full pool's spare, what a
// hand-out sets, and the kill pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/GameObjects.h"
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
      got.push_back(o == GameObjects::spare.get() ? -1 : o->listIndex);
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
  EXPECT_EQ(a, GameObjects::spare.get());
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

TEST_F(GameObjectsTest, LookupsByName) {
  for (int i = 0; i < 5; i++) GameObjects::AddObj(0, 0, 0)->name = i % 2 ? "rope" : "gummy";
  GameObjects::objs[0]->active = false;
  EXPECT_EQ(GameObjects::GetGameObjByName("gummy"), GameObjects::objs[2].get()) << "the lowest active";
  EXPECT_EQ(GameObjects::GetGameObjByName("none"), nullptr);
  EXPECT_EQ(GameObjects::GetGameObjListByName("rope"),
            (std::vector<GameObj*>{GameObjects::objs[1].get(), GameObjects::objs[3].get()}));
  EXPECT_TRUE(GameObjects::GetGameObjListByName("none").empty());
}

}  // namespace
