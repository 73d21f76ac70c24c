#pragma once
// Racing-game carry-overs: only their start-up set-ups run.
struct Game_Skelvane3D {
  static void InitRacerProfiles() {}
  static void InitLevelWeather() {}
  static void CalculateRacePositions(bool /*final*/) {}
};

struct GhostRecordings {
  static void InitOnce() {}
};

struct CarLog {
  static void InitOnce() {}
};

struct Rain {
  static void InitOnce() {}
};
