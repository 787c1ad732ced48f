// SPDX-License-Identifier: GPL-3.0-or-later
// The rating's exp, log and log2, native and in SoftExtended, on arguments
// of the sizes the rating takes (items/s is calls a second): the terms of a
// hand's sum (exp of -20..0), ways and seconds (log of 1..1000, exp of
// 0..9) and the large-step trait (log2 of 1..1e6).

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "tavimo/elementary.h"

namespace {

constexpr std::size_t kCount = 1024;

template <typename T>
std::array<T, kCount> Arguments(double low, double high) {
  std::mt19937_64 random(38);
  std::uniform_real_distribution<double> value(low, high);
  std::array<T, kCount> arguments{};
  for (T& a : arguments) a = T(value(random));
  return arguments;
}

template <typename T, typename F>
void Run(benchmark::State& state, double low, double high, F f) {
  const auto arguments = Arguments<T>(low, high);
  double sum = 0;
  for (auto _ : state) {
    for (const T& a : arguments) sum += f(a);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

using tavimo::Extended;
using tavimo::SoftExtended;

void Exp(benchmark::State& state) { Run<double>(state, -20, 9, tavimo::Exp); }
void Log(benchmark::State& state) { Run<double>(state, 1, 1000, tavimo::Log); }
void Log2(benchmark::State& state) { Run<Extended>(state, 1, 1e6, tavimo::Log2); }
void SoftExp(benchmark::State& state) { Run<double>(state, -20, 9, tavimo::SoftExp); }
void SoftLog(benchmark::State& state) { Run<double>(state, 1, 1000, tavimo::SoftLog); }
void SoftLog2(benchmark::State& state) { Run<SoftExtended>(state, 1, 1e6, tavimo::SoftLog2); }

BENCHMARK(Exp);
BENCHMARK(Log);
BENCHMARK(Log2);
BENCHMARK(SoftExp);
BENCHMARK(SoftLog);
BENCHMARK(SoftLog2);

}  // namespace
BENCHMARK_MAIN();
