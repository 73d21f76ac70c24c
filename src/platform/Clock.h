#pragma once
// Milliseconds since the program started. The source can be replaced, so the
// headless backend runs on frame time and tests step time by hand.
#include <functional>

namespace pf::Clock {

double Now();

// Replaces the time source; an empty function restores the real clock.
void SetSource(std::function<double()> source);

}  // namespace pf::Clock
