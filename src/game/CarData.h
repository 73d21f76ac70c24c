#pragma once
// The cars of the racing game the engine comes from. The selected car is
// always car 0, owned from the start; its handling values serve only the
// racing code.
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
  std::array<std::string, 3> upgradeNames{"topspeed", "acceleration", "turbo"};

  // Track 0..2.
  std::int32_t GetUpgradeLevel(std::int32_t track) const;
  std::int32_t GetUpgradeCost(std::int32_t track) const;
  const std::string& GetUpgradeName(std::int32_t track) const;
  // One level up; past 10 back to 0.
  void IncrementUpgradeLevel(std::int32_t track);
};

struct CarData {
  // Colour indices run 0 to 15 (the game state's colour table).
  static constexpr std::int32_t numColors = 16;

  static inline std::vector<CarInfo> carInfo;

  // Handling values of the selected car.
  static inline double accel = 0, accelModifier = 0, decel = 0, coastDecel = 0, maxSpeed = 0, turnAccel = 0,
                       maxTurnVel = 0, turboMaxVel = 0, turboMultiplier = 0, turboMaxRechargeTime = 0,
                       turboAutoRechargeVel = 0, turboBrakeRechargeVel = 0;
  // The AI racers.
  static inline double racerTopSpeedMin = 0, racerTopSpeedMax = 0, racerAccelMin = 0.5, racerAccelMax = 10;
  static constexpr double racerSpreadTopSpeedMin = 0, racerSpreadTopSpeedMax = 1, racerRoadPushMax = 200,
                          racerRoadPushSpeedModMin = 5, racerRoadPushSpeedModMax = 7;
  static constexpr std::int32_t racerNumLevels = 12;

  static void InitOnce();
  static void ResetEverything() { InitOnce(); }
  // At every level start: the handling values from the selected car's tracks.
  static void InitForLevel();
  static void InitAIForLevel();
  static CarInfo& GetInfo(std::int32_t index) { return carInfo.at(std::size_t(index)); }
  static CarInfo& GetPlayerInfo();

  // The save section "cardata": parallel lists, one entry per car.
  static SaveValue ToSharedObject();
  static void FromSharedObject(const SaveRecord& record);
};
