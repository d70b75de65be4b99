// Cost of stepping the tween engine, and proof that a warm engine does not allocate: every
// benchmark reports the heap allocations per iteration ("allocs"), which should read 0.

#include <benchmark/benchmark.h>

#include <vector>

#include "counting_allocator.h"
#include "platform/tween.h"


namespace redoubt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A screenful of UI motion: n endless value tweens (fades, fills, pulses).
void BM_UpdateValueTweens(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  TweenEngine engine;
  std::vector<float> values(n, 0.0f);
  for (float& v : values)
    engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.75f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  engine.Update(kFrame, kFrame);
  long long before = redoubt::bench::Allocations();
  for (auto _ : state) {
    engine.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(redoubt::bench::Allocations() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateValueTweens)->Arg(64)->Arg(1024);

// n endless pop-in sequences of three members, a hold and a callback each.
void BM_UpdateSequences(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  TweenEngine engine;
  struct Pop {
    Vector3 scale{0, 0, 0};
    float alpha = 1.0f;
  };
  std::vector<Pop> pops(n);
  int calls = 0;
  for (Pop& p : pops) {
    SequenceHandle seq = engine.Sequence();
    seq.Append(engine.To([&p] { return p.scale; }, [&p](Vector3 v) { p.scale = v; }, Vector3{1.2f, 1.2f, 1.2f}, 0.2f)
                   .SetEase(Ease::OutBack))
        .AppendInterval(0.5f)
        .Append(engine.To([&p] { return p.alpha; }, [&p](float a) { p.alpha = a; }, 0.0f, 0.3f))
        .Join(engine.To([&p] { return p.scale; }, [&p](Vector3 v) { p.scale = v; }, Vector3{2, 2, 2}, 0.3f))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
  }
  engine.Update(kFrame, kFrame);
  long long before = redoubt::bench::Allocations();
  for (auto _ : state) {
    engine.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(pops.data());
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(redoubt::bench::Allocations() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateSequences)->Arg(64)->Arg(512);

// Short-lived tweens created and finished all the time (hit flashes, punches on every kill).
void BM_CreateAndFinish(benchmark::State& state) {
  TweenEngine engine;
  engine.Reserve(256);
  std::vector<Vector3> scales(128, Vector3{1, 1, 1});
  auto wave = [&] {
    for (Vector3& s : scales)
      engine.Punch([&s] { return s; }, [&s](Vector3 v) { s = v; }, {0.2f, 0.2f, 0.2f}, 3 * kFrame, 5, 0.5f);
  };
  wave();
  for (int i = 0; i < 4; ++i) engine.Update(kFrame, kFrame);
  long long before = redoubt::bench::Allocations();
  for (auto _ : state) {
    wave();
    for (int i = 0; i < 4; ++i) engine.Update(kFrame, kFrame);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(redoubt::bench::Allocations() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scales.size()));
}
BENCHMARK(BM_CreateAndFinish);

}  // namespace
}  // namespace redoubt
