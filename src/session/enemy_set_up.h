#pragma once
// EnemySetUp: what the level roster hands to an enemy it creates from a template — the set-up of one
// enemy classification (LevelManager::SetUpEnemyClassification, steps 3 and 5 to 8).
//
// The waypoint AI that receives it belongs to the enemy subsystem, which builds on the session; its
// locomotion controller implements `EnemySetUpTarget` and passes each part on to the component it
// is for (locomotion, patrol, fire control, brain, animation layers). An enemy without one takes no
// set-up and is still counted and registered.

#include <cstdint>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/transform.h"
#include "session/level_manager.h"

namespace redoubt {

struct EnemySetUp {
  /// Spot reservations of the wave (an `AIWaypointsManager`), the first spot (a `TargetSpot`).
  Object* waypointManager = nullptr;
  Object* initialPoint = nullptr;
  LevelManager::playerMoveState onReachState = LevelManager::playerMoveState::Move;
  std::vector<LevelManager::playerMoveState> toShiftStates;
  LevelManager::WeaponType weaponType = LevelManager::WeaponType::Rifle;
  /// Start in patrol mode, with this walker state and route (an `MWaypointGroup`, or none). The
  /// roster has already turned a missing route or `Idle` into `Idle` and kept the route only for
  /// `Wandering`.
  bool standAlone = false;
  LevelManager::state wanderState = LevelManager::state::Idle;
  Object* wanderWayPointGroup = nullptr;
  /// Bursts per fire sequence (minimum and maximum alike).
  int32_t burstSequences = 0;
  /// The human player's character: the enemy's target.
  Transform* player = nullptr;
  /// Replaces the animation controller of the enemy's animator when set.
  RuntimeAnimatorController animatorOverride;
  /// The left-hand grip of the animation layers.
  bool useIk = false;
};

class EnemySetUpTarget {
 public:
  /// Takes the set-up; called once, before the enemy is activated.
  virtual void ApplySetUp(const EnemySetUp& setUp) = 0;

  /// The first component of `object` that implements this, or nullptr.
  static EnemySetUpTarget* FindOn(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
      if (auto* t = dynamic_cast<EnemySetUpTarget*>(c.get())) return t;
    return nullptr;
  }

 protected:
  ~EnemySetUpTarget() = default;
};

}  // namespace redoubt
