/*
 * Renders sounds from text recipes and checks the samples, lengths or error messages that come
 * back. A recipe is either an effect built of layers or a music loop built of a tempo, bars,
 * instruments and patterns. Recipes meant to fail go straight to Render for their error text,
 * while those meant to work go through Must. Samples are interleaved left and right at 44100
 * frames a second, so 2 * i is the left sample of frame i. Loudness is then judged with Rms over a
 * span of frames, and pitch by counting upward zero crossings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Synth.h"

namespace {

// Renders a recipe that has to work and reports the error beside the recipe if it does not. The
// check is non-fatal, since a fatal one cannot be used in a function that returns a value; after a
// failure the result is null.
std::shared_ptr<const pf::Sound> Must(const std::string& recipe) {
  std::string error;
  auto s = pf::synth::Render(recipe, &error);
  EXPECT_TRUE(s) << error << "\n" << recipe;
  return s;
}

// Root mean square of the left channel over the frames from `from` up to but not including `to`.
// The span must not be empty and must lie within the sound. A steady 0.5 gives 0.5, and silence
// gives 0.
double Rms(const pf::Sound& s, std::int64_t from, std::int64_t to) {
  double sum = 0;
  for (std::int64_t i = from; i < to; i++) sum += double(s.data()[2 * i]) * s.data()[2 * i];
  return std::sqrt(sum / double(to - from));
}

// Blank lines count towards the line number, as the recipe that starts with an empty line shows.
// Mistakes of the recipe as a whole, such as having no layers, are expected without one.
TEST(Synth, WrongRecipesNameTheLine) {
  struct Case {
    const char* recipe;
    const char* error;
  } cases[] = {
      {"", "no layers"},
      {"# nothing\n\n", "no layers"},
      {"layer wave=sine pitch=440\n", "line 1: a layer needs env= or adsr="},
      {"\nlayer wave=sine env=0@0,1@0.1\n", "line 2: a tonal layer needs pitch="},
      {"layer wave=buzz pitch=440 env=1@0\n", "line 1: unknown wave 'buzz'"},
      {"layer wave=sine pitch=440 env=0@0,1@0.2,0@0.1\n", "line 1: env: times go back at '0@0.1'"},
      {"layer wave=sine pitch=440,0@0.1 env=1@0,0@0.1\n", "line 1: pitch: frequencies must be above 0"},
      {"layer wave=sine pitch=440 env=1@0,0@x\n", "line 1: env: bad point '0@x'"},
      {"layer wave=sine pitch=440 env=1@0,0@1 volume=3\n", "line 1: unknown key 'volume'"},
      {"layer wave=sine pitch=440 env=1@0,0@1 vib=3\n", "line 1: vib needs 2 numbers"},
      {"layer wave=sine pitch=440 adsr=0,0,1\n", "line 1: adsr needs 4 numbers"},
      {"layer wave=noise env=1@0,0@1 loud\n", "line 1: expected key=value, not 'loud'"},
      {"gain\n", "line 1: gain takes one number"},
      {"gain loud\n", "line 1: gain: bad number"},
      {"boom 3\n", "line 1: unknown line 'boom'"},
      {"layer wave=noise env=0@0\n", "the sound has no length"},
      {"tempo 120\ninstrument a wave=noise env=1@0,0@0.1\npattern a x\n", "music needs bars"},
      {"tempo 120\nbars 0\n", "line 2: bars must be a whole number 1..256"},
      {"tempo 120\nbars 1\npattern b x . . .\n", "line 3: no instrument 'b'"},
      {"tempo 120\nbars 1\ninstrument a wave=noise env=1@0,0@0.1\npattern a x . x\n",
       "line 4: pattern of 3 steps does not divide 16"},
      {"tempo 120\nbars 1\ninstrument a wave=sine adsr=0,0,1,0\npattern a H4 . . .\n",
       "line 4: bad step 'H4'"},
      {"tempo 120\nbars 1\nlayer wave=noise env=1@0,0@0.1\n", "music takes instruments, not layers"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(pf::synth::Render(c.recipe, &error)) << c.recipe;
    // Cuts the message where the expected text begins and compares the rest, so anything may stand
    // before that text but nothing after it. When the text is not found the whole message is
    // compared, and the failure prints it.
    EXPECT_EQ(error.substr(error.find(c.error) == std::string::npos ? 0 : error.find(c.error)), c.error)
        << c.recipe << " gave: " << error;
  }
}

// Recipes whose numbers would make a huge sound, an endless render or
// overflowing samples are wrong, not a crash or a wait.
TEST(Synth, RecipesPastTheLimitsAreWrong) {
  // Some cases break a limit only in combination: a 40 s layer starting at 30 s ends at 70 s. At
  // tempo 960, 200 bars last just 50 s, but 3200 notes with a release of 59 s each are too much
  // work.
  struct Case {
    std::string recipe;
    const char* error;
  } cases[] = {
      {"length 1e300\nlayer wave=noise env=0@0,1@0.01\n", "the sound is longer than 60 s"},
      {"length 61\nlayer wave=noise env=0@0,1@0.01\n", "the sound is longer than 60 s"},
      {"layer wave=noise env=0@0,1@40 at=30\n", "the sound is longer than 60 s"},
      {"length 0.1\nlayer wave=noise env=0@0,1@1e300\n", "line 2: env: times are at most 60 s"},
      {"layer wave=noise adsr=0,0,1,1e300\n", "line 1: adsr: times are at most 60 s"},
      {"layer wave=noise env=1@0,0@1 at=1e300\n", "line 1: at: times are at most 60 s"},
      {"layer wave=noise adsr=0,0,1,0 dur=61\n", "line 1: dur: times are at most 60 s"},
      {"layer wave=sine pitch=440@0,880@1e9 env=1@0,0@1\n", "line 1: pitch: times are at most 60 s"},
      {"tempo 120\nbars 1\ninstrument a wave=noise env=0@0,1@0.01 echo=1e300,0.5,0.5\npattern a x\n",
       "line 3: echo: times are at most 60 s"},
      {"tempo 1e300\nbars 1\ninstrument a wave=noise env=0@0,1@0.01\npattern a x\n", "the tempo is too fast"},
      {"tempo 1e-300\nbars 1\ninstrument a wave=noise env=0@0,1@0.01\npattern a x\n",
       "the loop is longer than 60 s"},
      {"tempo 60\nbars 16\ninstrument a wave=noise env=0@0,1@0.01\npattern a x\n",
       "the loop is longer than 60 s"},
      {"tempo 960\nbars 200\ninstrument a wave=noise adsr=0,0,1,59\npattern a x\n",
       "line 4: too much to render"},
      {"length 60\n" + std::string(200, ' ') + "\n", "no layers"},
      {"gain 1e300\nlayer wave=sine pitch=440 env=1@0,1@0.1\n", "the sound overflows"},
      {"layer wave=sine pitch=440 env=1@0,1@0.1 vol=1e300\n", "the sound overflows"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(pf::synth::Render(c.recipe, &error)) << c.recipe;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe << " gave: " << error;
  }
  // Each layer is within the 60 s limit, but sixty of them add up to an hour of samples, so the
  // total has to be limited as well.
  std::string many = "length 60\n";
  for (int i = 0; i < 60; i++) many += "layer wave=noise env=1@0,1@60\n";
  std::string error;
  EXPECT_FALSE(pf::synth::Render(many, &error));
  EXPECT_NE(error.find("too much to render"), std::string::npos) << error;

  // Within the limits all is well: a seed past 32 bits is the largest seed,
  // and a layer running past a set length is cut.
  Must("layer wave=noise env=0@0,1@0.01 seed=1e20\n");
  EXPECT_NEAR(Must("length 0.1\nlayer wave=noise env=0@0,1@60\n")->lengthMs(), 100, 0.05);
  // 64 beats at 64 a minute are exactly 60 s, the longest loop allowed. Each of the 256 steps is
  // rounded from 10335.94 to 10336 frames, which adds about 0.4 ms and explains the wider
  // tolerance.
  EXPECT_NEAR(Must("tempo 64\nbars 16\ninstrument a wave=noise env=0@0,1@0.01\npattern a x\n")->lengthMs(),
              60000, 1);
}

TEST(Synth, MusicOfManyInstrumentsPlaysThemAll) {
  // Seventeen instruments, each hitting its own step: more tracks than are
  // rendered at once.
  std::string recipe = "tempo 120\nbars 2\nsteps 16\n";
  // Each pattern spells out all 32 steps of the two bars, and instrument i has its only hit at
  // step i. A track left out would leave its step silent.
  for (int i = 0; i < 17; i++) {
    std::string name = "i";
    name += std::to_string(i);
    recipe += "instrument " + name + " wave=noise env=1@0,1@0.05,0@0.06\npattern " + name;
    for (int s = 0; s < 32; s++) recipe += s == i ? " x" : " .";
    recipe += "\n";
  }
  auto s = Must(recipe);
  // A sixteenth of a bar at tempo 120 is 0.125 s, or 5512.5 frames, rounded up.
  const std::int64_t step = 5513;
  // The 2000 frames measured lie within the 2205 for which the envelope holds its full level.
  for (int i = 0; i < 17; i++) EXPECT_GT(Rms(*s, i * step, i * step + 2000), 0.1) << "instrument " << i;
  // The last hit is at step 16 and is over within its step, so any sound from step 18 on would be
  // a note in the wrong place.
  EXPECT_LT(Rms(*s, 18 * step, 32 * step), 1e-6);
}

// The second case ends at 0.3 + 0.1 = 0.4 s, later than its first layer. In the third the release
// follows the duration, 0.2 + 0.1 s. In the last the set length outlasts the layer and wins.
TEST(Synth, AnEffectLastsAsLongAsItsLongestLayerOrItsLength) {
  struct Case {
    const char* recipe;
    double ms;
  } cases[] = {
      {"layer wave=sine pitch=440 env=0@0,1@0.01,0@0.25\n", 250},
      {"layer wave=sine pitch=440 env=0@0,1@0.01,0@0.25\nlayer wave=noise env=1@0,0@0.1 at=0.3\n", 400},
      {"layer wave=sine pitch=440 adsr=0.01,0.05,0.5,0.1 dur=0.2\n", 300},
      {"length 0.5\nlayer wave=sine pitch=440 env=0@0,1@0.01,0@0.1\n", 500},
  };
  for (const auto& c : cases) {
    auto s = Must(c.recipe);
    EXPECT_NEAR(s->lengthMs(), c.ms, 0.05) << c.recipe;
  }
}

TEST(Synth, PitchIsThePitchAsked) {
  // Upward zero crossings of the left channel over one second.
  auto crossings = [](const pf::Sound& s) {
    int n = 0;
    // A sample of exactly 0 counts as already above, so a crossing that lands on it is counted
    // once.
    for (std::int64_t i = 1; i < s.frames(); i++) n += s.data()[2 * i - 2] < 0 && s.data()[2 * i] >= 0;
    return n;
  };
  for (const char* wave : {"sine", "triangle", "square", "saw"}) {
    // 441 Hz is exactly 100 frames a cycle. The tolerance of 2 leaves room for the ends, where the
    // first cycle may start at zero without crossing it.
    auto s = Must(std::string("layer wave=") + wave + " pitch=441 env=1@0,1@1\n");
    EXPECT_NEAR(crossings(*s), 441, 2) << wave;
  }
  auto sweep = Must("layer wave=sine pitch=200@0,800@1 env=1@0,1@1\n");
  // A geometric glide, 200 * 4^t Hz: 200 (4^0.5 - 1) / ln 4 = 144 cycles in
  // the first half second (a straight one would give 175).
  int firstHalf = 0;
  for (std::int64_t i = 1; i < 22050; i++)
    firstHalf += sweep->data()[2 * i - 2] < 0 && sweep->data()[2 * i] >= 0;
  EXPECT_NEAR(firstHalf, 144, 2);
}

TEST(Synth, WavesCarryNoOffset) {
  // A square wave that is high for a part d of its cycle averages 2d - 1 when it swings between -1
  // and 1, which is -0.8 for a duty of 0.1. The renderer has to take that offset out.
  for (const char* duty : {"0.1", "0.22", "0.5", "0.8"}) {
    auto s = Must(std::string("layer wave=square duty=") + duty + " pitch=441 env=1@0,1@1\n");
    double sum = 0;
    // One second holds 441 whole cycles, so no partial cycle tips the average.
    for (std::int64_t i = 0; i < 44100; i++) sum += s->data()[2 * i];
    EXPECT_NEAR(sum / 44100, 0, 0.01) << duty;
  }
}

TEST(Synth, FiltersPassTheirBandOnly) {
  // Noise through a low pass keeps far more below the cutoff than above.
  auto low = Must("layer wave=noise lp=500 env=1@0,1@0.5\n");
  auto high = Must("layer wave=noise hp=5000 env=1@0,1@0.5\n");
  // The ratio does not depend on loudness. For a sine of frequency f it is 4 sin²(πf / 44100),
  // about 0.005 at 500 Hz, while unfiltered white noise gives about 2; the two limits below lie
  // well apart on that scale.
  auto diff = [](const pf::Sound& s) {  // first differences weigh the highs
    double d = 0, a = 0;
    for (std::int64_t i = 1; i < s.frames(); i++) {
      double x = s.data()[2 * i], p = s.data()[2 * i - 2];
      d += (x - p) * (x - p);
      a += x * x;
    }
    return d / a;
  };
  EXPECT_LT(diff(*low), 0.05);
  EXPECT_GT(diff(*high), 1.0);
}

TEST(Synth, PanAndGainPlaceAndScaleTheSound) {
  auto left = Must("gain 0.5\nlayer wave=sine pitch=441 env=1@0,1@0.1 pan=-1\n");
  double l = 0, r = 0;
  for (std::int64_t i = 0; i < left->frames(); i++) {
    l = std::max(l, double(std::abs(left->data()[2 * i])));
    // The peak of the right channel must be exactly 0: a full pan to the left leaves nothing
    // there, not merely little.
    r = std::max(r, double(std::abs(left->data()[2 * i + 1])));
  }
  EXPECT_NEAR(l, 0.5, 0.01);
  EXPECT_EQ(r, 0);
}

TEST(Synth, EffectsEndInSilence) {
  // A layer cut off mid-note by `length` still fades out, with no click.
  auto s = Must("length 0.1\nlayer wave=square pitch=300 env=1@0,1@1\n");
  // The envelope is still at full level at 0.1 s, so only a fade added at the cut can bring the
  // last sample to zero.
  EXPECT_NEAR(s->data()[2 * (s->frames() - 1)], 0, 1e-6);
}

TEST(Synth, MusicLoopsAreWholeStepsAndSeamless) {
  // 120 beats a minute, 16 steps a bar: 5512.5 frames a step, made whole.
  auto s = Must(
      "tempo 120\nbars 2\n"
      "instrument lead wave=sine adsr=0.005,0.05,0.8,0.3\n"
      "pattern lead . . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . A4\n");
  const std::int64_t step = 5513;
  EXPECT_EQ(s->frames(), step * 32);
  // The last note's release sounds at the loop's start, so playing the loop
  // on continues it without a break.
  EXPECT_GT(Rms(*s, 0, 4000), 0.05);
  // The release of 0.3 s is 13230 frames, so it has died away before frame 20000 and the first
  // note is not due until the last step.
  EXPECT_LT(Rms(*s, 20000, 30000), 1e-6);
  // The step from the last sample back to the first may be no larger than the steepest step inside
  // the sound, with one percent to spare. A click at the seam would exceed it.
  double jump = std::abs(s->data()[0] - s->data()[2 * (s->frames() - 1)]);
  double steepest = 0;
  for (std::int64_t i = 1; i < s->frames(); i++)
    steepest = std::max(steepest, double(std::abs(s->data()[2 * i] - s->data()[2 * i - 2])));
  EXPECT_LE(jump, steepest * 1.01);
}

TEST(Synth, PatternsRepeatAndHoldsLengthenNotes) {
  auto s = Must(
      "tempo 150\nbars 1\nsteps 4\n"
      "instrument a wave=sine adsr=0,0,1,0\n"
      "pattern a A4 - . .\n");  // 4 steps of 17640 frames: one bar of 4 beats
  const std::int64_t step = 17640;
  ASSERT_EQ(s->frames(), 4 * step);
  EXPECT_GT(Rms(*s, 0, step), 0.5);
  EXPECT_GT(Rms(*s, step, 2 * step), 0.5) << "held";
  // With no release the note stops after two steps; the 10 frames skipped allow for its very end.
  EXPECT_LT(Rms(*s, 2 * step + 10, 4 * step), 1e-6) << "rests";
  // Two steps fill half of the four-step bar, so the note sounds at step 0 and again at step 2.
  auto half = Must("tempo 150\nbars 1\nsteps 4\ninstrument a wave=sine adsr=0,0,1,0\npattern a A4 .\n");
  EXPECT_GT(Rms(*half, 2 * step, 3 * step), 0.5) << "a two-step pattern plays twice";
}

TEST(Synth, AnEchoWrapsRoundTheLoop) {
  // The two recipes differ only in what replaces %s, so any difference at the measured place comes
  // from the echo.
  const char* base =
      "tempo 120\nbars 1\nsteps 4\n"
      "instrument hit wave=noise env=1@0,0@0.05%s\n"
      "pattern hit . . . x\n";
  char dry[256], wet[256];
  std::snprintf(dry, sizeof dry, base, "");
  std::snprintf(wet, sizeof wet, base, " echo=0.6,0.3,0.5");
  auto d = Must(dry), w = Must(wet);
  // The hit is at 1.5 s of a 2 s loop; its echo lands 0.1 s into the next pass.
  const std::int64_t at = std::int64_t(0.1 * 44100);
  EXPECT_LT(Rms(*d, at, at + 2000), 1e-6);
  EXPECT_GT(Rms(*w, at, at + 2000), 0.05);
}

TEST(Synth, NotesSoundAtTheirPitch) {
  struct Case {
    const char* note;
    double hz;
  } cases[] = {{"A4", 440}, {"C4", 261.63}, {"F#5", 739.99}, {"Bb2", 116.54}, {"C0", 16.35}};
  for (const auto& c : cases) {
    // One step makes up the whole bar, so the note lasts 4 s and sounds throughout the second that
    // is counted.
    auto s = Must(std::string("tempo 60\nbars 1\nsteps 1\ninstrument a wave=sine adsr=0,0,1,0\npattern a ") +
                  c.note + "\n");
    int n = 0;
    // Over one second the number of crossings is the frequency in hertz. It is a whole number, so
    // 261.63 can come out only as 261 or thereabouts, hence the tolerance.
    for (std::int64_t i = 1; i < 44100; i++) n += s->data()[2 * i - 2] < 0 && s->data()[2 * i] >= 0;
    EXPECT_NEAR(n, c.hz, 1.5) << c.note;
  }
}

}  // namespace
