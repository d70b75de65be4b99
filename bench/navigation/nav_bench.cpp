// Navigation speed on a level the size of our largest: 100 m x 100 m with 200 obstacles.
//
// Goals: a path query across the level under 50 us, the mesh build under 100 ms, one frame of 200
// agents under 0.2 ms, and no heap allocation in steady agent stepping. The last one is counted by
// the global allocation functions of this binary (bench/counting_allocator.cpp).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "counting_allocator.h"
#include "platform/engine/navigation/nav_agent.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {
namespace {

constexpr float kLevelSize = 100.0f;
constexpr int kObstacles = 200;
constexpr int kAgents = 200;
constexpr float kDt = 1.0f / 60.0f;

// A small fixed generator so the level is the same on every machine and library.
struct Lcg {
  uint64_t state;
  float Next01() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};

NavMeshGeometry Level() {
  NavMeshGeometry g;
  g.floors.push_back({{kLevelSize * 0.5f, -0.25f, kLevelSize * 0.5f}, {kLevelSize * 0.5f, 0.25f, kLevelSize * 0.5f}});
  Lcg rng{12345};
  for (int i = 0; i < kObstacles; ++i) {
    // Crates, low covers and wall pieces, turned any way.
    Vector3 half{rng.Range(0.4f, 3.0f), rng.Range(0.5f, 1.5f), rng.Range(0.25f, 1.5f)};
    Vector3 centre{rng.Range(2.0f, kLevelSize - 2.0f), half.y, rng.Range(2.0f, kLevelSize - 2.0f)};
    g.obstacles.push_back(NavMeshBox::Yawed(centre, half, rng.Range(0.0f, 180.0f)));
  }
  return g;
}

const NavMesh& LevelMesh() {
  static NavMesh mesh = [] {
    NavMesh m;
    m.Build(Level(), {}, NavMeshCacheUse::Bypass);
    return m;
  }();
  return mesh;
}

// A point on the mesh near (x, z).
Vector3 OnMesh(const NavMesh& mesh, float x, float z) {
  NavMeshHit hit;
  mesh.SamplePosition({x, 0, z}, 5.0f, hit);
  return hit.position;
}

void BM_NavMeshBuild(benchmark::State& state) {
  const NavMeshGeometry level = Level();
  NavMesh mesh;
  int polygons = 0;
  for (auto _ : state) {
    NavMeshBuildResult r = mesh.Build(level, {}, NavMeshCacheUse::Bypass);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
    polygons = r.polygonCount;
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = mesh.tileCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildFromCache(benchmark::State& state) {
  const NavMeshGeometry level = Level();
  NavMesh mesh;
  mesh.Build(level);
  for (auto _ : state) {
    NavMeshBuildResult r = mesh.Build(level);
    if (!r.fromCache) state.SkipWithError("not served from the cache");
  }
  NavMesh::ClearCache();
}
BENCHMARK(BM_NavMeshBuildFromCache)->Unit(benchmark::kMicrosecond);

void BM_NavMeshPathAcrossLevel(benchmark::State& state) {
  const NavMesh& mesh = LevelMesh();
  // Corner to corner and side to side, both ways: 70 to 140 m routes through the obstacles.
  std::vector<std::pair<Vector3, Vector3>> queries;
  Lcg rng{777};
  for (int i = 0; i < 64; ++i) {
    float a = rng.Range(1.0f, 15.0f), b = rng.Range(1.0f, kLevelSize - 1.0f);
    float c = rng.Range(kLevelSize - 15.0f, kLevelSize - 1.0f), d = rng.Range(1.0f, kLevelSize - 1.0f);
    if (i % 2 == 0)
      queries.push_back({OnMesh(mesh, a, b), OnMesh(mesh, c, d)});
    else
      queries.push_back({OnMesh(mesh, b, c), OnMesh(mesh, d, a)});
  }
  NavMeshPath path;
  for (const auto& q : queries) mesh.CalculatePath(q.first, q.second, path);  // grows the path once
  size_t next = 0;
  int64_t corners = 0, complete = 0, calls = 0;
  double length = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const auto& q = queries[next];
    next = (next + 1) % queries.size();
    const uint64_t before = static_cast<uint64_t>(bench::Allocations());
    mesh.CalculatePath(q.first, q.second, path);
    allocations += static_cast<uint64_t>(bench::Allocations()) - before;
    corners += path.cornerCount();
    complete += path.status() == NavMeshPathStatus::PathComplete;
    length += path.length();
    ++calls;
  }
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(calls);
  state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(calls);
  state.counters["metres"] = length / static_cast<double>(calls);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("a warm path query allocated on the heap");
}
BENCHMARK(BM_NavMeshPathAcrossLevel)->Unit(benchmark::kMicrosecond);

void BM_NavMeshRaycast(benchmark::State& state) {
  const NavMesh& mesh = LevelMesh();
  std::vector<std::pair<Vector3, Vector3>> rays;
  Lcg rng{99};
  for (int i = 0; i < 64; ++i) {
    Vector3 a = OnMesh(mesh, rng.Range(5, 95), rng.Range(5, 95));
    rays.push_back({a, a + Vector3{rng.Range(-10, 10), 0, rng.Range(-10, 10)}});
  }
  NavMeshHit hit;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.Raycast(rays[next].first, rays[next].second, hit));
    next = (next + 1) % rays.size();
  }
}
BENCHMARK(BM_NavMeshRaycast)->Unit(benchmark::kMicrosecond);

// 200 agents shuttling between far points of the level: each gets the opposite point once it
// arrives, so the frame includes the occasional new path as a running game does.
struct Crowd {
  NavAgentSystem system{LevelMesh()};
  std::vector<NavAgentId> ids;
  std::vector<std::pair<Vector3, Vector3>> ends;
  std::vector<bool> outward;
  int64_t replans = 0;

  Crowd() {
    const NavMesh& mesh = LevelMesh();
    Lcg rng{4242};
    for (int i = 0; i < kAgents; ++i) {
      Vector3 a = OnMesh(mesh, rng.Range(2, 30), rng.Range(2, 98));
      Vector3 b = OnMesh(mesh, rng.Range(70, 98), rng.Range(2, 98));
      NavAgentParams p;
      p.speed = rng.Range(1.5f, 4.0f);
      p.stoppingDistance = 0.3f;
      ids.push_back(system.CreateAgent(a, p));
      ends.push_back({a, b});
      outward.push_back(true);
      system.Find(ids.back())->SetDestination(b);
    }
  }
  void Frame() {
    system.Step(kDt);
    for (size_t i = 0; i < ids.size(); ++i) {
      NavAgentCore* a = system.Find(ids[i]);
      if (a->pathPending() || a->remainingDistance() > a->stoppingDistance()) continue;
      outward[i] = !outward[i];
      a->SetDestination(outward[i] ? ends[i].second : ends[i].first);
      ++replans;
    }
  }
};

void BM_NavAgents200Step(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 120; ++i) crowd.Frame();  // first paths planned, everyone up to speed
  crowd.replans = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    crowd.Frame();
    ++frames;
  }
  state.counters["agents"] = kAgents;
  state.counters["replans_per_frame"] = static_cast<double>(crowd.replans) / static_cast<double>(frames);
}
BENCHMARK(BM_NavAgents200Step)->Unit(benchmark::kMicrosecond);

void BM_NavAgents200StepAllocations(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 120; ++i) crowd.Frame();
  uint64_t allocations = 0;
  int64_t frames = 0;
  crowd.replans = 0;
  for (auto _ : state) {
    const uint64_t before = static_cast<uint64_t>(bench::Allocations());
    crowd.Frame();
    allocations += static_cast<uint64_t>(bench::Allocations()) - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["replans"] = static_cast<double>(crowd.replans);
  if (allocations != 0) state.SkipWithError("agent stepping allocated on the heap");
}
BENCHMARK(BM_NavAgents200StepAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace redoubt
