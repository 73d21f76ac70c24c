#pragma once
// Helpers for the test suites: trace capture and a clean game state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
class BitmapData;
}

namespace testing_support {

// Captures the trace channel while alive.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
};

// The source tree (for tests that read it).
std::string SourceDir();

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A whole file as text ("" when it cannot be read), and a file made of text.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Where tests write pictures for a look (made when missing).
std::string OutputDir();

// Compares a picture with a golden PNG of the source tree (path relative to
// it), each premultiplied channel within tolerance; the picture is written to
// OutputDir() under the golden's file name for a look. With TW_UPDATE_GOLDEN
// set the golden file is written instead (check it by eye before committing).
::testing::AssertionResult MatchesGolden(const pf::BitmapData& picture, const std::string& goldenPath,
                                         int tolerance = 4);

}  // namespace testing_support
