#include <algorithm>

#include "platform/Backend.h"

namespace pf {

HeadlessBackend::HeadlessBackend(std::vector<Scheduled> script) : script_(std::move(script)) {}

void HeadlessBackend::collectInput(std::int64_t frame, std::vector<InputEvent>& out) {
  // Script order is kept among events of the same frame. Section 0 counts
  // from the run's start; each later one waits for its screen once the
  // sections before it are done.
  auto pending = [this](int section) {
    return std::any_of(script_.begin(), script_.end(),
                       [section](const Scheduled& s) { return s.section == section; });
  };
  auto due = [&](const Scheduled& s) {
    if (s.section == 0) return s.frame <= frame;
    return s.section == section_ && sectionStart_ >= 0 && sectionStart_ + s.frame <= frame;
  };
  if (section_ > 0 && sectionStart_ < 0 && !pending(0)) {
    auto waiting = std::find_if(script_.begin(), script_.end(),
                                [this](const Scheduled& s) { return s.section >= section_; });
    if (waiting != script_.end()) {
      section_ = waiting->section;
      // The screen the last frame showed: the first frame it shows is that one.
      if (screenProbe_ && screenProbe_() == waiting->at) sectionStart_ = frame - 1;
    }
  }
  for (auto& s : script_)
    if (due(s)) out.push_back(s.event);
  std::erase_if(script_, due);
  if (sectionStart_ >= 0 && !pending(section_)) {
    section_++;
    sectionStart_ = -1;
  }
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
