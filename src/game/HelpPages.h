/*
 * Gives names to fixed frame numbers of the help clip as compile-time constants, with no state and
 * no functions.
 */
#pragma once
// The help pages play asks for (frames of the help clip, shown once each).
#include <cstdint>

struct HelpPages {
  static constexpr std::int32_t page_LAUNCHER = 1;
  static constexpr std::int32_t page_CREATURE_RAPIDCLICK = 2;
  static constexpr std::int32_t page_CREATURE_TIMEDCLICK = 3;
  static constexpr std::int32_t page_CREATURE_SHEEPPLANE = 4;
  static constexpr std::int32_t page_CREATURE_BADGER = 5;
  static constexpr std::int32_t page_CREATURE_SHEEPGLIDER = 6;
  static constexpr std::int32_t page_CREATURE_BLOWUP = 7;
  static constexpr std::int32_t page_CREATURE_ROCKETRIDE = 8;
  static constexpr std::int32_t page_CREATURE_BADDIE = 9;
  static constexpr std::int32_t page_CREATURE_ROCKETPOWER = 10;
  static constexpr std::int32_t page_CREATURE_GUMMY = 11;
  static constexpr std::int32_t page_CREATURE_DEATH = 12;
  static constexpr std::int32_t page_CREATURE_TROLLEY = 13;
  static constexpr std::int32_t page_CREATURE_DOLVETS = 14;
  static constexpr std::int32_t page_CREATURE_BOSS = 15;
  // (16 and 17 are frames no event shows.)
  static constexpr std::int32_t page_CREATURE_BOSS_HIT = 18;
  // The order here differs from GameVars::gameMode, so a page cannot be found by adding an offset
  // to the mode: time trial is mode 1 but page 21, while creature crash is mode 2 but page 19.
  // Unlimited, mode 4, has page 20.
  static constexpr std::int32_t page_GAMEMODE_CREATURECRASH = 19;
  static constexpr std::int32_t page_GAMEMODE_UNLIMITED = 20;
  static constexpr std::int32_t page_GAMEMODE_TIMETRIAL = 21;
  static constexpr std::int32_t page_GAMEMODE_SPACEVELLUP = 22;
};
