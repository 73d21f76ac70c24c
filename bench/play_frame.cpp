// Whole headless frames of play as the binary runs them (input, the tick,
// Game::Render, the stage compose and the present): a normal run fired from
// the launcher, flying through the zones with the creatures, scenery and
// particles ahead of the hero, the HUD over it; then the busiest scene, the
// boss sucking the hero in with its breath about it and 100+ objects. Goals
// (median_us): the flight at most 0.4 ms a frame, the suck-in 0.6 ms.
//
// Peak memory (goal: at most 256 MB): a whole headless normal run of the
// binary as a child process, and this process once it has cached every clip
// of the library into the sprite cache (an upper bound: the movie and intro
// clips are only ever shown on the display tree, through the budgeted art
// cache, never in the sprite cache).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "core/AppRoot.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/DrawList.h"
#include "platform/Library.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "platform/Raster.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "road/S3d.h"
#include "shell/Connect.h"
#include "shell/Main.h"
#include "sponsor/LicDef.h"
#include "ui/HelpPopups.h"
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

// The pixels the sprite cache holds, in MB.
double SpriteCacheMegabytes() {
  double bytes = 0;
  std::set<const pf::BitmapData*> seen;
  for (const auto& d : GraphicObjects::displayObjs) {
    if (!d) continue;
    for (std::int32_t f = 0; f < d->GetNumFrames(); f++) {
      auto bmp = d->GetBitmapData(f);
      if (bmp && seen.insert(bmp.get()).second) bytes += 4.0 * bmp->width() * bmp->height();
    }
  }
  return bytes / (1 << 20);
}

struct Run {
  std::shared_ptr<pf::Stage> stage = std::make_shared<pf::Stage>(640, 480);
  std::unique_ptr<pf::HeadlessBackend> backend;
  std::unique_ptr<pf::Runtime> runtime;
  std::shared_ptr<Main> root;
  int frames = 0;

  void step() {
    runtime->step();
    frames++;
  }

  Run() {
    // TW_BENCH_ART_MB=N runs with an art cache of N MB (to size it).
    if (const char* mb = std::getenv("TW_BENCH_ART_MB"))
      pf::Library::SetArtCacheBudget(std::size_t(std::atoi(mb)) << 20);
    Shell::ConnectLayers();
    pf::Random::Seed(1);
    // The normal run's clicks, as tests/data/normal_run.input gives them:
    // the launch ten frames after the game screen shows, then the dive.
    std::vector<pf::HeadlessBackend::Scheduled> script;
    auto at = [&](std::int64_t frame, pf::InputEvent::Kind kind) {
      pf::InputEvent e;
      e.kind = kind;
      e.x = 320;
      e.y = 240;
      script.push_back({frame, e, "gamescreen", 1});
    };
    at(10, pf::InputEvent::Kind::MouseMove);
    at(10, pf::InputEvent::Kind::MouseDown);
    at(13, pf::InputEvent::Kind::MouseUp);
    at(70, pf::InputEvent::Kind::MouseDown);
    at(73, pf::InputEvent::Kind::MouseUp);
    backend = std::make_unique<pf::HeadlessBackend>(std::move(script));
    backend->setScreenProbe([] { return UI::CurrentScreenName(); });
    // Every help page seen, as a player's save has them, so that none holds
    // the game for its close button.
    UI::whenPrepared = [] {
      for (std::int32_t page = 1; page <= 22; page++) HelpPopups::viewedList.push_back(page);
      UI::StartTransition("gamescreen");
    };
    runtime = std::make_unique<pf::Runtime>(*backend, *stage);
    root = std::make_shared<Main>();
    LicDef::InitFromPreloader(nullptr, "", {});  // no intro
    s3d::stageRoot = root.get();
    stage->addChild(root);
    // Into the flight: past the launch and well into the first zone.
    while (UI::CurrentScreenName() != "gamescreen" && frames < 3000) step();
    for (int i = 0; i < 400; i++) step();
  }

  // Whether the hero still flies through the zones.
  bool flying() const {
    return Game::goPlayer && UI::CurrentScreenName() == "gamescreen" && Game::goPlayer->xvel >= 10;
  }

  // A new run, flown as the first: the launch, the dive, 400 frames in.
  void flyAgain() {
    UI::StartTransitionImmediate("gamescreen");
    auto click = [&](int at, int upAt) {
      while (frames < at) step();
      stage->deliverMouseMove(320, 240);
      stage->deliverMouseButton(true, 320, 240);
      while (frames < upAt) step();
      stage->deliverMouseButton(false, 320, 240);
    };
    frames = 0;
    click(10, 13);
    click(70, 73);
    while (frames < 400) step();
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

// Art and text pictures painted during the timed frames (the needle, the
// texts and the flash are drawn from kept pictures).
void CountPaints(benchmark::State& state, std::size_t art, std::size_t text) {
  state.counters["art_paints"] = double(pf::Library::ArtRasterisations() - art);
  state.counters["text_paints"] = double(pf::TextField::picturesPainted - text);
}

// Where the frame goes: the scene render and the stage compose of the last
// frame again, on their own (render_us, compose_us), and the compose on the
// calling thread alone (compose_one_thread_us).
void Breakdown(benchmark::State& state, Run& run) {
  auto median = [](auto fn) {
    std::vector<double> t;
    for (int i = 0; i < 50; i++) {
      auto t0 = std::chrono::steady_clock::now();
      fn();
      t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return bench::Median(t);
  };
  if (AppRoot::screenBD)
    state.counters["render_us"] = median([] {
      Game::Render(*AppRoot::screenBD);
      pf::DrawList::Settle();  // painted now, not in the compose
    });
  pf::BitmapData frame(640, 480, false, 0);
  state.counters["compose_us"] = median([&] { run.stage->renderTo(frame); });
  run.stage->bandedCompose = false;
  state.counters["compose_one_thread_us"] = median([&] { run.stage->renderTo(frame); });
  run.stage->bandedCompose = true;
}

void BM_PlayFrame(benchmark::State& state) {
  Run& run = TheRun();
  const std::size_t art = pf::Library::ArtRasterisations(), text = pf::TextField::picturesPainted;
  bench::Timed(state, [&] { run.runtime->step(); });
  CountPaints(state, art, text);
  Breakdown(state, run);
  state.counters["objects"] = ActiveObjects();
  state.counters["hero_x"] = Game::goPlayer ? Game::goPlayer->xpos : 0;
  state.SetLabel("goal <= 400 us (median_us)");
}
BENCHMARK(BM_PlayFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_PlayFrame_AgainstToday)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

GameObj* TheBoss() {
  for (const auto& o : GameObjects::objs)
    if (o && o->active && o->collisionExtra == "boss") return o.get();
  return nullptr;
}

// The busiest scene (render_us and compose_us as in the flight): well into the flight, the hero meets the
// boss fast enough to be sucked in (as its collision does). The suck-in lasts 150 frames; its first 20 run
// before the timing. objects is the fewest active during the timed frames.
void BM_PlayFrame_BossSuckIn(benchmark::State& state) {
  Run& run = TheRun();
  // The benchmarks before may have flown the first run to its end.
  if (!run.flying()) run.flyAgain();
  GameObj* boss = TheBoss();
  GameObj* hero = Game::goPlayer;
  if (!boss || !hero || !run.flying()) {
    state.SkipWithError("the run is over: no flight to meet the boss in");
    return;
  }
  boss->xpos = hero->xpos + 50;
  boss->ypos = hero->ypos;
  hero->xvel = std::max(hero->xvel, 1000.0);
  if (boss->floaterInitEffectFunction) boss->floaterInitEffectFunction();
  // The riding hero generates nothing ahead: the zone's generators fill the
  // view about the boss instead, as the flight up to it would have.
  for (double x = boss->xpos - 1500; x < boss->xpos + 1500; x += 80) {
    Game::GenerateObjectsInFront_GenObject_CreatureGroup0(x);
    Game::GenerateObjectsInFront_GenObject_CreatureGroup1(x);
    Game::GenerateObjectsInFront_GenParticle(x);
    Game::GenerateObjectsInFront_GenBackgroundObj(x);
  }
  for (int i = 0; i < 20; i++) run.runtime->step();
  int fewest = ActiveObjects();
  const std::size_t art = pf::Library::ArtRasterisations(), text = pf::TextField::picturesPainted;
  bench::Timed(state, [&] {
    run.runtime->step();
    fewest = std::min(fewest, ActiveObjects());
  });
  CountPaints(state, art, text);
  Breakdown(state, run);
  // TW_BENCH_PICTURE=FILE keeps the last frame, to see the scene.
  if (const char* file = std::getenv("TW_BENCH_PICTURE"))
    if (const pf::BitmapData* frame = run.backend->lastFrame()) pf::png::Write(*frame, file);
  state.counters["objects"] = fewest;
  state.counters["sucking"] = boss->state == GameObj::bossState_Sucking;
  state.SetLabel("goal <= 600 us (median_us)");
}
BENCHMARK(BM_PlayFrame_BossSuckIn)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The peak memory of a whole headless normal run of the binary (from the
// intro to the results), in MB, or -1.
double NormalRunPeakMegabytes() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tw_bench_run_" + std::to_string(getpid()));
  fs::create_directories(dir / "save");
  fs::copy_file(TW_SOURCE_DIR "/tests/data/help_seen_save.json", dir / "save" / "trundlewick_981.json",
                fs::copy_options::overwrite_existing);
  std::vector<std::string> args = {TW_BINARY,        "--headless",
                                   "--frames",       "3600",
                                   "--seed",         "1",
                                   "--save-dir",     (dir / "save").string(),
                                   "--screen",       "gamescreen",
                                   "--game-mode",    "0",
                                   "--input",        TW_SOURCE_DIR "/tests/data/normal_run.input",
                                   "--until-screen", "levelcomplete"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  double mb = -1;
  if (posix_spawn(&pid, TW_BINARY, &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      mb = double(usage.ru_maxrss) / 1024;
  }
  posix_spawn_file_actions_destroy(&quiet);
  fs::remove_all(dir);
  return mb;
}

void BM_PeakMemoryNormalRun(benchmark::State& state) {
  double mb = -1;
  for (auto _ : state) mb = NormalRunPeakMegabytes();
  if (mb < 0) state.SkipWithError("the normal run failed");
  state.counters["peak_MB"] = mb;
  state.SetLabel("a child process; goal: peak_MB <= 256");
}
BENCHMARK(BM_PeakMemoryNormalRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every clip of the library cached, then the peak memory of the process
// (played_peak_MB: before, after the benchmarks' play; sprites_MB: the
// sprite cache's pixels then and after).
void BM_PeakMemoryEveryClipCached(benchmark::State& state) {
  TheRun();
  const double played = PeakMegabytes();
  const double before = SpriteCacheMegabytes();
  int clips = 0;
  for (auto _ : state)
    for (const std::string& name : pf::Library::ClassNames())
      clips += GraphicObjects::GetDisplayObjByName(name) != nullptr;
  state.counters["clips"] = double(clips);
  state.counters["played_peak_MB"] = played;
  state.counters["sprites_MB_played"] = before;
  state.counters["sprites_MB"] = SpriteCacheMegabytes();
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel("every clip in the sprite cache; goal: peak_MB <= 256");
}
BENCHMARK(BM_PeakMemoryEveryClipCached)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
