// LevelManager: creating one enemy from a template and setting up its waypoint AI.
//
// The AI components belong to the enemy subsystem, which builds on the session: the set-up goes to
// them through `EnemySetUpTarget` (enemy_set_up.h), which their locomotion controller implements.

#include "platform/aim_ik/aim_solver.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "session/enemy.h"
#include "session/enemy_health_link.h"
#include "session/enemy_set_up.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

AimIK* FindAimIK(const GameObject* object) {
  if (!object) return nullptr;
  if (AimIK* ik = object->GetComponent<AimIK>()) return ik;
  for (auto& child : object->children())
    if (AimIK* ik = FindAimIK(child.get())) return ik;
  return nullptr;
}

}  // namespace

void LevelManager::SetUpEnemyClassification(EnemyClassification c) {
  // 1. A template picked at random, created where the classification says.
  const int count = static_cast<int>(c.enemyPrefab.size());
  GameObject* original = count > 0 ? c.enemyPrefab[Random::Range(0, count)].get() : nullptr;
  if (!original) {
    Debug::LogWarning("Enemy classification of wave " + std::to_string(currentWaveIndex) +
                      " has no enemy template; no enemy is created.");
    return;
  }
  const Transform* at = c.instantiatePosition ? c.instantiatePosition.get() : transform();
  GameObject* enemy = Instantiate(original, at->position(), at->rotation());
  if (!enemy) return;

  // 2. Its death reaches this level.
  Ref<LevelManager> self(this);
  const bool reported = EnemyHealthHandle::FindOn(enemy).AddDeathReport(this, "OnEnemyDeath", [self] {
    if (LevelManager* level = self.get()) level->OnEnemyDeath();
  });
  if (!reported) {
    Debug::LogWarning("Enemy " + enemy->name() + " has no health that reports its death to the level.");
  }

  // 3 to 8. The waypoint AI: spots, states and weapon; the patrol; the burst length; the player
  // as target; the animation controller and the left-hand grip.
  EnemySetUp setUp;
  setUp.waypointManager = C_wave.thisWayPointManger.get();
  setUp.initialPoint = c.initialPoint.get();
  setUp.onReachState = c.onReachState;
  setUp.toShiftStates = c.toShiftStates;
  setUp.weaponType = c.WeapontType;
  setUp.standAlone = c.StandAloneOnStart;
  if (c.StandAloneOnStart) {
    const bool idles = !c.wanderWayPointGroup || c.DefaultWanderState == state::Idle;
    setUp.wanderState = idles ? state::Idle : c.DefaultWanderState;
    if (!idles && c.DefaultWanderState == state::Wandering) setUp.wanderWayPointGroup = c.wanderWayPointGroup.get();
  }
  setUp.burstSequences = c.minBurstSequences;
  setUp.player = player.get();
  setUp.animatorOverride = c.OveRideanimator;
  setUp.useIk = c.usekIk;
  if (EnemySetUpTarget* ai = EnemySetUpTarget::FindOn(enemy)) ai->ApplySetUp(setUp);

  // 4. Aim offset.
  Enemy* enemyComponent = enemy->GetComponent<Enemy>();
  if (c.isaimoffset && enemyComponent) enemyComponent->aimmultiplier = c.aimmultiplier;

  // 7. The aim solver's target is the player too.
  if (AimIK* ik = FindAimIK(enemy)) ik->solver.target = player.get();

  // 9. Awake, and known to the level and the camera.
  enemy->SetActive(true);
  RegisterEnemy(enemy);
}

}  // namespace redoubt
