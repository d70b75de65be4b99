// Per-frame costs of the loop: hook dispatch over many idle components, and a steady scene of
// waiting routines and pending delayed calls, which must allocate nothing per frame.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "platform/engine.h"

namespace redoubt {
namespace {

struct Idle : Component {
  void Update() override {}
  void LateUpdate() override {}
};

struct Quiet : Component {};  // no per-frame hook: never dispatched

struct Sleeper : Component {
  Routine Nap() { co_await WaitForSeconds(1e6f); }
  void Wake() {}
};
const TypeRegistration<Sleeper> kSleeper = Reflect<Sleeper>("BenchSleeper").Method("Wake", &Sleeper::Wake);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  World::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  World::Frame(1.0f / 60.0f);  // Start pass
  for (auto _ : state) World::Frame(1.0f / 60.0f);
  // Two hooks per component per frame.
  state.counters["ns_per_hook_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  World::Reset();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHooklessComponents(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 10000; ++i) GameObject::Create("quiet")->AddComponent<Quiet>();
  World::Frame(1.0f / 60.0f);
  for (auto _ : state) World::Frame(1.0f / 60.0f);
  World::Reset();
}
BENCHMARK(BM_FrameWithHooklessComponents)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameWithWaitingRoutinesAndPendingCalls(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 1000; ++i) {
    auto* s = GameObject::Create("sleeper")->AddComponent<Sleeper>();
    s->StartCoroutine(s->Nap());
    s->Invoke("Wake", 1e6f);
  }
  for (int i = 0; i < 10; ++i) World::Frame(1.0f / 60.0f);  // warm up: buffers reach their size
  long long before = bench::Allocations();
  for (auto _ : state) World::Frame(1.0f / 60.0f);
  long long allocations = bench::Allocations() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError("a steady frame allocated");
  World::Reset();
}
BENCHMARK(BM_SteadyFrameWithWaitingRoutinesAndPendingCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt
