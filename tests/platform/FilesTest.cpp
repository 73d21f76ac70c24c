// Files named from outside: only regular files are read, within their cap;
// writes go whole through a temporary file and never through a link; an
// output never waits for a reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;
namespace files = pf::files;

// The cases include a FIFO with no writer, on which a plain blocking open for reading would hang,
// and a device that has no end; both must be turned down without reading.
TEST(Files, OnlyRegularFilesWithinTheirCapAreRead) {
  TempDir dir;
  WriteFile(dir.file("ten"), "0123456789");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.file("ten"), dir.file("link"));
  fs::create_directory(dir.file("dir"));
  struct Case {
    std::string path;
    // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9. A link to a regular
    // file is followed when reading.
    std::size_t max;
    std::string text, error;  // error "" when read
  } cases[] = {
      {dir.file("ten"), 10, "0123456789", ""},
      {dir.file("link"), 10, "0123456789", ""},
      {dir.file("ten"), 9, "", "is larger than 9 bytes"},
      {dir.file("fifo"), 10, "", "is not a regular file"},
      {"/dev/zero", 10, "", "is not a regular file"},
      {dir.file("dir"), 10, "", "is not a regular file"},
      {dir.file("none"), 10, "", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string text, error;
    EXPECT_EQ(files::ReadRegular(c.path, c.max, text, error), c.error.empty()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    if (c.error.empty()) {
      EXPECT_EQ(text, c.text) << c.path;
    }
  }
}

// Unlike reading, writing refuses a link even when it leads to a regular file.
TEST(Files, AWholeWriteReplacesOnlyARegularFile) {
  TempDir dir;
  WriteFile(dir.file("victim"), "untouched");
  WriteFile(dir.file("old"), "old text");
  fs::create_symlink(dir.file("victim"), dir.file("link"));
  fs::create_symlink(dir.file("victim"), dir.file("out.part"));  // planted where a fixed name would go
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path, error;  // error "" when written
  } cases[] = {
      {dir.file("out"), ""},
      {dir.file("old"), ""},
      {dir.file("link"), "exists and is not a regular file"},
      {dir.file("fifo"), "exists and is not a regular file"},
      {"/dev/full", "exists and is not a regular file"},
      {dir.file("none/out"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(files::WriteWhole(c.path, "new text", error), c.error.empty()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    if (c.error.empty()) {
      EXPECT_EQ(ReadFile(c.path), "new text") << c.path;
    }
  }
  // The victim is reachable through two links: the one named as an output and the one planted
  // beside "out". Neither may carry the new text to it.
  EXPECT_EQ(ReadFile(dir.file("victim")), "untouched");
  EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link")));
  // The planted link is called "out.part", without the trailing dash, so it is not counted as a
  // leftover.
  int left = 0;
  for (auto& e : fs::directory_iterator(dir.path()))
    left += e.path().filename().string().starts_with("out.part-");
  EXPECT_EQ(left, 0) << "a temporary file was left";
}

TEST(Files, AnOutputNobodyReadsFailsAtOnce) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Cleared first, so that the value checked below comes from this call. ENXIO is what a
  // non-blocking open for writing gives on a FIFO without a reader.
  errno = 0;
  EXPECT_EQ(files::OpenForWriting(fifo), nullptr);
  EXPECT_EQ(errno, ENXIO);

  // With a reader it opens, and what is written arrives.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* out = files::OpenForWriting(fifo);
  ASSERT_NE(out, nullptr);
  EXPECT_GE(std::fputs("hi", out), 0);
  // Closing flushes the buffered text into the pipe; before that, the read below could find
  // nothing.
  std::fclose(out);
  // One byte more than is read, and zeroed, so the text is terminated.
  char got[3] = {};
  EXPECT_EQ(::read(reader, got, 2), 2);
  EXPECT_EQ(std::string(got), "hi");
  ::close(reader);

  std::FILE* plain = files::OpenForWriting(dir.file("plain"));
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  EXPECT_TRUE(fs::is_regular_file(dir.file("plain")));
}

}  // namespace
