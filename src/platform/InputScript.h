#pragma once
// Text scripts of input for headless runs, one event per line:
//   <frame> mousemove|mousedown|mouseup <x> <y>
//   <frame> keydown|keyup <code>
//   <frame> wheel <steps>            (at the pointer's position)
//   <frame> text <characters...>
//   at <screen>                      (the lines after it count their frames
//                                     from the first frame that screen shows)
// Blank lines and lines starting with # are skipped.
#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace pf {

// False with "line N: reason" when a line cannot be read: frames, key codes
// and wheel steps are whole numbers in range, positions are finite, and an
// "at" names a screen that knownScreen accepts (any name without one).
bool ParseInputScript(const std::string& text, std::vector<HeadlessBackend::Scheduled>& out,
                      std::string* error,
                      const std::function<bool(const std::string&)>& knownScreen = nullptr);

}  // namespace pf
