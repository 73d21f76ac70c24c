// The frame times a player feels: the binary this tree built runs headless
// as a child process over a whole normal run and a whole boss run (the
// clicking run from a save that reaches the first boss), writing each
// frame's time (--frame-times); from the game screen's first frame to the
// results, their histogram, median, p99 and maximum. Goals: no frame over
// 20 ms (50 frames a second), p99 under 4 ms.
//
// Build it in a Release tree: the figures are those of the binary beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Frames {
  std::vector<double> ms;  // the game screen's first frame to the results
  bool ok = false;
};

// Runs the binary over one whole run and reads its frame times.
Frames PlayRun(const std::string& input, const std::string& save, int frames) {
  Frames out;
  fs::path dir = fs::temp_directory_path() / ("tw_bench_frames_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  fs::copy_file(save, dir / "save" / "trundlewick_981.json", fs::copy_options::overwrite_existing);
  const std::string times = (dir / "times.txt").string();
  std::vector<std::string> args = {TW_BINARY,       "--headless", "--frames",       std::to_string(frames),
                                   "--seed",        "1",          "--save-dir",     (dir / "save").string(),
                                   "--screen",      "gamescreen", "--game-mode",    "0",
                                   "--input",       input,        "--until-screen", "levelcomplete",
                                   "--frame-times", times};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  bool ran = false;
  if (posix_spawn(&pid, TW_BINARY, &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ran = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::ifstream in(times);
  std::string line;
  bool playing = false;
  while (ran && std::getline(in, line)) {
    std::istringstream fields(line);
    long frame = 0;
    double ms = 0;
    std::string screen;
    if (!(fields >> frame >> ms >> screen)) continue;
    if (screen == "levelcomplete") {
      out.ok = playing;
      break;
    }
    if (screen == "gamescreen") playing = true;
    if (playing) out.ms.push_back(ms);
  }
  fs::remove_all(dir);
  return out;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

// The histogram, printed, and the figures as counters.
void Report(benchmark::State& state, const char* run, const Frames& f) {
  static const double edges[] = {0.5, 1, 2, 4, 8, 12, 16, 20};
  std::vector<int> counts(std::size(edges) + 1);
  for (double ms : f.ms) {
    std::size_t b = 0;
    while (b < std::size(edges) && ms >= edges[b]) b++;
    counts[b]++;
  }
  std::printf("\n%s: %zu frames from the game screen to the results\n", run, f.ms.size());
  for (std::size_t b = 0; b < counts.size(); b++) {
    char range[32];
    if (b == 0)
      std::snprintf(range, sizeof range, "< %g ms", edges[0]);
    else if (b == std::size(edges))
      std::snprintf(range, sizeof range, ">= %g ms", edges[b - 1]);
    else
      std::snprintf(range, sizeof range, "%g-%g ms", edges[b - 1], edges[b]);
    int bar = f.ms.empty() ? 0 : int(60.0 * counts[b] / double(f.ms.size()) + (counts[b] > 0 ? 0.999 : 0));
    std::printf("  %-11s %6d %s\n", range, counts[b], std::string(std::size_t(bar), '#').c_str());
  }
  const double median = Percentile(f.ms, 0.5), p99 = Percentile(f.ms, 0.99), p90 = Percentile(f.ms, 0.9);
  const double worst = f.ms.empty() ? 0 : *std::max_element(f.ms.begin(), f.ms.end());
  std::printf("  median %.2f ms, p90 %.2f ms, p99 %.2f ms (goal < 4), max %.2f ms (goal <= 20)\n", median,
              p90, p99, worst);
  std::fflush(stdout);
  state.counters["frames"] = double(f.ms.size());
  state.counters["median_ms"] = median;
  state.counters["p90_ms"] = p90;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = worst;
  state.counters["over_20ms"] =
      double(std::count_if(f.ms.begin(), f.ms.end(), [](double ms) { return ms > 20; }));
  state.SetLabel("goals: max_ms <= 20, p99_ms < 4");
}

void BM_NormalRunFrames(benchmark::State& state) {
  Frames f;
  for (auto _ : state)
    f = PlayRun(TW_SOURCE_DIR "/tests/data/normal_run.input", TW_SOURCE_DIR "/tests/data/help_seen_save.json",
                3600);
  if (!f.ok) state.SkipWithError("the normal run did not reach the results");
  Report(state, "normal run", f);
}
BENCHMARK(BM_NormalRunFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BossRunFrames(benchmark::State& state) {
  Frames f;
  for (auto _ : state)
    f = PlayRun(TW_SOURCE_DIR "/tests/data/clicking_run.input", TW_SOURCE_DIR "/tests/data/boss_save.json",
                6000);
  if (!f.ok) state.SkipWithError("the boss run did not reach the results");
  Report(state, "boss run", f);
}
BENCHMARK(BM_BossRunFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
