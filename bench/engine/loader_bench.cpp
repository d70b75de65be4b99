// Loading a scene whose objects carry components with many fields, as a level's soldiers and props
// do: the cost per object of reading fields (numbers, vectors, texts, enums, lists of records,
// references) into components. Every read carries the place it reads from, for the error that may
// name it; a load that finds nothing wrong should pay next to nothing for that.
//
// ns_per_object and allocations_per_object are the figures to compare.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/engine.h"

namespace redoubt {
namespace {

enum class Stance { Standing, Crouching, Prone };
const ReflectEnum<Stance> kStance("BenchStance", {{"Standing", Stance::Standing},
                                                   {"Crouching", Stance::Crouching},
                                                   {"Prone", Stance::Prone}});

struct Spot {
  Vector3 position;
  float wait = 0;
  bool crouch = false;
};
const TypeRegistration<Spot> kSpot =
    Reflect<Spot>("BenchSpot").Field("position", &Spot::position).Field("wait", &Spot::wait).Field("crouch", &Spot::crouch);

struct Trooper : Component {
  float health = 100;
  float speed = 3;
  int ammo = 30;
  bool awake = true;
  std::string squad;
  Vector3 aimOffset;
  Quaternion facing;
  Color tint;
  Stance stance = Stance::Standing;
  std::vector<Spot> route;
  Ref<GameObject> target;
};
const TypeRegistration<Trooper> kTrooper = Reflect<Trooper>("BenchTrooper")
                                               .Field("health", &Trooper::health)
                                               .Field("speed", &Trooper::speed)
                                               .Field("ammo", &Trooper::ammo)
                                               .Field("awake", &Trooper::awake)
                                               .Field("squad", &Trooper::squad)
                                               .Field("aimOffset", &Trooper::aimOffset)
                                               .Field("facing", &Trooper::facing)
                                               .Field("tint", &Trooper::tint)
                                               .Field("stance", &Trooper::stance)
                                               .Field("route", &Trooper::route)
                                               .Field("target", &Trooper::target);

// N troopers in groups of 50, each with eleven fields set, three route spots among them, and a
// reference to its group.
std::string SceneText(int n) {
  std::string text = R"({"name": "Troops", "objects": [)";
  const int groups = (n + 49) / 50;
  for (int g = 0; g < groups; ++g) {
    const std::string group = "group" + std::to_string(g);
    text += g ? ",\n" : "\n";
    text += R"({"name": ")" + group + R"(", "id": ")" + group + R"(", "children": [)";
    for (int i = 0; i < 50 && g * 50 + i < n; ++i) {
      text += i ? "," : "";
      text += R"({"name": "Trooper)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
              R"(, 0, 2], "components": [{"type": "BenchTrooper", "fields": {)"
              R"("health": 120, "speed": 3.5, "ammo": 60, "awake": false, "squad": "Alpha",)"
              R"( "aimOffset": [0, 1.6, 0], "facing": [0, 90, 0], "tint": [1, 0.5, 0.25, 1], "stance": "Crouching",)"
              R"( "route": [{"position": [1, 0, 2], "wait": 1.5}, {"position": [4, 0, 2], "crouch": true},)"
              R"( {"position": [4, 0, 6], "wait": 0.5}], "target": {"ref": ")" +
              group + R"("}}}]})";
    }
    text += "]}";
  }
  return text + "]}";
}

void BM_LoadFieldHeavyScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SceneText(n);
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World::Reset();
    const long long before = bench::Allocations();
    state.ResumeTiming();
    if (!SceneManager::LoadSceneFromText(text, "Troops.json")) state.SkipWithError("the scene did not load");
    state.PauseTiming();
    allocations += bench::Allocations() - before;
    state.ResumeTiming();
  }
  const double objects = static_cast<double>(state.iterations()) * n;
  state.counters["ns_per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_object"] = static_cast<double>(allocations) / objects;
  World::Reset();
}
BENCHMARK(BM_LoadFieldHeavyScene)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace redoubt
