#pragma once
// The one trace channel of the program. Lines go to an installed sink (tests
// capture the channel that way); without one, trace lines are dropped unless
// tracing to stderr is on (--trace), and warnings always reach stderr.
#include <functional>
#include <string_view>

namespace pf {

using TraceSink = std::function<void(std::string_view)>;

// Writes one line to the channel.
void Trace(std::string_view line);

// Writes one line meant for the player (a save that failed, a file kept
// aside): to the sink when one is installed, else to stderr, traced or not.
void Warn(std::string_view line);

// Installs a sink; an empty function takes it away.
void SetTraceSink(TraceSink sink);

// Whether trace lines without a sink go to stderr (off at start).
void SetTraceToStderr(bool on);

}  // namespace pf
