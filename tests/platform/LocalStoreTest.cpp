#include <gtest/gtest.h>

#include <filesystem>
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
