// The input-script reader on any text: what it reads is in range, a refusal
// names a line of the text, and the events written out as a script read back
// the same.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/InputScript.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

namespace {

// Parses the fuzzed text and follows one of two paths. A refusal must carry a well-formed message;
// an accepted script has each event checked and turned back into a line, and the rebuilt script is
// parsed again and compared with the first result event by event.
std::string Number(double v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as exactly the same
  // double, which the plain == on positions in Same relies on.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// One script line for an event.
std::string Line(const pf::HeadlessBackend::Scheduled& s) {
  using K = pf::InputEvent::Kind;
  const pf::InputEvent& e = s.event;
  std::string frame = std::to_string(s.frame) + " ";
  switch (e.kind) {
    case K::MouseMove: return frame + "mousemove " + Number(e.x) + " " + Number(e.y);
    case K::MouseDown: return frame + "mousedown " + Number(e.x) + " " + Number(e.y);
    case K::MouseUp: return frame + "mouseup " + Number(e.x) + " " + Number(e.y);
    case K::KeyDown: return frame + "keydown " + std::to_string(e.keyCode);
    case K::KeyUp: return frame + "keyup " + std::to_string(e.keyCode);
    case K::MouseWheel: return frame + "wheel " + std::to_string(e.delta);
    case K::Text: return frame + "text " + e.text;
    // A quit has no script form, so an event of this kind falls through to the failing check.
    case K::Quit: break;
  }
  Check(false, "no script line reads as a quit");
  return "";
}

bool Same(const pf::HeadlessBackend::Scheduled& a, const pf::HeadlessBackend::Scheduled& b) {
  const pf::InputEvent &x = a.event, &y = b.event;
  return a.frame == b.frame && a.at == b.at && x.kind == y.kind && x.keyCode == y.keyCode && x.x == y.x &&
         x.y == y.y && x.delta == y.delta && x.text == y.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(fuzz_support::Text(data, size));
  std::vector<pf::HeadlessBackend::Scheduled> events;
  std::string error;
  if (!pf::ParseInputScript(text, events, &error)) {
    // "line N: why", N a line of the text.
    int line = 0;
    const char* last = error.data() + error.size();
    bool named = error.rfind("line ", 0) == 0;
    const char* end = nullptr;
    if (named) {
      auto r = std::from_chars(error.data() + 5, last, line);
      end = r.ptr;
      named = r.ec == std::errc{} && last - end >= 2 && end[0] == ':' && end[1] == ' ';
    }
    // Counts the piece after the last newline too, so an empty text has one line and "a\nb\n" has
    // three.
    std::size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
    Check(named && line >= 1 && std::size_t(line) <= lines, "a refusal names a line of the text");
    return 0;
  }
  std::string again;
  int section = 0;
  for (const auto& s : events) {
    // Section 0 holds the events before any "at" and is the one section whose at is empty.
    Check(s.section >= section && (s.section == 0) == s.at.empty(), "sections count up, each after an at");
    // The "at" line goes out once, ahead of the first event of its section; repeating it for every
    // event would open new sections.
    if (s.section != section) again += "at " + s.at + "\n";
    section = s.section;
    const pf::InputEvent& e = s.event;
    Check(s.frame >= 1, "frames count from 1");
    Check(e.keyCode >= 0 && e.keyCode <= 255, "key codes are 0..255");
    Check(std::isfinite(e.x) && std::isfinite(e.y), "positions are finite");
    again += Line(s) + "\n";
  }
  std::vector<pf::HeadlessBackend::Scheduled> reread;
  Check(pf::ParseInputScript(again, reread, &error), "the events written out read back");
  // The sizes are compared first because this form of std::equal reads as many elements from
  // reread as events holds.
  Check(reread.size() == events.size() && std::equal(events.begin(), events.end(), reread.begin(), Same),
        "the events written out read back the same");
  return 0;
}
