// The hero's effects: how long each lives, where the trail's stars start
// and what the cash particles do.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Utils.h"
#include "support/RunFixture.h"

namespace {

// Starts effects from a launched hero with fixed position, speed and angle, then checks their
// clip, starting place and lifetime. An effect is taken from the pool with AddObjBackwards, given
// its parent by the matching init, and updated until it marks itself killed or the test has seen
// enough. The expected places are computed from the hero's or the ride's fields, so those are set
// before the init runs.
class EffectsTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    StartAndLaunch();
    hero_ = Game::goPlayer;
    hero_->xpos = 5000;
    hero_->ypos = -300;
    hero_->xvel = 80;
    hero_->yvel = 10;
    hero_->dir = 0;
  }
  GameObj* hero_ = nullptr;
};

TEST_F(EffectsTest, EachEffectLivesItsTime) {
  // Lambdas give inits with different parameters one shape; those that take no hero ignore it.
  struct Case {
    const char* what;
    std::function<void(GameObj&, GameObj*)> init;
    const char* clip;
    int updates;  // 0: one per frame of the clip
  } cases[] = {
      {"floor hit", [](GameObj& o, GameObj* h) { o.InitFloorBounce(h); }, "fx_hitfloor", 3},
      {"trail star", [](GameObj& o, GameObj* h) { o.InitSuccessTrail(h); }, "fx_star_trail", 20},
      {"cash", [](GameObj& o, GameObj* h) { o.InitCashParticle(h); }, "cashParticles", 40},
      {"hit stars", [](GameObj& o, GameObj* h) { o.InitHitStar(h); }, "fx_stars", 0},
      {"bad stars", [](GameObj& o, GameObj* h) { o.InitBadStar(h); }, "fx_bad_anim", 0},
      {"launcher smoke", [](GameObj& o, GameObj*) { o.InitLauncherSmoke(); }, "fx_smoke_particle", 0},
      {"full-blast flash", [](GameObj& o, GameObj*) { o.InitLauncherSmoke1(); }, "fx_blam_anim", 0},
      {"good sign", [](GameObj& o, GameObj*) { o.InitGoodSign(false, 0, 0); }, "fx_qte_good_anim", 0},
      {"bad sign", [](GameObj& o, GameObj*) { o.InitBadSign(true, 500, 360); }, "fx_qte_bad_anim", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A slightly smaller z puts the effect just in front of the hero.
    GameObj* o = GameObjects::AddObjBackwards(hero_->xpos, hero_->ypos, hero_->zpos - 0.01);
    c.init(*o, hero_);
    EXPECT_TRUE(o->is3DObject);
    EXPECT_EQ(o->dobj, GraphicObjects::GetDisplayObjByName(c.clip));
    // Stops the test here if the clip is missing, because its frame count is read next.
    ASSERT_NE(o->dobj, nullptr);
    const int want = c.updates ? c.updates : o->dobj->GetNumFrames();
    int n = 0;
    // The count includes the update that kills the effect; the limit of 100 ends the loop if none
    // does.
    while (!o->killed && n < 100) {
      o->Update();
      n++;
    }
    EXPECT_EQ(n, want);
  }
}

// A sign follows the hero, in front of it, its y offset below it; a
// screen-fixed one is drawn at its screen point by its own render slot.
TEST_F(EffectsTest, SignsFollowTheHero) {
  struct Case {
    bool screenFixed;
    double x, y;
  } cases[] = {{false, 0, 0}, {true, 500, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenFixed);
    // Created away from the hero, so the checks after one update show that the sign was moved to
    // it.
    GameObj* o = GameObjects::AddObjBackwards(0, 0, 0);
    o->InitGoodSign(c.screenFixed, c.x, c.y);
    o->Update();
    EXPECT_EQ(o->xpos, hero_->xpos);
    // The y offset is added for a screen-fixed sign too: -300 + 360 = 60. The x offset is not
    // added to xpos.
    EXPECT_EQ(o->ypos, hero_->ypos + c.y);
    EXPECT_EQ(o->zpos, hero_->zpos - 1);
    EXPECT_EQ(bool(o->renderFunction), c.screenFixed);
    EXPECT_EQ(o->scale, 1);
  }
}

// Smoke from a ride's exhaust takes its tint; the blow-up's is untinted and
// starts a tick of the ride's fall back.
TEST_F(EffectsTest, SmokePuffsComeFromTheirParent) {
  // With angle 0 and scale 1 the exhaust is 83 behind the ride and 56 below its centre, with no
  // turning or scaling to account for.
  GameObj& plane = *GameObjects::AddObj(1000, -500, 220);
  plane.xvel = 40;
  plane.yvel = 6;
  plane.dir = 0;
  plane.scale = 1;
  plane.particleR = -10;
  plane.particleG = -20;
  plane.particleB = -30;
  struct Case {
    const char* what;
    bool fart;
    // The plane's smoke starts at -500 + 56 = -444; the blow-up's takes off the fall speed of 6 as
    // well, giving -450.
    double wantY, wantR, wantG, wantB;
  } cases[] = {{"plane smoke", false, -500 + 56, -10, -20, -30},
               {"fart smoke", true, -500 + 56 - 6, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj* o = GameObjects::AddObjBackwards(plane.xpos, plane.ypos, plane.zpos);
    if (c.fart)
      o->InitFartSmoke(&plane);
    else
      o->InitPlaneSmoke(&plane);
    EXPECT_EQ(o->dobj, GraphicObjects::GetDisplayObjByName("fx_planesmoke_particle"));
    // One tick of the ride's speed is taken off: 1000 - 83 - 40 = 877.
    EXPECT_EQ(o->xpos, 1000 - 83 - 40);
    EXPECT_EQ(o->ypos, c.wantY);
    EXPECT_EQ(o->ct.redOffset, c.wantR);
    EXPECT_EQ(o->ct.greenOffset, c.wantG);
    EXPECT_EQ(o->ct.blueOffset, c.wantB);
    EXPECT_GE(o->scale, 2);
    EXPECT_LT(o->scale, 4);
    int n = 0;
    while (!o->killed && n < 100) {
      o->Update();
      n++;
    }
    EXPECT_LT(n, 100) << "plays once and goes";
  }
}

// A trail star starts just ahead of the hero's nose, a tick behind it, with
// a little scatter.
TEST_F(EffectsTest, TrailStarsStartAtTheNose) {
  // The nose is 75 from the centre along the hero's angle. Positive y is down, so a quarter turn
  // points it at the floor.
  struct Case {
    double dir, noseX, noseY;
  } cases[] = {{0, 75, 0}, {Utils::PI, -75, 0}, {Utils::PI / 2, 0, 75}};
  for (const auto& c : cases) {
    hero_->dir = c.dir;
    for (int i = 0; i < 20; i++) {
      GameObj* star = GameObjects::AddObjBackwards(hero_->xpos, hero_->ypos, hero_->zpos);
      star->InitSuccessTrail(hero_);
      // For angle 0 this is 5000 - 80 + 75 = 4995. The place has no scatter, only a rounding
      // tolerance for the sine and cosine; the scatter is in the speed, up to 15 either way.
      EXPECT_NEAR(star->xpos, hero_->xpos - hero_->xvel + c.noseX, 1e-9) << c.dir;
      EXPECT_NEAR(star->ypos, hero_->ypos - hero_->yvel + c.noseY, 1e-9) << c.dir;
      EXPECT_GE(star->xvel, hero_->xvel - 15);
      EXPECT_LT(star->xvel, hero_->xvel + 15);
      EXPECT_EQ(star->name, "successtrail");
    }
  }
}

TEST_F(EffectsTest, CashParticlesScatterAndComeTowardTheViewer) {
  for (int i = 0; i < 50; i++) {
    GameObj* p = GameObjects::AddObjBackwards(hero_->xpos, hero_->ypos, hero_->zpos - 0.01);
    p->InitCashParticle(hero_);
    EXPECT_LE(std::abs(p->xpos - hero_->xpos), 40);
    EXPECT_LE(std::abs(p->ypos - hero_->ypos), 40);
    // The spread is uneven, from 5 slower to 35 faster than the hero, so most particles run ahead
    // of it.
    EXPECT_GE(p->xvel, hero_->xvel - 5);
    EXPECT_LT(p->xvel, hero_->xvel + 35);
    EXPECT_GT(p->zacc, -0.2);
    EXPECT_LE(p->zacc, -0.1);
    const double z = p->zpos;
    // Two updates give the acceleration time to show in the position, whichever of speed and
    // position is advanced first.
    p->Update();
    p->Update();
    EXPECT_LT(p->zpos, z);
  }
}

}  // namespace
