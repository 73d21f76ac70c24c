#pragma once
// The game brought up as the shell does, without a window: the embedded data,
// the pools, the controller's start-up chain and the road data, with the save
// in a fresh directory. Runs are then started and ticked by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Defs.h"
#include "core/ExternalData.h"
#include "core/KeyReader.h"
#include "core/SaveData.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "game/Stats.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "objects/Particles.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "road/RoadData.h"
#include "support/TestSupport.h"

class RunFixture : public ::testing::Test {
 public:
  // What the layers above the game set up where the shell would (the shell's
  // tests set it: the screens); unset, the game runs alone.
  static inline void (*initUpperLayers)() = nullptr;

 protected:
  void SetUp() override {
    SaveData::directory = dir_.file("save");
    testing_support::TraceCapture quiet;
    ExternalData::Load(nullptr);
    GameObjects::InitOnce(Defs::maxGameObjects);
    Particles::InitOnce(Defs::maxParticles);
    if (initUpperLayers) initUpperLayers();
    Game::InitOnce(nullptr);
    RoadData::InitOnce();
    pf::Random::Seed(981);
  }
  void TearDown() override {
    Game::tickProbe = nullptr;
    SaveData::directory.clear();
  }

  // n ticks of the controller.
  static void Tick(int n = 1) {
    for (int i = 0; i < n; i++) Game::UpdateGameplay();
  }
  // A press of the play button through the controller's stage handlers.
  static void Press() { Game::MouseDownHandler(); }
  static void Release() { Game::MouseUpHandler(); }
  // Starts a run the way a restart does (no extra tick), fired at once.
  static void StartAndLaunch() {
    Game::StartLevel();
    Press();
    Tick();
    Release();
  }
  // Starts a run and fires the hero at gauge value p, whatever the gauge's
  // random start.
  static void LaunchAt(double p) {
    Game::StartLevel();
    LaunchGauge::launcherPos = p;
    Press();
    Tick();
    Release();
  }
  // Takes out of play every creature the hero could hit.
  static void ClearTheWay() {
    for (const auto& o : GameObjects::objs)
      if (o->active && o->colFlag_canHitPlayer) o->RemoveObject();
  }
  std::string SaveFile() const { return SaveData::directory + "/trundlewick_981.json"; }
  // The names of the tick's steps recorded from now on.
  void RecordSteps() {
    steps_.clear();
    Game::tickProbe = [this](std::string_view s) { steps_.emplace_back(s); };
  }
  int CountSteps(const std::string& name) const {
    int n = 0;
    for (const auto& s : steps_) n += s == name;
    return n;
  }
  static int CountActive() {
    int n = 0;
    for (const auto& o : GameObjects::objs) n += o->active;
    return n;
  }
  // The scene drawn at the game's size, also written to the test output as
  // `file` for a look.
  static std::shared_ptr<pf::BitmapData> Shot(const std::string& file) {
    auto b = std::make_shared<pf::BitmapData>(640, 480, false, 0);
    Game::Render(*b);
    pf::png::Write(*b, testing_support::OutputDir() + "/" + file);
    return b;
  }

  testing_support::TempDir dir_;
  std::vector<std::string> steps_;
};
