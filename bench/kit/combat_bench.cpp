// The combat side of one kit frame: 20 guns firing at targets with hit zones in a level of walls
// and covers, and sight tests over the physics world. Goal: the 20 shots well inside the frame
// budget of the kit (0.2 ms on one core with the 100 moving characters), and no heap allocation
// per frame once warm (counted with the shared counting allocator, reported as allocs/frame).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "counting_allocator.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace redoubt::kit {
namespace {

struct Range {
  std::vector<Gun*> guns;
  std::vector<Vector3> aims;
  std::vector<CharacterHealth*> healths;
  std::vector<Vector3> eyes, points;

  Range() {
    World::Reset();
    std::mt19937 rng(1234u);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), unit(0.0f, 1.0f);
    auto box = [](const char* name, int layer, Vector3 at, Vector3 size) {
      GameObject* o = GameObject::Create(name);
      o->SetLayer(layer);
      o->transform()->SetPosition(at);
      auto* b = o->AddComponent<BoxCollider>();
      b->size = size;
      b->RefreshShape();
      return o;
    };
    box("Floor", LayerIndex::Geometry, {0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < 120; ++i)
      box("Wall", LayerIndex::Geometry, {across(rng), 1.5f, across(rng)}, {1 + 4 * unit(rng), 3, 0.4f});
    for (int i = 0; i < 80; ++i) box("Cover", LayerIndex::Cover, {across(rng), 0.5f, across(rng)}, {2, 1, 0.5f});

    for (int i = 0; i < 20; ++i) {
      // A shooter and, 8 to 15 m ahead of it, a target with a torso and a head zone.
      Vector3 at{-30.0f + 3.0f * i, 0, -10};
      GameObject* shooter = GameObject::Create("Shooter");
      shooter->SetLayer(LayerIndex::Character);
      shooter->transform()->SetPosition(at);
      auto* body = shooter->AddComponent<CapsuleCollider>();
      body->radius = 0.4f, body->height = 1.8f, body->center = {0, 0.9f, 0};
      body->RefreshShape();
      GameObject* held = GameObject::Create("Gun", shooter->transform());
      held->transform()->SetLocalPosition({0, 1.5f, 0});
      Gun* gun = held->AddComponent<Gun>();
      gun->FireRate = 1000;
      gun->Error = 2;
      gun->TotalBulletCount = 1 << 30;
      guns.push_back(gun);

      GameObject* target = GameObject::Create("Target");
      target->SetLayer(LayerIndex::Character);
      Vector3 t = at + Vector3{0, 0, 8 + 7 * unit(rng)};
      target->transform()->SetPosition(t);
      auto* health = target->AddComponent<CharacterHealth>();
      health->IsTakingDamage = false;  // the range never runs out of targets
      healths.push_back(health);
      for (auto [y, r, head] : {std::tuple{1.2f, 0.3f, false}, std::tuple{1.7f, 0.15f, true}}) {
        GameObject* part = GameObject::Create("Zone", target->transform());
        part->SetLayer(LayerIndex::Character);
        part->transform()->SetLocalPosition({0, y, 0});
        auto* s = part->AddComponent<SphereCollider>();
        s->radius = r;
        s->RefreshShape();
        auto* zone = part->AddComponent<BodyPartHealth>();
        zone->IsHead = head;
        zone->DamageScale = head ? 2.5f : 1;
        if (!head) part->AddComponent<CharacterHearing>();  // every target hears every shot
      }
      aims.push_back(t + Vector3{0, i % 3 == 0 ? 1.7f : 1.2f, 0});
    }
    for (int i = 0; i < 256; ++i) {
      eyes.push_back({across(rng), 1.7f, across(rng)});
      points.push_back({across(rng), 1.2f, across(rng)});
    }
    Physics::SyncTransforms();
  }
  ~Range() { World::Reset(); }

  int FireAll() {
    int hits = 0;
    for (size_t i = 0; i < guns.size(); ++i) {
      Gun* g = guns[i];
      g->Step(1.0f / 60.0f);
      if (g->LoadedBulletCount == 0) g->Load();
      g->Fire(aims[i]);
      hits += g->LastShot().zone ? 1 : 0;
    }
    return hits;
  }
};

void BM_TwentyGunsFire(benchmark::State& state) {
  Range range;
  for (int i = 0; i < 200; ++i) range.FireAll();  // warm: every list at its largest
  long long before = bench::Allocations();
  long long frames = 0, hits = 0;
  for (auto _ : state) {
    hits += range.FireAll();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
  state.counters["zone hits/frame"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(frames));
}
BENCHMARK(BM_TwentyGunsFire)->Unit(benchmark::kMicrosecond);

void BM_SightTests(benchmark::State& state) {
  Range range;
  const PhysicsStaticWorld& world = PhysicsStaticWorld::Instance();
  size_t i = 0;
  long long seen = 0;
  for (int w = 0; w < 512; ++w, ++i)  // warm
    seen += IsInSight(world, {range.eyes[i % 256], {0, 0, 1}, nullptr}, range.points[(i * 7) % 256], 40, 200, 0.4f);
  long long before = bench::Allocations();
  for (auto _ : state) {
    SightObserver eye{range.eyes[i % 256], HorizontalDirection(static_cast<float>(i % 360)), nullptr};
    seen += IsInSight(world, eye, range.points[(i * 7) % 256], 40, 200, 0.4f) ? 1 : 0;
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/test"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["visible share"] = benchmark::Counter(static_cast<double>(seen) / static_cast<double>(i));
}
BENCHMARK(BM_SightTests);

}  // namespace
}  // namespace redoubt::kit
