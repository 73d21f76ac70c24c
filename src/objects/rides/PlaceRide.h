#pragma once
// A testing aid: puts a ride in the hero's way once in a run, so that a
// scripted run meets it at a known moment. Nothing in play calls it.
#include <string>
#include <string_view>

struct PlaceRide {
  // The definition to place ("obj_ceiling_shuttle" lifts the hero under the
  // shuttle instead); empty places nothing.
  static inline std::string definition;
  // Run from the tick (the controller's tick probe, at its generation step):
  // once the hero flies and falls (for the trolley: once it flies near the
  // floor), the ride is put on it. Then traces the ride's state on each tick it changes, and
  // how the ride ended.
  static void OnTickStep(std::string_view step);
  // Back to placing nothing.
  static void Reset();
};
