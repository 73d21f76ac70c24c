#pragma once
// The editor's drawing of special object types, called by the name a
// definition gives in its "editorrender" attribute.
#include <string_view>

struct PhysObj;
class EdObj;

struct Editor_GameRenderer {
  // Runs the named drawing; false when there is no drawing of that name.
  static bool Render(std::string_view name, const PhysObj& def, const EdObj& obj);
};
