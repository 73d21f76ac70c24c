// Rendering the sound library from its recipes, as start-up does.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Resources.h"
#include "platform/Synth.h"

namespace {

// Collects the recipe texts listed for the prefix before the timed loop, so that finding and
// reading resources stays out of the figure. Each iteration renders the whole set one after
// another: the time is per set, not per sound.
void Render(benchmark::State& state, const std::string& prefix) {
  std::vector<std::string_view> recipes;
  for (auto path : pf::Resources::List("assets/sounds/" + prefix))
    if (path.ends_with(".txt")) recipes.push_back(*pf::Resources::Get(path));
  // DoNotOptimize keeps the unused result from being optimised away.
  for (auto _ : state)
    for (auto r : recipes) benchmark::DoNotOptimize(pf::synth::Render(r));
  state.counters["sounds"] = double(recipes.size());
}

void BM_RenderMenuMusic(benchmark::State& state) { Render(state, "music_menus"); }
void BM_RenderAllMusic(benchmark::State& state) { Render(state, "music_"); }
void BM_RenderAllEffects(benchmark::State& state) { Render(state, "sfx_"); }
BENCHMARK(BM_RenderMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAllMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
