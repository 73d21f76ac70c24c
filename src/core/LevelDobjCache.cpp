/*
 * Builds clips for the current level and keeps them alive in list, which both init calls empty.
 */
#include "core/LevelDobjCache.h"

#include "core/Utils.h"
#include "platform/Library.h"

void LevelDobjCache::InitOnce() { list.clear(); }

void LevelDobjCache::InitForLevel() { list.clear(); }

void LevelDobjCache::ExitForLevel() {}

DisplayObj* LevelDobjCache::Add(const std::string& className, std::int32_t flags, double scale,
                                const DisplayObj::FrameCallback& frameCallback) {
  auto clip = pf::Library::Create(className);
  if (!clip) {
    Utils::traceerror("LevelDobjCache - can't find obj: " + className);
    return nullptr;
  }
  list.push_back(std::make_shared<DisplayObj>(clip, scale, flags, frameCallback, ""));
  // The pointer stays valid as list grows, because only the shared pointers move, but must not
  // outlive the level.
  return list.back().get();
}
