#pragma once
// Quick-time events: at most one active event that can take over the tick.
// Nothing in the game starts one.
#include <cstdint>
#include <memory>

struct QTEBase {
  virtual ~QTEBase() = default;
  std::int32_t timer = 0;
  bool pauseGameplay = false;
  bool pausePlayer = false;
  virtual void Start() {
    pauseGameplay = false;
    pausePlayer = false;
    timer = 0;
  }
  virtual void Stop() {}
  virtual void Update() {}
};

struct QTEs {
  static inline std::unique_ptr<QTEBase> currentActive;

  static void InitOnce() { currentActive.reset(); }
  static void Stop() {
    if (currentActive) currentActive->Stop();
    currentActive.reset();
  }
  static void Update() {
    if (currentActive) currentActive->Update();
  }
  static bool ShouldPauseGameplay() { return currentActive && currentActive->pauseGameplay; }
};
