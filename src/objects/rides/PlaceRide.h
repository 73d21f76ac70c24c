#pragma once
// A testing aid: puts a ride in the hero's way once in a run, so that a
// scripted run meets it at a known moment. Nothing in play calls it.
#include <array>
#include <string>
#include <string_view>

struct PlaceRide {
  // The definition to place ("obj_ceiling_shuttle" lifts the hero under the
  // shuttle instead); empty places nothing.
  static inline std::string definition;
  // The definitions it can place: one a ride.
  static constexpr std::array<std::string_view, 9> rides = {
      "obj_badger",     "obj_blowup",          "obj_ceiling_shuttle", "obj_glider",  "obj_ride_rocket",
      "obj_ride_shark", "obj_ride_sheepplane", "obj_ride_trolley",    "obj_ride_ufo"};
  static bool IsRide(std::string_view name);
  // Run from the tick (the controller's tick probe, at its generation step):
  // once the hero flies and falls (for the trolley: once it flies near the
  // floor), the ride is put on it. Then traces the ride's state on each tick it changes, and
  // how the ride ended.
  static void OnTickStep(std::string_view step);
  // Back to placing nothing.
  static void Reset();
};
