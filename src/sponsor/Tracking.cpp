/*
 * Forwards page views, link clicks and events to one tracker, and only in the two Vandorel
 * editions. InitOnce picks the tracker; calls made before it are dropped, and the choice holds
 * until Reset. The network tracker turns each call into a form post and ignores the reply, so a
 * failed send is lost.
 */
#include "sponsor/Tracking.h"

#include "platform/Http.h"
#include "sponsor/LicDef.h"
#include "sponsor/LicSettings.h"

namespace {
std::shared_ptr<TrackingSink> g_sink;
std::shared_ptr<TrackingSink> g_tracker;
}  // namespace

// Takes effect only if called before InitOnce creates the tracker; a later sink waits until after
// a Reset, which also clears it.
void Tracking::SetSink(std::shared_ptr<TrackingSink> sink) { g_sink = std::move(sink); }

void Tracking::Reset() {
  g_sink.reset();
  g_tracker.reset();
}

// Read again on each call, so a tracker already created goes quiet if the edition changes.
bool Tracking::IsActive() {
  int id = LicDef::GetLicensor();
  return id == LICENSOR_VANDOREL || id == LICENSOR_VANDOREL_ONSITE;
}

bool Tracking::HasTracker() { return g_tracker != nullptr; }

// A sink that was set wins over the collector. With an empty collector the null sink is installed,
// so HasTracker still reports true.
void Tracking::InitOnce() {
  if (!IsActive() || g_tracker) return;
  if (g_sink)
    g_tracker = g_sink;
  else if (LicSettings::analyticsCollector.empty())
    g_tracker = std::make_shared<NullTrackingSink>();
  else
    g_tracker = std::make_shared<NetworkTrackingSink>(std::string(LicSettings::analyticsCollector));
}

void Tracking::LogView() {
  if (IsActive() && g_tracker) g_tracker->PageView("/view");
}

// The URL goes out as the action. NaN stands for "no value", which the network sink leaves out.
void Tracking::LogLink(const std::string& url, const std::string& label) {
  if (IsActive() && g_tracker) g_tracker->Event("link", url, label, std::nan(""));
}

void Tracking::Event(const std::string& category, const std::string& action,
                     const std::optional<std::string>& label, double value) {
  if (IsActive() && g_tracker) g_tracker->Event(category, action, label, value);
}

void NetworkTrackingSink::PageView(const std::string& path) {
  if (collector.empty()) return;
  pf::http::PostForm(collector, {{"tid", Tracking::account}, {"t", "pageview"}, {"dp", path}},
                     [](const pf::http::Response&) {});
}

void NetworkTrackingSink::Event(const std::string& category, const std::string& action,
                                const std::optional<std::string>& label, double value) {
  if (collector.empty()) return;
  pf::http::Fields fields = {{"tid", Tracking::account}, {"t", "event"}, {"ec", category}, {"ea", action}};
  if (label) fields.emplace_back("el", *label);
  // Tests for NaN and not zero, because 0 is a real value and is sent as "0.000000".
  if (!std::isnan(value)) fields.emplace_back("ev", std::to_string(value));
  pf::http::PostForm(collector, fields, [](const pf::http::Response&) {});
}
