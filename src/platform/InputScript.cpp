#include "platform/InputScript.h"

#include <charconv>
#include <sstream>

namespace pf {
namespace {
bool ReadNumber(std::istringstream& in, double& v) {
  std::string tok;
  if (!(in >> tok)) return false;
  auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
  return ec == std::errc{} && p == tok.data() + tok.size();
}
}  // namespace

bool ParseInputScript(const std::string& text, std::vector<HeadlessBackend::Scheduled>& out,
                      std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    lineNo++;
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream in(line);
    double frame = 0;
    if (!ReadNumber(in, frame) || frame < 1 || frame != double(std::int64_t(frame)))
      return fail("expected a frame number (1 or more)");
    std::string verb;
    in >> verb;
    InputEvent e;
    using K = InputEvent::Kind;
    if (verb == "mousemove" || verb == "mousedown" || verb == "mouseup") {
      e.kind = verb == "mousemove" ? K::MouseMove : verb == "mousedown" ? K::MouseDown : K::MouseUp;
      if (!ReadNumber(in, e.x) || !ReadNumber(in, e.y)) return fail(verb + " needs x and y");
    } else if (verb == "keydown" || verb == "keyup") {
      e.kind = verb == "keydown" ? K::KeyDown : K::KeyUp;
      double code = 0;
      if (!ReadNumber(in, code) || code < 0 || code > 255 || code != double(int(code)))
        return fail(verb + " needs a key code 0..255");
      e.keyCode = int(code);
    } else if (verb == "wheel") {
      e.kind = K::MouseWheel;
      double d = 0;
      if (!ReadNumber(in, d)) return fail("wheel needs a delta");
      e.delta = int(d);
    } else if (verb == "text") {
      e.kind = K::Text;
      std::getline(in, e.text);
      if (!e.text.empty() && e.text[0] == ' ') e.text.erase(0, 1);
    } else {
      return fail("unknown event '" + verb + "'");
    }
    std::string extra;
    if (e.kind != K::Text && (in >> extra)) return fail("unexpected '" + extra + "'");
    out.push_back({std::int64_t(frame), std::move(e)});
  }
  return true;
}

}  // namespace pf
