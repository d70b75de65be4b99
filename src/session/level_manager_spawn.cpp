// LevelManager: creating one enemy from a template and setting up its waypoint AI.
//
// The AI components belong to the enemy subsystem, which builds on the session: they are found by
// their registered type names and their fields written by name (see level_manager.h). A write that
// a component refuses (a field it does not have, a value it cannot take) is logged as a warning
// and the set-up goes on.

#include "platform/aim_ik/aim_solver.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "session/enemy.h"
#include "session/enemy_health_link.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

Variant RefValue(const Object* o) { return ObjectRefValue{o ? o->id() : ObjectId{}}; }

/// The first component of type `typeName` on `object` or below it, active or not.
Component* FindInChildren(const GameObject* object, std::string_view typeName) {
  if (!object) return nullptr;
  if (Component* c = object->GetComponent(typeName)) return c;
  for (auto& child : object->children())
    if (Component* c = FindInChildren(child.get(), typeName)) return c;
  return nullptr;
}

AimIK* FindAimIK(const GameObject* object) {
  if (!object) return nullptr;
  if (AimIK* ik = object->GetComponent<AimIK>()) return ik;
  for (auto& child : object->children())
    if (AimIK* ik = FindAimIK(child.get())) return ik;
  return nullptr;
}

void Write(Component* component, std::string_view field, const Variant& value) {
  if (!component) return;
  std::string error;
  if (!WriteField(component, field, value, &error))
    Debug::LogWarning("Enemy set-up: " + component->typeInfo()->name + "." + std::string(field) + ": " + error);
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

  // 3. Locomotion: spots, states and weapon.
  Component* controller = enemy->GetComponent("PlayerMovementController");
  Write(controller, "waypointManager", RefValue(C_wave.thisWayPointManger.get()));
  Write(controller, "initialPoint", RefValue(c.initialPoint.get()));
  Write(controller, "onReachState", Codec<playerMoveState>::Write(c.onReachState));
  Write(controller, "toShiftStates", Codec<std::vector<playerMoveState>>::Write(c.toShiftStates));
  Write(controller, "WeaponType_Player", Codec<WeaponType>::Write(c.WeapontType));

  // 4. Aim offset.
  Enemy* enemyComponent = enemy->GetComponent<Enemy>();
  if (c.isaimoffset && enemyComponent) enemyComponent->aimmultiplier = c.aimmultiplier;

  // 5. Stand-alone patrol.
  if (c.StandAloneOnStart) {
    Component* walker = enemy->GetComponent("WaypointWalker");
    Write(walker, "DefaultState", Codec<state>::Write(c.DefaultWanderState));
    Write(controller, "DefaultStandalone", true);
    if (!c.wanderWayPointGroup || c.DefaultWanderState == state::Idle)
      Write(walker, "DefaultState", Codec<state>::Write(state::Idle));
    else if (c.DefaultWanderState == state::Wandering)
      Write(walker, "WayPointGroup", RefValue(c.wanderWayPointGroup.get()));
  }

  // 6. Burst length.
  Component* fireBrain = FindInChildren(enemy, "AIFireBrain");
  Write(fireBrain, "minBurstSequences", c.minBurstSequences);
  Write(fireBrain, "maxBursetSequences", c.minBurstSequences);

  // 7. The player is the target.
  Transform* target = player.get();
  Write(controller, "playerTransform", RefValue(target));
  Write(enemy->GetComponent("AIBrain"), "potentialTarget", RefValue(target));
  if (AimIK* ik = FindAimIK(enemy)) ik->solver.target = target;

  // 8. Animation controller and hand IK.
  if (Component* animations = enemy->GetComponent("AIBrainAnimationsController")) {
    if (c.OveRideanimator) {
      // The animations controller finds its animator when it wakes; an enemy still asleep has not
      // yet, and its animator is the one on its own object.
      Animator* animator = nullptr;
      if (auto r = ReadField(animations, "brainAnimationsController"); auto* id = r.as<ObjectRefValue>())
        animator = dynamic_cast<Animator*>(ObjectTable::Lookup(id->id));
      if (!animator) animator = enemy->GetComponent<Animator>();
      if (animator) animator->SetRuntimeAnimatorController(c.OveRideanimator);
    }
    Write(animations, "UseIk", c.usekIk);
  }

  // 9. Awake, and known to the level and the camera.
  enemy->SetActive(true);
  RegisterEnemy(enemy);
}

}  // namespace redoubt
