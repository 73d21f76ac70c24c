#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "platform/LocalStore.h"
#include "support/TestSupport.h"

namespace {

using pf::LocalStore;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

int CountFiles(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

// Runs f and says whether it ended within a few seconds. One that hangs in
// opening the FIFO fifo is then let go (a writer opens it) before failing.
bool EndsInTime(const std::function<void()>& f, const std::string& fifo) {
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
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
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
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
  EXPECT_TRUE(c.record["name"].is_string());
}

TEST(LocalStore, UnreadableFilesAreReportedAndKeptAsideByTheNextWrite) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", R"({"levels": {"a": [1, 2)"},
      {"not JSON", "this is not a save"},
      {"empty", ""},
      {"a list, not an object", "[1, 2, 3]"},
      {"a number", "42"},
      {"too large", "{\"a\": \"" + std::string(LocalStore::maxBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LocalStore store(dir.path(), "rec");
    WriteFile(store.path(), c.text);

    auto got = store.read();
    EXPECT_EQ(got.state, LocalStore::State::Unreadable);
    EXPECT_FALSE(got.problem.empty());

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
    std::string text;
    R want;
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
    EXPECT_EQ(store.read().state, LocalStore::State::Unreadable);
  }
}

// A FIFO would hang the first open until something wrote to it.
TEST(LocalStore, WhatIsNoRegularFileIsNeverOpenedAndIsKeptAsideByTheNextWrite) {
  struct Case {
    const char* what;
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
    std::string released = fs::is_fifo(store.path()) ? store.path() : fifo;

    LocalStore::Contents got;
    ASSERT_TRUE(EndsInTime([&] { got = store.read(); }, released)) << "read blocked";
    EXPECT_EQ(got.state, LocalStore::State::Unreadable);
    EXPECT_EQ(got.problem, "not a regular file");

    LocalStore::WriteResult w;
    ASSERT_TRUE(EndsInTime([&] { w = store.write({{"fresh", 1}}, true); }, released)) << "write blocked";
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.keptAside, store.path() + ".unreadable-1");
    EXPECT_TRUE(w.copied.empty());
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

TEST(LocalStore, AWriteThatCannotKeepItsCopyLeavesTheOldFile) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  WriteFile(store.path(), R"({"cash": "lots"})");
  for (int n = 1; n <= 1000; n++) WriteFile(store.path() + ".bad-values-" + std::to_string(n), "");
  auto w = store.write({{"cash", 0}}, true);
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.error.find("too many kept files"), std::string::npos) << w.error;
  EXPECT_EQ(ReadFile(store.path()), R"({"cash": "lots"})");
  EXPECT_EQ(CountFiles(dir.path()), 1001);
}

TEST(LocalStore, AnEarlierKeptFileIsNeverOverwritten) {
  TempDir dir;
  LocalStore store(dir.path(), "rec");
  WriteFile(store.path(), "first damage");
  ASSERT_TRUE(store.write({{"a", 1}}).ok);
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
  LocalStore store(dir.file("plain/sub"), "rec");
  auto w = store.write({{"a", 1}});
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.error.empty());
  EXPECT_EQ(ReadFile(dir.file("plain")), "a file where the directory should be");
}

}  // namespace
