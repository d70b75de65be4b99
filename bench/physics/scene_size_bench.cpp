// Loading and unloading big scenes: the cost per object must stay flat as the scene grows (linear
// growth), both for the load (parse straight into values, build the objects) and for the unload
// (World::Reset destroys every object; each one leaves the registries it joined).
//
// Two scenes: crates (a box collider each: the physics world's registry), and the registered
// props of a level (covers, grass zones, combat spots of one wave area, health bars under one
// root), each of which joins a registry of its own as it starts and leaves it as it goes. The
// unload goes last to first; two more measures go first to last: the props destroyed in the order
// they were made, and the health bars leaving their root one by one, as enemies die.
//
// Read ns_per_object across the sizes: equal figures mean linear growth.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "enemy/ai_waypoints_manager.h"
#include "enemy/healthbar_root.h"
#include "platform/engine.h"
#include "platform/kit/cover.h"
#include "platform/kit/zones.h"

namespace redoubt {
namespace {

enum class Props { Crates, Registered };

std::string Position(unsigned k) {
  return "[" + std::to_string(k * 7919u % 1000u) + ", 0, " + std::to_string(k * 104729u % 997u) + "]";
}

// A crate: a box collider.
std::string Crate(int i, unsigned k) {
  return R"({"name": "Crate)" + std::to_string(i) + R"(", "position": )" + Position(k) +
         R"(, "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
}

// A cover, a grass zone or a combat spot, in turn (health bars go under their root).
std::string Registered(int i, unsigned k) {
  const std::string head = R"({"name": "Prop)" + std::to_string(i) + R"(", "position": )" + Position(k);
  switch (k % 3) {
    case 0:
      return head + R"(, "layer": 8, "components": [{"type": "Cover", "fields": {"Size": [2, 1, 0.5]}},)"
                    R"( {"type": "BoxCollider", "fields": {"size": [2, 1, 0.5]}}]})";
    case 1:
      return head + R"(, "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 4], "isTrigger": true}},)"
                    R"( {"type": "GrassZone"}]})";
    default:
      return head + R"(, "components": [{"type": "TargetSpot", "id": "spot)" + std::to_string(k) + R"("}]})";
  }
}

// N objects: in groups of 100 under parent objects, spread over a square kilometre in no
// particular order. The registered props give every fourth object to the health bars, and list
// every combat spot in one wave area.
std::string SceneText(int n, Props props) {
  std::string text = R"({"name": "Big", "objects": [)";
  const int bars = props == Props::Registered ? n / 4 : 0;
  const int grouped = n - bars;
  std::string spots;
  const int groups = (grouped + 99) / 100;
  for (int g = 0; g < groups; ++g) {
    text += g ? ",\n" : "\n";
    text += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
    for (int i = 0; i < 100 && g * 100 + i < grouped; ++i) {
      text += i ? "," : "";
      const unsigned k = static_cast<unsigned>(g * 100 + i);
      text += props == Props::Crates ? Crate(i, k) : Registered(i, k);
      if (props == Props::Registered && k % 3 == 2)
        spots += (spots.empty() ? "" : ", ") + (R"({"ref": "spot)" + std::to_string(k) + R"("})");
    }
    text += "]}";
  }
  if (props == Props::Registered) {
    text += R"(,
{"name": "Spots", "components": [{"type": "AIWaypointsManager", "fields": {"targetPoints": [)" + spots + "]}}]}";
    text += R"(,
{"name": "HealthbarRoot", "components": [{"type": "HealthbarRoot"}], "children": [)";
    for (int i = 0; i < bars; ++i) text += (i ? "," : "") + (R"({"name": "HealthBar)" + std::to_string(i) + R"("})");
    text += "]}";
  }
  return text + "]}";
}

void Report(benchmark::State& state, int n, const std::string& text) {
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_object"] = static_cast<double>(text.size()) / n;
}

// What the registered props must have joined once started: a scene that loaded them some other way
// would measure nothing.
bool Joined(int n, Props props) {
  if (props != Props::Registered) return true;
  const size_t grouped = static_cast<size_t>(n - n / 4);
  const AIWaypointsManager* spots = AIWaypointsManager::instance.get();
  const HealthbarRoot* bars = HealthbarRoot::Instance.get();
  return kit::Cover::All().size() == (grouped + 2) / 3 && kit::GrassZone::All().size() == (grouped + 1) / 3 &&
         spots && spots->availableSpots.size() == grouped / 3 && bars && bars->healthBars.size() == size_t(n / 4);
}

// The load ends with the first frame, where the props start and join their registries.
void BM_LoadScene(benchmark::State& state, Props props) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n, props);
  for (auto _ : state) {
    state.PauseTiming();
    World::Reset();
    state.ResumeTiming();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
    World::Frame(1.0f / 60.0f);
    if (!Joined(n, props)) state.SkipWithError("the props did not join their registries");
  }
  Report(state, n, text);
  World::Reset();
}

void BM_UnloadScene(benchmark::State& state, Props props) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n, props);
  for (auto _ : state) {
    state.PauseTiming();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
    World::Frame(1.0f / 60.0f);
    state.ResumeTiming();
    World::Reset();
  }
  Report(state, n, text);
}

// The props destroyed group by group, first to last (a level clearing its props in the order it
// made them): each leaves its registry from the front, where a list erase moves all the rest.
void BM_DestroyInOrder(benchmark::State& state, Props props) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n, props);
  std::vector<GameObject*> roots;
  for (auto _ : state) {
    state.PauseTiming();
    World::Reset();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
    World::Frame(1.0f / 60.0f);
    roots.clear();
    if (Scene* scene = SceneManager::GetActiveScene()) scene->GetRootGameObjects(roots);
    state.ResumeTiming();
    for (GameObject* root : roots) Object::DestroyImmediate(root);
  }
  Report(state, n, text);
  World::Reset();
}

// Every health bar of the registered scene leaves its root, first to last.
void BM_HealthBarsLeave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n, Props::Registered);
  for (auto _ : state) {
    state.PauseTiming();
    World::Reset();
    if (!SceneManager::LoadSceneFromText(text, "Big.json")) state.SkipWithError("the scene did not load");
    World::Frame(1.0f / 60.0f);
    HealthbarRoot* root = HealthbarRoot::Instance.get();
    if (!root) state.SkipWithError("no health bar root");
    const std::vector<Ref<GameObject>> bars = root ? root->healthBars : std::vector<Ref<GameObject>>();
    state.ResumeTiming();
    for (const Ref<GameObject>& bar : bars) root->RemoveHelthItem(bar.get());
  }
  state.counters["ns_per_bar"] = benchmark::Counter(static_cast<double>(state.iterations()) * (n / 4),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  World::Reset();
}

BENCHMARK_CAPTURE(BM_LoadScene, crates, Props::Crates)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_UnloadScene, crates, Props::Crates)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LoadScene, registered, Props::Registered)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_UnloadScene, registered, Props::Registered)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_DestroyInOrder, crates, Props::Crates)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_DestroyInOrder, registered, Props::Registered)
    ->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HealthBarsLeave)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace redoubt
