// The heaviest fight a Snow level can hold: the Bench_Combat scene's wave of 50 waypoint enemies
// firing at the player, and 50 graph-AI soldiers (the AI_Soldier template, a third each with the
// soldier, sniper and rusher brains) engaging him as well, from their own line behind the
// waypoint enemies. Nobody dies and nobody runs dry, so the fight stays a fight while it is
// measured: every health is made huge (a launcher's blast among the soldiers' rows would otherwise
// kill a few of them, and a death is no steady frame). One iteration is one whole frame at 60 frames
// per second; a run is 20,000 frames (five and a half minutes of the fight, after the warm-up), so
// that rare events — a missile's strike among the soldiers, a volley of hits, a soldier's
// relocation — are in the count.
//
// Goal: at most 0.5 ms a frame on one core, and no heap allocation per steady frame. Counters:
// allocs (heap allocations of the whole run, by the shared counting allocator) and allocs/frame,
// waypoint_firing (enemies in a fire sequence), soldiers_with_target (graph-AI soldiers that have
// the player as their target), soldiers_alive. REDOUBT_TRACE_ALLOCATIONS=1 prints where the
// measured frames still allocate.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/actor.h"
#include "actors/ai_controller.h"
#include "counting_allocator.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/character_health.h"
#include "enemy/impacts_pool_manager.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/state.h"
#include "platform/engine.h"
#include "platform/kit.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWaypointEnemies = 50;
constexpr int kSoldiers = 50;

struct SnowFight {
  bool ok = false;
  std::vector<AIFireBrain*> guns;
  std::vector<Actor*> soldiers;
  GameObject* player = nullptr;

  SnowFight() {
    World::Reset();
    Content::SetRoot(REDOUBT_BENCH_CONTENT);
    Random::InitState(7);
    if (!SceneManager::LoadSceneImmediate("Bench_Combat")) return;
    player = GameObject::Find("Player");
    if (!player) return;
    // The soldiers' side sees the player as a combat participant of side 0.
    player->AddComponent("BaseActor");

    LevelManager* level = nullptr;
    for (int frames = 0; frames < 60 * 60 && static_cast<int>(guns.size()) < kWaypointEnemies; ++frames) {
      World::Frame(kFrame);
      if (!level)
        if (GameObject* go = GameObject::Find("Bench_Level")) level = go->GetComponent<LevelManager>();
      if (level && level->aliveEnemyCount == kWaypointEnemies) Collect();
    }
    if (static_cast<int>(guns.size()) != kWaypointEnemies) {
      std::fprintf(stderr, "the wave's %d enemies did not appear\n", kWaypointEnemies);
      return;
    }
    GameObject* soldier = Templates::Get("AI_Soldier");
    if (!soldier) return;
    const char* brains[] = {"soldier", "sniper", "rusher"};
    for (int i = 0; i < kSoldiers; ++i) {
      const float x = -27.0f + 1.1f * static_cast<float>(i);
      const float z = 22.0f + static_cast<float>(i % 3);
      GameObject* go = Instantiate(soldier, {x, 0, z}, Quaternion::Euler(0, 180.0f, 0));
      go->GetComponent<AIController>()->Brain = ai::Brains::Load(brains[i % 3]);
      if (auto* health = go->GetComponent<kit::CharacterHealth>()) health->MaxHealth = health->Health = 1e9f;
      Actor* actor = go->GetComponent<Actor>();
      actor->Side = 1;
      soldiers.push_back(actor);
    }
    // A minute and a half: both AIs sighted, in cover, firing, reloading and moving on. The fifty
    // soldiers, made at once in rows, first see one another over the first minute or so as they
    // turn and move, in bursts of Spawned events that grow their event lists: a start of this set-up
    // that no level has (a wave makes a handful), so it is left out of the steady frames.
    for (int i = 0; i < 90 * 60; ++i) Frame();
    ok = ImpactsPoolManager::instance && ImpactsPoolManager::instance->isFilled();
  }
  ~SnowFight() { World::Reset(); }

  void Collect() {
    guns.clear();
    for (const auto& root : SceneManager::GetActiveScene()->roots()) Walk(root.get());
    for (AIFireBrain* gun : guns)
      if (auto* health = gun->GetComponentInParent<Character_Health>()) {
        health->MaxHealth = 1e9f;
        health->Health = 1'000'000'000;
      }
  }
  void Walk(GameObject* go) {
    if (auto* gun = go->GetComponent<AIFireBrain>()) guns.push_back(gun);
    for (const auto& child : go->children()) Walk(child.get());
  }

  void Frame() {
    for (Actor* a : soldiers) {
      if (auto* h = a->gameObject()->GetComponent<kit::CharacterHealth>()) h->Health = h->MaxHealth;
      if (const kit::WeaponDescription* w = a->Weapon())
        if (kit::Gun* g = w->Gun.get()) g->TotalBulletCount = 1000;
    }
    World::Frame(kFrame);
  }
};

void SnowFightFrame(benchmark::State& state) {
  static SnowFight fight;
  if (!fight.ok) {
    state.SkipWithError("the fight did not come together");
    return;
  }
  const char* trace = std::getenv("REDOUBT_TRACE_ALLOCATIONS");
  const bool tracing = trace && std::strcmp(trace, "1") == 0;
  if (tracing) bench::TraceAllocations(true);
  long long firing = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    fight.Frame();
    for (AIFireBrain* gun : fight.guns) firing += gun->executingFireSequence ? 1 : 0;
  }
  const long long allocations = bench::Allocations() - before;
  if (tracing) {
    bench::TraceAllocations(false);
    std::fprintf(stderr, "=== %lld allocations in %lld measured frames\n", allocations,
                 static_cast<long long>(state.iterations()));
    bench::ReportTracedAllocations();
  }
  int withTarget = 0, alive = 0;
  for (Actor* a : fight.soldiers) {
    const auto* controller = a->gameObject()->GetComponent<AIController>();
    const ai::State* s = controller ? &controller->State : nullptr;
    withTarget += s && s->Target.get() == fight.player ? 1 : 0;
    const auto* motor = a->gameObject()->GetComponent<kit::CharacterMotor>();
    alive += motor && motor->IsAlive() ? 1 : 0;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations));
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
  state.counters["waypoint_firing"] = benchmark::Counter(static_cast<double>(firing) / frames);
  state.counters["soldiers_with_target"] = benchmark::Counter(withTarget);
  state.counters["soldiers_alive"] = benchmark::Counter(alive);
}
BENCHMARK(SnowFightFrame)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt
