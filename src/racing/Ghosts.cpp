/*
 * Stores and range-checks the samples of a recording, and spawns one pool object for each
 * recording of a level, counting only the objects that AddObj hands back active.
 */
#include "racing/Ghosts.h"

#include "objects/GameObjects.h"

const GhostRecordingItem* GhostRecording::GetItem(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= items.size()) return nullptr;
  return &items[std::size_t(index)];
}

void GhostRecording::AddPos(double x, double y, double z, std::int32_t frame, bool xflip) {
  items.push_back({x, y, z, frame, xflip});
}

std::int32_t GhostRecordings::AddGOsForLevel(std::int32_t levelIndex) {
  std::int32_t made = 0;
  for (const GhostRecording& r : recordings)
    if (r.levelIndex == levelIndex && GameObjects::AddObj(0, 0, 30)->active) made++;
  return made;
}
