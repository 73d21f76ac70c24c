/*
 * Runs a store of one JSON record against real files and checks what a read reports, what a write
 * leaves in the directory and which old bytes it keeps. A read sorts the file as Missing, Ok,
 * Unreadable or ReadFailed, and in an Ok record counts the single values it could not take. A
 * write puts the new record in place; damage is moved aside unasked, while a readable file is
 * copied on request through the second argument. Tests that need a system call to fail set
 * LocalStore::failCall, which stores share, so it has to be cleared again before ordinary calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/LocalStore.h"
#include "support/TestSupport.h"

namespace {

using pf::LocalStore;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Looks at dir alone, not below it, and skips directories and FIFOs. The tests use it to show that
// no temporary file was left beside the record.
int CountFiles(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

// Runs f and says whether it ended within a few seconds. One that hangs in
// opening the FIFO fifo is then let go (a writer opens it) before failing.
bool EndsInTime(const std::function<void()>& f, const std::string& fifo) {
  // The future of std::async waits for its thread when destroyed, so returning while f still hangs
  // would hang here. Waiting it out also lets f hold references to the caller's locals.
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    // O_NONBLOCK makes this open fail at once when no reader waits, instead of hanging as well. A
    // successful open lets the reader through, and the close gives it an end of file. Repeated,
    // since f may open the FIFO again.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return false;
}

TEST(LocalStore, NoFileReadsAsMissing) {
  TempDir dir;
  LocalStore store(dir.file("not/yet"), "rec");
  auto c = store.read();
  EXPECT_EQ(c.state, LocalStore::State::Missing);
  EXPECT_TRUE(c.record.empty());
}

TEST(LocalStore, WriteThenReadKeepsValuesTypesAndKeyOrder) {
  TempDir dir;
  LocalStore store(dir.file("sub/dir"), "rec");  // the directory is made on the first write
  LocalStore::Record r = LocalStore::Record::object();
  r["zeta"] = 1;
  r["alpha"] = {{"n", 2.5}, {"flag", true}, {"name", "Dirt Boy"}, {"list", {1, 2, 3}}};
  r["mid"] = LocalStore::Record::array();
  ASSERT_TRUE(store.write(r).ok);
  EXPECT_EQ(store.path(), dir.file("sub/dir/rec.json"));

  auto c = store.read();
  ASSERT_EQ(c.state, LocalStore::State::Ok);
  EXPECT_EQ(c.record, r);
  std::vector<std::string> keys;
  for (auto it = c.record.begin(); it != c.record.end(); ++it) keys.push_back(it.key());
  // A store that sorted its keys would give alpha, mid, zeta.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  // 1 and 1.0 compare equal in a Record, so the kinds of number are checked apart from the values.
  EXPECT_TRUE(c.record["alpha"]["n"].is_number_float());
  EXPECT_TRUE(c.record["zeta"].is_number_integer());
  // Nothing but the record is left in the directory.
  EXPECT_EQ(CountFiles(dir.file("sub/dir")), 1);
}

TEST(LocalStore, InvalidUtf8InATextIsReplacedNotFatal) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  LocalStore::Record r = {{"name", std::string("bad \xff byte")}};
  ASSERT_TRUE(store.write(r).ok);
  auto c = store.read();
  ASSERT_EQ(c.state, LocalStore::State::Ok);
  // A bad byte in a file reads as null, so getting a text back shows that write had replaced it.
  EXPECT_TRUE(c.record["name"].is_string());
}

TEST(LocalStore, UnreadableFilesAreReportedAndKeptAsideByTheNextWrite) {
  struct Case {
    const char* what;
    // Two limits are passed narrowly: the long text is maxBytes plus 9 bytes of wrapping, and
    // maxDepth lists inside one object make maxDepth + 1 levels. One list fewer reads as Ok in a
    // later test.
    std::string text;
  } cases[] = {
      {"cut short", R"({"levels": {"a": [1, 2)"},
      {"not JSON", "this is not a save"},
      {"empty", ""},
      {"a list, not an object", "[1, 2, 3]"},
      {"a number", "42"},
      {"too large", "{\"a\": \"" + std::string(LocalStore::maxBytes, 'x') + "\"}"},
      {"nested 60,000 deep", "{\"a\": " + std::string(60000, '[') + std::string(60000, ']') + "}"},
      {"nested one level too deep",
       "{\"a\": " + std::string(LocalStore::maxDepth, '[') + std::string(LocalStore::maxDepth, ']') + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), c.text);

    auto got = store.read();
    EXPECT_EQ(got.state, LocalStore::State::Unreadable);
    EXPECT_FALSE(got.problem.empty());

    // No copy is asked for, yet the damage must be kept: write moves it aside by itself.
    auto w = store.write({{"fresh", 1}});
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.keptAside, store.path() + ".unreadable-1");
    EXPECT_EQ(ReadFile(w.keptAside), c.text);
    EXPECT_EQ(store.read().record, LocalStore::Record({{"fresh", 1}}));
  }
}

// Read as the player left it: a number no double holds is one bad value, not
// a damaged file.
TEST(LocalStore, ANumberBeyondADoublesRangeReadsAsNullAndTheRestAsWritten) {
  using R = LocalStore::Record;
  struct Case {
    const char* what;
    // The whole number decides, not its exponent: 0.000001e320 is 1e314, above the largest double
    // of about 1.8e308, and a 1 with 400 zeros has no exponent at all.
    std::string text;
    R want;
    // How many numbers were turned to null. One too small for a double becomes 0 and is not
    // counted.
    std::size_t tooLarge;
  } cases[] = {
      {"one field", R"({"a": 1e999, "b": 2})", {{"a", nullptr}, {"b", 2}}, 1},
      {"negative, in a list, at its end", R"({"l": [-1E+400, 3, 2e999]})", {{"l", {nullptr, 3, nullptr}}}, 2},
      {"a long run of digits", "{\"a\": 1" + std::string(400, '0') + "}", {{"a", nullptr}}, 1},
      {"a fraction with a large exponent", R"({"a":0.000001e320})", {{"a", nullptr}}, 1},
      {"texts holding such numbers stay texts",
       R"({"s": "1e999", "t": "say \"1e999\"", "u": "\\", "v": 1e999})",
       {{"s", "1e999"}, {"t", "say \"1e999\""}, {"u", "\\"}, {"v", nullptr}},
       1},
      {"so does a key", R"({"1e999": 1e999})", {{"1e999", nullptr}}, 1},
      {"one too small is 0", R"({"a": 1e-999})", {{"a", 0.0}}, 0},
      {"the largest double", R"({"a": 1.7976931348623157e308})", {{"a", 1.7976931348623157e308}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), c.text);
    auto got = store.read();
    ASSERT_EQ(got.state, LocalStore::State::Ok) << got.problem;
    EXPECT_EQ(got.record, c.want);
    EXPECT_EQ(got.tooLarge, c.tooLarge);
  }

  // Damage elsewhere is still damage.
  for (const char* text : {R"({"a": 1e999e5})", R"({"a": 1e999,})", R"({"a": 01e999})", R"({"a": [1e999})"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), text);
    // An oversized number must not hide broken grammar around it, such as a second exponent, a
    // trailing comma or a leading zero.
    EXPECT_EQ(store.read().state, LocalStore::State::Unreadable);
  }
}

// A text that is not UTF-8 is one bad value too, and so is a key given twice
// (the last counts).
TEST(LocalStore, BadTextsAndRepeatedKeysAreCountedAndTheRestReadsAsWritten) {
  using R = LocalStore::Record;
  struct Case {
    const char* what;
    std::string text;
    R want;
    // notText counts texts that are not UTF-8. Such a value becomes null; a key cannot be null, so
    // there the bad byte turns into U+FFFD. repeated counts the extra uses of a key within one
    // object: x three times gives 2, while k in two separate objects gives 0.
    std::size_t notText, repeated;
  } cases[] = {
      {"a stray byte", "{\"name\": \"bad \xff byte\", \"cash\": 5}", {{"name", nullptr}, {"cash", 5}}, 1, 0},
      {"cut short", "{\"name\": \"\xe2\x82\"}", {{"name", nullptr}}, 1, 0},
      {"overlong", "{\"name\": \"\xc0\xaf\"}", {{"name", nullptr}}, 1, 0},
      {"a surrogate", "{\"name\": \"\xed\xa0\x80\"}", {{"name", nullptr}}, 1, 0},
      {"in a list, beside an escaped quote",
       "{\"l\": [\"a\\\"\", \"\xfe\", 3]}",
       {{"l", {"a\"", nullptr, 3}}},
       1,
       0},
      {"in a key", "{\"k\xff\" : 1}", {{"k\xef\xbf\xbd", 1}}, 1, 0},
      {"good UTF-8 stays",
       "{\"name\": \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"}",
       {{"name", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}},
       0,
       0},
      {"a key twice", R"({"a": 1, "a": 2})", {{"a", 2}}, 0, 1},
      {"thrice, deeper", R"({"s": {"x": 1, "x": 2, "x": 3}})", {{"s", {{"x", 3}}}}, 0, 2},
      {"the same key in two records",
       R"({"a": {"k": 1}, "b": {"k": 2}})",
       {{"a", {{"k", 1}}}, {"b", {{"k", 2}}}},
       0,
       0},
      {"as deep as may be",
       "{\"a\": " + std::string(LocalStore::maxDepth - 1, '[') + std::string(LocalStore::maxDepth - 1, ']') +
           "}",
       R::parse("{\"a\": " + std::string(LocalStore::maxDepth - 1, '[') +
                std::string(LocalStore::maxDepth - 1, ']') + "}"),
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), c.text);
    auto got = store.read();
    ASSERT_EQ(got.state, LocalStore::State::Ok) << got.problem;
    EXPECT_EQ(got.record, c.want);
    EXPECT_EQ(got.notText, c.notText);
    EXPECT_EQ(got.repeated, c.repeated);
  }
}

// A FIFO would hang the first open until something wrote to it.
TEST(LocalStore, WhatIsNoRegularFileIsNeverOpenedAndIsKeptAsideByTheNextWrite) {
  struct Case {
    const char* what;
    // Puts the odd entry at path; fifo is a ready FIFO outside the save directory for a link to
    // lead to.
    std::function<void(const std::string& path, const std::string& fifo)> make;
    fs::file_type kept;
  } cases[] = {
      {"a FIFO", [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0600); },
       fs::file_type::fifo},
      {"a link to a FIFO",
       [](const std::string& path, const std::string& fifo) { fs::create_symlink(fifo, path); },
       fs::file_type::symlink},
      {"a directory",
       [](const std::string& path, const std::string&) {
         fs::create_directory(path);
         WriteFile(path + "/inside", "kept");
       },
       fs::file_type::directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string fifo = dir.file("elsewhere.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LocalStore store(dir.file("save"), "rec");
    fs::create_directory(dir.file("save"));
    c.make(store.path(), fifo);
    // The FIFO a hanging open would be waiting on. is_fifo follows links, so the link case gives
    // store.path() too, which leads to the same FIFO; in the directory case fifo merely fills the
    // argument.
    std::string released = fs::is_fifo(store.path()) ? store.path() : fifo;

    LocalStore::Contents got;
    ASSERT_TRUE(EndsInTime([&] { got = store.read(); }, released)) << "read blocked";
    EXPECT_EQ(got.state, LocalStore::State::Unreadable);
    EXPECT_EQ(got.problem, "not a regular file");

    LocalStore::WriteResult w;
    // A copy is asked for, but an entry moved aside whole needs none, so copied stays empty.
    ASSERT_TRUE(EndsInTime([&] { w = store.write({{"fresh", 1}}, true); }, released)) << "write blocked";
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.keptAside, store.path() + ".unreadable-1");
    EXPECT_TRUE(w.copied.empty());
    // symlink_status looks at the link itself; following it would report a FIFO and hide whether
    // the link was what moved.
    EXPECT_EQ(fs::symlink_status(w.keptAside).type(), c.kept);
    EXPECT_EQ(store.read().record, LocalStore::Record({{"fresh", 1}}));
  }
}

TEST(LocalStore, AWriteAskedToKeepACopyCopiesTheOldFileByteForByte) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  // As a player might have edited it: spacing, key order and number forms
  // that a rewrite would not keep.
  const std::string original = "{ \"b\":1.50,\n\t\"a\" : [ 1e2 ], \"cash\": \"lots\" }";
  WriteFile(store.path(), original);

  auto w = store.write({{"cash", 0}}, true);
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_TRUE(w.keptAside.empty());
  // The two kinds of kept file have their own endings: .bad-values- for a copy made on request,
  // .unreadable- for damage.
  EXPECT_EQ(w.copied, store.path() + ".bad-values-1");
  EXPECT_EQ(ReadFile(w.copied), original);
  EXPECT_EQ(store.read().record, LocalStore::Record({{"cash", 0}}));

  // Each kept copy stays; a write not asked to keep one makes none.
  ASSERT_EQ(store.write({{"cash", 1}}, true).copied, store.path() + ".bad-values-2");
  EXPECT_TRUE(store.write({{"cash", 2}}).copied.empty());
  EXPECT_EQ(ReadFile(store.path() + ".bad-values-1"), original);
  EXPECT_EQ(store.read().record["cash"], 2);
  EXPECT_EQ(CountFiles(dir.path()), 3);

  // Nothing to copy before the first write.
  TempDir fresh;
  LocalStore first(fresh.path(), "rec");
  auto none = first.write({{"cash", 3}}, true);
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(none.copied.empty());
  EXPECT_EQ(CountFiles(fresh.path()), 1);
}

// Calls of the store that fail as a disk or the system would make them fail.
struct FailingCalls {
  // Takes pairs of a call's name and the errno to report; the first match counts, and 0 lets the
  // call go ahead. The hook holds its own copy of the list, as it outlives the argument.
  explicit FailingCalls(std::vector<std::pair<std::string, int>> calls) {
    LocalStore::failCall = [calls](std::string_view call, const std::string&) {
      for (auto& [name, error] : calls)
        if (name == call) return error;
      return 0;
    };
  }
  // Clears the hook instead of restoring an earlier one, so two of these must not overlap.
  ~FailingCalls() { LocalStore::failCall = nullptr; }
};

TEST(LocalStore, AWriteThatCannotKeepItsCopyLeavesTheOldFile) {
  struct Case {
    const char* what;
    // The last case needs both failures: with read failing alone, a write still manages to keep
    // the file, as AFailedReadIsNoDamage shows.
    std::vector<std::pair<std::string, int>> fail;
  } cases[] = {
      {"the copy cannot be made", {{"mkstemp", ENOSPC}}},
      {"the copy cannot take its name", {{"rename", EIO}}},
      {"the file cannot be read nor linked", {{"read", EIO}, {"link", EPERM}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), R"({"cash": "lots"})");
    LocalStore::WriteResult w;
    {
      // Lives in its own block, so the failures end before the results are looked at.
      FailingCalls failing(c.fail);
      w = store.write({{"cash", 0}}, true);
    }
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_EQ(ReadFile(store.path()), R"({"cash": "lots"})");
    EXPECT_EQ(CountFiles(dir.path()), 1);
  }
}

// Kept files never stop a save: only the newest few stay.
TEST(LocalStore, OnlyTheNewestKeptFilesOfEachKindStay) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  // A thousand older copies put both the numbering and the thinning out to work: the new copy
  // becomes 1001, and 997 to 1001 stay.
  for (int n = 1; n <= 1000; n++) WriteFile(store.path() + ".bad-values-" + std::to_string(n), "old");
  WriteFile(store.path(), R"({"cash": "lots"})");
  auto w = store.write({{"cash", 0}}, true);
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(w.copied, store.path() + ".bad-values-1001");
  EXPECT_EQ(ReadFile(w.copied), R"({"cash": "lots"})");

  // Eight damaged files in a row leave numbers 4 to 8. The copies of the other kind are untouched
  // by this, as the limit of five holds for each kind apart.
  for (int n = 1; n <= 8; n++) {
    WriteFile(store.path(), "damage " + std::to_string(n));
    ASSERT_EQ(store.write({{"a", n}}).keptAside, store.path() + ".unreadable-" + std::to_string(n));
  }
  std::vector<std::string> kept;
  for (auto& e : fs::directory_iterator(dir.path())) kept.push_back(e.path().filename().string());
  // Directory order is not fixed. Sorted as text, 1000 and 1001 come before 997.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{
                      "rec.json", "rec.json.bad-values-1000", "rec.json.bad-values-1001",
                      "rec.json.bad-values-997", "rec.json.bad-values-998", "rec.json.bad-values-999",
                      "rec.json.unreadable-4", "rec.json.unreadable-5", "rec.json.unreadable-6",
                      "rec.json.unreadable-7", "rec.json.unreadable-8"}));
  EXPECT_EQ(ReadFile(store.path() + ".unreadable-8"), "damage 8");
}

// A read that fails says nothing of what the file holds: it reads as failed,
// not as damage, and no write moves it aside as damaged. Kept, it is kept
// byte for byte.
TEST(LocalStore, AFailedReadIsNoDamage) {
  struct Case {
    const char* call;
    // EMFILE and ENOMEM tell of a shortage of descriptors or memory, so the file itself may be
    // perfectly good.
    int error;
  } cases[] = {{"stat", EIO}, {"open", EMFILE}, {"open", ENOMEM}, {"read", EIO}};
  const std::string good = R"({"cash": 500})";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::strerror(c.error));
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), good);
    FailingCalls failing({{c.call, c.error}});

    auto got = store.read();
    EXPECT_EQ(got.state, LocalStore::State::ReadFailed);
    EXPECT_NE(got.problem.find(std::strerror(c.error)), std::string::npos) << got.problem;

    auto kept = store.write({{"cash", 1}}, true);
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_TRUE(kept.keptAside.empty());
    // Named as a copy and not as damage, since nothing is known to be wrong with the file.
    EXPECT_EQ(kept.copied, store.path() + ".bad-values-1");
    EXPECT_EQ(ReadFile(kept.copied), good);

    auto plain = store.write({{"cash", 2}});
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_TRUE(plain.keptAside.empty());
    EXPECT_TRUE(plain.copied.empty());
    EXPECT_EQ(ReadFile(store.path() + ".bad-values-1"), good);
    EXPECT_EQ(CountFiles(dir.path()), 2);
    // Lifted before the end of the scope, so that the last read sees the real file.
    LocalStore::failCall = nullptr;
    EXPECT_EQ(store.read().record, LocalStore::Record({{"cash", 2}}));
  }
}

TEST(LocalStore, ARecordInPlaceWhoseDirectoryCannotBeFlushedIsSavedWithAWarning) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  WriteFile(store.path(), R"({"cash": 1})");
  FailingCalls failing({{"fsync-dir", EIO}});
  // The new record already has its name when the directory is flushed, so reporting failure would
  // be untrue. What a failed flush leaves open is whether the change outlasts a crash, hence a
  // warning.
  auto w = store.write({{"cash", 2}}, true);
  EXPECT_TRUE(w.ok) << w.error;
  EXPECT_TRUE(w.error.empty()) << w.error;
  EXPECT_NE(w.warning.find("could not be flushed"), std::string::npos) << w.warning;
  EXPECT_EQ(ReadFile(w.copied), R"({"cash": 1})");
  EXPECT_EQ(store.read().record, LocalStore::Record({{"cash", 2}}));
}

// The link stays and leads to the new record; what is kept lies beside the
// file written.
TEST(LocalStore, ARecordThatIsALinkIsWrittenThrough) {
  struct Case {
    const char* what;
    int links;  // the chain of links to the file
    std::string old;
  } cases[] = {
      {"one link", 1, R"({"cash": 1})"},
      {"a link to a link", 2, R"({"cash": 1})"},
      {"one link to damage", 1, "damage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir.file("real"));
    fs::create_directory(dir.file("save"));
    const std::string real = dir.file("real/progress.json");
    WriteFile(real, c.old);
    LocalStore store(dir.file("save"), "rec");
    std::string to = real;
    // Builds the chain from the far end. With 2 links, hop1 leads to the real file and rec.json to
    // hop1; with 1 the loop does not run and rec.json leads there directly.
    for (int i = 1; i < c.links; i++) {
      std::string hop = dir.file("save/hop" + std::to_string(i));
      fs::create_symlink(to, hop);
      to = hop;
    }
    fs::create_symlink(to, store.path());

    auto w = store.write({{"cash", 2}}, true);
    ASSERT_TRUE(w.ok) << w.error;
    // Renaming a new file onto rec.json itself would replace the link and leave the real file old.
    EXPECT_TRUE(fs::is_symlink(store.path()));
    EXPECT_EQ(ReadFile(real), ReadFile(store.path()));
    EXPECT_EQ(store.read().record, LocalStore::Record({{"cash", 2}}));
    // Damage is moved and a readable file copied, so each case fills one of the two. The kept name
    // follows progress.json, the file at the end of the chain, not rec.json.
    const std::string kept = w.keptAside.empty() ? w.copied : w.keptAside;
    EXPECT_EQ(kept, real + (w.keptAside.empty() ? ".bad-values-1" : ".unreadable-1"));
    EXPECT_EQ(ReadFile(kept), c.old);
    EXPECT_EQ(CountFiles(dir.file("real")), 2);
  }
}

TEST(LocalStore, AnEarlierKeptFileIsNeverOverwritten) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  WriteFile(store.path(), "first damage");
  ASSERT_TRUE(store.write({{"a", 1}}).ok);
  // Damages the record again while .unreadable-1 is still there, so the next number has to be
  // found.
  WriteFile(store.path(), "second damage");
  auto w = store.write({{"a", 2}});
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.keptAside, store.path() + ".unreadable-2");
  EXPECT_EQ(ReadFile(store.path() + ".unreadable-1"), "first damage");
  EXPECT_EQ(ReadFile(store.path() + ".unreadable-2"), "second damage");
}

TEST(LocalStore, AReadableFileIsReplacedWithoutACopy) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  ASSERT_TRUE(store.write({{"a", 1}}).ok);
  auto w = store.write({{"a", 2}});
  ASSERT_TRUE(w.ok);
  EXPECT_TRUE(w.keptAside.empty());
  EXPECT_EQ(CountFiles(dir.path()), 1);
}

TEST(LocalStore, ACrashBetweenWriteAndRenameKeepsTheOldRecord) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  ASSERT_TRUE(store.write({{"cash", 100}}).ok);

  // The new record reaches a flushed temporary file, then the program dies
  // before the rename.
  std::string error;
  // writeTemp stops short of the rename, so calling it alone leaves the disk as a crash at that
  // point would.
  auto temp = store.writeTemp({{"cash", 999}}, &error);
  ASSERT_TRUE(temp) << error;
  EXPECT_TRUE(fs::exists(*temp));

  auto c = store.read();
  ASSERT_EQ(c.state, LocalStore::State::Ok);
  EXPECT_EQ(c.record["cash"], 100);

  // The next save replaces the record and clears the left-over.
  ASSERT_TRUE(store.write({{"cash", 200}}).ok);
  EXPECT_FALSE(fs::exists(*temp));
  EXPECT_EQ(store.read().record["cash"], 200);
  EXPECT_EQ(CountFiles(dir.path()), 1);
}

TEST(LocalStore, AWriteThatCannotMakeItsDirectoryFailsAndSaysWhy) {
  TempDir dir;
  WriteFile(dir.file("plain"), "a file where the directory should be");
  // A regular file stands where a parent directory is needed, so making the directory fails
  // whatever the user's rights; a write-protected directory would not stop root.
  LocalStore store(dir.file("plain/sub"), "rec");
  auto w = store.write({{"a", 1}});
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.error.empty());
  // The file in the way must not be removed to make room.
  EXPECT_EQ(ReadFile(dir.file("plain")), "a file where the directory should be");
}

}  // namespace
