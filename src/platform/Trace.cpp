/*
 * Sends each line to one process-wide sink, or to stderr when none is installed.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <string>

namespace pf {
namespace {
// Built on first use, so a line traced during another file's static initialisation finds it ready.
TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

bool toStderr = false;

void Write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}
}  // namespace

void Trace(std::string_view line) {
  if (Sink())
    Sink()(line);
  else if (toStderr)
    Write(line);
}

void Warn(std::string_view line) {
  if (Sink())
    Sink()(line);
  else
    Write(line);
}

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

void SetTraceToStderr(bool on) { toStderr = on; }

}  // namespace pf
