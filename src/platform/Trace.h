#pragma once
// The one trace channel of the program. Lines go to stderr unless a sink is
// installed (tests capture the channel that way).
#include <functional>
#include <string_view>

namespace pf {

using TraceSink = std::function<void(std::string_view)>;

// Writes one line to the channel.
void Trace(std::string_view line);

// Installs a sink; an empty function puts stderr back.
void SetTraceSink(TraceSink sink);

}  // namespace pf
