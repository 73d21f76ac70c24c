/*
 * Drives the save store end to end: a test sets the game's global state, saves it, puts the state
 * back to fresh values, loads it and compares, or plants a hand-written JSON file and watches what
 * Load makes of it. Since that state is static, the fixture resets it before a test, and loops
 * over cases reset it again themselves. The order of Load and Save matters: a file that is present
 * but has not been read is left alone by Save and Clear, and ForgetRead brings that condition
 * back. Trace lines are checked beside the values, because they tell a skipped value from one that
 * was absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExternalData.h"
#include "core/SaveData.h"
#include "core/SaveRecord.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/Stats.h"
#include "game/UpgradeItems.h"
#include "game/Zones.h"
#include "platform/LocalStore.h"
#include "shell/CommandLine.h"
#include "support/TestSupport.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TraceCapture;
using testing_support::WriteFile;

// Goes by position, as the saved list does: entry i of stats.values belongs to statList[i].
std::int32_t StatAt(std::size_t i) { return Stats::statList[i].value; }

// The owners of progress are static, so whatever one test leaves in them would reach the next;
// SetUp gives them known values and TearDown empties what the fixture filled.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A path inside the temporary directory that is not created here. The first save has to make
    // the directory, and the test without a save directory relies on its absence.
    options_.saveDir = dir_.file("save");
    SaveData::directory = options_.saveDir;
    // Whether the file was read is remembered in static state too. Without this, a load in an
    // earlier test could let a save here replace a file this test has not read.
    SaveData::ForgetRead();
    // The restored highest zone is held to the shipped zones.
    ExternalData::Load(nullptr);
    // The case of a zone beyond the last compares with Zones::LastPlayZoneIndex(), so the zones
    // have to be set up before any load.
    Zones::InitOnce();
    ResetAll();
  }
  void TearDown() override {
    // With an empty directory Save and Load do nothing, so later tests in the same process cannot
    // write into a temporary directory that is gone.
    SaveData::directory.clear();
    Levels::list.clear();
    Achievements::list.clear();
  }

  // Every owner at its fresh-start values, with two levels and three
  // achievements standing in for the documents.
  static void ResetAll() {
    // assign replaces both levels with default ones, so progress from an earlier case is gone
    // before ClearAll sets the starting values.
    Levels::list.assign(2, Level{});
    Levels::ClearAll();
    // Emptied before the names are added again; otherwise a second call within one test would
    // leave six achievements, and the counts in the expected trace lines would be wrong.
    Achievements::list.clear();
    for (const char* name : {"Distance1", "Distance2", "Height1"}) {
      Achievements::list.emplace_back();
      Achievements::list.back().name = name;
    }
    // Runs once the three entries exist, since it has nothing to clear in an empty list.
    Achievements::ClearAll();
    GameVars::ResetEverything();
    Stats::ResetStats();
    CarData::ResetEverything();
    HelpPopups::ResetEverything();
    UpgradeItems::ResetEverything();
  }

  // The file name is spelled out rather than asked of SaveData, so a change of name there, which
  // would orphan existing saves, makes these tests fail.
  std::string Path() const { return options_.saveDir + "/trundlewick_981.json"; }
  // Parsed with exceptions off: text that is no JSON gives a discarded value, so a damaged file
  // shows up as a failed expectation and not as a throw.
  SaveValue File() const { return SaveValue::parse(ReadFile(Path()), nullptr, false); }
  // Creates the directory first, because the looping tests delete it between cases.
  void WriteSave(const std::string& json) {
    std::filesystem::create_directories(options_.saveDir);
    WriteFile(Path(), json);
  }

  TempDir dir_;
  CommandLine options_;
};

TEST_F(SaveDataTest, FirstSaveWritesTheSevenSectionsInOrder) {
  EXPECT_FALSE(SaveData::Exists());
  SaveData::Load();  // nothing there: nothing changes
  EXPECT_EQ(GameVars::playerName, "PLAYER");

  SaveData::Save();
  SaveValue f = File();
  ASSERT_TRUE(f.is_object());
  std::vector<std::string> keys;
  // Walks the keys in the order the file holds them, so the comparison covers the order of the
  // sections as well as their names.
  for (auto it = f.begin(); it != f.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, std::vector<std::string>(SaveData::sections.begin(), SaveData::sections.end()));
  EXPECT_TRUE(SaveData::Exists());

  // The two levels and three achievements come from ResetAll, so these sizes show that a list gets
  // one entry per object even when nothing has been achieved.
  EXPECT_EQ(f["levels"]["c"].size(), 2u);
  EXPECT_EQ(f["levels"]["h"], SaveValue::array());
  EXPECT_EQ(f["gamevars"].size(), 12u);
  EXPECT_EQ(f["achievements"]["completes"].size(), 3u);
  EXPECT_EQ(f["stats"]["values"].size(), 26u);
  // A fresh game owns the first car and no other.
  EXPECT_EQ(f["cardata"]["owned"], SaveValue({true, false, false, false}));
  EXPECT_EQ(f["helppopups"]["viewedList"], SaveValue::array());
  EXPECT_EQ(f["upgrades"]["levels"].size(), 16u);
}

TEST_F(SaveDataTest, ProgressSurvivesTheFile) {
  // Touches all seven sections, mostly at positions other than 0, so that a list shifted by one
  // place or a section left out is noticed.
  Levels::list[1].complete = true;
  // 12.5 and the 5678.25 below are exact in binary, so they can be compared with EXPECT_EQ after
  // the trip through text.
  Levels::list[1].bestTimetrialTime2 = 12.5;
  Levels::list[0].bestPlace = 3;
  GameVars::cash = 1234;
  GameVars::bestDistance = 5678.25;
  GameVars::highestZoneReached = 3;
  GameVars::startMoviePlayed = true;
  // The bytes C3 AB are one two-byte UTF-8 character, which shows that a name outside ASCII passes
  // the text check and comes back unchanged.
  GameVars::playerName = "Zo\xC3\xAB";
  // Out of numeric order on purpose: the list has to come back as 3, 1 and not sorted.
  GameVars::tutorialPagesVisited = {3, 1};
  Achievements::list[2].complete = true;
  Stats::Add("Total Launches", 7);
  CarData::carInfo[2].owned = true;
  CarData::carInfo[1].colorIndex = 9;
  CarData::carInfo[0].upgradeLevels[2] = 4;
  HelpPopups::viewedList = {1, 10};
  UpgradeItems::items[5].level = 3;
  SaveData::Save();
  std::string first = ReadFile(Path());

  // Puts fresh values back first, so what is found after Load can have come from the file alone.
  ResetAll();
  SaveData::Load();
  EXPECT_TRUE(Levels::list[1].complete);
  // The neighbours of the changed entries are checked as well, to show that a flag did not spread
  // over the list.
  EXPECT_FALSE(Levels::list[0].complete);
  EXPECT_EQ(Levels::list[1].bestTimetrialTime2, 12.5);
  EXPECT_EQ(Levels::list[0].bestPlace, 3);
  EXPECT_EQ(GameVars::cash, 1234);
  EXPECT_EQ(GameVars::bestDistance, 5678.25);
  EXPECT_EQ(GameVars::highestZoneReached, 3);
  EXPECT_TRUE(GameVars::startMoviePlayed);
  EXPECT_EQ(GameVars::playerName, "Zo\xC3\xAB");
  EXPECT_EQ(GameVars::tutorialPagesVisited, (std::vector<std::int32_t>{3, 1}));
  EXPECT_TRUE(Achievements::list[2].complete);
  EXPECT_FALSE(Achievements::list[0].complete);
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 7);
  // The flag of the same statistic, reached by position: "Total Launches" is entry 9, and its flag
  // travels in a separate list from its value.
  EXPECT_TRUE(Stats::statList[9].hasBeenSet);
  EXPECT_TRUE(CarData::carInfo[2].owned);
  EXPECT_EQ(CarData::carInfo[1].colorIndex, 9);
  EXPECT_EQ(CarData::carInfo[0].upgradeLevels[2], 4);
  EXPECT_EQ(HelpPopups::viewedList, (std::vector<std::int32_t>{1, 10}));
  EXPECT_EQ(UpgradeItems::items[5].level, 3);

  // Saving again writes the same content.
  SaveData::Save();
  // Compares bytes, so loading and saving must lose nothing and must not change how a number is
  // written or the order of the keys.
  EXPECT_EQ(ReadFile(Path()), first);
}

TEST_F(SaveDataTest, AStoreWithOnlyTheGameStateRestoresJustThat) {
  WriteSave(R"({"gamevars": {"cash": 50, "bestDistance": 700, "playerName": "ANNA"}})");
  TraceCapture trace;
  SaveData::Load();
  EXPECT_EQ(GameVars::cash, 50);
  EXPECT_EQ(GameVars::bestDistance, 700);
  EXPECT_EQ(GameVars::playerName, "ANNA");
  // Sections absent from the file leave their owners as ResetAll made them: a locked first level,
  // an owned first car, zero statistics.
  EXPECT_TRUE(Levels::list[0].locked);
  EXPECT_FALSE(Achievements::list[0].complete);
  EXPECT_EQ(StatAt(0), 0);
  EXPECT_TRUE(CarData::carInfo[0].owned);
  EXPECT_TRUE(HelpPopups::viewedList.empty());
  EXPECT_EQ(UpgradeItems::items[0].level, 0);
  // An absent section and an absent field within a present section are traced with different
  // words; both leave the fresh value.
  EXPECT_TRUE(trace.contains("no section levels"));
  EXPECT_TRUE(trace.contains("gamevars.currentScore is missing"));
}

TEST_F(SaveDataTest, KeysOfAnOlderLayoutDoNotSurviveASave) {
  WriteSave(R"({"oldsection": {"x": 1}, "gamevars": {"cash": 5, "oldfield": true}})");
  TraceCapture trace;
  SaveData::Load();
  EXPECT_TRUE(trace.contains("unknown section oldsection"));
  // Save writes from the game's state and does not merge with the old file, so the unknown keys
  // vanish while cash, which was restored, is written again.
  SaveData::Save();
  SaveValue f = File();
  EXPECT_FALSE(f.contains("oldsection"));
  EXPECT_FALSE(f["gamevars"].contains("oldfield"));
  EXPECT_EQ(f["gamevars"]["cash"], 5);
  EXPECT_EQ(f.size(), 7u);
}

// Damaged or hand-edited values: what cannot be read keeps its fresh value,
// the rest is restored, and the trace says what was skipped. A file with such
// values is kept, as it was, before the first save replaces it.
TEST_F(SaveDataTest, ValuesOfTheWrongTypeOrCountAreSkippedAndTheFileIsKept) {
  struct Case {
    const char* what;
    std::string json;
    // Runs straight after Load, with the owners fresh before it, so a value that was skipped must
    // still equal its starting value.
    std::function<void()> check;
    // Part of a trace line that must appear. With nullptr no line is looked for; it does not
    // demand an empty trace.
    const char* traced;
    bool kept;  // the file is kept beside the next save
  };
  // Builds [1,2,...,30], where entry i holds i + 1. The last of the 26 statistics therefore reads
  // 26, and 27 to 30 have no place to go.
  std::string v30 = "[";
  for (int i = 0; i < 30; i++) v30 += std::to_string(i + 1) + (i < 29 ? "," : "]");
  Case cases[] = {
      {"a text for a number", R"({"gamevars": {"cash": "lots", "currentScore": 5}})",
       [] {
         // The good field after the bad one is still restored: a fault costs its own field and not
         // the section.
         EXPECT_EQ(GameVars::cash, 0);
         EXPECT_EQ(GameVars::currentScore, 5);
       },
       "gamevars.cash is not a whole number", true},
      {"a whole number beyond 32 bits", R"({"gamevars": {"cash": 1000000000000}})",
       [] { EXPECT_EQ(GameVars::cash, 0); }, "gamevars.cash is not a whole number", true},
      {"a fraction for a whole number", R"({"gamevars": {"cash": 12.5}})",
       [] { EXPECT_EQ(GameVars::cash, 0); }, "gamevars.cash", true},
      {"a whole number written as a real", R"({"gamevars": {"cash": 12.0}})",
       [] { EXPECT_EQ(GameVars::cash, 12); }, nullptr, false},
      {"a best distance that was not a number when saved", R"({"gamevars": {"bestDistance": null}})",
       [] { EXPECT_EQ(GameVars::bestDistance, 0); }, "gamevars.bestDistance is not a number", true},
      {"a number for the name", R"({"gamevars": {"playerName": 7}})",
       [] { EXPECT_EQ(GameVars::playerName, "PLAYER"); }, "gamevars.playerName is not a text", true},
      {"a number for a flag", R"({"gamevars": {"startMoviePlayed": 1}})",
       [] { EXPECT_FALSE(GameVars::startMoviePlayed); }, "gamevars.startMoviePlayed is not true or false",
       true},
      {"more statistics than there are", R"({"stats": {"values": )" + v30 + R"(, "hasBeenSets": []}})",
       [] {
         EXPECT_EQ(StatAt(0), 1);
         EXPECT_EQ(StatAt(25), 26);
       },
       "stats.values has 30 entries for 26; the rest ignored", true},
      {"fewer statistics than there are", R"({"stats": {"values": [4, 5, 6], "hasBeenSets": [true]}})",
       [] {
         // Three values fill positions 0 to 2 and position 3 stays 0. A short list loses nothing
         // that was in the file, so no copy is kept.
         EXPECT_EQ(StatAt(2), 6);
         EXPECT_EQ(StatAt(3), 0);
         EXPECT_TRUE(Stats::statList[0].hasBeenSet);
         EXPECT_FALSE(Stats::statList[1].hasBeenSet);
       },
       "stats.values has 3 entries for 26", false},
      {"one bad entry in a list", R"({"stats": {"values": [4, "x", 6], "hasBeenSets": []}})",
       [] {
         // The bad entry is skipped in its place: 6 still lands at position 2 and does not move up
         // to 1.
         EXPECT_EQ(StatAt(0), 4);
         EXPECT_EQ(StatAt(1), 0);
         EXPECT_EQ(StatAt(2), 6);
       },
       "stats.values 1 entries skipped, not a whole number (the first at 1)", true},
      {"statistics without their flags", R"({"stats": {"values": [4, 5]}})", [] { EXPECT_EQ(StatAt(0), 0); },
       "stats.hasBeenSets is missing", true},
      {"car data without one of its lists",
       R"({"cardata": {"colors": [5,5,5,5], "upgradelevels0": [1,1,1,1], "upgradelevels1": [], "upgradelevels2": []}})",
       [] { EXPECT_EQ(CarData::carInfo[0].colorIndex, 0); }, "cardata.owned is missing", true},
      {"a colour outside the colour table",
       R"({"cardata": {"colors": [99, -1, 7, 3], "owned": [true, false, false, false], "upgradelevels0": [], "upgradelevels1": [], "upgradelevels2": []}})",
       [] {
         // 99 and -1 are refused, so cars 0 and 1 keep their fresh colours, 0 and 1; the valid 7
         // of car 2 is taken from the same list.
         EXPECT_EQ(CarData::carInfo[0].colorIndex, 0);
         EXPECT_EQ(CarData::carInfo[1].colorIndex, 1);
         EXPECT_EQ(CarData::carInfo[2].colorIndex, 7);
       },
       "cardata.colors[0] is no colour", true},
      {"the car the game drives not owned",
       R"({"cardata": {"colors": [], "owned": [false, true, false, false], "upgradelevels0": [], "upgradelevels1": [], "upgradelevels2": []}})",
       [] {
         // The first car stays owned whatever the file says. That overrides a saved value, so the
         // file is kept although its type and count were right.
         EXPECT_TRUE(CarData::carInfo[0].owned);
         EXPECT_TRUE(CarData::carInfo[1].owned);
       },
       nullptr, true},
      {"a section that is not a record", R"({"levels": [1, 2], "upgrades": {"levels": [2]}})",
       [] {
         // The section that is an array is passed over whole, and the sections after it are still
         // read.
         EXPECT_TRUE(Levels::list[0].locked);
         EXPECT_EQ(UpgradeItems::items[0].level, 2);
       },
       "section levels is not a record", true},
      {"a list that is not a list", R"({"upgrades": {"levels": {"0": 3}}})",
       [] { EXPECT_EQ(UpgradeItems::items[0].level, 0); }, "upgrades.levels is not a list", true},
      {"pages that are not numbers", R"({"helppopups": {"viewedList": [1, "x", 10, 2.5]}})",
       [] {
         // Here entries have no fixed place, so dropping "x" and 2.5 closes the gap and leaves 1,
         // 10, unlike the lists that go by position.
         EXPECT_EQ(HelpPopups::viewedList, (std::vector<std::int32_t>{1, 10}));
       },
       "helppopups.viewedList 2 entries skipped", true},
      {"more achievement flags than achievements",
       R"({"achievements": {"completes": [true, false, true, true]}})",
       [] {
         // The first three flags apply as usual; the fourth has no achievement to go to, and
         // losing it is what makes the file worth keeping.
         EXPECT_TRUE(Achievements::list[0].complete);
         EXPECT_TRUE(Achievements::list[2].complete);
       },
       "achievements.completes has 4 entries for 3", true},
      {"level progress of another type", R"({"levels": {"c": [true, "yes"], "tt0": [1.5, 2]}})",
       [] {
         // A time may be written as a whole number, so 2 is accepted beside 1.5, while "yes" is
         // not taken for a flag and leaves level 1 incomplete.
         EXPECT_TRUE(Levels::list[0].complete);
         EXPECT_FALSE(Levels::list[1].complete);
         EXPECT_EQ(Levels::list[0].bestTimetrialTime0, 1.5);
         EXPECT_EQ(Levels::list[1].bestTimetrialTime0, 2);
       },
       "levels.c 1 entries skipped, not true or false", true},
      {"a zone that is no whole number", R"({"gamevars": {"highestZoneReached": 4.5}})",
       [] { EXPECT_EQ(GameVars::highestZoneReached, 0); },
       "gamevars.highestZoneReached is not a whole number", true},
      {"a zone beyond the last", R"({"gamevars": {"highestZoneReached": 99}})",
       [] { EXPECT_EQ(GameVars::highestZoneReached, std::max(0, Zones::LastPlayZoneIndex())); },
       "gamevars.highestZoneReached 99 held to 0..", true},
      {"a real far beyond 32 bits", R"({"gamevars": {"cash": 1e308}})", [] { EXPECT_EQ(GameVars::cash, 0); },
       "gamevars.cash is not a whole number", true},
      {"a number beyond any number's range",
       R"({"gamevars": {"cash": 1e999, "currentScore": 5}, "upgrades": {"levels": [2]}})",
       [] {
         // 1e999 is well-formed JSON but overflows a double. It must cost cash alone, and not make
         // the whole file count as unreadable.
         EXPECT_EQ(GameVars::cash, 0);
         EXPECT_EQ(GameVars::currentScore, 5);
         EXPECT_EQ(UpgradeItems::items[0].level, 2);
       },
       "gamevars.cash is not a whole number", true},
      {"not a number, as a text", R"({"gamevars": {"bestDistance": "NaN"}})",
       [] { EXPECT_EQ(GameVars::bestDistance, 0); }, "gamevars.bestDistance is not a number", true},
      {"a distance below 0", R"({"gamevars": {"bestDistance": -5}})",
       [] { EXPECT_EQ(GameVars::bestDistance, 0); }, "gamevars.bestDistance is no distance", true},
      {"a name too long", R"({"gamevars": {"playerName": ")" + std::string(40, 'A') + R"("}})",
       [] { EXPECT_EQ(GameVars::playerName, std::string(GameVars::maxPlayerNameLength, 'A')); },
       "gamevars.playerName cleaned to", true},
      {"a section that is a number", R"({"gamevars": 7, "upgrades": {"levels": [2]}})",
       [] {
         EXPECT_EQ(GameVars::cash, 0);
         EXPECT_EQ(UpgradeItems::items[0].level, 2);
       },
       "section gamevars is not a record", true},
      {"an upgrade level beyond the top", R"({"upgrades": {"levels": [99]}})",
       [] { EXPECT_EQ(UpgradeItems::items[0].level, UpgradeItems::items[0].maxLevel); },
       "upgrades.levels[0] is 99; held to 0..", true},
      {"fields missing, nothing wrong", R"({"gamevars": {"cash": 5}})", [] { EXPECT_EQ(GameVars::cash, 5); },
       "gamevars.currentScore is missing", false},
      {"a section of an older layout", R"({"oldsection": {"x": 1}, "gamevars": {"cash": 5}})",
       [] { EXPECT_EQ(GameVars::cash, 5); }, "unknown section oldsection", false},
      {"a name with a byte that is not UTF-8", "{\"gamevars\": {\"playerName\": \"DIRT\xff\", \"cash\": 5}}",
       [] {
         // The byte FF cannot occur in UTF-8. The name falls back to its fresh value, while the
         // number beside it is read normally.
         EXPECT_EQ(GameVars::playerName, "PLAYER");
         EXPECT_EQ(GameVars::cash, 5);
       },
       "1 text(s) not in UTF-8", true},
      {"a key given twice", R"({"gamevars": {"cash": 1, "cash": 5}})", [] { EXPECT_EQ(GameVars::cash, 5); },
       "1 key(s) given twice", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copies of the previous case as well; the checks below expect the first copy to
    // carry the number 1.
    std::filesystem::remove_all(options_.saveDir);
    ResetAll();
    WriteSave(c.json);
    TraceCapture trace;
    SaveData::Load();
    c.check();
    if (c.traced) {
      EXPECT_TRUE(trace.contains(c.traced)) << "no trace line with: " << c.traced;
    }
    // Compared both ways: harmless differences, such as missing fields or an unknown section, must
    // not announce a copy.
    EXPECT_EQ(trace.contains("the file is kept as it is at the next save"), c.kept);

    std::string copy = Path() + ".bad-values-1";
    ASSERT_TRUE(SaveData::Save());
    EXPECT_EQ(std::filesystem::exists(copy), c.kept);
    if (c.kept) {
      // The copy must equal the planted text byte for byte, so it cannot be a rewritten form of
      // what was parsed.
      EXPECT_EQ(ReadFile(copy), c.json);
      EXPECT_TRUE(trace.contains("held values that could not be restored; it was kept as " + copy));
    }
    EXPECT_EQ(File()["gamevars"]["cash"], GameVars::cash);
    // The file is the game's own now: the next save keeps no other copy.
    ASSERT_TRUE(SaveData::Save());
    EXPECT_FALSE(std::filesystem::exists(Path() + ".bad-values-2"));
  }
}

TEST_F(SaveDataTest, AnUnreadableFileStartsFreshAndIsKeptBesideTheNextSave) {
  struct Case {
    const char* what;
    // The last case is valid JSON, but its top level is an array, and that counts as unreadable
    // just like broken text.
    const char* text;
  } cases[] = {
      {"cut short", R"({"levels": {"a": [0, 0], "b": [tr)"},
      {"not JSON", "\x01\x02 garbage"},
      {"not an object", R"(["levels"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(options_.saveDir);
    ResetAll();
    WriteSave(c.text);
    TraceCapture trace;
    SaveData::Load();
    EXPECT_TRUE(trace.contains("cannot be read"));
    EXPECT_EQ(GameVars::playerName, "PLAYER");

    // A value that is in none of the planted files, so finding it below proves the new save took
    // the old file's place.
    GameVars::cash = 77;
    SaveData::Save();
    EXPECT_TRUE(trace.contains("was kept as"));
    // A file whose content cannot be parsed gets this suffix; one that parses but holds bad values
    // gets .bad-values instead.
    EXPECT_EQ(ReadFile(Path() + ".unreadable-1"), c.text);
    EXPECT_EQ(File()["gamevars"]["cash"], 77);
  }
}

// Progress in a file this run has not read (as in the intro, before the
// start-up chain loads it) is never replaced, by a save or a clear.
TEST_F(SaveDataTest, NothingReplacesAFileThatWasNotReadYet) {
  const std::string progress = ReadFile(testing_support::SourceDir() + "/tests/data/upgraded_save.json");
  // An empty text would make the comparisons below meaningless, so the test stops if the data file
  // is not found.
  ASSERT_FALSE(progress.empty());
  struct Case {
    const char* what;
    // Gives the result of the call. The clear's case returns a fixed true, so for it the unchanged
    // file is the real check.
    std::function<bool()> write;
  } cases[] = {
      {"a save", [] { return SaveData::Save(); }},
      {"a clear", [] { return SaveData::Clear(), true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stands in for a new run: the case before has loaded and written the file, which would
    // otherwise allow this write.
    SaveData::ForgetRead();
    WriteSave(progress);
    TraceCapture trace;
    EXPECT_TRUE(c.write()) << "nothing to save is no failure";
    EXPECT_EQ(ReadFile(Path()), progress);
    EXPECT_TRUE(trace.contains("has not been read yet"));
    // One entry in the directory means that neither a temporary file nor a kept copy was left
    // beside the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options_.saveDir), {}), 1);

    // Once read, it is the game's to write.
    SaveData::Load();
    // A level of 7 comes from the data file and shows that the load took place, which is what
    // permits the write below.
    EXPECT_EQ(UpgradeItems::items[0].level, 7);
    ASSERT_TRUE(c.write());
    EXPECT_NE(ReadFile(Path()), progress);
  }

  // With no file there, the first run's save goes ahead.
  std::filesystem::remove_all(options_.saveDir);
  // Nothing has been read in this state either, but without a file there is no progress to
  // protect.
  SaveData::ForgetRead();
  GameVars::cash = 12;
  ASSERT_TRUE(SaveData::Save());
  EXPECT_EQ(File()["gamevars"]["cash"], 12);
}

// A file whose reading failed at start-up held progress all the same: the
// next save keeps it byte for byte, whether it reads by then or not.
TEST_F(SaveDataTest, AFileThatFailedToReadIsKeptByTheNextSave) {
  const std::string progress = R"({"gamevars": {"cash": 4321}})";
  struct Case {
    const char* what;
    // The name of the file operation to fail, compared with the name the store hands to failCall.
    const char* call;
    int error;
    // True when the failure lasts through the save too, so that the file cannot be read at either
    // moment.
    bool failsAtSave;
  } cases[] = {
      {"too many open files, then it reads", "open", EMFILE, false},
      {"out of memory, then it reads", "stat", ENOMEM, false},
      {"a disk error at both", "read", EIO, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(options_.saveDir);
    ResetAll();
    SaveData::ForgetRead();
    WriteSave(progress);
    const std::string call = c.call;
    const int error = c.error;
    // A nonzero result is the errno the named operation fails with; 0 lets it go ahead. The hook
    // refers to locals of this loop, so it must be cleared before they end, and an ASSERT that
    // returns early in between would leave it dangling.
    pf::LocalStore::failCall = [&](std::string_view which, const std::string&) {
      return which == call ? error : 0;
    };
    TraceCapture trace;
    SaveData::Load();
    EXPECT_TRUE(trace.contains("cannot be read"));
    EXPECT_EQ(GameVars::cash, 0);
    // For a passing fault the file can be read again by the time of the save, yet it must still be
    // kept, since the game started without its progress.
    if (!c.failsAtSave) pf::LocalStore::failCall = nullptr;

    GameVars::cash = 5;
    EXPECT_TRUE(SaveData::Save());
    pf::LocalStore::failCall = nullptr;
    // In the last case reading fails at the save as well, so keeping the file cannot depend on
    // reading its content. A failed read shares the suffix of bad values.
    EXPECT_EQ(ReadFile(Path() + ".bad-values-1"), progress);
    EXPECT_TRUE(trace.contains("it was kept as " + Path() + ".bad-values-1"));
    EXPECT_EQ(File()["gamevars"]["cash"], 5);
  }
}

TEST_F(SaveDataTest, ASaveInPlaceWhoseDirectoryCannotBeFlushedSaysItIsSaved) {
  SaveData::Load();
  // Fails the flush of the directory alone; the writing of the file itself goes through.
  pf::LocalStore::failCall = [](std::string_view call, const std::string&) {
    return call == "fsync-dir" ? EIO : 0;
  };
  TraceCapture trace;
  GameVars::cash = 8;
  EXPECT_TRUE(SaveData::Save());
  pf::LocalStore::failCall = nullptr;
  // The new content is in place by then, so the save counts as done and the trace must not claim
  // that progress was lost.
  EXPECT_TRUE(trace.contains("save: progress saved, but the directory of"));
  EXPECT_FALSE(trace.contains("progress not saved"));
  EXPECT_EQ(File()["gamevars"]["cash"], 8);
}

TEST_F(SaveDataTest, ASaveThatFailsSaysWhyAndReturnsFalse) {
  WriteFile(dir_.file("plain"), "a file where the save directory should be");
  options_.saveDir = dir_.file("plain");
  // SaveData holds its own copy of the path, so it has to be set again after the option changes.
  SaveData::directory = options_.saveDir;
  TraceCapture trace;
  // A plain file stands at the path, so the directory cannot be created; the failure must reach
  // the caller as well as the trace.
  EXPECT_FALSE(SaveData::Save());
  EXPECT_TRUE(trace.contains("save: progress not saved: cannot create " + options_.saveDir));
}

TEST_F(SaveDataTest, WithoutASaveDirectoryNothingIsReadOrWritten) {
  // Clears SaveData's path but not options_.saveDir, which is used below to check that nothing was
  // created there.
  SaveData::directory.clear();
  SaveData::Save();
  SaveData::Load();
  EXPECT_FALSE(SaveData::Exists());
  EXPECT_FALSE(std::filesystem::exists(options_.saveDir));
}

TEST_F(SaveDataTest, ClearLeavesAStoreWithNoData) {
  GameVars::cash = 9;
  SaveData::Save();
  SaveData::Clear();
  EXPECT_FALSE(SaveData::Exists());
  // 3 is neither the saved 9 nor the fresh 0, so it shows that loading an emptied store neither
  // restores nor resets.
  GameVars::cash = 3;
  SaveData::Load();
  EXPECT_EQ(GameVars::cash, 3);
}

}  // namespace
