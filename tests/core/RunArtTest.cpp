// The art of a run (the hero, the launchers, the floor animals and the
// effects) has the frame counts, registration points and sizes the objects
// code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/DisplayObj.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"

namespace {

std::unique_ptr<DisplayObj> CacheWithoutMargin(const std::string& name) {
  auto clip = pf::Library::Create(name);
  return clip ? std::make_unique<DisplayObj>(clip, 1, 2) : nullptr;
}

struct Box {
  double left, top, width, height;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

Box FrameBox(const DisplayObj& d, int f) {
  return {d.GetXOffset(f), d.GetYOffset(f), double(d.GetWidth(f)), double(d.GetHeight(f))};
}

// Flyers, the hero and the effects are registered at their middle, floor
// animals, launchers and the stopping hero at their feet on the floor line;
// their longer side (feet: their height) is the size they are drawn for.
enum Anchor { Centre, Feet };
struct Placed {
  const char* name;
  int frames;
  Anchor anchor;
  int minSize, maxSize;
};

void ExpectPlaced(const Placed& c) {
  auto dobj = CacheWithoutMargin(c.name);
  ASSERT_TRUE(dobj) << c.name;
  ASSERT_EQ(dobj->GetNumFrames(), c.frames) << c.name;
  for (int f = 0; f < c.frames; f++) {
    Box b = FrameBox(*dobj, f);
    if (b.width <= 1) continue;  // a blank last frame
    double size = c.anchor == Feet ? -b.top : std::max(b.width, b.height);
    std::string at = std::string(c.name) + " frame " + std::to_string(f + 1);
    EXPECT_GE(size, c.minSize) << at;
    EXPECT_LE(size, c.maxSize) << at;
    // Rockets, scarves, streaks and drifting puffs reach out to one side, and
    // turned pieces count their whole turned box: a loose middle, a floor
    // line a hop above or a little below.
    EXPECT_NEAR(b.left + b.width / 2, 0, std::max(4.0, b.width * 0.3)) << at;
    if (c.anchor == Feet) {
      EXPECT_GE(b.bottom(), -16) << at;
      EXPECT_LE(b.bottom(), 25) << at;
    } else {
      EXPECT_NEAR(b.top + b.height / 2, 0, std::max(4.0, b.height * 0.3)) << at;
    }
  }
}

// Every clip the hero shows in flight and on rides loops over as many frames
// as the fire-marker clip, so the hero's frame always has its marker set.
TEST(RunArt, TheHerosClipsCentreOnItsBody) {
  const Placed cases[] = {
      {"vellup_fly_loop", 8, Centre, 200, 250},         {"vellup_fly_loop_a0", 8, Centre, 200, 250},
      {"vellup_fly_loop_a1", 8, Centre, 200, 250},      {"vellup_fly_loop_a2", 8, Centre, 200, 250},
      {"vellup_fly_loop_a2_fire", 8, Centre, 250, 320}, {"vellup_fly_loop_b0", 8, Centre, 200, 350},
      {"vellup_fly_loop_b1", 8, Centre, 200, 350},      {"vellup_fly_loop_b2", 8, Centre, 200, 250},
      {"vellup_fly_loop_c0", 8, Centre, 200, 250},      {"vellup_fly_loop_c1", 8, Centre, 200, 250},
      {"vellup_fly_loop_c2", 8, Centre, 200, 250},      {"vellup_fly_loop_d0", 8, Centre, 150, 190},
      {"vellup_fly_loop_d1", 8, Centre, 150, 190},      {"vellup_fly_loop_d2", 8, Centre, 150, 190},
      {"vellup_fly_loop_d_roll", 8, Centre, 150, 190},  {"vellup_fly_loop_e", 8, Centre, 190, 250},
      {"vellup_fly_loop_f", 8, Centre, 200, 250},       {"vellup_fly_loop_g", 8, Centre, 250, 300},
      {"vellup_fly_loop_g_roll", 8, Centre, 160, 290},  {"vellup_fly_loop_h", 8, Centre, 300, 370},
      {"vellup_attack", 8, Centre, 230, 280},           {"vellup_attack_fire", 8, Centre, 310, 400},
      {"vellup_fly_plane", 8, Centre, 200, 250},        {"vellup_fly_run", 8, Centre, 200, 250},
      {"vellup_fly_bitten", 8, Centre, 200, 250},       {"vellup_fly_inflate", 8, Centre, 165, 210},
      {"vellup_launch_run", 8, Centre, 190, 230},       {"vellup_launch_fire", 8, Centre, 150, 190},
      {"vellup_fly_shadow", 1, Centre, 130, 150},       {"vellup_stop_a", 16, Feet, 80, 230},
  };
  for (const auto& c : cases) ExpectPlaced(c);
}

// The fire trail adds up the points of the hero's frame: one marker a frame,
// at the rocket's nozzle, behind and above the body's middle.
TEST(RunArt, TheFireMarkerClipHoldsOneNozzlePointAFrame) {
  auto clip = pf::Library::Create("vellup_fly_loop_a2_fire");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->totalFrames(), 8);
  for (int f = 1; f <= clip->totalFrames(); f++) {
    clip->gotoAndStop(f);
    // Child 0 is the marker; the frame's art, the only other child, sits at
    // the origin and adds nothing to the sum.
    ASSERT_GE(clip->numChildren(), 1) << "frame " << f;
    const pf::DisplayObject* fire = clip->getChildAt(0);
    EXPECT_EQ(fire->name, "fire") << "frame " << f;
    for (int i = 1; i < clip->numChildren(); i++) {
      EXPECT_NE(clip->getChildAt(i)->name, "fire") << "frame " << f;
      EXPECT_EQ(clip->getChildAt(i)->x(), 0) << "frame " << f;
      EXPECT_EQ(clip->getChildAt(i)->y(), 0) << "frame " << f;
    }
    EXPECT_LT(fire->x(), -80) << "frame " << f;
    EXPECT_GT(fire->x(), -110) << "frame " << f;
    EXPECT_LT(fire->y(), -40) << "frame " << f;
    EXPECT_GT(fire->y(), -70) << "frame " << f;
  }
}

// A floor animal walks with its feet on the floor and, knocked out, lies
// there flatter and wider under its stars.
TEST(RunArt, EveryFloorAnimalHasAFlatterHitLookOnTheSameFeet) {
  const Placed cases[] = {
      {"animal_sheep", 8, Feet, 85, 110},   {"animal_cow", 8, Feet, 105, 130},
      {"animal_cat", 8, Feet, 105, 135},    {"animal_bunny", 8, Feet, 110, 170},
      {"animal_chicken", 8, Feet, 90, 115}, {"animal_chicken_run", 8, Feet, 140, 170},
      {"animal_pig", 8, Feet, 95, 120},
  };
  for (const auto& c : cases) {
    ExpectPlaced(c);
    std::string hitName = std::string(c.name) + "_hit";
    auto walk = CacheWithoutMargin(c.name), hit = CacheWithoutMargin(hitName);
    ASSERT_TRUE(walk && hit) << hitName;
    ASSERT_EQ(hit->GetNumFrames(), 6) << hitName;
    Box w = FrameBox(*walk, 0), h = FrameBox(*hit, 0);
    EXPECT_GE(h.bottom(), -16) << hitName;
    EXPECT_LE(h.bottom(), 25) << hitName;
    EXPECT_NEAR(h.left + h.width / 2, 0, h.width * 0.3) << hitName;
    EXPECT_GT(h.width, w.width) << hitName;
    EXPECT_LT(h.height, w.height + 20) << hitName;  // stars over it included
  }
}

// Effects read at game scale: at least 24 pixels across at scale 1, and
// played once over 6 to 12 frames; cash and trail stars show one frame each.
TEST(RunArt, EffectsAreBigEnoughAndShort) {
  const Placed cases[] = {
      {"fx_smoke_particle", 10, Centre, 24, 110}, {"fx_blam_anim", 9, Centre, 40, 150},
      {"fx_stars", 10, Centre, 60, 140},          {"fx_bad_anim", 10, Centre, 60, 160},
      {"cashParticles", 8, Centre, 30, 48},       {"fx_star_trail", 6, Centre, 30, 56},
  };
  for (const auto& c : cases) ExpectPlaced(c);
  // The floor hit bursts out on the floor line under the hero.
  auto floorHit = CacheWithoutMargin("fx_hitfloor");
  ASSERT_TRUE(floorHit);
  ASSERT_EQ(floorHit->GetNumFrames(), 6);
  for (int f = 0; f < 6; f++) {
    Box b = FrameBox(*floorHit, f);
    EXPECT_GE(b.width, 80) << "frame " << f + 1;
    EXPECT_NEAR(b.left + b.width / 2, 0, 6) << "frame " << f + 1;
    EXPECT_LT(b.top, -24) << "frame " << f + 1;
    EXPECT_GE(b.bottom(), 0) << "frame " << f + 1;
    EXPECT_LE(b.bottom(), 20) << "frame " << f + 1;
  }
}

// The launchers stand on the floor; the hero waits at the muzzle, at the
// tip of the barrel or spout: inside the art, high up on its right.
TEST(RunArt, LaunchersStandOnTheFloorWithTheMuzzleAtTheirTip) {
  struct Case {
    const char* idle;
    int idleFrames;
    const char* blast;
    int blastFrames;
    double muzzleX, muzzleY;
  } cases[] = {
      {"cannon_launch_idle", 1, "cannon_launch_blam", 8, 53, -192},
      {"tank_launch_idle", 4, "tank_launch_a_blam", 10, 137, -219},
      {"teatank", 4, "teatank_blam", 10, 126, -275},
  };
  for (const auto& c : cases) {
    for (auto [name, frames] : {std::pair{c.idle, c.idleFrames}, std::pair{c.blast, c.blastFrames}}) {
      auto dobj = CacheWithoutMargin(name);
      ASSERT_TRUE(dobj) << name;
      ASSERT_EQ(dobj->GetNumFrames(), frames) << name;
      for (int f = 0; f < frames; f++) {
        Box b = FrameBox(*dobj, f);
        std::string at = std::string(name) + " frame " + std::to_string(f + 1);
        EXPECT_GE(b.bottom(), 0) << at;
        EXPECT_LE(b.bottom(), 25) << at;
        EXPECT_GT(c.muzzleX, b.left + b.width * 0.5) << at;
        EXPECT_LE(c.muzzleX, b.right()) << at;
        EXPECT_GE(c.muzzleY, b.top) << at;
        EXPECT_LT(c.muzzleY, b.top + b.height * 0.45) << at;
      }
    }
    // The blast plays once and holds its last frame.
    auto blast = pf::Library::Create(c.blast);
    ASSERT_TRUE(blast);
    blast->gotoAndPlay(blast->totalFrames());
    EXPECT_FALSE(blast->isPlaying()) << c.blast;
  }
  auto stop = pf::Library::Create("vellup_stop_a");
  ASSERT_TRUE(stop);
  stop->gotoAndPlay(stop->totalFrames());
  EXPECT_FALSE(stop->isPlaying());
}

}  // namespace
