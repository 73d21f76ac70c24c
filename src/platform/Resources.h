#pragma once
// Files compiled into the binary (everything under assets/ and data/), by
// their path in the source tree, e.g. "data/vars.xml".
#include <optional>
#include <string_view>
#include <vector>

namespace pf::Resources {

struct File {
  const char* path;
  const char* begin;
  const char* end;
};

std::optional<std::string_view> Get(std::string_view path);
// Paths that start with prefix, in sorted order.
std::vector<std::string_view> List(std::string_view prefix);

}  // namespace pf::Resources

// The table the build generates.
const pf::Resources::File* tw_embedded_files();
