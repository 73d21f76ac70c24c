#pragma once
// Helpers for the test suites: trace capture and a clean game state.
#include <string>
#include <vector>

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

}  // namespace testing_support
