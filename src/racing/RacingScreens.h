#pragma once
// The racing-era screens: season, track, track information, car, level
// select, results board, race failed and game complete. They take the
// table's names for them (ui/UIScreens.h) when this layer is connected;
// nothing in play leads to them.
#include <functional>
#include <memory>
#include <string>

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class TextField;
}  // namespace pf
class UIScreen;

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

std::unique_ptr<UIScreen> MakeSeasonSelect();
std::unique_ptr<UIScreen> MakeTrackSelect();
std::unique_ptr<UIScreen> MakeTrackInfo();
std::unique_ptr<UIScreen> MakeUpgradeCar();
std::unique_ptr<UIScreen> MakeLevelSelect();
std::unique_ptr<UIScreen> MakeRaceStats();
std::unique_ptr<UIScreen> MakeLevelFailed();
std::unique_ptr<UIScreen> MakeGameComplete();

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
}  // namespace race
