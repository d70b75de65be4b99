// Per-call cost of the physics queries in a level-sized world, and proof that they allocate
// nothing once warm. Goal: a closest ray cast among 500 colliders under 2 us on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "counting_allocator.h"
#include "platform/engine/physics/physics_world.h"

namespace redoubt::physics {
namespace {

// Layer indices of the game's masks (Geometry 1, Cover 256, Character 1024, Zones 2048, Enemy 4096).
constexpr int kGeometry = 0, kCover = 8, kCharacter = 10, kZones = 11, kEnemy = 12;
constexpr std::uint32_t kShotMask = (1u << kGeometry) | (1u << kCover) | (1u << kCharacter) | (1u << kEnemy);

// A 120 m x 120 m level of 500 colliders: walls and crates, cover boxes, characters of capsules,
// drums and trigger zones, laid out from a fixed seed.
struct Level {
  PhysicsWorld world;
  std::vector<Ray> rays;
  std::vector<Vector3> points;

  Level() {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> across(-60.0f, 60.0f), unit(0.0f, 1.0f), turn(0.0f, 360.0f);
    auto add = [&](Shape shape, Vector3 position, int layer, bool trigger, float yaw) {
      ColliderDef def;
      def.shape = shape;
      def.pose = {position, Quaternion::AngleAxis(yaw, Vector3::up())};
      def.layer = layer;
      def.isTrigger = trigger;
      def.userData = static_cast<std::uint64_t>(world.ColliderCount() + 1);
      world.CreateCollider(def);
    };
    add(Shape::Box({60, 0.5f, 60}), {0, -0.5f, 0}, kGeometry, false, 0);  // ground
    for (int i = 0; i < 179; ++i)                                         // walls and crates
      add(Shape::Box({0.5f + 4 * unit(rng), 0.5f + 2 * unit(rng), 0.3f + unit(rng)}), {across(rng), 1.5f, across(rng)},
          kGeometry, false, turn(rng));
    for (int i = 0; i < 150; ++i)  // cover
      add(Shape::Box({1 + unit(rng), 0.6f + 0.5f * unit(rng), 0.3f}), {across(rng), 0.6f, across(rng)}, kCover, false,
          turn(rng));
    for (int i = 0; i < 40; ++i) {  // characters: body capsule, head sphere, arm box
      Vector3 at{across(rng), 0, across(rng)};
      int layer = i % 2 ? kEnemy : kCharacter;
      add(Shape::Capsule(0.35f, 1.8f), at + Vector3{0, 0.9f, 0}, layer, false, 0);
      add(Shape::Sphere(0.15f), at + Vector3{0, 1.65f, 0}, layer, false, 0);
      add(Shape::Box({0.08f, 0.3f, 0.08f}), at + Vector3{0.4f, 1.2f, 0}, layer, false, 0);
    }
    for (int i = 0; i < 30; ++i)  // drums
      add(Shape::Capsule(0.4f, 1.0f), {across(rng), 0.5f, across(rng)}, kGeometry, false, 0);
    for (int i = 0; i < 20; ++i)  // zones
      add(Shape::Box({3 + 3 * unit(rng), 1.5f, 3 + 3 * unit(rng)}), {across(rng), 1.5f, across(rng)}, kZones, true, 0);

    // Two seconds of play, as a running level has had: Bullet files the idle colliders in its
    // tree of fixed ones and rebalances its trees a little at every step.
    for (int i = 0; i < 100; ++i) world.Step(0.02f);

    // Shots at chest height in all directions, slightly up or down.
    for (int i = 0; i < 512; ++i) {
      float yaw = turn(rng) * Mathf::Deg2Rad, pitch = (unit(rng) - 0.5f) * 0.2f;
      rays.push_back({{across(rng), 1.4f, across(rng)}, Vector3{std::sin(yaw), pitch, std::cos(yaw)}.normalized()});
      points.push_back({across(rng), 0.5f + unit(rng), across(rng)});
    }
  }
};

Level& TheLevel() {
  static Level level;
  return level;
}

// Runs `query(i)` over the prepared inputs: once to warm the scratch buffers, then timed while
// counting allocations, which must stay at zero.
template <class Query>
void RunQueries(benchmark::State& state, Query&& query) {
  Level& level = TheLevel();
  const std::size_t n = level.rays.size();
  std::int64_t found = 0;
  for (std::size_t i = 0; i < n; ++i) found += query(level, i);
  long long before = bench::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    found += query(level, i);
    if (++i == n) i = 0;
  }
  long long allocations = bench::Allocations() - before;
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("the query allocated once warm");
}

void BM_RaycastClosest(benchmark::State& state) {
  RunQueries(state, [](Level& l, std::size_t i) {
    RaycastHit hit;
    return l.world.Raycast(l.rays[i], &hit, Mathf::Infinity, kShotMask, QueryTriggers::Ignore) ? 1 : 0;
  });
}
BENCHMARK(BM_RaycastClosest);

void BM_RaycastClosestBounded(benchmark::State& state) {
  float reach = static_cast<float>(state.range(0));
  RunQueries(state, [reach](Level& l, std::size_t i) {
    RaycastHit hit;
    return l.world.Raycast(l.rays[i], &hit, reach, kShotMask, QueryTriggers::Ignore) ? 1 : 0;
  });
}
BENCHMARK(BM_RaycastClosestBounded)->Arg(5)->Arg(50);

void BM_RaycastAll(benchmark::State& state) {
  RunQueries(state, [](Level& l, std::size_t i) {
    RaycastHit hits[16];
    return l.world.RaycastAll(l.rays[i].origin, l.rays[i].direction, hits).count;
  });
}
BENCHMARK(BM_RaycastAll);

// The ground probe: straight down over 0.8 m against geometry.
void BM_RaycastGroundProbe(benchmark::State& state) {
  RunQueries(state, [](Level& l, std::size_t i) {
    RaycastHit hits[16];
    return l.world.RaycastAll(l.points[i] + Vector3{0, 0.4f, 0}, Vector3::down(), hits, 0.8f, 1u << kGeometry).count;
  });
}
BENCHMARK(BM_RaycastGroundProbe);

// Drum blasts (5 m, characters and cover) and the cover probe (0.5 m, triggers included).
void BM_OverlapSphere(benchmark::State& state) {
  float radius = static_cast<float>(state.range(0)) / 10.0f;
  RunQueries(state, [radius](Level& l, std::size_t i) {
    ColliderHandle found[64];
    return l.world.OverlapSphere(l.points[i], radius, found, kShotMask, QueryTriggers::Collide).count;
  });
}
BENCHMARK(BM_OverlapSphere)->Arg(5)->Arg(50);

// A fixed step of the level with 30 falling crates and 10 kinematic walkers crossing zones.
// Informational: Bullet may allocate when new contact pairs form, so the count is reported only.
void BM_Step(benchmark::State& state) {
  Level level;
  std::vector<ColliderHandle> walkers;
  for (int i = 0; i < 30; ++i) {
    ColliderDef crate;
    crate.shape = Shape::Box({0.4f, 0.4f, 0.4f});
    crate.pose.position = {-30.0f + 2.0f * i, 4.0f + i % 3, 0.5f * i};
    level.world.CreateBody(level.world.CreateCollider(crate));
  }
  for (int i = 0; i < 10; ++i) {
    ColliderDef walker;
    walker.shape = Shape::Capsule(0.35f, 1.8f);
    walker.layer = kCharacter;
    walker.pose.position = {-50.0f, 0.9f, -45.0f + 10.0f * i};
    ColliderHandle c = level.world.CreateCollider(walker);
    BodyDef kinematic;
    kinematic.isKinematic = true;
    level.world.CreateBody(c, kinematic);
    walkers.push_back(c);
  }
  int frame = 0;
  auto step = [&] {
    ++frame;
    for (ColliderHandle c : walkers) {
      Pose p = level.world.GetPose(c);
      p.position.x = -50.0f + static_cast<float>(frame % 2500) * 0.04f;
      level.world.SetPose(c, p);
    }
    level.world.Step(0.02f);
    return level.world.TriggerEntryCount();
  };
  for (int i = 0; i < 50; ++i) step();
  long long before = bench::Allocations();
  std::int64_t entries = 0;
  for (auto _ : state) entries += step();
  benchmark::DoNotOptimize(entries);
  state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt::physics
