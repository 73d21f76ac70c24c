/*
 * Gives milliseconds from a replaceable source when one is set, otherwise from the steady clock,
 * counted from the program's static initialisation and untouched by wall-clock changes.
 */
#include "platform/Clock.h"

#include <chrono>

namespace pf::Clock {
namespace {
using Steady = std::chrono::steady_clock;
const Steady::time_point kStart = Steady::now();
std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}
}  // namespace

double Now() {
  if (Source()) return Source()();
  return std::chrono::duration<double, std::milli>(Steady::now() - kStart).count();
}

void SetSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace pf::Clock
