/*
 * Turns a text script into the scheduled events that HeadlessBackend plays back. Each line is read
 * on its own: an "at" line opens a new section, and any other line must give a frame, a verb and
 * that verb's values. The current screen name and section number carry over from line to line and
 * are stamped on each event. The first bad line ends the parse with its number.
 */
#include "platform/InputScript.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace pf {
namespace {
// The whole token must be a number: "12x" stops at the x and fails. from_chars also reads "inf"
// and "nan", which is why callers check further.
bool ReadNumber(std::istringstream& in, double& v) {
  std::string tok;
  if (!(in >> tok)) return false;
  auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
  return ec == std::errc{} && p == tok.data() + tok.size();
}

// A finite number, for positions.
bool ReadFinite(std::istringstream& in, double& v) { return ReadNumber(in, v) && std::isfinite(v); }

// A whole number in [lo, hi] (hi below 2^63), checked before any cast: NaN
// fails every comparison.
bool ReadWhole(std::istringstream& in, double lo, double hi, std::int64_t& out) {
  double v = 0;
  // "2.0" and "1e2" pass as 2 and 100, while "2.5" fails the floor test.
  if (!ReadNumber(in, v) || !(v >= lo && v <= hi) || v != std::floor(v)) return false;
  out = std::int64_t(v);
  return true;
}

// The largest double below 2^63: every frame up to it fits an int64_t.
constexpr double kMaxFrame = 0x1.fffffffffffffp62;
}  // namespace

// Events are appended as lines are read, so after a failure out still holds those of the lines
// before it.
bool ParseInputScript(const std::string& text, std::vector<HeadlessBackend::Scheduled>& out,
                      std::string* error, const std::function<bool(const std::string&)>& knownScreen) {
  // An editor's byte-order mark is no part of the first line.
  const std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(bom) ? text.substr(bom.size()) : text);
  std::string line;
  std::size_t lineNo = 0;
  std::string at;
  int section = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    lineNo++;
    // The carriage return counts as blank, so empty lines with Windows endings are skipped too.
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream in(line);
    std::string word;
    // Peeks through a second stream, leaving in at the start of the line for the frame number.
    if (std::istringstream(line) >> word && word == "at") {
      in >> word;
      std::string name, extra;
      if (!(in >> name)) return fail("at needs the name of a screen");
      if (in >> extra) return fail("unexpected '" + extra + "'");
      if (knownScreen && !knownScreen(name)) return fail("no screen is named '" + name + "'");
      at = name;
      // Goes up even when the same screen is named again, so each "at" is waited for separately;
      // events before the first one keep section 0.
      section++;
      continue;
    }
    std::int64_t frame = 0;
    if (!ReadWhole(in, 1, kMaxFrame, frame)) return fail("expected a frame number (1 or more)");
    std::string verb;
    in >> verb;
    InputEvent e;
    using K = InputEvent::Kind;
    std::int64_t n = 0;
    if (verb == "mousemove" || verb == "mousedown" || verb == "mouseup") {
      e.kind = verb == "mousemove" ? K::MouseMove : verb == "mousedown" ? K::MouseDown : K::MouseUp;
      if (!ReadFinite(in, e.x) || !ReadFinite(in, e.y)) return fail(verb + " needs x and y");
    } else if (verb == "keydown" || verb == "keyup") {
      e.kind = verb == "keydown" ? K::KeyDown : K::KeyUp;
      if (!ReadWhole(in, 0, 255, n)) return fail(verb + " needs a key code 0..255");
      e.keyCode = int(n);
    } else if (verb == "wheel") {
      e.kind = K::MouseWheel;
      if (!ReadWhole(in, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
        return fail("wheel needs a whole number of steps");
      e.delta = int(n);
    } else if (verb == "text") {
      e.kind = K::Text;
      std::getline(in, e.text);
      // Only the separating space goes; further leading spaces belong to the text.
      if (!e.text.empty() && e.text[0] == ' ') e.text.erase(0, 1);
    } else {
      return fail("unknown event '" + verb + "'");
    }
    std::string extra;
    // Text has already taken the rest of its line; for other events a leftover word is an error.
    if (e.kind != K::Text && (in >> extra)) return fail("unexpected '" + extra + "'");
    out.push_back({frame, std::move(e), at, section});
  }
  return true;
}

}  // namespace pf
