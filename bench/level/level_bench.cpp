// One frame of a level in combat: the Bench_Combat scene (content/scenes/Bench_Combat.json) — the
// session controller, the player with the kit motor, health and hit zones, the impact pools, and a
// single wave of 50 enemies made from the templates (rifles, pistols, shotguns, snipers, launchers)
// that walk to their spots and fire at the player. The player cannot die (its health is huge), nor
// can the enemies (theirs is made huge when they appear), so the fight never ends.
//
// Warm-up: until the pools are filled and every enemy has started firing, then a further stretch so
// that the pools' rings have been round and every weapon has fired, reloaded and moved on. Then the
// measured loop, one iteration a frame at 60 frames per second.
//
// Goal: under 0.3 ms a frame on one core, and no heap allocation per frame once the pools are filled
// ("a shot creates no objects"). Counters: allocs/frame (shared counting allocator), firing (mean
// number of enemies in a fire sequence per measured frame), player_damage/s (the health the player
// lost per game second while measured: the shots land). With REDOUBT_TRACE_ALLOCATIONS=1 each run
// of the measured loop prints its allocation count and the stacks they came from to stderr.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "counting_allocator.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/character_health.h"
#include "enemy/impacts_pool_manager.h"
#include "platform/engine.h"
#include "platform/kit.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct CombatLevel {
  bool ok = false;
  std::vector<AIFireBrain*> guns;  // the enemies' fire controllers
  kit::CharacterHealth* playerHealth = nullptr;
  LevelManager* level = nullptr;

  CombatLevel() {
    World::Reset();
    Content::SetRoot(REDOUBT_BENCH_CONTENT);
    if (!SceneManager::LoadSceneImmediate("Bench_Combat")) {
      std::fprintf(stderr, "Bench_Combat did not load cleanly\n");
      return;
    }
    if (GameObject* player = GameObject::Find("Player")) playerHealth = player->GetComponent<kit::CharacterHealth>();

    // Until the wave's enemies exist and every one of them has begun a fire sequence.
    int frames = 0;
    for (; frames < 60 * 60; ++frames) {
      World::Frame(kFrame);
      // The level's object is active from the session controller's first frame on.
      if (!level)
        if (GameObject* go = GameObject::Find("Bench_Level")) level = go->GetComponent<LevelManager>();
      if (guns.empty() && level && level->aliveEnemyCount == 50) Collect();
      if (guns.size() == 50 && ImpactsPoolManager::instance && ImpactsPoolManager::instance->isFilled() && AllStarted())
        break;
    }
    if (guns.size() != 50 || !AllStarted()) {
      std::fprintf(stderr, "after %d frames: %zu enemies found, not all of them firing\n", frames, guns.size());
      return;
    }
    // Twenty more seconds: bursts, reloads, spot changes, the pools' rings reused many times.
    for (int i = 0; i < 20 * 60; ++i) World::Frame(kFrame);
    ok = true;
  }

  void Collect() {
    guns.clear();
    for (const auto& root : SceneManager::GetActiveScene()->roots())
      Walk(root.get());
    // Nor can the enemies die: their bullets strike one another's hit zones as they would in a
    // level, and the wave would thin out. Their damage, hit reactions and notifications still run.
    if (guns.size() == 50)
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
  bool AllStarted() {
    for (AIFireBrain* gun : guns)
      if (!started_[gun]) started_[gun] = gun->executingFireSequence || gun->isFiringNow;
    for (AIFireBrain* gun : guns)
      if (!started_[gun]) return false;
    return true;
  }
  int Firing() const {
    int n = 0;
    for (AIFireBrain* gun : guns) n += gun->executingFireSequence ? 1 : 0;
    return n;
  }

 private:
  std::unordered_map<AIFireBrain*, bool> started_;
};

CombatLevel& Level() {
  static CombatLevel level;
  return level;
}

void LevelCombatFrame(benchmark::State& state) {
  CombatLevel& level = Level();
  if (!level.ok) {
    state.SkipWithError("the combat level did not reach 50 firing enemies");
    return;
  }
  const float healthBefore = level.playerHealth ? level.playerHealth->Health : 0.0f;
  const float timeBefore = Time::time();
  long long firing = 0;
  // REDOUBT_TRACE_ALLOCATIONS=1: record where the measured frames allocate, reported to stderr.
  const char* trace = std::getenv("REDOUBT_TRACE_ALLOCATIONS");
  const bool tracing = trace && std::strcmp(trace, "1") == 0;
  if (tracing) bench::TraceAllocations(true);
  const long long before = bench::Allocations();
  for (auto _ : state) {
    World::Frame(kFrame);
    firing += level.Firing();  // 50 flags read: nothing beside a frame
  }
  const long long allocations = bench::Allocations() - before;
  if (tracing) {
    bench::TraceAllocations(false);
    std::fprintf(stderr, "=== %lld allocations in %lld measured frames\n", allocations,
                 static_cast<long long>(state.iterations()));
    bench::ReportTracedAllocations();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
  state.counters["firing"] = benchmark::Counter(static_cast<double>(firing) / frames);
  const float seconds = Time::time() - timeBefore;
  if (level.playerHealth && seconds > 0)
    state.counters["player_damage/s"] = benchmark::Counter((healthBefore - level.playerHealth->Health) / seconds);
  state.counters["alive"] = benchmark::Counter(level.level ? level.level->aliveEnemyCount : 0);
}
BENCHMARK(LevelCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt
