// SPDX-License-Identifier: GPL-3.0-or-later
// One operation of the software x87 format against the x87's own, on
// operands of the sizes the puzzles meet (items/s is operations a second):
// independent operations (throughput), and a chain where each waits for the
// one before (latency), as a tree's steps do.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "tavimo/soft_extended.h"

namespace {

constexpr std::size_t kCount = 1024;

template <typename T>
struct Operands {
  std::array<T, kCount> a{}, b{}, out{};
  Operands() {
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> value(-100, 100);
    for (std::size_t i = 0; i < kCount; ++i) {
      a[i] = T(value(random)) / T(7);
      b[i] = T(value(random)) / T(3);
    }
  }
};

template <typename T, typename Op>
void Run(benchmark::State& state, Op op) {
  Operands<T> o;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) o.out[i] = op(o.a[i], o.b[i]);
    benchmark::DoNotOptimize(o.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename T>
void Add(benchmark::State& state) { Run<T>(state, [](T x, T y) { return x + y; }); }
template <typename T>
void Subtract(benchmark::State& state) { Run<T>(state, [](T x, T y) { return x - y; }); }
template <typename T>
void Multiply(benchmark::State& state) { Run<T>(state, [](T x, T y) { return x * y; }); }
template <typename T>
void Divide(benchmark::State& state) { Run<T>(state, [](T x, T y) { return x / y; }); }

// Each result the next one's operand; the operands stay near 1.
template <typename T, typename Op>
void RunChain(benchmark::State& state, Op op, int operations = 1) {
  Operands<T> o;
  for (std::size_t i = 0; i < kCount; ++i) o.a[i] = T(1) + o.a[i] / T(1000);
  T x = 1;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) x = op(x, o.a[i]);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount) * operations);
}

template <typename T>
void AddChain(benchmark::State& state) { RunChain<T>(state, [](T x, T y) { return x + y - T(1); }, 2); }
template <typename T>
void MultiplyChain(benchmark::State& state) { RunChain<T>(state, [](T x, T y) { return x * y; }); }
template <typename T>
void DivideChain(benchmark::State& state) { RunChain<T>(state, [](T x, T y) { return x / y; }); }

using tavimo::SoftExtended;
BENCHMARK(AddChain<SoftExtended>);
BENCHMARK(MultiplyChain<SoftExtended>);
BENCHMARK(DivideChain<SoftExtended>);
#if defined(__x86_64__)
BENCHMARK(AddChain<long double>);
BENCHMARK(MultiplyChain<long double>);
BENCHMARK(DivideChain<long double>);
#endif
BENCHMARK(Add<SoftExtended>);
BENCHMARK(Subtract<SoftExtended>);
BENCHMARK(Multiply<SoftExtended>);
BENCHMARK(Divide<SoftExtended>);
#if defined(__x86_64__)
BENCHMARK(Add<long double>);
BENCHMARK(Subtract<long double>);
BENCHMARK(Multiply<long double>);
BENCHMARK(Divide<long double>);
#endif

}  // namespace

BENCHMARK_MAIN();
