// Music cross-fades, tracked loops, one-shots and the mutes, heard through
// the null output: every frame runs the fades, then one frame of sound time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Audio.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"

namespace {

constexpr double kFrameMs = 20;
// Sample frames in one displayed frame: 44100 a second times 0.020 s.
constexpr std::int64_t kFrame = 882;

// Constant sounds: what is heard is then each channel's volume itself.
// "t_a" sounds on the left only, "t_b" on the right only, the others on both.
std::shared_ptr<const pf::Sound> Level(std::int64_t frames, float left, float right) {
  // Stereo samples are interleaved, left then right, so a sound of n frames needs 2n floats.
  std::vector<float> pcm(std::size_t(2 * frames));
  for (std::int64_t i = 0; i < frames; i++)
    pcm[std::size_t(2 * i)] = left, pcm[std::size_t(2 * i + 1)] = right;
  return std::make_shared<pf::Sound>(std::move(pcm));
}

// Each test gets a freshly opened null output and a fresh Audio::InitOnce, while the test sounds
// are shared by the whole suite. Tests drive time only through Frame and compare what it captured
// with the volumes they asked for.
class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Ten seconds are 500 displayed frames, well beyond the 80 of the longest cross-fade case, so
    // the music does not run out under a check.
    pf::SoundLibrary::Put("t_a", Level(10 * 44100, 1, 0));
    pf::SoundLibrary::Put("t_b", Level(10 * 44100, 0, 1));
    pf::SoundLibrary::Put("t_loop", Level(44100, 1, 1));
    pf::SoundLibrary::Put("t_short", Level(2205, 1, 1));  // 50 ms
  }
  static void TearDownTestSuite() {
    // Puts null under each name, so the sounds do not stay in the shared library after the suite.
    for (const char* n : {"t_a", "t_b", "t_loop", "t_short"}) pf::SoundLibrary::Put(n, nullptr);
  }
  void SetUp() override { Start(64); }
  void TearDown() override {
    for (auto& s : Audio::activeSounds) s.Stop();
    // The output writes into heard_, a member of the fixture, so the capture has to end before the
    // fixture is destroyed.
    pf::SoundOut::CaptureTo(nullptr);
    pf::SoundOut::Close();
  }
  void Start(int voices) {
    // Closing first lets a test call Start again with another number of voices, on top of the one
    // SetUp has opened.
    pf::SoundOut::Close();
    pf::SoundOut::Open(false, voices);
    pf::SoundOut::CaptureTo(&heard_);
    Audio::InitOnce();
  }
  // One displayed frame.
  void Frame(int n = 1) {
    for (int i = 0; i < n; i++) {
      // Cleared each time, so heard_ holds the last frame alone, however many were run.
      heard_.clear();
      Audio::UpdateOncePerFrame();
      pf::SoundOut::FrameDone(kFrameMs);
    }
  }
  // What the last frame ended on, left and right.
  double Left() const { return heard_.empty() ? 0 : heard_[2 * kFrame - 2]; }
  // The last pair of the frame sits at 2 * 882 - 2 = 1762 (left) and 1763 (right). Reading the end
  // of the frame gives the level that frame settled on.
  double Right() const { return heard_.empty() ? 0 : heard_[2 * kFrame - 1]; }
  static ActiveSoundEffectItem* Item(const std::string& name) { return Audio::GetActiveSoundByName(name); }
  static int Active() {
    int n = 0;
    for (auto& s : Audio::activeSounds) n += s.active;
    return n;
  }

  std::vector<float> heard_;
};

// ---------------------------------------------------------------- music

enum class Is { Gone, FadingIn, FadingOut, Full };

// The sign of fadeVel tells the direction of a fade. Full means only that no fade is running,
// whatever the volume.
Is StateOf(const ActiveSoundEffectItem* s) {
  if (!s) return Is::Gone;
  if (s->fadeVel > 0) return Is::FadingIn;
  if (s->fadeVel < 0) return Is::FadingOut;
  return Is::Full;
}

// Each case plays a script of calls against a frame counter. A call at n is made after n frames
// have run, and a check at n looks at the state after n frames. A fade moves by 0.05 a frame, so
// 19 frames reach 0.95 and are still fading, while 21 are safely past the end; frame 20 is left
// unchecked, as twenty additions of 0.05 need not come to exactly 1.
TEST_F(AudioTest, MusicCrossFades) {
  struct Check {
    int frame;
    Is a, b;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> calls;  // before that frame: a, b, mute (music), a-again
    std::vector<Check> checks;
  } cases[] = {
      {"a piece fades in over 20 frames",
       {{0, "a"}},
       {{1, Is::FadingIn, Is::Gone},
        {19, Is::FadingIn, Is::Gone},
        {21, Is::Full, Is::Gone},
        {60, Is::Full, Is::Gone}}},
      {"the piece already playing is not restarted",
       {{0, "a"}, {30, "a"}, {31, "a"}},
       {{30, Is::Full, Is::Gone}, {31, Is::Full, Is::Gone}, {40, Is::Full, Is::Gone}}},
      {"a to b, then a again while a still fades out: a ends, b plays on",
       {{0, "a"}, {25, "b"}, {30, "a"}},
       {{26, Is::FadingOut, Is::FadingIn},
        {31, Is::FadingOut, Is::FadingIn},
        {44, Is::FadingOut, Is::FadingIn},
        {46, Is::Gone, Is::Full},
        {80, Is::Gone, Is::Full}}},
      {"two calls in one frame: the first takes one step below 0 and stops",
       {{0, "a"}, {0, "b"}},
       {{1, Is::Gone, Is::FadingIn}, {19, Is::Gone, Is::FadingIn}, {21, Is::Gone, Is::Full}}},
      {"with music muted nothing starts, and unmuting does not start it",
       {{0, "mute"}, {0, "a"}, {5, "mute"}},
       {{1, Is::Gone, Is::Gone}, {10, Is::Gone, Is::Gone}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts over for each case, so mutes, slots and fades do not carry over from the one before.
    Start(64);
    // Holding the channel itself keeps its address from being reused, so a different pointer later
    // on proves that "a" was started again.
    std::shared_ptr<pf::SoundChannel> firstA;
    double heardA = 0, heardB = 0;
    int frame = 0;
    for (const auto& check : c.checks) {
      // The counter runs on from one check to the next, so a case has to list its checks in rising
      // order, and a call at or after the last check's frame would not be made.
      for (; frame < check.frame; frame++) {
        // Calls for the same frame are made in the order listed; the case with two calls in one
        // frame relies on it.
        for (auto& [at, call] : c.calls) {
          if (at != frame) continue;
          if (call == "mute")
            Audio::ToggleMuteMusic();
          else
            Audio::PlayMusic("t_" + call);
        }
        if (!firstA && Item("t_a")) firstA = Item("t_a")->sc;
        if (firstA && Item("t_a")) {
          EXPECT_EQ(Item("t_a")->sc, firstA) << "a was started again";
        }
        Frame();
        heardA = std::max(heardA, Left());
        heardB = std::max(heardB, Right());
        // What is heard is the volume times the fade level (from the frame
        // after a start on).
        for (auto [name, side] : {std::pair{"t_a", Left()}, std::pair{"t_b", Right()}}) {
          auto* s = Item(name);
          // Music plays at 0.3, so a fade level of 0.5 must be heard as 0.15. The counter has not
          // been raised yet here, hence the + 1 in the messages.
          if (s && s->fadeLevel < 1 && s->fadeLevel > 0.1 && frame > 2) {
            EXPECT_NEAR(side, 0.3 * s->fadeLevel, 1e-6) << name << " at frame " << frame + 1;
          }
          if (!s) {
            EXPECT_EQ(side, 0) << name << " is gone but heard at frame " << frame + 1;
          }
        }
      }
      EXPECT_EQ(StateOf(Item("t_a")), check.a) << "a at frame " << check.frame;
      EXPECT_EQ(StateOf(Item("t_b")), check.b) << "b at frame " << check.frame;
    }
    if (StateOf(Item("t_a")) == Is::Full) {
      EXPECT_NEAR(Left(), 0.3, 1e-6);
    }
    if (StateOf(Item("t_b")) == Is::Full) {
      EXPECT_NEAR(Right(), 0.3, 1e-6);
    }
    // Tied to the case's text: if its description no longer began with these words, this check
    // would silently stop running.
    if (std::string(c.what).starts_with("two calls")) {
      EXPECT_EQ(heardA, 0) << "the first is never heard";
    }
  }
}

TEST_F(AudioTest, AFadeStepIsAppliedBeforeTheLevelIsClamped) {
  Audio::PlayMusic("t_a");
  Audio::PlayMusic("t_b");
  // The first piece after a fresh start takes slot 0. The slot is reached by index because a
  // lookup by name no longer finds it once it has stopped.
  auto* a = &Audio::activeSounds[0];
  ASSERT_EQ(a->name, "t_a");
  // A copy of the channel pointer, so that the volume can still be read after the slot has
  // stopped.
  auto channel = a->sc;
  Frame();
  EXPECT_FALSE(a->active);
  // The fade starts at 0 and is turned round before its first step, so the level becomes -0.05 and
  // the channel gets 0.3 * -0.05 = -0.015.
  EXPECT_NEAR(channel->volume(), 0.3 * -0.05, 1e-12) << "the step below 0 reached the channel";
  EXPECT_FALSE(channel->playing());
}

TEST_F(AudioTest, StopAllMusicEndsMusicAtOnceAndLeavesLoops) {
  Audio::PlayMusic("t_a");
  Audio::Loop("t_loop", 99999999, 0, 0.5);
  // 25 frames take the music past its 20-frame fade, so it is at full volume when it is stopped.
  Frame(25);
  Audio::StopAllMusic();
  Frame();
  EXPECT_FALSE(Item("t_a"));
  EXPECT_TRUE(Item("t_loop"));
  // The music is on the left too, so exactly 0.5 means that the loop alone is left, with no
  // fade-out behind it.
  EXPECT_NEAR(Left(), 0.5, 1e-6);
  Audio::StopMusic();  // fades music only: nothing to fade now
  Frame(25);
  EXPECT_TRUE(Item("t_loop"));
}

TEST_F(AudioTest, StopMusicFadesOut) {
  Audio::PlayMusic("t_a");
  Frame(25);
  Audio::StopMusic();
  // Ten steps leave the level near 0.5; the eleven that follow carry it below 0, where the slot is
  // released.
  Frame(10);
  EXPECT_EQ(StateOf(Item("t_a")), Is::FadingOut);
  Frame(11);
  EXPECT_FALSE(Item("t_a"));
  EXPECT_EQ(Left(), 0);
}

// ---------------------------------------------------------------- loops

TEST_F(AudioTest, StopAllSFXLeavesMusicAndOneShotsPlaying) {
  Audio::PlayMusic("t_a");
  Frame(25);
  Audio::Loop("t_loop", 99999999, 0, 0.5);
  Audio::Loop("t_b", 3, 0, 0.25);
  Frame(2);  // a sound is heard from the frame after its start
  EXPECT_NEAR(Right(), 0.5 + 0.25, 1e-6);
  // Started before StopAllSFX, so the test shows that a one-shot already playing is left alone. It
  // lasts 2.5 frames (2205 / 882) and is still heard at the end of the second.
  Audio::OneShot("t_short", 0, 0.1);
  Audio::StopAllSFX();
  Frame(2);
  EXPECT_TRUE(Item("t_a"));
  EXPECT_FALSE(Item("t_loop"));
  EXPECT_FALSE(Item("t_b"));
  // The left side carries the music and the one-shot, the right only the one-shot, as "t_a" is
  // silent there. A loop that survived would show on the right.
  EXPECT_NEAR(Left(), 0.3 + 0.1, 1e-6) << "music and the one-shot";
  EXPECT_NEAR(Right(), 0.1, 1e-6);
}

TEST_F(AudioTest, ALoopPlaysAtItsVolumeWithoutAFade) {
  Audio::Loop("t_loop", 99999999, 0, 0.5);
  auto* s = Item("t_loop");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->volume, 0.5);
  // Music begins at level 0 and climbs; a loop begins at 1 and stays there, so its volume counts
  // from the start.
  EXPECT_EQ(s->fadeLevel, 1);
  EXPECT_FALSE(s->isMusic);
  Frame(2);
  EXPECT_NEAR(Left(), 0.5, 1e-6);
  EXPECT_EQ(s->fadeLevel, 1);
}

TEST_F(AudioTest, VolumeOfAMutedLoopIsHeardOnlyAfterUnmuting) {
  Audio::Loop("t_loop", 99999999, 0, 0.5);
  Frame(2);
  Audio::ToggleMuteSFX();
  Frame();
  EXPECT_EQ(Left(), 0);
  // The new volume is kept in the slot but must not reach the muted channel; unmuting then applies
  // it.
  Audio::SetSoundVolume("t_loop", 0.8);
  Frame();
  EXPECT_EQ(Left(), 0) << "changed nothing audible";
  Audio::ToggleMuteSFX();
  Frame();
  EXPECT_NEAR(Left(), 0.8, 1e-6) << "unmuting uses the new volume";
}

TEST_F(AudioTest, ALoopStartedWhileMutedStartsSilentAndKeepsItsVolume) {
  Audio::ToggleMuteSFX();
  Audio::Loop("t_loop", 99999999, 0, 0.6);
  // A muted loop still takes its slot, unlike muted music or a muted one-shot, which are not
  // started at all. That is how it can be heard once the mute is lifted.
  ASSERT_TRUE(Item("t_loop"));
  Frame(2);
  EXPECT_EQ(Left(), 0);
  Audio::ToggleMuteSFX();
  Frame();
  EXPECT_NEAR(Left(), 0.6, 1e-6);
}

TEST_F(AudioTest, EachMuteLeavesTheOtherKindAudible) {
  Audio::PlayMusic("t_a");
  Frame(5);
  Audio::ToggleMuteSFX();
  Frame(5);
  EXPECT_EQ(StateOf(Item("t_a")), Is::FadingIn);
  EXPECT_NEAR(Left(), 0.3 * Item("t_a")->fadeLevel, 1e-6) << "fading music stays audible";
  // From here effects are audible and music is muted, the reverse of the first half. Music on the
  // left, the loop on the right and the one-shot on both sides let each be told apart.
  Audio::ToggleMuteSFX();
  Audio::ToggleMuteMusic();
  Audio::Loop("t_b", 99999999, 0, 0.5);
  Audio::OneShot("t_short", 0, 0.25);
  Frame(2);
  EXPECT_EQ(Left(), 0.25) << "the one-shot, not the music";
  EXPECT_NEAR(Right(), 0.75, 1e-6) << "the loop and the one-shot";
}

TEST_F(AudioTest, MusicMutedWhileFadingInComesBackAtFullVolume) {
  Audio::PlayMusic("t_a");
  Frame(6);  // half way in
  Audio::ToggleMuteMusic();
  // The fade keeps moving while muted, so after unmuting the sound returns at the level reached by
  // then, not at the one it was muted at.
  Frame(3);
  EXPECT_EQ(Left(), 0);
  Audio::ToggleMuteMusic();
  Frame();
  EXPECT_NEAR(Left(), 0.3 * Item("t_a")->fadeLevel, 1e-6) << "back where the fade has got to";
  Frame(20);
  EXPECT_NEAR(Left(), 0.3, 1e-6) << "and the fade ends at the music's volume";
}

TEST_F(AudioTest, LoopsNotUniqueReachOnlyTheFirstByName) {
  Audio::Loop("t_loop", 99999999, 0, 0.1);
  Audio::Loop("t_loop", 99999999, 0, 0.2);  // unique: refused
  EXPECT_EQ(Active(), 1);
  // The last argument turns off the uniqueness test, which lets a second loop of the same name
  // take another slot.
  Audio::Loop("t_loop", 99999999, 0, 0.2, false);
  EXPECT_EQ(Active(), 2);
  // Volume, pan and stop find a loop by name and act on the first match, here slot 0; slot 1 keeps
  // 0.2 and pan 0 and is the one still heard at the end.
  Audio::SetSoundVolume("t_loop", 0.4);
  EXPECT_EQ(Audio::activeSounds[0].volume, 0.4);
  EXPECT_EQ(Audio::activeSounds[1].volume, 0.2);
  Audio::SetSoundPan("t_loop", -1);
  EXPECT_EQ(Audio::activeSounds[0].sc->pan(), -1);
  EXPECT_EQ(Audio::activeSounds[1].sc->pan(), 0);
  Audio::StopSFX("t_loop");
  EXPECT_FALSE(Audio::activeSounds[0].active);
  EXPECT_TRUE(Audio::activeSounds[1].active);
  Frame(2);
  EXPECT_NEAR(Left(), 0.2, 1e-6);
}

TEST_F(AudioTest, ALoopThatRunsOutFreesItsSlot) {
  Audio::Loop("t_short", 2, 0, 0.5);  // 2 x 50 ms = 5 frames of sound
  ASSERT_TRUE(Item("t_short"));
  Frame(5);
  // Two passes of 2205 samples are 4410, which is 5 * 882. The slot is still held at the end of
  // the fifth frame and released in the sixth.
  EXPECT_TRUE(Item("t_short"));
  EXPECT_EQ(Left(), 0.5);
  Frame();
  EXPECT_FALSE(Item("t_short")) << "the end notice stopped the slot";
  EXPECT_EQ(Active(), 0);
  Audio::Loop("t_short", 2, 0, 1);
  EXPECT_TRUE(Item("t_short")) << "and the name can loop again";
}

TEST_F(AudioTest, SlotsRunOut) {
  Audio::PlayMusic("t_a");
  // One slot goes to the music and the rest to loops. The voices opened by SetUp must be enough
  // for all of them, or the missing channels and not the full slots would stop the next start.
  for (int i = 0; i < Audio::kSlots - 1; i++) Audio::Loop("t_loop", 99999999, 0, 0.01, false);
  EXPECT_EQ(Active(), Audio::kSlots);
  Audio::Loop("t_short", 1);
  EXPECT_FALSE(Item("t_short"));
  Audio::PlayMusic("t_b");
  EXPECT_FALSE(Item("t_b")) << "no slot: nothing starts";
  // PlayMusic turns the old piece towards silence before it looks for a slot, so a failed start
  // still ends in no music.
  EXPECT_EQ(StateOf(Item("t_a")), Is::FadingOut) << "but the old music fades out";
}

// ---------------------------------------------------------------- no channel

TEST_F(AudioTest, APlatformWithoutChannelsMutesEverythingForGood) {
  // With no voices the start-up probe's click gets no channel, and Audio takes that to mean there
  // is no sound at all.
  Start(0);
  EXPECT_FALSE(Audio::soundAllowed);
  EXPECT_TRUE(Audio::IsMuteSFX());
  EXPECT_TRUE(Audio::IsMuteMusic());
  // Three rounds cover both an odd and an even number of toggles, so a mute that flipped would
  // show in one of them.
  for (int i = 0; i < 3; i++) {
    Audio::ToggleMuteSFX();
    Audio::ToggleMuteMusic();
    EXPECT_TRUE(Audio::IsMuteSFX());
    EXPECT_TRUE(Audio::IsMuteMusic());
  }
  Audio::Loop("t_loop", 99999999);
  Audio::PlayMusic("t_a");
  EXPECT_EQ(Active(), 0) << "no slot is taken without a channel";
}

// A window that opens no sound device has no sound, though the null output
// it falls back on would play the probe's click; runs that never ask for a
// device (headless, or no runtime) play through the null output.
TEST_F(AudioTest, TheStartUpProbeAsksWhetherTheDeviceOpened) {
  // Still the headless backend underneath, but it reports a window, so the start-up asks for a
  // sound device.
  struct WindowBackend : pf::HeadlessBackend {
    bool headless() const override { return false; }
  };
  struct Case {
    const char* what;
    bool runtime, window;
    const char* driver;  // SDL's audio driver for the window
    bool sound;
  } cases[] = {{"no runtime", false, false, nullptr, true},
               {"headless", true, false, "no_such_driver", true},
               {"a window with a device", true, true, "dummy", true},
               {"a window without a device", true, true, "no_such_driver", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pf::HeadlessBackend headless;
    WindowBackend window;
    pf::Stage stage;
    // Declared after the backends and the stage, so it is destroyed before the things it was built
    // on.
    std::optional<pf::Runtime> runtime;
    if (c.runtime) runtime.emplace(c.window ? static_cast<pf::Backend&>(window) : headless, stage);
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    // The output opened by SetUp is closed, so that InitOnce has to open one itself under the
    // driver set above.
    pf::SoundOut::Close();
    Audio::InitOnce();
    // Removed as soon as the start-up is over, so later cases and tests do not inherit the driver.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(Audio::soundAllowed, c.sound);
    EXPECT_EQ(Audio::IsMuteSFX(), !c.sound) << "the muted icons";
    EXPECT_EQ(Audio::IsMuteMusic(), !c.sound);
    for (auto& slot : Audio::activeSounds) slot.Stop();
    pf::SoundOut::Close();
  }
}

TEST_F(AudioTest, NoChannelLeavesTheSlotFree) {
  Start(3);
  // The click holds one of the three voices until it ends, and the counts below need all three
  // free.
  Frame(3);  // the start-up probe's click has ended
  ASSERT_TRUE(Audio::soundAllowed);
  Audio::Loop("t_loop", 99999999, 0, 1, false);
  Audio::Loop("t_loop", 99999999, 0, 1, false);
  // Two loops and this one-shot use up the three voices, so the next loop and the music find slots
  // but no channel.
  Audio::OneShot("t_short");
  Audio::Loop("t_b", 99999999);
  Audio::PlayMusic("t_a");
  EXPECT_EQ(Active(), 2);
  for (int i = 2; i < Audio::kSlots; i++) {
    EXPECT_FALSE(Audio::activeSounds[std::size_t(i)].active);
    // A start that fails must leave no channel behind in the slot either.
    EXPECT_FALSE(Audio::activeSounds[std::size_t(i)].sc);
  }
  // Four frames outlast the one-shot's 2.5, which gives its voice back.
  Frame(4);
  Audio::PlayMusic("t_a");  // the one-shot has ended: a voice is free
  EXPECT_TRUE(Item("t_a"));
}

// ---------------------------------------------------------------- one-shots

TEST_F(AudioTest, OneShotsPlayOnceAtTheirVolumeAndPan) {
  Audio::OneShot("t_short", 0.5, 0.4);
  Frame();
  Frame();
  // A pan to the right lowers only the left side: 0.4 * (1 - 0.5) = 0.2, while the right keeps
  // 0.4.
  EXPECT_NEAR(Left(), 0.2, 1e-6);
  EXPECT_NEAR(Right(), 0.4, 1e-6);
  EXPECT_EQ(Active(), 0) << "one-shots take no slot";
  // Five frames in all are past the sound's 2.5, so it has not repeated.
  Frame(3);
  EXPECT_EQ(Left(), 0);
}

TEST_F(AudioTest, OneShotsAreRefusedBeforeStartUpWhileMutedOrWhenUnknown) {
  Audio::isInitialised = false;
  Audio::OneShot("t_short");
  Audio::isInitialised = true;
  Frame(2);
  EXPECT_EQ(Left(), 0);
  // A one-shot asked for while muted is dropped, not put off: unmuting straight away does not
  // bring it back.
  Audio::ToggleMuteSFX();
  Audio::OneShot("t_short");
  Audio::ToggleMuteSFX();
  Frame(2);
  EXPECT_EQ(Left(), 0);
  // An unknown name is asked for again next time, so a sound that arrives
  // later plays.
  Audio::OneShot("t_later");
  EXPECT_EQ(Audio::GetSoundDefByName("t_later"), nullptr);
  pf::SoundLibrary::Put("t_later", Level(44100, 0.5f, 0.5f));
  Audio::OneShot("t_later");
  Frame(2);
  EXPECT_NEAR(Left(), 0.5, 1e-6);
  // This name is not in the list that TearDownTestSuite clears, so it is removed here.
  pf::SoundLibrary::Put("t_later", nullptr);
}

TEST_F(AudioTest, ARandomOneShotOfOneNameIsThatName) {
  Audio::OneShot_Random({"t_short"}, 0, 0.3);
  // An empty list must be accepted and play nothing; the 0.3 below comes from the first call
  // alone.
  Audio::OneShot_Random({});
  Frame(2);
  EXPECT_NEAR(Left(), 0.3, 1e-6);
}

TEST_F(AudioTest, DefinitionsAreMadeOncePerName) {
  Audio::OneShot("t_short");
  Audio::Loop("t_short", 1);
  Audio::PlayMusic("t_short");
  // Three kinds of use share one definition by name. It is not marked as looped although Loop and
  // PlayMusic use it too.
  ASSERT_EQ(Audio::soundDefs.size(), 2u);  // the probe's click, then this one
  EXPECT_EQ(Audio::soundDefs[0].name, "sfx_click");
  EXPECT_EQ(Audio::soundDefs[1].name, "t_short");
  EXPECT_FALSE(Audio::soundDefs[1].looped);
}

TEST_F(AudioTest, StartUpClearsTheMutesAndTheSlots) {
  Audio::ToggleMuteSFX();
  Audio::ToggleMuteMusic();
  Audio::Loop("t_loop", 99999999);
  // A second start without closing the output, so the mutes and the loop from the first are still
  // in place when it begins.
  Audio::InitOnce();
  EXPECT_FALSE(Audio::IsMuteSFX());
  EXPECT_FALSE(Audio::IsMuteMusic());
  EXPECT_EQ(Active(), 0);
  Frame(2);
  EXPECT_EQ(Left(), 0) << "what the last start left playing is silenced";
}

TEST_F(AudioTest, TheOwnMusicChoiceEndsCancelled) {
  int called = 0;
  Audio::PlayLocalFile([&] { called++; });
  // The callback has already run when PlayLocalFile returns, so a caller has to finish its own
  // preparations before the call.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(Audio::playingLocalFile);
  Audio::DontPlayLocalAnyMore();
  // Ordinary music still starts afterwards: the cancelled choice leaves nothing behind that blocks
  // it.
  Audio::PlayMusic("t_a");
  EXPECT_TRUE(Item("t_a"));
}

}  // namespace
