/*
 * Implements the helpers the suites share: trace capture, temporary directories, whole-file
 * reading and writing, and picture comparison. The comparison builds on the two directory lookups,
 * reading its golden file below the source tree and leaving the actual picture in the output
 * directory. Each lookup prefers a non-empty environment variable to the path compiled in.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "platform/Trace.h"

namespace testing_support {

TraceCapture::TraceCapture() {
  pf::SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// The sink holds a pointer to this object, so it must be unset before lines_ is destroyed.
TraceCapture::~TraceCapture() { pf::SetTraceSink(nullptr); }

bool TraceCapture::contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// ctest says where in the environment; run by hand, the binary falls back on
// the paths its build was configured with.
std::string SourceDir() {
  const char* d = std::getenv("TW_SOURCE_DIR");
  return d && *d ? d : TW_SOURCE_DIR;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  // mkdtemp replaces the trailing X's in place, hence the writable, null-terminated copy of the
  // template.
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string OutputDir() {
  const char* d = std::getenv("TW_TEST_OUTPUT");
  std::string dir = d && *d ? d : TW_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir;
}

::testing::AssertionResult MatchesGolden(const pf::BitmapData& picture, const std::string& goldenPath,
                                         int tolerance) {
  std::string name = std::filesystem::path(goldenPath).filename().string();
  std::string golden = SourceDir() + "/" + goldenPath;
  // Written before any check, so the picture is there to look at even when the golden file is
  // missing or differs in size.
  pf::png::Write(picture, OutputDir() + "/" + name);
  // In this mode nothing is compared: the test succeeds if the golden file could be written.
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::string why;
    if (!pf::png::Write(picture, golden, &why)) return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
  }
  std::string why;
  auto expect = pf::png::Read(golden, &why);
  if (!expect) return ::testing::AssertionFailure() << "no golden picture " << golden << ": " << why;
  if (expect->width() != picture.width() || expect->height() != picture.height())
    return ::testing::AssertionFailure() << name << ": size " << picture.width() << "x" << picture.height()
                                         << ", golden " << expect->width() << "x" << expect->height();
  int bad = 0, worst = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < picture.height(); y++) {
    for (int x = 0; x < picture.width(); x++) {
      std::uint32_t a = picture.row(y)[x], b = expect->row(y)[x];
      // For an opaque picture the stored alpha byte is ignored and taken as FF.
      if (!picture.transparent()) a |= 0xFF000000u;
      int diff = 0;
      // Takes the largest difference of the four channels, not their sum: FF102030 against
      // FF10263A differs by 6 in green and 10 in blue, so diff is 10.
      for (int s = 0; s < 32; s += 8)
        diff = std::max(diff, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
      if (diff > tolerance) {
        // The old value of bad is 0 just once, so these are the coordinates of the first bad
        // pixel, going row by row from the top.
        if (bad++ == 0) firstX = x, firstY = y;
        worst = std::max(worst, diff);
      }
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << ": " << bad << " pixels differ by more than " << tolerance << " (worst " << worst
         << ", first at " << firstX << "," << firstY << "); see " << OutputDir() << "/" << name;
}

}  // namespace testing_support
