#include "sponsor/Tracking.h"

#include "sponsor/LicDef.h"

namespace {
std::shared_ptr<TrackingSink> g_sink;
std::shared_ptr<TrackingSink> g_tracker;
}  // namespace

void Tracking::SetSink(std::shared_ptr<TrackingSink> sink) { g_sink = std::move(sink); }

void Tracking::Reset() {
  g_sink.reset();
  g_tracker.reset();
}

bool Tracking::IsActive() {
  int id = LicDef::GetLicensor();
  return id == LICENSOR_VANDOREL || id == LICENSOR_VANDOREL_ONSITE;
}

bool Tracking::HasTracker() { return g_tracker != nullptr; }

void Tracking::InitOnce() {
  if (!IsActive() || g_tracker) return;
  g_tracker = g_sink ? g_sink : std::make_shared<NullTrackingSink>();
}

void Tracking::LogView() {
  if (IsActive() && g_tracker) g_tracker->PageView("/view");
}

void Tracking::LogLink(const std::string& url, const std::string& label) {
  if (IsActive() && g_tracker) g_tracker->Event("link", url, label, std::nan(""));
}

void Tracking::Event(const std::string& category, const std::string& action,
                     const std::optional<std::string>& label, double value) {
  if (IsActive() && g_tracker) g_tracker->Event(category, action, label, value);
}
