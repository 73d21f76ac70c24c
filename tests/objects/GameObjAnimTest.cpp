// The object's frame steppers (whole clip, overlay clip, labelled range),
// what they do without a clip, its one-shot sounds and its trail ring.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Audio.h"
#include "core/DisplayObj.h"
#include "objects/GameObj.h"
#include "platform/Random.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"
#include "road/SceneClips.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TraceCapture;

// A clip of n frames (labels "a" on frame index 2, "a_end" on 5).
DisplayObj* Clip(const std::string& name, int n) {
  DisplayObj* d =
      scene_clips::RegisterSolid(name, 4, 4, std::vector<std::uint32_t>(std::size_t(n), 0xFF0000FFu));
  d->labels = {{"a", 2}, {"a_end", 5}};
  return d;
}

class GameObjAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObj::ClearAnimationReports();
    o.Init(0);
    o.name = "stepped";
    ten = Clip("anim_ten", 10);
    eight = Clip("anim_eight", 8);
    five = Clip("anim_five", 5);
  }
  void TearDown() override {
    for (const char* c : {"anim_ten", "anim_eight", "anim_five"}) GraphicObjects::dict.erase(c);
  }
  GameObj o;
  DisplayObj *ten = nullptr, *eight = nullptr, *five = nullptr;
};

// One wrap a call, either way; the fraction carries over.
TEST_F(GameObjAnimTest, CyclingWrapsOnceEitherWay) {
  struct Case {
    int frames;
    double from, vel, want;
  } cases[] = {{10, 9, 1, 0},     {10, 0, -1, 9},         {10, 9.5, 0.5, 0}, {8, 7.5, 0.5, 0},
               {10, 3, 2.5, 5.5}, {10, 0.25, -0.5, 9.75}, {10, 8, 25, 23}};
  for (const auto& c : cases) {
    DisplayObj* clip = c.frames == 10 ? ten : eight;
    o.dobj = clip;
    o.frame = c.from;
    o.frameVel = c.vel;
    o.CycleAnimation();
    EXPECT_DOUBLE_EQ(o.frame, c.want) << c.from << " + " << c.vel;
    // The overlay clip steps frame1 alone by frameVel1.
    o.dobj1 = clip;
    o.frame = 4;
    o.frame1 = c.from;
    o.frameVel1 = c.vel;
    o.CycleAnimation1();
    EXPECT_DOUBLE_EQ(o.frame1, c.want) << "overlay " << c.from << " + " << c.vel;
    EXPECT_EQ(o.frame, 4) << "the main frame stays";
  }
}

TEST_F(GameObjAnimTest, PlayingOnceHoldsAtTheEnds) {
  o.dobj = five;
  o.frame = 0;
  o.frameVel = 1;
  std::vector<bool> ends;
  std::vector<double> frames;
  for (int i = 0; i < 6; i++) {
    ends.push_back(o.PlayAnimation());
    frames.push_back(o.frame);
  }
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(frames, (std::vector<double>{1, 2, 3, 4, 4, 4}));
  o.frame = 1;
  o.frameVel = -1;
  EXPECT_FALSE(o.PlayAnimation());
  EXPECT_TRUE(o.PlayAnimation());
  EXPECT_EQ(o.frame, 0);
  // The overlay: true as soon as the last frame is reached.
  o.dobj1 = five;
  o.frame1 = 2;
  o.frameVel1 = 1;
  EXPECT_FALSE(o.PlayAnimation1());
  EXPECT_TRUE(o.PlayAnimation1());
  EXPECT_EQ(o.frame1, 4);
}

// The labelled range: wrapping by the distance between its ends, bouncing
// at them, or played once; a range of one frame holds.
TEST_F(GameObjAnimTest, TheLabelledRange) {
  struct Case {
    bool bouncing, once;
    const char* start;
    const char* end;
    std::vector<double> frames;
    std::vector<bool> ends;
  } cases[] = {
      {false, false, "a", "a_end", {3, 4, 5, 3, 4, 5}, {false, false, false, true, false, false}},
      {true,
       false,
       "a",
       "a_end",
       {3, 4, 5, 5, 4, 3, 2, 2, 3},
       {false, false, false, true, false, false, false, true, false}},
      {false, true, "a", "a_end", {3, 4, 5, 5}, {false, false, false, true}},
      {false, false, "a", "a", {2, 2}, {true, true}},
      // an end label the clip lacks is frame 0: the range runs backwards and holds at its start
      {false, false, "a", "missing", {2, 2}, {true, true}},
  };
  for (const auto& c : cases) {
    o.dobj = ten;
    o.frame = 7;
    o.frameVel = 1;
    o.SetAnimRange(c.start, c.end, true, c.bouncing);
    EXPECT_EQ(o.frame, o.minFrame) << "restarted";
    std::vector<double> frames;
    std::vector<bool> ends;
    for (std::size_t i = 0; i < c.frames.size(); i++) {
      ends.push_back(c.once ? o.PlayAnimationEx() : o.CycleAnimationEx());
      frames.push_back(o.frame);
    }
    EXPECT_EQ(frames, c.frames) << c.start << "-" << c.end << " bouncing " << c.bouncing;
    EXPECT_EQ(ends, c.ends) << c.start << "-" << c.end << " bouncing " << c.bouncing;
  }
  o.frame = 9;
  o.SetAnimRangeSingle("a", false);
  EXPECT_EQ(o.minFrame, 2);
  EXPECT_EQ(o.maxFrame, 5);
  EXPECT_EQ(o.frame, 5) << "not restarted: held into the range";
  o.frame = 3;
  o.SetAnim("anim_eight", false, true);
  EXPECT_EQ(o.dobj, eight);
  EXPECT_EQ(o.maxFrame, 7);
  EXPECT_EQ(o.frame, 3);
  EXPECT_FALSE(o.animBouncing) << "SetAnim does not take the bouncing";
}

// Without a clip, or with one of no frames, a stepper changes nothing and
// says so once for the kind; playing once counts as played out.
TEST_F(GameObjAnimTest, WithoutFramesNothingIsSteppedAndItIsTraced) {
  DisplayObj* empty = scene_clips::Register("anim_empty", {});
  for (DisplayObj* clip : {static_cast<DisplayObj*>(nullptr), empty}) {
    TraceCapture trace;
    o.name = clip ? "kind with an empty clip" : "kind without a clip";
    o.dobj = o.dobj1 = clip;
    o.frame = o.frame1 = 2;
    o.frameVel = o.frameVel1 = 1;
    o.CycleAnimation();
    o.CycleAnimation1();
    EXPECT_TRUE(o.PlayAnimation());
    EXPECT_TRUE(o.PlayAnimation1());
    o.CycleAnimation();  // the second time: no new line
    EXPECT_EQ(o.frame, 2);
    EXPECT_EQ(o.frame1, 2);
    ASSERT_EQ(trace.lines().size(), 4u) << o.name;
    const std::string what = clip ? "a clip without frames" : "no clip";
    EXPECT_EQ(trace.lines()[0],
              "CycleAnimation: object \"" + o.name + "\" has " + what + "; nothing stepped");
    EXPECT_EQ(trace.lines()[3],
              "PlayAnimation1: object \"" + o.name + "\" has " + what + "; nothing stepped");
  }
  GraphicObjects::dict.erase("anim_empty");
}

TEST_F(GameObjAnimTest, NamedSetUpsAndRemoval) {
  o.dobj = ten;
  o.frame = 9;
  o.frameVel = 0.25;
  ASSERT_TRUE(o.CallByName("GameObj_InitCycleAnim"));
  EXPECT_EQ(o.frameVel, 1);
  o.Update();
  EXPECT_EQ(o.frame, 0);
  int removed = 0;
  o.RemoveObject();
  EXPECT_TRUE(o.killed);
  EXPECT_FALSE(o.removeFunction);
  o.RemoveObject([&removed] { removed++; });
  ASSERT_TRUE(o.removeFunction);
  o.RemoveObject();
  EXPECT_TRUE(o.removeFunction) << "marking again keeps the call";
  EXPECT_EQ(removed, 0) << "nothing happens before the kill pass";
}

// The ring: each update moves every entry one place back and hands out
// entry 0; the lookups answer null outside the ring.
TEST_F(GameObjAnimTest, TheTrailRing) {
  EXPECT_EQ(o.UpdateTrail(), nullptr) << "no ring";
  EXPECT_EQ(o.GetLastActiveTrailObj(), nullptr);
  EXPECT_EQ(o.GetTrailObjectAt(0), nullptr);
  o.AddTrail(0);
  EXPECT_EQ(o.UpdateTrail(), nullptr) << "a ring of none";
  o.AddTrail(3);
  EXPECT_EQ(o.GetLastActiveTrailObj(), &o.trail[0]) << "none used: entry 0";
  for (int i = 1; i <= 4; i++) {
    TrailObj* t = o.UpdateTrail();
    ASSERT_EQ(t, &o.trail[0]);
    t->xpos = i;
    if (i == 2) {
      EXPECT_EQ(o.GetLastActiveTrailObj(), &o.trail[1]);
    }
  }
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(o.trail[std::size_t(i)].used) << i;
    EXPECT_EQ(o.trail[std::size_t(i)].xpos, 4 - i) << "each a copy of the one in front of it";
  }
  EXPECT_EQ(o.GetLastActiveTrailObj(), &o.trail[2]) << "all used: the last";
  struct Case {
    int i, want;
  } at[] = {{0, 0}, {2, 2}, {-1, 2}, {-3, 0}, {3, -1}, {-4, -1}};
  for (const auto& c : at)
    EXPECT_EQ(o.GetTrailObjectAt(c.i), c.want < 0 ? nullptr : &o.trail[std::size_t(c.want)]) << c.i;
}

// Sounds play at the centre, wherever the object is; a list plays one of
// its names.
TEST_F(GameObjAnimTest, OneShotsPlayAtTheCentre) {
  const char* names[] = {"t_obj_1", "t_obj_2", "t_obj_3"};
  for (int i = 0; i < 3; i++)
    pf::SoundLibrary::Put(names[i],
                          std::make_shared<pf::Sound>(std::vector<float>(2 * 44100, 0.1f * float(i + 1))));
  // What is heard, left and right, two frames after play() on a fresh output.
  auto heard = [](const std::function<void()>& play) {
    std::vector<float> out;
    pf::SoundOut::Close();
    pf::SoundOut::Open(false, 8);
    pf::SoundOut::CaptureTo(&out);
    Audio::InitOnce();
    play();
    for (int i = 0; i < 2; i++) {
      out.clear();
      Audio::UpdateOncePerFrame();
      pf::SoundOut::FrameDone(20);
    }
    pf::SoundOut::CaptureTo(nullptr);
    pf::SoundOut::Close();
    return out.empty() ? std::pair<double, double>{0, 0}
                       : std::pair<double, double>{out[out.size() - 2], out.back()};
  };
  o.xpos = -5000;
  auto [l, r] = heard([&] { o.SFX_OneShot("t_obj_2", false, 0.5); });
  EXPECT_NEAR(l, 0.1, 1e-6);
  EXPECT_NEAR(r, 0.1, 1e-6);
  pf::Random::Seed(3);
  std::set<int> picked;
  for (int i = 0; i < 12; i++) {
    auto [a, b] = heard([&] { o.SFX_OneShotList("t_obj_1,t_obj_2,t_obj_3"); });
    picked.insert(int(std::lround(a * 10)));
    EXPECT_EQ(a, b);
    EXPECT_NEAR(heard([&] { o.SFX_OneShotList("t_obj_3"); }).second, 0.3, 1e-6)
        << "one name: always that one";
  }
  EXPECT_EQ(picked, (std::set<int>{1, 2, 3})) << "one of the names each time, each in turn";
  EXPECT_EQ(heard([&] { o.SFX_OneShot("no_such_sound"); }).first, 0) << "nothing, quietly";
  for (const char* n : names) pf::SoundLibrary::Put(n, nullptr);
}

}  // namespace
