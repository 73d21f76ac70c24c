#pragma once
// Renders sound recipes (text) into sounds: effects built from layers of
// oscillators and noise with envelopes, sweeps and filters, and music as
// looping note patterns played by such instruments. The recipe language is
// described in assets/sounds/README.md.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Sound.h"

namespace pf::synth {

// The most frames a recipe may take to render, summed over its notes and
// layers: about ten times the longest piece of music.
inline constexpr double kMaxRenderWork = 1 << 27;

// Null with a message naming the line when the recipe is wrong. A recipe
// that takes more than maxWork to render is wrong.
std::shared_ptr<const Sound> Render(std::string_view recipe, std::string* error = nullptr,
                                    double maxWork = kMaxRenderWork);

}  // namespace pf::synth
