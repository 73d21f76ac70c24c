// Whole headless frames of play as the binary runs them (input, the tick,
// Game::Render, the stage compose and the present), on today's busiest
// scene: a normal run fired from the launcher, flying through the zones
// with the creatures, scenery and particles ahead of the hero. Goal: at
// most 0.5 ms a frame (the finished game's busiest scene, with a ride, a
// boss, the HUD and 100+ objects, does not exist yet).
//
// The run also caches every clip of the library, as a whole run with every
// clip met would, and prints the peak memory of the process (goal: at most
// 256 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "SideBySide.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/Random.h"
#include "platform/Raster.h"
#include "platform/Runtime.h"
#include "road/S3d.h"
#include "shell/Connect.h"
#include "shell/Main.h"
#include "sponsor/LicDef.h"
#include "ui/UI.h"

namespace {

// The process's peak resident memory in MB (VmHWM), or -1.
double PeakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

struct Run {
  std::shared_ptr<pf::Stage> stage = std::make_shared<pf::Stage>(640, 480);
  std::unique_ptr<pf::HeadlessBackend> backend;
  std::unique_ptr<pf::Runtime> runtime;
  std::shared_ptr<Main> root;

  Run() {
    Shell::ConnectLayers();
    pf::Random::Seed(1);
    // The launch click, as tests/data/launch_click.input gives it.
    std::vector<pf::HeadlessBackend::Scheduled> script;
    auto at = [&](std::int64_t frame, pf::InputEvent::Kind kind) {
      pf::InputEvent e;
      e.kind = kind;
      e.x = 320;
      e.y = 240;
      script.push_back({frame, e});
    };
    // After the preparing screen's pre-render (a graphic a frame).
    at(230, pf::InputEvent::Kind::MouseMove);
    at(230, pf::InputEvent::Kind::MouseDown);
    at(233, pf::InputEvent::Kind::MouseUp);
    backend = std::make_unique<pf::HeadlessBackend>(std::move(script));
    UI::whenPrepared = [] { UI::StartTransition("gamescreen"); };
    runtime = std::make_unique<pf::Runtime>(*backend, *stage);
    root = std::make_shared<Main>();
    LicDef::InitFromPreloader(nullptr, "", {});  // no intro
    s3d::stageRoot = root.get();
    stage->addChild(root);
    // Into the flight: past the launch and well into the first zone.
    for (int i = 0; i < 600; i++) runtime->step();
  }
};

Run& TheRun() {
  static Run run;
  return run;
}

int ActiveObjects() {
  int n = 0;
  for (const auto& o : GameObjects::objs) n += o && o->active;
  return n;
}

void BM_PlayFrame(benchmark::State& state) {
  Run& run = TheRun();
  bench::Timed(state, [&] { run.runtime->step(); });
  state.counters["objects"] = ActiveObjects();
  state.counters["hero_x"] = Game::goPlayer ? Game::goPlayer->xpos : 0;
  state.SetLabel("goal <= 500 us (median_us)");
}
BENCHMARK(BM_PlayFrame)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frames with today's paths (no straight compose, no wide
// kernels), side by side.
void BM_PlayFrame_AgainstToday(benchmark::State& state) {
  Run& run = TheRun();
  bench::SideBySide(
      state,
      [&] {
        pf::raster::SetWideKernels(true);
        run.stage->straightCompose = true;
        run.runtime->step();
      },
      [&] {
        pf::raster::SetWideKernels(false);
        run.stage->straightCompose = false;
        run.runtime->step();
      });
  pf::raster::SetWideKernels(true);
  run.stage->straightCompose = true;
  state.SetLabel("ratio: x today's paths");
}
BENCHMARK(BM_PlayFrame_AgainstToday)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every clip of the library cached, then the peak memory of the run.
void BM_PeakMemoryEveryClipCached(benchmark::State& state) {
  TheRun();
  int clips = 0;
  for (auto _ : state)
    for (const std::string& name : pf::Library::ClassNames())
      clips += GraphicObjects::GetDisplayObjByName(name) != nullptr;
  state.counters["clips"] = double(clips);
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel("goal: peak_MB <= 256");
}
BENCHMARK(BM_PeakMemoryEveryClipCached)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
