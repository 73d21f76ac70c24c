#pragma once
// What the fuzz targets share: the input as text, a check that stops the run
// with a message, and a scratch directory. Linking this in also silences the
// trace channel (set TW_FUZZ_TRACE=1 to see it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_support {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Aborts, so the fuzzer keeps the input, when ok is false.
void Check(bool ok, std::string_view what);

// Loads the embedded documents and registers the object and road-block
// parameter definitions that level and road readers take defaults from.
void LoadParameterDefinitions();

// Roads longer than this are read but not built: a build costs memory in
// proportion to the length, which is not what the targets look for.
inline constexpr std::int32_t kMaxBuiltRoad = 50000;

// A directory of this process's own, on a memory file system when there is
// one; removed at exit.
const std::string& ScratchDir();

}  // namespace fuzz_support
