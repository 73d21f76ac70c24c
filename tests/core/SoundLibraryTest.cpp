// The game's sounds: every name it plays is in the library, and every sound
// in the library is short, clean and balanced against the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/SoundLibrary.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Names that reach the audio from data rather than code: the floor's and
// the floor animals' hit sounds, the launcher's list, the hero's, the rides'
// and the screens'.
const char* const kPlayedNames[] = {
    "music_menus",
    "music_ingame",
    "music_special",
    "music_boss",
    "sfx_click",
    "sfx_transition",
    "sfx_beep",
    "sfx_new_record",
    "sfx_got_achievement",
    "sfx_cannon_launch_1",
    "sfx_cannon_launch_2",
    "sfx_cannon_launch_3",
    "sfx_cannon_launch_4",
    "sfx_use_jetpack",
    "sfx_vellup_failed",
    "sfx_creature_fail",
    "sfx_creature_success",
    "sfx_pig_bounce1",
    "sfx_pig_bounce2",
    "sfx_pig_bounce3",
    "sfx_pig_bounce4",
    "sfx_pig_bounce5",
    "sfx_squeak_1",
    "sfx_squeak_2",
    "sfx_squeak_3",
    "sfx_squeak_4",
    "sfx_squeak_5",
    "sfx_squeak_1a",
    "sfx_squeak_2a",
    "sfx_squeak_3a",
    "sfx_squeak_4a",
    "sfx_squeak_5a",
    "sfx_squeak_1b",
    "sfx_squeak_2b",
    "sfx_squeak_3b",
    "sfx_squeak_4b",
    "sfx_squeak_5b",
    "sfx_squeak_1c",
    "sfx_squeak_2c",
    "sfx_squeak_3c",
    "sfx_squeak_4c",
    "sfx_squeak_5c",
};

// The volume each effect is played at (the buttons' click and the hit
// sounds quietly; everything else at full volume); music plays at 0.3.
double PlayVolume(const std::string& name) {
  if (name == "sfx_click" || name.starts_with("sfx_pig_bounce") || name.starts_with("sfx_squeak_"))
    return 0.2;
  return 1;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every piece of a comma list that looks like a sound name.
void AddNames(const std::string& text, const fs::path& where, std::map<std::string, std::string>& out) {
  static const std::regex kName("^(sfx|music)_[A-Za-z0-9_]*[A-Za-z0-9]$");
  std::stringstream list(text);
  std::string piece;
  while (std::getline(list, piece, ','))
    if (std::regex_match(piece, kName)) out.emplace(piece, where.string());
}

TEST(SoundLibrary, HoldsEveryNameTheGamePlays) {
  std::map<std::string, std::string> wanted;  // name -> where it was found
  for (const char* n : kPlayedNames) wanted.emplace(n, "the names the game plays from data");
  const fs::path root = testing_support::SourceDir();
  // String literals of the code, and sound lists of the data documents.
  static const std::regex kLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");
  static const std::regex kAttr(R"re(\b(?:hitsounds|sfx|hit|broken)\s*=\s*"([^"]*)")re");
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(root / "src")) {
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    files++;
    std::string text = Read(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), kLiteral), end; it != end; ++it)
      AddNames((*it)[1].str(), e.path(), wanted);
  }
  if (fs::exists(root / "data"))
    for (auto& e : fs::recursive_directory_iterator(root / "data")) {
      if (e.path().extension() != ".xml") continue;
      std::string text = Read(e.path());
      for (std::sregex_iterator it(text.begin(), text.end(), kAttr), end; it != end; ++it)
        AddNames((*it)[1].str(), e.path(), wanted);
    }
  ASSERT_GT(files, 10) << "no source found under " << root;
  ASSERT_TRUE(wanted.count("music_menus")) << "the scan missed the code's own call";
  for (auto& [name, where] : wanted) EXPECT_TRUE(pf::SoundLibrary::Has(name)) << name << " (" << where << ")";
}

TEST(SoundLibrary, RendersEachSoundOnceWhilePrewarming) {
  pf::SoundLibrary::Prewarm({"music_boss"});
  auto first = pf::SoundLibrary::Get("music_boss");
  ASSERT_TRUE(first);
  for (auto& name : pf::SoundLibrary::Names())
    EXPECT_EQ(pf::SoundLibrary::Get(name), pf::SoundLibrary::Get(name));
  EXPECT_EQ(pf::SoundLibrary::Get("music_boss"), first);
  EXPECT_FALSE(pf::SoundLibrary::Get("no_such_sound"));
}

struct Measured {
  std::shared_ptr<const pf::Sound> sound;
  pf::SoundLevels levels;
};

const std::map<std::string, Measured>& All() {
  static const std::map<std::string, Measured> all = [] {
    std::map<std::string, Measured> m;
    for (auto& name : pf::SoundLibrary::Names()) {
      auto s = pf::SoundLibrary::Get(name);
      m[name] = {s, s ? pf::MeasureLevels(*s) : pf::SoundLevels{}};
    }
    return m;
  }();
  return all;
}

TEST(SoundLibrary, EveryRecipeRendersCleanly) {
  ASSERT_FALSE(All().empty());
  std::set<std::vector<float>> seen;
  for (auto& [name, m] : All()) {
    ASSERT_TRUE(m.sound) << name << " does not render";
    const pf::Sound& s = *m.sound;
    const bool music = name.starts_with("music_");
    // The racing carry-overs keep their cars' impact names.
    EXPECT_TRUE(music || name.starts_with("sfx_") || name.starts_with("car_impact_")) << name;
    if (music)
      EXPECT_GT(s.lengthMs(), 4000) << name;
    else
      EXPECT_LE(s.lengthMs(), 1000) << name << " is longer than a second";
    EXPECT_LT(m.levels.peak, 0.95) << name << " is clipped or nearly";
    EXPECT_GT(m.levels.loudest, 0.01) << name << " is too quiet to hear";
    double sum = 0;
    for (std::int64_t i = 0; i < 2 * s.frames(); i++) sum += s.data()[i];
    EXPECT_LT(std::abs(sum / double(2 * s.frames())), 0.01) << name << " carries an offset";
    if (!music) {
      // Starts and ends in silence, so it cannot click.
      EXPECT_LT(std::abs(s.data()[0]) + std::abs(s.data()[1]), 1e-3) << name;
      EXPECT_LT(std::abs(s.data()[2 * s.frames() - 1]) + std::abs(s.data()[2 * s.frames() - 2]), 1e-3)
          << name;
    } else {
      // The loop's end runs into its start no more steeply than anywhere inside.
      double steepest = 0;
      for (std::int64_t i = 2; i < 2 * s.frames(); i++)
        steepest = std::max(steepest, double(std::abs(s.data()[i] - s.data()[i - 2])));
      for (int c = 0; c < 2; c++)
        EXPECT_LE(std::abs(s.data()[c] - s.data()[2 * s.frames() - 2 + c]), steepest) << name;
    }
    EXPECT_TRUE(seen.insert(std::vector<float>(s.data(), s.data() + 2 * s.frames())).second)
        << name << " is a copy of another sound";
  }
}

// The loudest moment of the quietest music as it is played.
double QuietestMusicPeak() {
  double peak = 1e9;
  for (auto& [name, m] : All())
    if (name.starts_with("music_")) peak = std::min(peak, m.levels.loudest * 0.3);
  return peak;
}

double Db(double level) { return 20 * std::log10(level); }

// The launch, the hero's floor bounce and the creature hit squeaks, which
// must cut through the music.
bool StandsOut(const std::string& name) {
  return name.starts_with("sfx_cannon_launch_") || name.starts_with("sfx_pig_bounce") ||
         name.starts_with("sfx_squeak_");
}

TEST(SoundLibrary, EffectsAsPlayedStayUnderTheMusicsLoudestMoments) {
  const double quietestMusicPeak = QuietestMusicPeak();
  ASSERT_LT(quietestMusicPeak, 1e9);
  for (auto& [name, m] : All()) {
    if (!name.starts_with("sfx_") || StandsOut(name)) continue;
    EXPECT_LE(m.levels.loudest * PlayVolume(name), quietestMusicPeak)
        << name << ": " << Db(m.levels.loudest * PlayVolume(name)) << " dB against " << Db(quietestMusicPeak)
        << " dB";
  }
}

// The launch, the hero's floor bounce and a creature hit, the game's reward,
// are heard over the music's loudest moments (without clipping, checked
// above), and a hit stands as loud as a bounce.
TEST(SoundLibrary, LaunchBounceAndHitSqueaksStandOverTheMusic) {
  const double musicDb = Db(QuietestMusicPeak());
  struct Role {
    const char* prefix;
    int count;
    double minUnder, maxUnder;              // dB under the music's loudest moment, as played (< 0: over it)
    double quietest = 1e9, loudest = -1e9;  // dB as played, found below
  } roles[] = {
      {"sfx_cannon_launch_", 4, -6, -3},
      {"sfx_pig_bounce", 5, -6, -3},
      {"sfx_squeak_", 20, -6, -0.5},
  };
  for (Role& r : roles) {
    int n = 0;
    for (auto& [name, m] : All()) {
      if (!name.starts_with(r.prefix)) continue;
      n++;
      const double played = Db(m.levels.loudest * PlayVolume(name));
      r.quietest = std::min(r.quietest, played);
      r.loudest = std::max(r.loudest, played);
      EXPECT_GE(musicDb - played, r.minUnder) << name;
      EXPECT_LE(musicDb - played, r.maxUnder) << name;
    }
    EXPECT_EQ(n, r.count) << r.prefix;
  }
  const Role &bounce = roles[1], &squeak = roles[2];
  EXPECT_LE(bounce.loudest - squeak.quietest, 3) << "a hit sits too far under a bounce";
  EXPECT_LE(squeak.loudest - bounce.quietest, 3) << "a hit drowns a bounce";
}

TEST(SoundLibrary, WritesSoundsAsWavFiles) {
  testing_support::TempDir dir;
  auto s = pf::SoundLibrary::Get("sfx_beep");
  ASSERT_TRUE(s);
  ASSERT_TRUE(pf::WriteWav(*s, dir.file("beep.wav")));
  std::string wav = testing_support::ReadFile(dir.file("beep.wav"));
  ASSERT_EQ(wav.size(), 44 + std::size_t(s->frames()) * 4);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  std::string why;
  EXPECT_FALSE(pf::WriteWav(*s, dir.file("no/such/dir/x.wav"), &why));
  EXPECT_NE(why, "");
}

}  // namespace
