#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/SoundOut.h"

namespace {

std::shared_ptr<const pf::Sound> Constant(std::int64_t frames) {
  return std::make_shared<pf::Sound>(std::vector<float>(std::size_t(2 * frames), 0.5f));
}

struct NullOutput : ::testing::Test {
  void SetUp() override {
    pf::SoundOut::Close();
    pf::SoundOut::Open(false, 8);
    pf::SoundOut::CaptureTo(&captured);
  }
  void TearDown() override {
    pf::SoundOut::CaptureTo(nullptr);
    pf::SoundOut::Close();
  }
  std::vector<float> captured;
};

TEST_F(NullOutput, NeverOpensADeviceWhenNotAsked) {
  EXPECT_TRUE(pf::SoundOut::IsOpen());
  EXPECT_FALSE(pf::SoundOut::IsDevice());
  EXPECT_EQ(pf::SoundOut::DeviceError(), "");
  EXPECT_EQ(pf::SoundOut::TheMixer()->capacity(), 8);
  // Opening again keeps the open output.
  pf::Mixer* m = pf::SoundOut::TheMixer();
  pf::SoundOut::Open(false, 3);
  EXPECT_EQ(pf::SoundOut::TheMixer(), m);
}

// A sound ends after as many frames as its length takes at the stage's
// rate, counted from the frame after it was started.
TEST_F(NullOutput, SoundTimeFollowsTheFramesOfTheRuntime) {
  struct Case {
    double frameRate;
    std::int64_t soundFrames;
    int framesToEnd;
  } cases[] = {
      {50, 882 * 5, 6},      // 100 ms: five frames of 20 ms after the starting one
      {30, 1470 * 3, 4},     // 100 ms at 33.3 ms a frame
      {50, 882 * 5 + 1, 7},  // one sample more needs one frame more
      {30, 1, 2},
  };
  for (const auto& c : cases) {
    pf::HeadlessBackend backend;
    pf::Stage stage(640, 480);
    stage.frameRate = c.frameRate;
    pf::Runtime rt(backend, stage);
    pf::SoundOut::Open(false);  // hooks the runtime now current
    int ended = 0;
    std::int64_t endFrame = -1;
    auto ch = pf::SoundOut::TheMixer()->play(Constant(c.soundFrames), 1, 1, 0);
    ch->onComplete([&] {
      ended++;
      endFrame = rt.framesDone();
    });
    rt.run(20);
    EXPECT_EQ(ended, 1) << c.frameRate << " " << c.soundFrames;
    EXPECT_EQ(endFrame, c.framesToEnd) << c.frameRate << " " << c.soundFrames;
  }
}

TEST_F(NullOutput, AFractionOfASampleIsCarriedToTheNextFrame) {
  pf::HeadlessBackend backend;
  pf::Stage stage(640, 480);
  stage.frameRate = 60;  // 735 samples a frame exactly
  pf::Runtime rt(backend, stage);
  pf::SoundOut::Open(false);
  rt.run(60);
  EXPECT_EQ(captured.size(), std::size_t(2 * 44100));
  captured.clear();
  stage.frameRate = 13;  // 3392.307... a frame
  rt.run(rt.framesDone() + 13);
  EXPECT_NEAR(double(captured.size()) / 2, 44100, 1);
}

TEST_F(NullOutput, TheRuntimeIsHookedOnceHoweverOftenTheOutputOpens) {
  pf::HeadlessBackend backend;
  pf::Stage stage(640, 480);
  stage.frameRate = 50;
  pf::Runtime rt(backend, stage);
  for (int i = 0; i < 3; i++) pf::SoundOut::Open(false);
  pf::SoundOut::Close();
  pf::SoundOut::Open(false);
  pf::SoundOut::CaptureTo(&captured);
  rt.run(10);
  EXPECT_EQ(captured.size(), std::size_t(2 * 882 * 10));
}

TEST_F(NullOutput, ANewRuntimeIsHookedWhenTheOldOneHasGone) {
  for (int round = 0; round < 2; round++) {
    pf::HeadlessBackend backend;
    pf::Stage stage(640, 480);
    stage.frameRate = 50;
    pf::Runtime rt(backend, stage);  // may sit where the last one did
    pf::SoundOut::Open(false);
    captured.clear();
    rt.run(2);
    EXPECT_EQ(captured.size(), std::size_t(2 * 882 * 2)) << round;
  }
}

// A window run whose device does not open plays on through the null device.
TEST(SoundOut, FallsBackToTheNullDeviceWhenTheDeviceWillNotOpen) {
  pf::SoundOut::Close();
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_FALSE(pf::SoundOut::Open(true, 4));
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(pf::SoundOut::IsOpen());
  EXPECT_FALSE(pf::SoundOut::IsDevice());
  EXPECT_NE(pf::SoundOut::DeviceError(), "");
  auto ch =
      pf::SoundOut::TheMixer()->play(std::make_shared<pf::Sound>(std::vector<float>(20, 0.1f)), 1, 1, 0);
  bool ended = false;
  ch->onComplete([&] { ended = true; });
  pf::SoundOut::FrameDone(20);
  pf::SoundOut::FrameDone(20);
  EXPECT_TRUE(ended);
  pf::SoundOut::Close();
  EXPECT_FALSE(pf::SoundOut::TheMixer());
}

}  // namespace
