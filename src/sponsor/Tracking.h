#pragma once
// Web analytics: one page view at start-up and one event per outbound link,
// on portal V's two editions only. What is recorded goes to a sink: by
// default the network one, whose collector address is empty in this program,
// so nothing leaves the machine.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

struct TrackingSink {
  virtual ~TrackingSink() = default;
  virtual void PageView(const std::string& path) = 0;
  virtual void Event(const std::string& category, const std::string& action,
                     const std::optional<std::string>& label, double value) = 0;
};

// Drops everything.
struct NullTrackingSink : TrackingSink {
  void PageView(const std::string&) override {}
  void Event(const std::string&, const std::string&, const std::optional<std::string>&, double) override {}
};

// Posts each page view and event, form-encoded, to a collector address;
// with no address (as in this program) it sends nothing.
struct NetworkTrackingSink : TrackingSink {
  explicit NetworkTrackingSink(std::string collector) : collector(std::move(collector)) {}
  void PageView(const std::string& path) override;
  void Event(const std::string& category, const std::string& action, const std::optional<std::string>& label,
             double value) override;
  std::string collector;
};

struct Tracking {
  static inline const std::string account = "XX-0000000-0";  // the tracker account (placeholder)
  static inline bool doDebug = false;

  // The sink a tracker made from now on records to (the network one to the
  // collector setting when unset).
  static void SetSink(std::shared_ptr<TrackingSink> sink);
  // Forgets the tracker and the sink (tests).
  static void Reset();

  static bool IsActive();
  static bool HasTracker();
  static void InitOnce();
  static void LogView();
  static void LogLink(const std::string& url, const std::string& label = "undefined");
  static void Event(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = std::nan(""));
};
