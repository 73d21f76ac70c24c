#pragma once
// The level editor's line mode. Until its editing lands it holds only the
// state the shell draws from.
#include <cstdint>
#include <string>

#include "editor/EditMode_Base.h"

class EditMode_Lines : public EditMode_Base {
 public:
  std::int32_t currentLineIndex = -1;
  std::int32_t currentPointIndex = -1;
  bool addlineActive = false;
  std::string subMode = "null";
};
