// Number texts are written for every parameter and saved value.
#include <benchmark/benchmark.h>

#include "core/Num.h"

static void BM_NumToText(benchmark::State& state) {
  double v = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Num::ToText(v));
    v += 1.37;
  }
}
BENCHMARK(BM_NumToText);

static void BM_NumParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Num::Parse(" 1234.5678e-3 "));
}
BENCHMARK(BM_NumParse);
