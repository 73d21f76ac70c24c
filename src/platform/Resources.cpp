/*
 * Both lookups scan the embedded table up to its null-path entry and return views into it, copying
 * no text.
 */
#include "platform/Resources.h"

namespace pf::Resources {

std::optional<std::string_view> Get(std::string_view path) {
  // Length is end minus begin, so zero bytes inside a file survive.
  for (const File* f = tw_embedded_files(); f->path; f++)
    if (path == f->path) return std::string_view(f->begin, std::size_t(f->end - f->begin));
  return std::nullopt;
}

std::vector<std::string_view> List(std::string_view prefix) {
  std::vector<std::string_view> out;
  for (const File* f = tw_embedded_files(); f->path; f++) {
    std::string_view p(f->path);
    // Nothing sorts here: matches keep the table's own order.
    if (p.starts_with(prefix)) out.push_back(p);
  }
  return out;
}

}  // namespace pf::Resources
