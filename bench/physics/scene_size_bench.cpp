// Loading and unloading big scenes: the cost per object must stay flat as the scene grows (linear
// growth), both for the load (parse straight into values, build the objects) and for the unload
// (World::Reset destroys every object; each collider leaves the physics world).
//
// Read ns_per_object across the sizes: equal figures mean linear growth.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"

namespace redoubt {
namespace {

// N objects in groups of 100 under parent objects, each with a box collider, like a level's props,
// spread over a square kilometre in no particular order.
std::string SceneText(int n) {
  std::string text = R"({"name": "Big", "objects": [)";
  const int groups = (n + 99) / 100;
  for (int g = 0; g < groups; ++g) {
    text += g ? ",\n" : "\n";
    text += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
    for (int i = 0; i < 100 && g * 100 + i < n; ++i) {
      text += i ? "," : "";
      const unsigned k = static_cast<unsigned>(g * 100 + i);
      text += R"({"name": "Crate)" + std::to_string(i) + R"(", "position": [)" + std::to_string(k * 7919u % 1000u) +
              ", 0, " + std::to_string(k * 104729u % 997u) +
              R"(], "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
    }
    text += "]}";
  }
  return text + "]}";
}

void Report(benchmark::State& state, int n) {
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_object"] = static_cast<double>(SceneText(n).size()) / n;
}

void BM_LoadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n);
  for (auto _ : state) {
    state.PauseTiming();
    World::Reset();
    state.ResumeTiming();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
  }
  Report(state, n);
  World::Reset();
}

void BM_UnloadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n);
  for (auto _ : state) {
    state.PauseTiming();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
    state.ResumeTiming();
    World::Reset();
  }
  Report(state, n);
}

BENCHMARK(BM_LoadScene)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnloadScene)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace redoubt
