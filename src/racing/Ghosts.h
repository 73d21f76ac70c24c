#pragma once
// Recorded tracks of a car over a level, from which a ghost car could be
// replayed. Only the empty start-up list is made in this game.
#include <cstdint>
#include <vector>

struct GhostRecordingItem {
  double xpos = 0, ypos = 0, zpos = 0;
  std::int32_t frame = 0;
  bool xflip = false;
};

struct GhostRecording {
  GhostRecording(std::int32_t level, std::int32_t car) : carIndex(car), levelIndex(level) {}
  std::int32_t carIndex = 0;
  std::int32_t levelIndex = 0;
  std::vector<GhostRecordingItem> items;

  // Null outside the samples.
  const GhostRecordingItem* GetItem(std::int32_t index) const;
  void AddPos(double x, double y, double z, std::int32_t frame, bool xflip);
};

struct GhostRecordings {
  static inline std::vector<GhostRecording> recordings;

  static void InitOnce() { recordings = {}; }
  static void Add(const GhostRecording& recording) { recordings.push_back(recording); }
  // One plain pool object per recording of the level, at depth 30; they go
  // with the pool's clearing at the next level start. Answers how many.
  static std::int32_t AddGOsForLevel(std::int32_t levelIndex);
};
