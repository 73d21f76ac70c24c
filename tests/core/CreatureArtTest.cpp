// The art of the floaters, the boss and the effects holds what the objects
// rely on: a knocked-out twin for every creature, registration at the body
// centre, loops of the length the art plays, and a timing bar as wide as its
// marker's swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/DisplayObj.h"
#include "platform/Library.h"

namespace {

std::unique_ptr<DisplayObj> Cache(const std::string& name) {
  auto clip = pf::Library::Create(name);
  return clip ? std::make_unique<DisplayObj>(clip, 1, 2) : nullptr;
}

// The middle of a frame's art, off the registration point by at most the
// share of its size given.
void ExpectCentredOnRegistration(DisplayObj& d, int f, double share, const std::string& what) {
  double w = d.GetWidth(f), h = d.GetHeight(f);
  EXPECT_NEAR(d.GetXOffset(f) + w / 2, 0, std::max(2.0, w * share)) << what;
  EXPECT_NEAR(d.GetYOffset(f) + h / 2, 0, std::max(2.0, h * share)) << what;
}

// Wings up or down move a flyer's art off its body centre, by under a third
// of its size.
constexpr double kFlap = 0.3;

// A knocked-out creature is drawn from its clip's name followed by "_hit",
// at its first frame; a missing twin leaves it without a picture.
TEST(CreatureArt, EveryFloaterHasAKnockedOutTwinAndFliesAboutItsCentre) {
  struct Case {
    const char* name;
    int minFrames, maxFrames;  // a flying loop; pickups show one random frame
    int minSize;               // the longer side of each frame, scale 1
  } cases[] = {
      {"animal_bird", 6, 12, 45},        {"animal_duck", 6, 12, 45},
      {"animal_bee", 6, 12, 45},         {"animal_butterfly", 6, 12, 45},
      {"animal_parrot", 6, 12, 45},      {"animal_hummingbird", 6, 12, 45},
      {"animal_goose", 6, 12, 45},       {"animal_snowbird", 6, 12, 45},
      {"animal_moth", 6, 12, 45},        {"animal_skyjelly", 6, 12, 45},
      {"animal_owl", 6, 12, 45},         {"animal_glowbug", 6, 12, 45},
      {"animal_pig_fly", 6, 12, 45},     {"animal_vulture", 6, 12, 45},
      {"animal_stormcloud", 6, 12, 45},  {"animal_bat", 6, 12, 45},
      {"animal_bouncer", 6, 12, 45},     {"animal_biscuit_fly", 2, 8, 36},
      {"animal_biscuit_roll", 2, 8, 36}, {"animal_sheep_glider", 6, 12, 45},
      {"animal_badger", 6, 12, 45},      {"animal_blowup", 6, 12, 45},
  };
  for (const auto& c : cases) {
    for (const std::string& name : {std::string(c.name), std::string(c.name) + "_hit"}) {
      auto d = Cache(name);
      ASSERT_TRUE(d) << name;
      bool hit = name != c.name;
      if (hit) {
        EXPECT_EQ(d->GetNumFrames(), 1) << name;
      } else {
        EXPECT_GE(d->GetNumFrames(), c.minFrames) << name;
        EXPECT_LE(d->GetNumFrames(), c.maxFrames) << name;
      }
      for (int f = 0; f < d->GetNumFrames(); f++) {
        std::string what = name + " frame " + std::to_string(f + 1);
        EXPECT_GE(std::max(d->GetWidth(f), d->GetHeight(f)), c.minSize) << what;
        ExpectCentredOnRegistration(*d, f, kFlap, what);
      }
    }
  }
}

// The boss's clips by the names its states use; the bar spans the marker's
// swing of 180 to each side of its centre, with the marker's half on top.
TEST(CreatureArt, TheBossHasItsClipsAndABarForItsMarker) {
  for (const char* name : {"animal_bighead_float", "animal_bighead_suck", "animal_bighead_hit",
                           "animal_bighead_overlay", "gfx_breath", "gfx_ha"}) {
    auto d = Cache(name);
    ASSERT_TRUE(d) << name;
    for (int f = 0; f < d->GetNumFrames(); f++)
      ExpectCentredOnRegistration(*d, f, 0.2, std::string(name) + " frame " + std::to_string(f + 1));
  }
  // The biggest character of all: the boss outsizes its 300-unit hit box at
  // the drawing scale of 2.
  auto boss = Cache("animal_bighead_float");
  EXPECT_GE(boss->GetWidth(0), 150);

  auto bar = Cache("hud_bossbar"), ball = Cache("hud_bossbar_ball");
  ASSERT_TRUE(bar && ball);
  double ballHalf = ball->GetWidth(0) / 2;
  EXPECT_LE(bar->GetXOffset(0), -180 - ballHalf);
  EXPECT_GE(bar->GetXOffset(0) + bar->GetWidth(0), 180 + ballHalf);
  EXPECT_NEAR(bar->GetXOffset(0) + bar->GetWidth(0) / 2, 0, 2);
  ExpectCentredOnRegistration(*ball, 0, 0.25, "hud_bossbar_ball");
}

// Effects played once last long enough to be seen (at a frame a tick) and
// end on a pose big enough to notice at game scale, as does every frame of
// the others.
TEST(CreatureArt, EffectsAreSeenAtGameScale) {
  struct Case {
    const char* name;
    int minFrames, minSize;
    bool popsIn;  // grows from nothing: only its last pose is measured
  } cases[] = {
      {"fx_qte_good_anim", 40, 150, true},      {"fx_qte_bad_anim", 40, 150, true},
      {"fx_planesmoke_particle", 6, 24, false}, {"fx_rocketfire_anim", 6, 24, false},
      {"animal_sheepplane_rope", 1, 24, false},
  };

  for (const auto& c : cases) {
    auto d = Cache(c.name);
    ASSERT_TRUE(d) << c.name;
    EXPECT_GE(d->GetNumFrames(), c.minFrames) << c.name;
    for (int f = 0; f < d->GetNumFrames(); f++) {
      std::string what = std::string(c.name) + " frame " + std::to_string(f + 1);
      if (!c.popsIn || f == d->GetNumFrames() - 1) {
        EXPECT_GE(std::max(d->GetWidth(f), d->GetHeight(f)), c.minSize) << what;
      }
      ExpectCentredOnRegistration(*d, f, 0.2, what);
    }
  }
}

}  // namespace
