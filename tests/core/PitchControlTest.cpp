// Variable-rate playback: blocks of nearest-sample steps through a sound
// held twice in a row, and its place among the tracked sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Audio.h"
#include "core/PitchControl.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"

namespace {

// The output frames of a block that carry sound; the last kTail frames are silent.
constexpr int kPlayed = PitchControl::BLOCK_SIZE - PitchControl::kTail;

// Frame k of a ramp holds k on the left and -k on the right, so a block
// shows which source frame each output frame came from.
std::shared_ptr<const pf::Sound> Ramp(std::int64_t frames) {
  // Left and right samples alternate, so frame k sits at 2k and 2k + 1. The values go far beyond
  // normal loudness on purpose: they are whole numbers that a float holds exactly.
  std::vector<float> pcm(std::size_t(2 * frames));
  for (std::int64_t k = 0; k < frames; k++)
    pcm[std::size_t(2 * k)] = float(k), pcm[std::size_t(2 * k + 1)] = -float(k);
  return std::make_shared<pf::Sound>(std::move(pcm));
}

class PitchControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pf::SoundLibrary::Put("t_ramp", Ramp(10000));
    pf::SoundLibrary::Put("t_tiny", Ramp(50));
  }
  static void TearDownTestSuite() {
    // The library outlives the suite, so the names are emptied here, including t_level, which is
    // put in by the last test.
    for (const char* n : {"t_ramp", "t_tiny", "t_level"}) pf::SoundLibrary::Put(n, nullptr);
  }
  // Without an output the blocks are asked for by the test alone.
  void SetUp() override {
    Audio::InitOnce();
    pf::SoundOut::Close();
  }
  // For tests that go through Audio's tracked sounds; SetUp leaves the output closed.
  static void OpenOutput() {
    pf::SoundOut::Open(false, 8);
    Audio::InitOnce();
  }
  void TearDown() override {
    // Sounds are stopped while the output is still open.
    for (auto& s : Audio::activeSounds) s.Stop();
    pf::SoundOut::Close();
  }
  std::vector<float> Block(PitchControl& pc) {
    // The buffer is filled with a value no test expects, so a frame left unwritten cannot pass for
    // silence.
    std::vector<float> out(2 * PitchControl::BLOCK_SIZE, 123.0f);
    pc.sampleData(out.data());
    return out;
  }
};

TEST_F(PitchControlTest, HoldsTheSoundTwiceInARow) {
  PitchControl pc("t_ramp");
  EXPECT_EQ(pc.mp3length, 10000);
  // Two channels times two copies of 10000 frames. The second copy starts at frame 10000 with the
  // value 0 and ends at frame 19999.
  ASSERT_EQ(pc.ba.size(), 4u * 10000);
  EXPECT_EQ(pc.ba[2 * 9999], 9999);
  EXPECT_EQ(pc.ba[2 * 10000], 0);
  EXPECT_EQ(pc.ba[2 * 19999 + 1], -9999);
  EXPECT_EQ(pc.volume, 0);
  EXPECT_EQ(pc.rate(), 1);
  EXPECT_FALSE(pc.active);
}

TEST_F(PitchControlTest, BlocksStepThroughTheSoundAtTheRate) {
  struct Case {
    double rate;
    double positionAfter;
    // Output frame i takes source frame floor(i x rate): at 1.5 the places 0, 1.5, 3 and 4.5 give
    // 0, 1, 3 and 4. The position then moves on by 2048 x 1.5 = 3072. A negative rate acts as 0
    // and repeats the first frame.
    int firstFramesOfFrame[4];  // source frames of output frames 0, 1, 2, 3
  } cases[] = {
      {1, 2048, {0, 1, 2, 3}},   {0, 0, {0, 0, 0, 0}},    {-3, 0, {0, 0, 0, 0}},
      {0.5, 1024, {0, 0, 1, 1}}, {2, 4096, {0, 2, 4, 6}}, {1.5, 3072, {0, 1, 3, 4}},
  };
  for (const auto& c : cases) {
    PitchControl pc("t_ramp");
    pc.volume = 0.5;
    pc.setRate(c.rate);
    auto out = Block(pc);
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(out[std::size_t(2 * i)], 0.5f * float(c.firstFramesOfFrame[i])) << c.rate << " frame " << i;
      EXPECT_EQ(out[std::size_t(2 * i + 1)], -0.5f * float(c.firstFramesOfFrame[i])) << c.rate;
    }
    const double r = std::max(c.rate, 0.0);
    EXPECT_EQ(out[2 * (kPlayed - 1)], 0.5f * float(std::floor((kPlayed - 1) * r))) << c.rate;
    // The silent tail comes at every rate.
    for (int i = kPlayed; i < PitchControl::BLOCK_SIZE; i++) ASSERT_EQ(out[std::size_t(2 * i)], 0) << c.rate;
    EXPECT_EQ(pc._position, c.positionAfter) << c.rate;
  }
}

TEST_F(PitchControlTest, ABlockNearTheEndRunsOnIntoTheStartThenStartsAgainAtZero) {
  PitchControl pc("t_ramp");
  pc.volume = 1;
  // The quarter is dropped when a frame is picked: output frame 999 is at 9999.25 and reads 9999,
  // and frame 1000 is at 10000.25, the first frame of the second copy.
  pc._position = 9000.25;
  auto out = Block(pc);
  EXPECT_EQ(out[0], 9000);
  EXPECT_EQ(out[2 * 999], 9999);
  EXPECT_EQ(out[2 * 1000], 0) << "the second copy";
  EXPECT_EQ(out[2 * 1500], 500);
  // 9000.25 + 2048 passes the length of 10000, and the position becomes 0, not the remainder
  // 1048.25.
  EXPECT_EQ(pc._position, 0) << "past the end: back to the start";
  out = Block(pc);
  EXPECT_EQ(out[2 * 10], 10) << "the frames just played from the start play again";
}

TEST_F(PitchControlTest, ReadsStayInsideShortSoundsAndAtHighRates) {
  // The tiny sound has 50 frames, 100 with its second copy, so one block outruns both. The high
  // rates leave even the long sound within a step or two.
  struct Case {
    const char* name;
    double rate;
  } cases[] = {{"t_tiny", 1}, {"t_tiny", 37.3}, {"t_ramp", 1e6}, {"t_ramp", 1e300}, {"t_ramp", INFINITY}};
  for (const auto& c : cases) {
    PitchControl pc(c.name);
    pc.volume = 1;
    pc.setRate(c.rate);
    for (int b = 0; b < 3; b++) {
      auto out = Block(pc);
      for (int i = 0; i < kPlayed; i++) {
        // The left sample is its own source frame number, so a value from 0 up to the length shows
        // that the read stayed inside the sound.
        ASSERT_GE(out[std::size_t(2 * i)], 0) << c.name << " " << c.rate;
        ASSERT_LT(out[std::size_t(2 * i)], float(pc.mp3length)) << c.name << " " << c.rate;
      }
      // This also catches a NaN position, such as 0 times an infinite rate would give, because a
      // comparison with NaN is false.
      EXPECT_LT(pc._position, pc.mp3length) << c.name << " " << c.rate;
    }
  }
  // A short sound wraps round itself rather than reading past the buffer.
  PitchControl tiny("t_tiny");
  tiny.volume = 1;
  auto out = Block(tiny);
  // Frame 120 of a 50-frame sound: 120 - 2 x 50 = 20.
  EXPECT_EQ(out[2 * 120], 20);
}

TEST_F(PitchControlTest, SilentWhileEffectsAreMutedOrBeforeAVolumeIsSet) {
  PitchControl fresh("t_ramp");
  auto out = Block(fresh);
  EXPECT_EQ(out[2 * 5], 0) << "a new object plays silence";
  // The silent block before this already moved the position to 2048, so the muted one takes it to
  // 4096 and the third block starts there.
  fresh.volume = 1;
  Audio::ToggleMuteSFX();
  out = Block(fresh);
  EXPECT_EQ(out[2 * 5], 0);
  EXPECT_EQ(fresh._position, 4096) << "the position moves on while muted";
  // The mute is shared by all of Audio, so it is switched back before the test ends.
  Audio::ToggleMuteSFX();
  out = Block(fresh);
  EXPECT_EQ(out[2 * 5], 4096 + 5);
}

TEST_F(PitchControlTest, AnUnknownNamePlaysSilence) {
  PitchControl pc("t_not_a_sound");
  pc.volume = 1;
  pc.setRate(2);
  auto out = Block(pc);
  for (int i = 0; i < PitchControl::BLOCK_SIZE; i++) ASSERT_EQ(out[std::size_t(2 * i)], 0);
  // With no frames to step through, the position stays at 0 even at rate 2.
  EXPECT_EQ(pc._position, 0);
}

TEST_F(PitchControlTest, TheTrackedKindTakesRateVolumeMuteAndStop) {
  OpenOutput();
  Audio::StartPitchControlSound("t_ramp", 0.5);
  auto* s = Audio::GetActiveSoundByName("t_ramp");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPitchControl);
  EXPECT_FALSE(s->isMusic);
  ASSERT_TRUE(s->pitchControl);
  EXPECT_TRUE(s->pitchControl->active);
  EXPECT_EQ(s->pitchControl->volume, 0.5);
  EXPECT_EQ(s->sc->volume(), 0.5) << "the placeholder carries the volume";
  Audio::StartPitchControlSound("t_ramp", 0.5);  // unique
  Audio::StartPitchControlSound("t_not_a_sound", 0.5);
  int active = 0;
  for (auto& a : Audio::activeSounds) active += a.active;
  // Starting the same name again adds no second sound, and an unknown name takes no place at all.
  EXPECT_EQ(active, 1);

  Audio::SetSoundPitch("t_ramp", 2);
  EXPECT_EQ(s->pitchControl->rate(), 2);
  Audio::SetSoundVolume("t_ramp", 0.4);
  EXPECT_EQ(s->pitchControl->volume, 0.4);
  Audio::ToggleMuteSFX();
  EXPECT_EQ(s->pitchControl->volume, 0);
  Audio::ToggleMuteSFX();
  // Unmuting brings back the volume set last, 0.4, not the 0.5 the sound was started with.
  EXPECT_EQ(s->pitchControl->volume, 0.4);
  for (int i = 0; i < 30; i++) Audio::UpdateOncePerFrame();
  EXPECT_EQ(s->pitchControl->volume, 0.4) << "fades leave it alone";
  Audio::StopAllSFX();
  // The entry can still be read after the stop; it and its player are only marked inactive.
  EXPECT_FALSE(s->active);
  EXPECT_FALSE(s->pitchControl->active);
}

TEST_F(PitchControlTest, ItsBlocksAreHeard) {
  OpenOutput();
  std::vector<float> heard;
  pf::SoundOut::CaptureTo(&heard);
  // One second of a constant 0.5 at 44100 frames a second, so at volume 0.5 each audible sample is
  // 0.25 wherever it is read.
  pf::SoundLibrary::Put("t_level", std::make_shared<pf::Sound>(std::vector<float>(2 * 44100, 0.5f)));
  Audio::StartPitchControlSound("t_level", 0.5);
  // Each frame of 20 ms is 882 samples, so twelve give 10584, enough for the four blocks checked
  // below.
  for (int i = 0; i < 12; i++) pf::SoundOut::FrameDone(20);
  // The output is told to let go of the local vector before the test returns.
  pf::SoundOut::CaptureTo(nullptr);
  // Heard from the second frame on (882 samples in); the first block went
  // out at volume 0, the later ones at 0.25, each ending in its silence.
  const std::size_t start = 882;
  ASSERT_GT(heard.size(), 2 * (start + 4 * 2048));
  EXPECT_EQ(heard[2 * (start + 100)], 0);
  EXPECT_FLOAT_EQ(heard[2 * (start + 2048 + 100)], 0.25f);
  // Ten frames before the end of the second block, inside its silent tail.
  EXPECT_EQ(heard[2 * (start + 2 * 2048 - 10)], 0);
  EXPECT_FLOAT_EQ(heard[2 * (start + 3 * 2048 + 100)], 0.25f);
  Audio::StopSFX("t_level");
}

}  // namespace
