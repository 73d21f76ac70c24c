// The sound recipe reader and renderer on any text.
#include <cmath>
#include <string>

#include "platform/Synth.h"
#include "support/FuzzSupport.h"

using fuzz_support::Check;

// Rendering under the sanitizers is some fifty times slower than in the
// game: a smaller budget keeps each input quick. What is past it is refused
// before any rendering, as past the game's own.
constexpr double kWork = 1 << 19;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto sound = pf::synth::Render(fuzz_support::Text(data, size), &error, kWork);
  if (!sound) {
    Check(error.starts_with("line "), "a wrong recipe says which line: " + error);
    return 0;
  }
  Check(sound->frames() > 0, "a sound has frames");
  const float* s = sound->data();
  for (std::int64_t i = 0; i < 2 * sound->frames(); i++) Check(std::isfinite(s[i]), "samples are numbers");
  return 0;
}
