#pragma once
// The levels and the player's progress on each.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveRecord.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"

struct Level {
  std::string id = "1";
  std::string name = "undefined";
  // Always 1 in this game.
  std::int32_t laps = 1;

  // Content, in document order.
  std::vector<std::shared_ptr<EdLine>> lines;
  std::vector<std::shared_ptr<EdObj>> instances;  // placed objects
  std::vector<std::shared_ptr<EdJoint>> joints;

  // Progress, as ClearAll leaves it.
  std::int32_t bestScore = 0;
  bool available = false;
  bool complete = false;
  bool locked = true;
  bool newlyAvailable = false;
  std::int32_t bestPlace = 9999999;
  std::int32_t bestTime = 9999999;
  double bestTimetrialTime0 = 9999999;
  double bestTimetrialTime1 = 9999999;
  double bestTimetrialTime2 = 9999999;
};

struct Levels {
  static inline std::vector<Level> list;
  static inline std::int32_t currentIndex = 0;

  // One level per "level" element of the levels document, in play order.
  static void LoadAll();
  // The level at currentIndex; null outside the list.
  static Level* GetCurrent();

  // Clears every level's progress.
  static void ClearAll();

  // The save section "levels": parallel lists, one entry per level.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
