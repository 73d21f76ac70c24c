#pragma once
// Quick-time events: at most one active event, which can take over the
// gameplay tick while it asks to. Nothing in the game starts one.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Events.h"

namespace pf {
class MovieClip;
}

struct QTEBase {
  virtual ~QTEBase() = default;
  std::shared_ptr<pf::MovieClip> titleMC;
  std::int32_t timer = 0;      // ticks since the start
  bool pauseGameplay = false;  // the tick runs only the event while set
  bool pausePlayer = false;
  virtual void Start() {
    pauseGameplay = false;
    pausePlayer = false;
    timer = 0;
  }
  virtual void Stop() {}
  virtual void Update() {}
};

// Button mashing: four buttons, one lit; each click on the lit one adds
// energy and lights another at random; after six seconds the energy sets
// the hero's speed.
struct QTE_Test1 : QTEBase {
  static constexpr const char* clipName = "QTE_Test1_Panel";
  static constexpr std::int32_t duration = 300;  // ticks

  double energy = 0;
  std::int32_t currentButton = 0;
  std::vector<pf::MovieClip*> buttons;  // "button0" to "button3"
  // Each button's click handler, released when the event stops.
  std::vector<std::pair<pf::MovieClip*, pf::ListenerId>> clicks;

  void Start() override;
  void Stop() override;
  void Update() override;
  void StartButtons();
  void ChangeButtons();
  void UpdateHealthBar();
  void buttonPressed(std::int32_t index);
  void UpdateButtons();
};

struct QTEs {
  static inline std::shared_ptr<QTEBase> currentActive;

  static void InitOnce() { currentActive.reset(); }
  // A new button-mashing event, whatever the kind, started.
  static void Start(std::int32_t kind);
  static void Stop();
  static void Update();
  static bool ShouldPauseGameplay() { return currentActive && currentActive->pauseGameplay; }
};
