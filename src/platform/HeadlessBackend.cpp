#include <algorithm>

#include "platform/Backend.h"

namespace pf {

HeadlessBackend::HeadlessBackend(std::vector<Scheduled> script) : script_(std::move(script)) {}

void HeadlessBackend::collectInput(std::int64_t frame, std::vector<InputEvent>& out) {
  // Script order is kept among events of the same frame.
  for (auto& s : script_)
    if (s.frame == frame) out.push_back(s.event);
  std::erase_if(script_, [frame](const Scheduled& s) { return s.frame <= frame; });
}

void HeadlessBackend::present(const BitmapData& frame) { last_ = &frame; }

void HeadlessBackend::waitNextFrame(double frameRate) {
  time_ += 1000.0 / (frameRate > 0 ? frameRate : 30.0);
}

bool HeadlessBackend::setClipboardText(const std::string& text) {
  clipboard_ = text;
  return true;
}

bool HeadlessBackend::openUrl(const std::string& url) {
  urls_.push_back(url);
  return true;
}

}  // namespace pf
