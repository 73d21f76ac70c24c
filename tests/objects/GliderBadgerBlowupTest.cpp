// The glider, badger and blowup rides: the glider's catch and miss distances,
// the badger's click window, the blowup's click ticks and its burst, and
// the three knocked out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "game/Upcalls.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "support/RunFixture.h"

namespace {

class GliderBadgerBlowupTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    LaunchAt(0.5);
    ClearTheWay();
    Tick();
    Hero().xpos = 10000;
    Hero().ypos = -2000;
    Hero().xvel = 100;
    Hero().yvel = 0;
    Upcalls::hudStartGoodOverlay = [this] { good_++; };
    Upcalls::hudStartBadOverlay = [this] { bad_++; };
  }
  void TearDown() override {
    Upcalls::hudStartGoodOverlay.Clear();
    Upcalls::hudStartBadOverlay.Clear();
    Game::buttonPressed = Game::buttonJustPressed = false;
    RunFixture::TearDown();
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  // A ride of the shipped definition at the hero, started as a bounce would.
  static GameObj& StartRide(const char* def) {
    GameObj* o = Game::AddRoadGameObjectAt(def, 0, 0, GameVars::actionZpos, 0, 1);
    o->xpos = Hero().xpos;
    o->ypos = Hero().ypos;
    o->floaterInitEffectFunction();
    return *o;
  }
  // Ends whatever the hero rides, so the next case starts afresh.
  static void EndRide() {
    if (Hero().playerRidingGO) Hero().playerRidingGO->RemoveObject();
    for (const auto& o : GameObjects::objs)
      if (o->active && (o->name == "gliderPickup" || o->name == "badgerPickup")) o->RemoveObject();
    // The ride updates once more in the tick that takes it out.
    Tick();
    Hero().playerRidingGO = nullptr;
    Hero().scale = Hero().origScale;
  }
  int good_ = 0, bad_ = 0;
};

TEST_F(GliderBadgerBlowupTest, TheGliderCatchesACakeWithin600AndFailsWhenOneIs300Behind) {
  struct Case {
    const char* what;
    double dx, dy;
    bool last;
    bool caught, stillRiding;
    int good, bad;
  } cases[] = {
      {"just inside the catch", 599.9, 0, false, true, true, 0, 0},
      {"on the catch distance", 600, 0, false, false, true, 0, 0},
      {"inside, on a slant", 424, 424, false, true, true, 0, 0},
      {"caught 300 behind, not past it", -300, 0, false, true, true, 0, 0},
      {"caught and past 300 behind in one test", -301, 0, false, true, false, 0, 1},
      {"missed far behind", -700, 0, false, false, false, 0, 1},
      {"the last cake", 0, 0, true, true, false, 1, 0},
      {"the last cake out of reach", 700, 0, true, false, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    good_ = bad_ = 0;
    GameObj& glider = StartRide("obj_glider");
    ASSERT_EQ(glider.state, 1);
    ASSERT_EQ(Hero().playerRidingGO, &glider);
    glider.xvel = 100;
    GameObj& cake = *GameObjects::AddObjBackwards(glider.xpos + c.dx, glider.ypos + c.dy, glider.zpos);
    cake.InitGliderPickup(&glider, c.last);
    glider.Floater_Glider_CollisionFunction();
    EXPECT_EQ(cake.state == 1, c.caught);
    EXPECT_EQ(glider.xvel, c.caught ? 102 : 100) << "a caught cake speeds the glider up by 2";
    EXPECT_EQ(Hero().playerRidingGO == &glider, c.stillRiding);
    EXPECT_EQ(glider.state, c.stillRiding ? 1 : 2);
    EXPECT_EQ(good_, c.good);
    EXPECT_EQ(bad_, c.bad);
    EXPECT_EQ(Hero().successTrailTimer > 0, c.good > 0);
    Hero().successTrailTimer = 0;
    EndRide();
  }
}

// Cakes come one every "glider_cakespace" ticks, the last as the last cake,
// and the glider holds at 600 above the floor with the button released.
TEST_F(GliderBadgerBlowupTest, TheGliderMakesItsCakesAndHoldsAtItsLowest) {
  GameObj& glider = StartRide("obj_glider");
  glider.ypos = -700;
  const auto space = std::int32_t(Vars::GetVarAsNumber("glider_cakespace"));
  const auto numCakes = std::int32_t(Vars::GetVarAsNumber("glider_numcakes"));
  for (int i = 0; i < space * numCakes + 5; i++) glider.UpdateFloater_Glider();
  const auto cakes = GameObjects::GetGameObjListByName("gliderPickup");
  ASSERT_EQ(std::int32_t(cakes.size()), numCakes);
  for (std::size_t i = 0; i < cakes.size(); i++) EXPECT_EQ(cakes[i]->type, i == 0 ? 1 : 0) << i;
  EXPECT_EQ(glider.ypos, -600);
  EXPECT_EQ(glider.yvel, 0);
  EXPECT_GT(Hero().ypos, glider.ypos) << "the hero hangs below";
  const double c = std::cos(glider.dir), s = std::sin(glider.dir), k = glider.scale;
  const double bx = glider.xpos + k * (-24 * c - 72 * s), by = glider.ypos + k * (-24 * s + 72 * c);
  EXPECT_NEAR(std::hypot(Hero().xpos - bx, Hero().ypos - by), 400, 1e-6)
      << "on the rope's length from the attach point";
}

TEST_F(GliderBadgerBlowupTest, TheBadgerScoresAClickInsideTheWindowAndFailsOutsideIt) {
  const double w = Vars::GetVarAsNumber("badger_click_distance");
  struct Case {
    const char* what;
    double d;
    bool closeBefore, clickedBefore, press;
    std::int32_t countBefore;
    std::int32_t wantState, wantCount;
    bool wantClose, popped, removed;
    int good, bad;
  } cases[] = {
      {"a click inside the window", w - 1, false, false, true, 0, 1, 1, true, true, false, 0, 0},
      {"a click on the window's edge", w, false, false, true, 0, 3, 0, false, false, true, 0, 1},
      {"a click from far", w * 3, false, false, true, 0, 3, 0, false, false, true, 0, 1},
      {"entering the window", w - 1, false, false, false, 0, 2, 0, true, false, false, 0, 0},
      {"leaving it without a click", w + 1, true, false, false, 0, 3, 0, true, false, true, 0, 1},
      {"still outside", w + 1, false, false, false, 0, 2, 0, false, false, false, 0, 0},
      {"the last hit", w - 1, false, false, true, 2, 3, 3, true, true, false, 1, 0},
      {"a second click in one attack", w - 1, false, true, true, 0, 2, 0, true, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    good_ = bad_ = 0;
    GameObj& badger = StartRide("obj_badger");
    ASSERT_EQ(badger.state, 9);
    // One target, straight ahead at distance d, standing still.
    GameObj& target = *GameObjects::AddObjBackwards(badger.xpos + c.d, badger.ypos, badger.zpos);
    target.InitBadgerPickup(&badger);
    badger.Attacker_FindTargetInAir();
    ASSERT_EQ(badger.parentObj, &target);
    badger.state = 2;
    badger.speed = 0;
    target.xvel = 0;
    badger.badgerIsClose = c.closeBefore;
    badger.badgerClicked = c.clickedBefore;
    badger.count = c.countBefore;
    Game::buttonPressed = c.press;
    badger.Floater_Badger_CollisionFunction();
    EXPECT_EQ(badger.state, c.wantState);
    EXPECT_EQ(badger.count, c.wantCount);
    EXPECT_EQ(badger.badgerIsClose, c.wantClose);
    EXPECT_EQ(badger.showAlert, c.d < w);
    EXPECT_EQ(target.state == 1, c.popped);
    EXPECT_EQ(target.killed, c.removed);
    EXPECT_EQ(good_, c.good);
    EXPECT_EQ(bad_, c.bad);
    EXPECT_EQ(Hero().playerRidingGO == &badger, c.wantState != 3);
    if (c.press && !c.clickedBefore) {
      EXPECT_FALSE(Game::buttonPressed) << "the press is used up";
    }
    Game::buttonPressed = false;
    EndRide();
  }
}

// The target search takes the lowest x of the targets above the floor and
// not more than 1000 behind.
TEST_F(GliderBadgerBlowupTest, TheBadgerPicksTheNearestTargetInReach) {
  GameObj& badger = StartRide("obj_badger");
  struct Spot {
    double dx, y;
  } spots[] = {{3000, -500}, {-900, -500}, {-1100, -500}, {-950, 10}, {500, -500}};
  std::vector<GameObj*> targets;
  for (const Spot& s : spots) {
    targets.push_back(GameObjects::AddObjBackwards(badger.xpos + s.dx, s.y, badger.zpos));
    targets.back()->InitBadgerPickup(&badger);
  }
  badger.Attacker_FindTargetInAir();
  EXPECT_EQ(badger.parentObj, targets[1]);
}

class BlowupTest : public GliderBadgerBlowupTest {
 protected:
  // Starts a blowup ride and runs its update n times, pressing on tick
  // `press` (1-based; 0 never).
  GameObj& Ride(int n, int press) {
    GameObj& b = StartRide("obj_blowup");
    for (int t = 1; t <= n; t++) {
      Game::buttonPressed = t == press;
      b.UpdateFloater_Blowup();
    }
    Game::buttonPressed = false;
    return b;
  }
};

TEST_F(BlowupTest, AClickCountsFromTick56AndTheBurstComesOnTick86) {
  struct Case {
    const char* what;
    int ticks, press;
    std::int32_t wantState;
    int good, bad;
  } cases[] = {
      {"a click on tick 55 is too early", 55, 55, 10, 0, 1},
      {"a click on tick 56 lets go", 56, 56, 2, 1, 0},
      {"a click on tick 85 lets go", 85, 85, 2, 1, 0},
      {"no click: still swelling on tick 85", 85, 0, 1, 0, 0},
      {"no click: the burst on tick 86", 86, 0, 10, 0, 1},
      {"a click on the burst tick fails once", 86, 86, 10, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    good_ = bad_ = 0;
    GameObj& b = Ride(c.ticks, c.press);
    EXPECT_EQ(b.state, c.wantState);
    EXPECT_EQ(good_, c.good);
    EXPECT_EQ(bad_, c.bad);
    EXPECT_EQ(Hero().playerRidingGO == &b, c.wantState != 10);
    if (c.wantState == 10) {
      EXPECT_EQ(Hero().scale, Hero().origScale);
    }
    EndRide();
  }
}

TEST_F(BlowupTest, APressHeldAtTheBounceMustBeReleasedFirst) {
  Game::buttonPressed = true;
  GameObj& b = StartRide("obj_blowup");
  for (int t = 1; t <= 60; t++) b.UpdateFloater_Blowup();
  EXPECT_EQ(b.state, 1) << "held since the bounce: no click";
  Game::buttonPressed = false;
  b.UpdateFloater_Blowup();
  Game::buttonPressed = true;
  b.UpdateFloater_Blowup();
  EXPECT_EQ(b.state, 2);
}

// The flight after the release carries the hero until it is back to its
// own scale, then pays and hands it back.
TEST_F(BlowupTest, TheFlightDeflatesTheHeroAndEndsInSuccess) {
  GameObj& b = Ride(56, 56);
  int flight = 0;
  while (b.state == 2 && flight < 500) {
    b.UpdateFloater_Blowup();
    flight++;
  }
  EXPECT_EQ(flight, 94);
  EXPECT_EQ(b.state, 3);
  EXPECT_EQ(Hero().scale, Hero().origScale);
  EXPECT_EQ(Hero().playerRidingGO, nullptr);
  EXPECT_GT(Hero().successTrailTimer, 0);
}

// Knocked out while waiting, it falls like the other floaters and leaves
// play once far behind, freeing its slot.
TEST_F(BlowupTest, AKnockedOutBlowupFallsAndFreesItsSlot) {
  GameObj* b = Game::AddRoadGameObjectAt("obj_blowup", 0, 0, GameVars::actionZpos, 0, 1);
  b->xpos = Hero().xpos;
  b->ypos = -1000;
  b->StartGummyDead();
  b->UpdateFloater_Blowup();
  EXPECT_GT(b->ypos, -1000);
  Hero().xpos += 5000;
  b->UpdateFloater_Blowup();
  EXPECT_TRUE(b->killed);
}

// Knocked out (as a killer ride does it), the glider, the badger and the
// blowup fall toward the floor drawn from their "_hit" looks. Each is found
// on the screen as the pixels that change when it is hidden; the pictures
// are left in the test output.
TEST_F(GliderBadgerBlowupTest, AKnockedOutGliderBadgerOrBlowupIsSeenFalling) {
  struct Case {
    const char* def;
    std::uint32_t colour;  // one its knocked-out look shows plainly
  } cases[] = {
      {"obj_glider", 0xFF9A1Fu},  // the wing
      {"obj_badger", 0xE2283Au},  // the rocket pack
      {"obj_blowup", 0x4EE0D0u},  // the body
  };
  struct Seen {
    int pixels = 0, inColour = 0;
    double meanY = 0;
  };
  pf::BitmapData shown(640, 480, true, 0), hidden(640, 480, true, 0);
  auto look = [&](GameObj& o, std::uint32_t colour) {
    o.visible = false;
    Game::Render(hidden);
    o.visible = true;
    Game::Render(shown);
    auto near = [colour](std::uint32_t p) {
      for (int shift : {16, 8, 0})
        if (std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
      return true;
    };
    Seen seen;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        std::uint32_t p = shown.getPixel32(x, y);
        if (p == hidden.getPixel32(x, y)) continue;
        seen.pixels++;
        seen.meanY += y;
        seen.inColour += near(p);
      }
    if (seen.pixels) seen.meanY /= seen.pixels;
    return seen;
  };
  // The view of a flight, kept still on the hero.
  Hero().PlayerDoNormalCamera();
  Game::camera = Game::cameraA;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.def);
    GameObj* o = Game::AddRoadGameObjectAt(c.def, 0, 0, GameVars::actionZpos, 0, 1);
    o->xpos = Hero().xpos + 300;
    o->ypos = Hero().ypos - 300;
    o->HitObj_DoStats();
    o->onHitFunction = nullptr;
    o->StartGummyDead();
    o->xvel = 0;  // it falls where it was hit
    Seen shots[2];
    for (int shot = 0; shot < 2; shot++) {
      for (int i = 0; i < (shot ? 12 : 1); i++) o->Update();
      ASSERT_NE(o->dobj, nullptr);
      EXPECT_EQ(o->dobj, GraphicObjects::GetDisplayObjByName(o->physobj->graphics[0].graphicName + "_hit"));
      shots[shot] = look(*o, c.colour);
      EXPECT_TRUE(pf::png::Write(shown, testing_support::OutputDir() + "/knocked_out_" + c.def + "_" +
                                            std::to_string(shot) + ".png"));
      EXPECT_GT(shots[shot].pixels, 300) << "shot " << shot << ": drawn, big enough to see";
      EXPECT_GT(shots[shot].inColour, 30) << "shot " << shot << ": in its own colours";
    }
    EXPECT_GT(shots[1].meanY, shots[0].meanY + 20) << "it falls";
    EXPECT_LT(o->ypos, 0) << "still in the air";
    o->active = false;
  }
}

}  // namespace
