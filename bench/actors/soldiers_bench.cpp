// Graph-AI soldiers engaged in a fight: 100 AI_Soldier copies (the shipped template and soldier
// brain), two sides of 50 facing each other across an arena of low and tall covers, after a
// minute of fighting (they have seen each other, found covers and are firing, and what a fight
// makes grow has grown: each character's event lists to the fight's largest bursts, Bullet's kept
// blocks to its tree's rebalancing, in about sixty allocations in all). One benchmark
// iteration is one whole frame of the world: interpreters, actors, AI movement, motors, guns,
// alerts and physics. Counters: heap allocations per steady frame; the bytes and allocations one
// character's interpreter state costs when it is set up with the soldier brain.
//
// REDOUBT_TRACE_ALLOCATIONS=1 prints where the measured frames still allocate. Instructions of the
// measured frames alone: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' (see below).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/ai_controller.h"
#include "counting_allocator.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/state.h"
#include "platform/engine.h"
#include "platform/kit/gun.h"

namespace redoubt {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPerSide = 50;

// A 60 x 60 m arena: a row of low and tall covers on each side of the middle line.
std::string ArenaText() {
  std::string objects = R"({"name": "Floor", "layer": 0, "position": [0, -0.1, 0],
    "components": [{"type": "BoxCollider", "fields": {"size": [60, 0.2, 60]}}]})";
  for (int side = 0; side < 2; ++side) {
    const float z = side == 0 ? -6.0f : 6.0f;
    const int yaw = side == 0 ? 0 : 180;
    for (int i = 0; i < 10; ++i) {
      const float x = -27.0f + 6.0f * static_cast<float>(i);
      const bool tall = i % 3 == 1;
      const std::string h = tall ? "2.2" : "1", c = tall ? "1.1" : "0.5";
      objects += R"(, {"name": "Cover", "layer": 8, "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
                 R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "components": [
        {"type": "Cover", "fields": {"Size": [2.5, )" + h + R"(, 0.5], "Center": [0, )" + c + R"(, 0]}},
        {"type": "BoxCollider", "fields": {"size": [2.5, )" + h + R"(, 0.5], "center": [0, )" + c + R"(, 0]}}]})";
    }
  }
  return R"({"name": "Bench_Soldiers", "navigation": {"agentRadius": 0.35, "cellSize": 0.2}, "objects": [)" + objects +
         "]}";
}

struct Fight {
  std::vector<Actor*> soldiers;
  // Looked up once: the bench's own upkeep is not part of the frame it measures.
  std::vector<kit::CharacterHealth*> healths;

  Fight() {
    World::Reset();
    Content::SetRoot(REDOUBT_CONTENT_DIR);
    Random::InitState(7);
    std::vector<std::string> errors;
    if (!SceneManager::LoadSceneFromText(ArenaText(), "Bench_Soldiers", LoadSceneMode::Single, &errors)) std::abort();
    GameObject* soldier = Templates::Get("AI_Soldier");
    if (!soldier) std::abort();
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kPerSide; ++i) {
        const float x = -27.0f + 1.1f * static_cast<float>(i);
        const float z = (side == 0 ? -14.0f : 14.0f) + static_cast<float>(i % 3);
        GameObject* go = Instantiate(soldier, {x, 0, z}, Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0));
        Actor* actor = go->GetComponent<Actor>();
        actor->Side = side + 1;
        soldiers.push_back(actor);
        healths.push_back(go->GetComponent<kit::CharacterHealth>());
      }
    }
    for (int i = 0; i < 3600; ++i) Frame();  // a minute: sighted, in cover, firing
  }
  ~Fight() { World::Reset(); }

  [[gnu::noinline]] void Frame() {
    // Endless ammunition, and nobody dies: the fight stays a fight for as long as it is measured.
    for (kit::CharacterHealth* h : healths)
      if (h) h->Health = h->MaxHealth;
    for (Actor* a : soldiers)
      if (const kit::WeaponDescription* w = a->Weapon())
        if (kit::Gun* g = w->Gun.get()) g->TotalBulletCount = 1000;
    World::Frame(kDt);
  }

  // The measured frames, apart from the warm-up ones, for instruction counts of steady frames only:
  // valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' actors_bench --benchmark_filter=Fight
  // Its own code, which the compiler may neither fold together with Frame (the warm-up's frames
  // would then count as measured ones) nor leave by a jump into Frame (callgrind would stop
  // counting there).
  [[gnu::noinline]] void MeasuredFrame() {
    Frame();
    benchmark::ClobberMemory();
  }

  int Firing() const {
    int n = 0;
    for (const Actor* a : soldiers)
      if (const kit::CharacterMotor* m = a->Motor()) n += m->IsAiming() ? 1 : 0;
    return n;
  }
  int InCover() const {
    int n = 0;
    for (const Actor* a : soldiers) n += a->Cover() ? 1 : 0;
    return n;
  }
};

void BM_HundredSoldiersFightOneFrame(benchmark::State& st) {
  Fight fight;
  const bool trace = std::getenv("REDOUBT_TRACE_ALLOCATIONS") != nullptr;
  long long frames = 0;
  bench::TraceAllocations(trace);
  const long long before = bench::Allocations();
  for (auto _ : st) {
    fight.MeasuredFrame();
    ++frames;
  }
  const long long allocations = bench::Allocations() - before;
  bench::TraceAllocations(false);
  if (trace) bench::ReportTracedAllocations();
  st.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  st.counters["aiming"] = fight.Firing();
  st.counters["in_cover"] = fight.InCover();
}
// A fixed count of frames: the fight changes as it goes on (more soldiers settle in cover), so
// every run, and callgrind's, measures the same fifty seconds of it.
BENCHMARK(BM_HundredSoldiersFightOneFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_InterpreterStateSetUp(benchmark::State& st) {
  Fight fight;
  AIController* controller = fight.soldiers.front()->gameObject()->GetComponent<AIController>();
  const ai::Brain* brain = controller->Brain.get();
  long long allocations = 0, bytes = 0, count = 0;
  for (auto _ : st) {
    // The state's own record counts: the controller holds it, but it is part of what a character costs.
    const long long a0 = bench::Allocations(), b0 = bench::AllocatedBytes();
    auto* state = new ai::State();
    state->Setup(brain, fight.soldiers.front());
    allocations += bench::Allocations() - a0;
    bytes += bench::AllocatedBytes() - b0;
    ++count;
    st.PauseTiming();
    delete state;
    st.ResumeTiming();
  }
  st.counters["allocs_per_setup"] = static_cast<double>(allocations) / static_cast<double>(count);
  st.counters["bytes_per_setup"] = static_cast<double>(bytes) / static_cast<double>(count);
  st.counters["of_which_state_record"] = static_cast<double>(sizeof(ai::State));
}
BENCHMARK(BM_InterpreterStateSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt
