#pragma once
// Times a path and its reference in turn within every iteration, so that
// both see the same load of a shared, noisy machine, and reports the
// medians and their ratio as counters: ours_us, ref_us and ratio (ours /
// reference). The benchmark's own time is ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Run with ->UseManualTime(). Each iteration calls ours() and reference(),
// in alternating order.
template <class Ours, class Reference>
void SideBySide(benchmark::State& state, Ours ours, Reference reference) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a, b;
  bool oursFirst = true;
  auto time = [](auto& fn) {
    auto t0 = Clock::now();
    fn();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    double ta, tb;
    if (oursFirst) {
      ta = time(ours);
      tb = time(reference);
    } else {
      tb = time(reference);
      ta = time(ours);
    }
    oursFirst = !oursFirst;
    state.SetIterationTime(ta);
    a.push_back(ta * 1e6);
    b.push_back(tb * 1e6);
  }
  double ma = Median(a), mb = Median(b);
  state.counters["ours_us"] = ma;
  state.counters["ref_us"] = mb;
  state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

// Only one path: its median per iteration as the counter median_us.
template <class Fn>
void Timed(benchmark::State& state, Fn fn) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a;
  for (auto _ : state) {
    auto t0 = Clock::now();
    fn();
    benchmark::ClobberMemory();
    double t = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(t);
    a.push_back(t * 1e6);
  }
  state.counters["median_us"] = Median(a);
}

}  // namespace bench
