#include "platform/Trace.h"

#include <cstdio>
#include <string>

namespace pf {
namespace {
TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void Trace(std::string_view line) {
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

}  // namespace pf
