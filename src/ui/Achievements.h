#pragma once
// Achievements: goals from the embedded achievements document, each a list of
// named tests, a named pass function and a growing cash reward, shown by a
// popup over play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"
#include "ui/AchievementTestFunctions.h"

namespace pf {
class MovieClip;
}

struct AchievementTest {
  std::string functionName;
  std::string functionParams;
  std::vector<std::string> precalcedParamNames;
  std::vector<std::optional<std::string>> precalcedParamValues;
  // Resolved at load; null for a name the table lacks (the test fails).
  AchievementTestFunctions::Test function = nullptr;

  void PreCalc();
};

struct Achievement {
  std::int32_t index = 0;
  std::string name;
  std::string description;
  std::string toUnlockText;
  bool complete = false;
  std::vector<AchievementTest> testList;
  std::string completeFunction;
  std::string completeFunctionParams;
  // The level index the achievement is tied to, -1 for any level.
  std::int32_t specificLevel = -1;
  std::string specificLevelName;
  // The reward paid when it completed since the program started, else 0.
  std::int32_t cash = 0;
  std::int32_t popupFrame = 0;
};

struct AchievementPopup {
  Achievement* achievement = nullptr;
  std::int32_t timer = 150;
  bool active = false;
  std::shared_ptr<pf::MovieClip> clip;
};

// Popups shown one at a time, the first of the queue.
struct AchievementDisplayQueue {
  std::vector<AchievementPopup> displayQueue;

  // One tick of the first popup; false when the queue is empty.
  bool Update();
  void AddUnlockedList(const std::vector<Achievement*>& list);
  bool IsDisplayQueueActive() const { return !displayQueue.empty(); }
  // Empties the queue; a popup on screen is taken off.
  void Reset();
};

struct Achievements {
  static constexpr std::string_view path = "data/achievements.xml";
  static constexpr std::string_view popupClass = "AchievementPopupMC2";

  static inline std::vector<Achievement> list;
  static inline std::vector<Achievement*> unlockedList;
  static inline AchievementTestFunctions testFunctions;
  static inline AchievementDisplayQueue displayQueue;
  static inline Achievement* currentAch = nullptr;
  // What the last load found wrong (unknown test names), one line each.
  static inline std::vector<std::string> loadErrors;

  static void InitOnce();
  // Replaces the list by the entries of a document's text.
  static void LoadXml(std::string_view text);
  static void TestAll();
  static bool UpdateDisplayQueue() { return displayQueue.Update(); }
  static void ResetForLevel();
  static void ClearAll();
  static void TestNone() { unlockedList.clear(); }

  static bool HasAchievement(std::string_view name);
  static bool AllComplete();
  static Achievement* GetAchievementByName(std::string_view name);
  static Achievement* GetAchievementByIndex(std::int32_t i);
  static std::int32_t GetAchievementIndex(const Achievement* a);
  static std::int32_t CountAchievementsComplete();
  static std::vector<Achievement*> GetLevelAchievements(std::int32_t levelIndex);

  // The save section "achievements": one flag per achievement, in list
  // order. Restored by position as far as both lists go; an entry that is
  // not true or false is skipped.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);

 private:
  static bool RunTests(Achievement& a);
  static void AddCash(Achievement& a);
};
