#pragma once
// A per-level list of cached clips with their own scale and per-frame
// callback, emptied at every level start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayObj.h"

struct LevelDobjCache {
  static inline std::vector<std::shared_ptr<DisplayObj>> list;

  static void InitOnce();
  static void InitForLevel();
  static void ExitForLevel();
  // Null, leaving the list as it is, when the library lacks the class.
  static DisplayObj* Add(const std::string& className, std::int32_t flags, double scale,
                         const DisplayObj::FrameCallback& frameCallback = nullptr);
};
