// Mixing: 32 channels playing at once, block by block as the output asks.
// core_% is the share of one core the mixing takes in real time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Sound.h"

namespace {

std::shared_ptr<const pf::Sound> Tone(int frames, double hz) {
  std::vector<float> pcm(std::size_t(2 * frames));
  for (int i = 0; i < frames; i++)
    pcm[std::size_t(2 * i)] = pcm[std::size_t(2 * i + 1)] =
        float(0.03 * std::sin(2 * 3.14159265 * hz * i / 44100));
  return std::make_shared<pf::Sound>(std::move(pcm));
}

void BM_Mix32Channels(benchmark::State& state) {
  const int block = int(state.range(0));
  const bool moving = state.range(1) != 0;  // volumes and pans change every block
  auto mixer = pf::Mixer::Make(64);
  std::vector<std::shared_ptr<pf::SoundChannel>> channels;
  for (int i = 0; i < 32; i++)
    channels.push_back(
        mixer->play(Tone(20000 + 977 * i, 200 + 37 * i), pf::kLoopForever, 0.8, (i % 9) / 4.0 - 1));
  mixer->update();
  std::vector<float> out(std::size_t(2 * block));
  std::int64_t frames = 0;
  int n = 0;
  for (auto _ : state) {
    if (moving) {
      for (auto& c : channels) c->setVolume(0.5 + 0.4 * std::sin(n * 0.01)), c->setPan(std::sin(n * 0.003));
      n++;
    }
    mixer->render(out.data(), block);
    benchmark::DoNotOptimize(out.data());
    frames += block;
  }
  state.SetItemsProcessed(frames);
  // Seconds of work per second of sound, as a percentage.
  state.counters["core_%"] = benchmark::Counter(double(frames) / 44100 / 100,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Channels)->Args({1024, 0})->Args({1024, 1})->Args({256, 1});

}  // namespace
