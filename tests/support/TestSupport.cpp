#include "support/TestSupport.h"

#include <cstdlib>

#include "platform/Trace.h"

namespace testing_support {

TraceCapture::TraceCapture() {
  pf::SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
}

TraceCapture::~TraceCapture() { pf::SetTraceSink(nullptr); }

bool TraceCapture::contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::string SourceDir() {
  const char* d = std::getenv("TW_SOURCE_DIR");
  return d ? d : ".";
}

}  // namespace testing_support
