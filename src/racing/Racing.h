#pragma once
// Racing-game carry-overs: only their start-up set-ups run.
struct Game_Skelvane3D {
  // Fills in the calls the game makes of this layer (game/Upcalls.h).
  static void ConnectToGame();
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
