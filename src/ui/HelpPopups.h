#pragma once
// The one-time help pages: one frame of the clip "HelpOverlays" a page,
// slid up from below the first time its event happens in a saved game;
// play is frozen while one shows. And the racing-era hints, never shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SaveRecord.h"
#include "game/HelpPages.h"

namespace pf {
class MovieClip;
struct MouseEvent;
}  // namespace pf

struct HelpPopups : HelpPages {
  // The pages already shown, in the order they were first shown; saved.
  static inline std::vector<std::int32_t> viewedList;
  // The slide: 1 coming up, 2 shown, 3 going down; its ticks and length.
  static inline std::int32_t state = 0;
  static inline std::int32_t timer = 0, timerMax = 10;
  // The page's resting height.
  static inline double cy = 240;

  // Makes the clip and wires its close button; forgets every page shown.
  static void InitOnce();
  // The clip onto the game's root, stopped and hidden.
  static void InitForLevel();
  // The clip off the root; a page still showing is closed with it, so the
  // next run does not start frozen.
  static void ExitForLevel();
  // Shows the page unless it has been shown before (or under autoplay). A
  // page already showing is replaced.
  static void ShowOnce(std::int32_t page, int x = 320, int y = 240);
  // A page is showing (from ShowOnce until its slide down ends).
  static bool IsActive() { return active_; }
  // Each tick, frozen or not: the slide.
  static void Update();
  // Slides the page back down (the close button).
  static void Hide();
  static void CloseClicked(pf::MouseEvent& e);
  static void ResetEverything() { viewedList.clear(); }

  static pf::MovieClip* Clip() { return mc_.get(); }

  // The save section "helppopups": the pages already shown.
  static SaveValue ToSharedObject() { return {{"viewedList", viewedList}}; }
  static void FromSharedObject(const SaveRecord& record) { record.GetList("viewedList", viewedList); }

 private:
  static void Place();
  static inline bool active_ = false;
  static inline std::shared_ptr<pf::MovieClip> mc_;
};
