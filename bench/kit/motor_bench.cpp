// The motor side of one kit frame: 100 kit characters moving through a level of walls and covers
// (each a capsule swept against the static world, on the ground, turning toward where it goes).
// Goal: the whole kit frame under 0.2 ms on one core with the combat side's 20 guns, and no heap
// allocation per frame once warm (allocs/frame, from the shared counting allocator).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "counting_allocator.h"
#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit.h"

namespace redoubt::kit {
namespace {

struct Crowd {
  std::vector<CharacterMotor*> motors;
  std::vector<Vector3> directions;

  explicit Crowd(int count) {
    World::Reset();
    std::mt19937 rng(4321u);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), unit(0.0f, 1.0f), angle(-180.0f, 180.0f);
    auto box = [](int layer, Vector3 at, Vector3 size) {
      GameObject* o = GameObject::Create("Box");
      o->SetLayer(layer);
      o->transform()->SetPosition(at);
      auto* b = o->AddComponent<BoxCollider>();
      b->size = size;
      b->RefreshShape();
    };
    box(LayerIndex::Geometry, {0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < 120; ++i) box(LayerIndex::Geometry, {across(rng), 1.5f, across(rng)}, {1 + 4 * unit(rng), 3, 0.4f});
    for (int i = 0; i < 40; ++i) {
      GameObject* o = GameObject::Create("Cover");
      o->transform()->SetPosition({across(rng), 0, across(rng)});
      o->transform()->SetRotation(Quaternion::Euler(0, angle(rng), 0));
      o->AddComponent<Cover>();
    }
    for (int i = 0; i < count; ++i) {
      GameObject* o = GameObject::Create("Walker");
      o->SetLayer(LayerIndex::Character);
      o->transform()->SetPosition({across(rng), 0, across(rng)});
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->radius = 0.35f, capsule->height = 1.8f, capsule->center = {0, 0.9f, 0};
      capsule->RefreshShape();
      o->AddComponent<Rigidbody>()->isKinematic = true;
      CharacterMotor* m = o->AddComponent<CharacterMotor>();
      m->AutoTakeCover = false;  // keep them walking, not settling into covers
      motors.push_back(m);
      directions.push_back(HorizontalDirection(angle(rng)));
    }
    Physics::SyncTransforms();
  }

  void Frame(int frame) {
    for (size_t i = 0; i < motors.size(); ++i) {
      // Each walker turns a little every second, so the crowd keeps meeting walls.
      Vector3 d = directions[i];
      if (frame % 60 == static_cast<int>(i % 60)) directions[i] = Quaternion::Euler(0, 35, 0) * d;
      motors[i]->InputMovement({directions[i], kRunMagnitude});
      motors[i]->Step(1.0f / 60.0f);
    }
  }
};

void BM_HundredCharactersMoving(benchmark::State& state) {
  Crowd crowd(100);
  int frame = 0;
  for (int i = 0; i < 120; ++i) crowd.Frame(frame++);  // warm: every scratch at its size
  long long before = bench::Allocations();
  for (auto _ : state) crowd.Frame(frame++);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
  World::Reset();
}
BENCHMARK(BM_HundredCharactersMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt::kit
