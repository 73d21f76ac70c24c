/*
 * Checks the mixer by rendering stereo samples into a buffer and comparing them with the gain a
 * case asks for. A test takes a voice with play() or playDynamic(), calls update() so that the new
 * channel can be heard, renders some frames, and calls update() again to have a finished sound
 * reported and its voice freed. The tests call render() themselves, so they decide how many frames
 * pass between two updates. Only the last one mixes on a second thread without pause, beside the
 * game thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/Sound.h"

namespace {

// A sound whose every sample is `level`: what the mixer puts out is then the
// channel's gain itself.
std::shared_ptr<const pf::Sound> Constant(std::int64_t frames, float level = 0.5f) {
  return std::make_shared<pf::Sound>(std::vector<float>(std::size_t(2 * frames), level));
}

struct Rendered {
  std::vector<float> pcm;
  float left(std::size_t frame) const { return pcm[2 * frame]; }
  float right(std::size_t frame) const { return pcm[2 * frame + 1]; }
};

Rendered Render(pf::Mixer& m, int frames) {
  Rendered r;
  r.pcm.resize(std::size_t(2 * frames));
  m.render(r.pcm.data(), frames);
  return r;
}

TEST(Mixer, PlaysASoundTheGivenNumberOfTimesThenReportsOnTheGameThread) {
  struct Case {
    std::int64_t times;
    // Counts below one still play once: 0 and -5 expect a single pass, the same as 1.
    int plays;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {-5, 1}};
  for (const auto& c : cases) {
    auto m = pf::Mixer::Make(4);
    auto ch = m->play(Constant(100), c.times, 1, 0);
    ASSERT_TRUE(ch);
    int notices = 0;
    ch->onComplete([&] { notices++; });
    m->update();
    // Rendering alone never delivers the notice.
    auto r = Render(*m, 100 * c.plays + 50);
    EXPECT_EQ(notices, 0) << c.times;
    EXPECT_FLOAT_EQ(r.left(std::size_t(100 * c.plays - 1)), 0.5f) << c.times;
    EXPECT_FLOAT_EQ(r.left(std::size_t(100 * c.plays)), 0.0f) << c.times;
    m->update();
    EXPECT_EQ(notices, 1) << c.times;
    EXPECT_FALSE(ch->playing());
    EXPECT_EQ(m->voicesInUse(), 0);
    m->update();
    EXPECT_EQ(notices, 1) << "a notice comes once";
  }
}

TEST(Mixer, EndlessLoopsAndHugeRepeatCountsKeepPlaying) {
  for (std::int64_t times : {pf::kLoopForever, std::int64_t(9999999999)}) {
    auto m = pf::Mixer::Make(2);
    auto ch = m->play(Constant(10), times, 1, 0);
    bool ended = false;
    ch->onComplete([&] { ended = true; });
    m->update();
    for (int i = 0; i < 200; i++) Render(*m, 1024), m->update();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(ch->playing());
    EXPECT_FLOAT_EQ(Render(*m, 1).left(0), 0.5f);
  }
}

TEST(Mixer, VolumeAndPanShapeBothSidesAndCanChangeWhilePlaying) {
  // Expected values are the level 0.5 times the side's gain. Pan lowers only the side it turns
  // away from: at 0.5 the left falls to 0.25 while the right stays 0.5. Pan 7 acts as 1, and a
  // negative or NaN volume is silent.
  struct Case {
    double volume, pan;
    float left, right;
  } cases[] = {
      {1, 0, 0.5f, 0.5f},    {0.5, 0, 0.25f, 0.25f}, {1, -1, 0.5f, 0.0f}, {1, 1, 0.0f, 0.5f},
      {1, 0.5, 0.25f, 0.5f}, {1, -0.5, 0.5f, 0.25f}, {0, 0, 0, 0},        {-1, 0, 0, 0},
      {NAN, NAN, 0, 0},      {1, 7, 0.0f, 0.5f},
  };
  for (const auto& c : cases) {
    auto m = pf::Mixer::Make(2);
    auto ch = m->play(Constant(100000), 1, 1, 0);
    m->update();
    Render(*m, 300);
    // Both setters reach the sound without another update(). 300 frames have been rendered by now,
    // so this is a change in mid-play and not a starting level.
    ch->setVolume(c.volume);
    ch->setPan(c.pan);
    // The change glides in over a few milliseconds, then holds.
    auto r = Render(*m, 600);
    EXPECT_NEAR(r.left(599), c.left, 1e-6) << c.volume << " " << c.pan;
    EXPECT_NEAR(r.right(599), c.right, 1e-6) << c.volume << " " << c.pan;
    if (!std::isnan(c.volume)) {
      EXPECT_EQ(ch->volume(), c.volume) << "reads back as set";
    }
  }
}

TEST(Mixer, AChangeOfVolumeGlidesInsteadOfJumping) {
  auto m = pf::Mixer::Make(1);
  auto ch = m->play(Constant(100000, 1.0f), 1, 0.8, 0);
  m->update();
  Render(*m, 100);
  ch->setVolume(0);
  auto r = Render(*m, 1000);
  // Going from 0.8 to 0 in steps of at most 0.01 takes 80 frames or more, so an abrupt cut fails
  // here. Exact zero must still be reached within the 1000 frames.
  for (std::size_t i = 1; i < 1000; i++) EXPECT_LE(std::abs(r.left(i) - r.left(i - 1)), 0.01f) << i;
  EXPECT_EQ(r.left(999), 0.0f);
}

TEST(Mixer, ANewChannelIsHeardFromTheNextUpdateWithItsLatestVolume) {
  auto m = pf::Mixer::Make(2);
  auto ch = m->play(Constant(1000), 1, 1, 0);
  ch->setVolume(0.2);
  EXPECT_EQ(Render(*m, 10).left(0), 0.0f) << "not started yet";
  m->update();
  auto r = Render(*m, 10);
  EXPECT_FLOAT_EQ(r.left(0), 0.1f) << "starts at the volume set before it was heard";
}

TEST(Mixer, StopSilencesAtOnceWithoutANotice) {
  auto m = pf::Mixer::Make(2);
  auto ch = m->play(Constant(1000), 1, 1, 0);
  bool ended = false;
  ch->onComplete([&] { ended = true; });
  m->update();
  Render(*m, 10);
  ch->stop();
  // Read at frame 0 with no update() after stop(), so neither a fade-out nor a wait for the game
  // thread is allowed.
  EXPECT_EQ(Render(*m, 10).left(0), 0.0f);
  m->update();
  EXPECT_FALSE(ended);
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(m->voicesInUse(), 0);
  ch->setVolume(1);  // harmless on a stopped channel
  ch->stop();
}

TEST(Mixer, StopAllFreesEveryVoiceForNewSounds) {
  auto m = pf::Mixer::Make(2);
  auto a = m->play(Constant(1000), 1, 1, 0);
  auto b = m->play(Constant(1000), 1, 1, 0);
  // Nothing has been updated or rendered yet, and play() still has to refuse: a voice counts as
  // taken from play() on.
  EXPECT_EQ(m->play(Constant(1000), 1, 1, 0), nullptr) << "every voice taken";
  m->stopAll();
  EXPECT_EQ(m->voicesInUse(), 0);
  EXPECT_FALSE(a->playing());
  EXPECT_FALSE(b->playing());
  EXPECT_NE(m->play(Constant(1000), 1, 1, 0), nullptr);
}

TEST(Mixer, StoppingASoundThatHasEndedButNotYetReportedDropsTheNotice) {
  auto m = pf::Mixer::Make(1);
  auto ch = m->play(Constant(10), 1, 1, 0);
  bool ended = false;
  ch->onComplete([&] { ended = true; });
  m->update();
  Render(*m, 20);  // ends here; the notice waits for update()
  // The old end is still pending while the only voice changes hands, so the next update() has to
  // tell it apart from the sound that now holds the voice.
  ch->stop();
  auto next = m->play(Constant(1000), 1, 1, 0);  // takes the same voice
  ASSERT_TRUE(next);
  m->update();
  EXPECT_FALSE(ended);
  EXPECT_TRUE(next->playing()) << "the stale end must not free the new sound";
  EXPECT_FLOAT_EQ(Render(*m, 1).left(0), 0.5f);
}

TEST(Mixer, GivesNoChannelWhenEveryVoiceIsTakenOrThereIsNoSound) {
  auto m = pf::Mixer::Make(2);
  EXPECT_FALSE(m->play(nullptr, 1, 1, 0));
  auto a = m->play(Constant(10), 1, 1, 0);
  auto b = m->play(Constant(1000), 1, 1, 0);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(m->play(Constant(10), 1, 1, 0));
  m->update();
  Render(*m, 20);
  m->update();  // a has ended: its voice is free again
  EXPECT_TRUE(m->play(Constant(10), 1, 1, 0));
  EXPECT_FALSE(pf::Mixer::Make(0)->play(Constant(10), 1, 1, 0));
}

TEST(Mixer, OneShotsPlayOnWhenTheirHandleIsDropped) {
  auto m = pf::Mixer::Make(2);
  m->play(Constant(100), 1, 1, 0);
  m->update();
  EXPECT_FLOAT_EQ(Render(*m, 50).left(49), 0.5f);
  EXPECT_EQ(m->voicesInUse(), 1);
  // 50 and 60 frames together pass the sound's 100, so it ends in this render. Until then the
  // playing sound holds the voice, not the handle that was dropped.
  Render(*m, 60);
  m->update();
  EXPECT_EQ(m->voicesInUse(), 0);
}

TEST(Mixer, AnEmptySoundEndsAtOnce) {
  auto m = pf::Mixer::Make(1);
  auto ch = m->play(std::make_shared<pf::Sound>(), 3, 1, 0);
  bool ended = false;
  ch->onComplete([&] { ended = true; });
  m->update();
  m->update();
  EXPECT_TRUE(ended);
}

TEST(Mixer, NoticesMayStartAndStopSounds) {
  auto m = pf::Mixer::Make(2);
  auto first = m->play(Constant(10), 1, 1, 0);
  std::shared_ptr<pf::SoundChannel> second;
  first->onComplete([&] {
    // The lambda still reads its captures after this line, so the mixer must keep the running
    // callable alive until it returns.
    first->onComplete(nullptr);  // dropping its own subscription while it runs
    second = m->play(Constant(1000), 1, 1, 0);
  });
  m->update();
  Render(*m, 20);
  m->update();
  ASSERT_TRUE(second);
  m->update();
  EXPECT_FLOAT_EQ(Render(*m, 1).left(0), 0.5f);
}

TEST(Mixer, LoudSumsBendUnderFullScale) {
  auto m = pf::Mixer::Make(32);
  for (int i = 0; i < 32; i++) m->play(Constant(1000, 0.9f), 1, 1, 0);
  m->update();
  auto r = Render(*m, 100);
  // 32 sounds at 0.9 add up to 28.8. The check has two sides: samples stay at or below 1 but above
  // 0.95, so a mix turned down too far fails as well.
  for (float s : r.pcm) {
    EXPECT_LE(s, 1.0f);
    EXPECT_GT(s, 0.95f);
  }
  // Quiet sums pass untouched.
  auto q = pf::Mixer::Make(2);
  q->play(Constant(1000, 0.3f), 1, 1, 0);
  q->update();
  EXPECT_FLOAT_EQ(Render(*q, 1).left(0), 0.3f);
}

// ---------------------------------------------------------------- dynamic sounds

TEST(Mixer, ADynamicSoundIsFedOnTheGameThreadAndPlaysItsFrames) {
  auto m = pf::Mixer::Make(2);
  const auto game = std::this_thread::get_id();
  int calls = 0;
  bool offThread = false;
  float next = 0;
  auto ch = m->playDynamic(
      [&](float* out, int frames) {
        calls++;
        offThread |= std::this_thread::get_id() != game;
        EXPECT_EQ(frames, pf::Mixer::kBlock);
        // Steps of 1/65536 add up in a float without rounding here, so frame i holds (i + 1) /
        // 65536 and a lost, repeated or swapped frame shows.
        for (int i = 0; i < frames; i++) out[2 * i] = out[2 * i + 1] = (next += 1.0f / 65536);
        return frames;
      },
      1, 0);
  ASSERT_TRUE(ch);
  EXPECT_EQ(calls, 1) << "a first block at once";
  m->update();
  EXPECT_GE(calls, 2) << "topped up in update()";
  std::vector<float> out(2 * 3000);
  // Rendering on another thread makes a feed call from render() show up in offThread. The 3000
  // frames must therefore be queued already, by the first block and one update(). join() comes
  // before out and offThread are read.
  std::thread([&] { m->render(out.data(), 3000); }).join();
  EXPECT_FALSE(offThread);
  for (int i = 0; i < 3000; i++) ASSERT_FLOAT_EQ(out[std::size_t(2 * i)], float(i + 1) / 65536) << i;
}

TEST(Mixer, ADynamicSoundEndsAfterAShortBlock) {
  auto m = pf::Mixer::Make(2);
  int blocks = 0;
  auto ch = m->playDynamic(
      [&](float* out, int) {
        blocks++;
        int n = blocks == 2 ? 100 : pf::Mixer::kBlock;
        for (int i = 0; i < 2 * n; i++) out[i] = 0.25f;
        return n;
      },
      1, 0);
  bool ended = false;
  ch->onComplete([&] { ended = true; });
  m->update();
  auto r = Render(*m, pf::Mixer::kBlock + 200);
  EXPECT_FLOAT_EQ(r.left(pf::Mixer::kBlock + 99), 0.25f);
  EXPECT_EQ(r.left(pf::Mixer::kBlock + 100), 0.0f);
  m->update();
  EXPECT_TRUE(ended);
  EXPECT_EQ(blocks, 2) << "no block asked for after the short one";
}

TEST(Mixer, ADynamicSoundThatStopsItselfWhileFeedingIsSafe) {
  auto m = pf::Mixer::Make(1);
  std::shared_ptr<pf::SoundChannel> ch;
  int calls = 0;
  ch = m->playDynamic(
      [&](float* out, int frames) {
        // Call 1 runs inside playDynamic(), before ch is assigned, so only the second call, made
        // from update(), may use it. The block is still filled and returned after stop(), and must
        // not be heard.
        if (++calls == 2) ch->stop();
        std::fill(out, out + 2 * frames, 0.1f);
        return frames;
      },
      1, 0);
  m->update();
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(m->voicesInUse(), 0);
  EXPECT_EQ(Render(*m, 10).left(0), 0.0f);
}

// The output thread mixes without pause while the game thread starts,
// fades and stops sounds (the sanitizer build checks the memory use).
TEST(Mixer, GameThreadChangesWhileTheOutputThreadMixes) {
  auto m = pf::Mixer::Make(16);
  std::atomic<bool> done{false};
  std::atomic<long> blocks{0};
  std::thread out([&] {
    std::vector<float> buf(2 * 256);
    while (!done) {
      m->render(buf.data(), 256);
      for (float s : buf) ASSERT_LE(std::abs(s), 1.0f);
      blocks++;
    }
  });
  std::vector<std::shared_ptr<pf::SoundChannel>> live;
  int notices = 0;
  for (int i = 0; i < 3000; i++) {
    auto ch = i % 7 == 0 ? m->playDynamic(
                               [](float* o, int n) {
                                 std::fill(o, o + 2 * n, 0.1f);
                                 return n;
                               },
                               0.5, 0)
                         : m->play(Constant(64 + i % 500, 0.2f), 1 + i % 3, 0.5, 0);
    if (ch) {
      ch->onComplete([&] { notices++; });
      live.push_back(ch);
    }
    // Channels in the list may have ended by now, so the setters also run on finished ones. Pan
    // sweeps from -1 at i % 21 == 0 to 1 at 20.
    for (auto& c : live) c->setVolume(c->volume() * 0.9), c->setPan(double(i % 21) / 10 - 1);
    if (live.size() > 8) {
      live.front()->stop();
      live.erase(live.begin());
    }
    m->update();
  }
  while (blocks < 50) std::this_thread::yield();
  // The wait above makes sure that at least 50 blocks were mixed even if the game loop finished
  // first. The flag must be set before join(), or the thread would never leave its loop.
  done = true;
  out.join();
  for (auto& c : live) c->stop();
  m->update();
  EXPECT_EQ(m->voicesInUse(), 0);
  EXPECT_GT(notices, 0);
}

}  // namespace
