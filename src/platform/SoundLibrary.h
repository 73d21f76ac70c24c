#pragma once
// The program's sounds by name. Each is a recipe compiled into the binary as
// assets/sounds/NAME.txt and rendered the first time it is asked for (or
// ahead of time by Prewarm).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sound.h"

namespace pf::SoundLibrary {

// Every name in the library, sorted.
std::vector<std::string> Names();
bool Has(std::string_view name);
// The rendered sound; null when the library has no such name or its recipe
// is wrong (the trace channel then says why, once).
std::shared_ptr<const Sound> Get(std::string_view name);
// Renders the given names, then every other sound, on a worker thread.
void Prewarm(const std::vector<std::string>& first = {});

// Test aid: puts a sound under a name (null removes what was put).
void Put(const std::string& name, std::shared_ptr<const Sound> sound);

}  // namespace pf::SoundLibrary
