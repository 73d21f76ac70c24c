#include "editor/Editor_GameRenderer.h"

#include <functional>
#include <map>
#include <string>

namespace {
using Drawing = std::function<void(const PhysObj&, const EdObj&)>;

// No object type of ours has its own editor drawing yet.
const std::map<std::string, Drawing, std::less<>>& Table() {
  static const std::map<std::string, Drawing, std::less<>> table;
  return table;
}
}  // namespace

bool Editor_GameRenderer::Render(std::string_view name, const PhysObj& def, const EdObj& obj) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  it->second(def, obj);
  return true;
}
