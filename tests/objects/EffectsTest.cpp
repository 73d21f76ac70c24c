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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObj* o = GameObjects::AddObjBackwards(hero_->xpos, hero_->ypos, hero_->zpos - 0.01);
    c.init(*o, hero_);
    EXPECT_TRUE(o->is3DObject);
    EXPECT_EQ(o->dobj, GraphicObjects::GetDisplayObjByName(c.clip));
    ASSERT_NE(o->dobj, nullptr);
    const int want = c.updates ? c.updates : o->dobj->GetNumFrames();
    int n = 0;
    while (!o->killed && n < 100) {
      o->Update();
      n++;
    }
    EXPECT_EQ(n, want);
  }
}

// A trail star starts just ahead of the hero's nose, a tick behind it, with
// a little scatter.
TEST_F(EffectsTest, TrailStarsStartAtTheNose) {
  struct Case {
    double dir, noseX, noseY;
  } cases[] = {{0, 75, 0}, {Utils::PI, -75, 0}, {Utils::PI / 2, 0, 75}};
  for (const auto& c : cases) {
    hero_->dir = c.dir;
    for (int i = 0; i < 20; i++) {
      GameObj* star = GameObjects::AddObjBackwards(hero_->xpos, hero_->ypos, hero_->zpos);
      star->InitSuccessTrail(hero_);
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
    EXPECT_GE(p->xvel, hero_->xvel - 5);
    EXPECT_LT(p->xvel, hero_->xvel + 35);
    EXPECT_GT(p->zacc, -0.2);
    EXPECT_LE(p->zacc, -0.1);
    const double z = p->zpos;
    p->Update();
    p->Update();
    EXPECT_LT(p->zpos, z);
  }
}

}  // namespace
