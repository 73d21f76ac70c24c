#pragma once
// The levels, read from the levels document, and the player's progress on
// each: identity, the racing element, help-screen frames, the content
// (lines, placed objects, joints, the map grid and the road layout) and the
// save section "levels".
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"
#include "game/EdJoint.h"
#include "game/EdLine.h"
#include "game/EdObj.h"

class RoadLayout;

struct LevelBase {
  // Content, in document order.
  std::vector<std::shared_ptr<EdLine>> lines;
  std::vector<std::shared_ptr<EdObj>> instances;  // placed objects
  std::vector<std::shared_ptr<EdJoint>> joints;

  // The first line of that id, or null.
  EdLine* GetLineByName(std::string_view name) const;
  // Null outside the list.
  EdLine* GetLineByIndex(std::int32_t index) const;
  // Run when the content is read; nothing to work out here.
  void Calculate() {}
};

struct Level : LevelBase {
  // ---- identity
  std::string id = "1";
  std::string name = "undefined";
  std::string displayName = "undefined";
  std::string description = "undefined";
  std::int32_t category = 0;
  std::int32_t bgFrame = 1;
  std::string creator;
  std::vector<std::int32_t> helpscreenFrames;
  bool fullyLoaded = false;

  // ---- the racing element
  // Always 1 in this game.
  std::int32_t laps = 1;
  std::int32_t timetrialtimeSeconds = 90;
  double timeSeconds = 60, checkpointTimeSeconds = 30;
  std::vector<std::string> prizeTimes{"10", "20"};
  std::vector<std::string> prizeAmounts{"100", "10"};
  std::int32_t cartype = 0;

  // ---- the map grid: cells row after row over the inclusive cell range
  std::vector<std::int32_t> map;
  std::int32_t mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
  std::int32_t mapCellW = 16, mapCellH = 16;

  // The road blocks and road objects; null when the level has none.
  std::shared_ptr<RoadLayout> roadLayout;

  // ---- progress, as ClearAll leaves it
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
  // Never rated in this game.
  std::int32_t rating = 0;
};

struct Levels {
  static inline std::vector<Level> list;
  static inline std::int32_t currentIndex = 0;

  // One level per "level" element of the levels document, in play order,
  // each read in full.
  static void LoadAll();
  // Appends a level with the identity, racing fields and help-screen frames
  // of the level element at that position.
  static void PreLoadLevel(std::int32_t index);
  static void LoadGameSpecificLevelData(Level& level, pugi::xml_node element);
  // Reads the content of the level once.
  static void LoadLevel(std::int32_t index);

  // Fully loaded first; null outside the list.
  static Level* GetCurrent();
  static Level* GetLevel(std::int32_t index);
  // Without loading the content.
  static Level* GetLevelLight(std::int32_t index);
  static std::vector<std::shared_ptr<EdObj>>* GetCurrentLevelInstances();
  static std::vector<std::shared_ptr<EdJoint>>* GetCurrentLevelJoints();
  static Level* GetLevelById(std::string_view id);
  // The first match; 0 when none.
  static std::int32_t GetLevelIndexById(std::string_view id);
  static std::int32_t GetLevelIndexByName(std::string_view name);
  static std::int32_t GetHighestAvailableLevelIndex();
  // The last level of that name becomes current.
  static void SetCurrentByName(std::string_view name);
  static std::int32_t CountPerfectLevels();
  // Move the current index by one, wrapping at both ends.
  static void IncrementLevel();
  static void DecrementLevel();

  // A placed-object record. A parameter text replaces the parameters by
  // exactly its pairs; none keeps the default list.
  static std::shared_ptr<EdObj> CreateLevelObjInstanceAt(
      const std::string& type, double x, double y, double rot, double scale, const std::string& instance = "",
      const std::optional<std::string>& params = std::string());

  // Clears every level's progress.
  static void ClearAll();

  // The save section "levels": parallel lists, one entry per level.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);

  // The racing element of a level as one line of the level writer.
  static std::string GetGameSpecificLevelDataXML(std::int32_t index);
};
