#pragma once
// The cars of the racing game the engine comes from; the selected car is
// always car 0, owned from the start.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SaveRecord.h"

struct CarInfo {
  CarInfo(std::string name, std::int32_t cost) : name(std::move(name)), cost(cost) {}

  std::string name;
  std::int32_t cost = 0;
  bool owned = false;
  std::int32_t colorIndex = 0;
  std::string surfaceSpeciality;
  std::array<std::int32_t, 3> upgradeLevels{0, 0, 0};
};

struct CarData {
  // Colour indices run 0 to 15 (the game state's colour table).
  static constexpr std::int32_t numColors = 16;

  static inline std::vector<CarInfo> carInfo;

  static void InitOnce();
  static void ResetEverything() { InitOnce(); }
  static CarInfo& GetInfo(std::int32_t index) { return carInfo.at(std::size_t(index)); }

  // The save section "cardata": parallel lists, one entry per car.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
