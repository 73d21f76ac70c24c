#pragma once
// The racing-era screens: season, track, track information, car, level
// select, results board, race failed and game complete. They take the
// table's names for them (ui/UIScreens.h) when this layer is connected;
// nothing in play leads to them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/UI.h"

namespace pf {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class TextField;
}  // namespace pf

// The results board and the race-failed screen can draw themselves for a
// cross-fade between screens, which the screen switch never starts.
class RaceResultScreen : public UIScreenInstance {
 public:
  // Puts the last game frame behind the clip (once) and draws the clip into
  // the target.
  void RenderForTransition(pf::BitmapData& target);

 protected:
  std::shared_ptr<pf::MovieClip> mc_;

 private:
  std::shared_ptr<pf::Bitmap> lastFrame_;
};

// The level select's handlers that no control is given: the pointer over a
// level button and off it, and a way back to the car screen.
class RaceLevelSelectScreen : public UIScreenInstance {
 public:
  // The level under the pointer becomes the current one; the buttons are
  // brought up to date.
  virtual void LevelRollOver(int level) = 0;
  // The level chosen by the pointer is let go; the buttons are brought up
  // to date.
  virtual void LevelRollOut() = 0;
  // The level the pointer chose, or -1.
  virtual int ChosenLevel() const = 0;
  virtual void BackToCar() = 0;
};

// The car screen's slider removal, which the screen itself never runs.
class RaceCarScreen : public UIScreenInstance {
 public:
  // Slider 0 to 2 (engine, handling, boost) stops following the mouse.
  virtual void RemoveSlider(int slider) = 0;
};

class RaceStatsScreen : public RaceResultScreen {
 public:
  // Leads to the title; no control is given it.
  virtual void MainMenu() = 0;
};

class RaceFailedScreen : public RaceResultScreen {
 public:
  // A goal a race could set: "time" or "place".
  struct Task {
    explicit Task(std::string t) : type(std::move(t)) {}
    std::string type;
  };
  // Held and never shown: an overlay for awards, their count and the tasks.
  std::shared_ptr<pf::MovieClip> awardsOverlay;
  int awardCount = 0;
  std::vector<Task> tasks{Task("time"), Task("place")};
};

struct RacingScreens {
  // Gives the screen table's racing names these screens.
  static void Provide();

  // The level-end ad slot of the race-failed screen: filled on editions that
  // show other-games ads, emptied when the screen is left. The sponsor layer
  // has no call for it yet; unset, the slot stays hidden.
  static inline std::function<bool()> adsAllowed;
  static inline std::function<void(pf::MovieClip*)> fillAdSlot;
  static inline std::function<void(pf::MovieClip*)> emptyAdSlot;

  // Frames counted per results page and per statistic of the ticker.
  static constexpr int kBoardPageFrames = 100;
};

std::unique_ptr<UIScreenInstance> MakeSeasonSelect();
std::unique_ptr<UIScreenInstance> MakeTrackSelect();
std::unique_ptr<UIScreenInstance> MakeTrackInfo();
std::unique_ptr<UIScreenInstance> MakeUpgradeCar();
std::unique_ptr<UIScreenInstance> MakeLevelSelect();
std::unique_ptr<UIScreenInstance> MakeRaceStats();
std::unique_ptr<UIScreenInstance> MakeLevelFailed();
// The car, level select, results and race-failed screens, with the entry
// points above.
std::unique_ptr<RaceCarScreen> MakeRaceCarScreen();
std::unique_ptr<RaceLevelSelectScreen> MakeRaceLevelSelectScreen();
std::unique_ptr<RaceStatsScreen> MakeRaceStatsScreen();
std::unique_ptr<RaceFailedScreen> MakeRaceFailedScreen();
std::unique_ptr<UIScreenInstance> MakeGameComplete();

// Steps the racing screens share (internal to the folder).
namespace race {
pf::MovieClip* Clip(pf::DisplayObject* parent, const std::string& path);
pf::TextField* Field(pf::DisplayObject* parent, const std::string& path);
void SetText(pf::DisplayObject* parent, const std::string& path, const std::string& text);
void Show(pf::DisplayObject* obj, bool shown);
void Frame(pf::DisplayObject* obj, int frame);
std::string Money(long long amount);
// Menu music, a new button list and the pointer.
void EnterMenu(bool music = true);
// A list screen's clip, on its first frame, with Back to `backTo`, the
// achievements button returning to `self`, and the generic buttons; null
// when the library lacks it.
std::shared_ptr<pf::MovieClip> OpenListScreen(const char* clipName, const char* backTo, const char* self);
}  // namespace race
