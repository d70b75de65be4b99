// PlayerMovementController::ApplySetUp: a level's set-up of an enemy created from a template,
// passed on to each waypoint-AI component it is for. The enemy is still inactive: no component has
// woken, so each is found on the enemy itself (the fire controller on it or below it).

#include "enemy/ai_brain.h"
#include "enemy/ai_brain_animations_controller.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/ai_waypoints_manager.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_movement_controller.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine/animation/animator.h"

namespace redoubt {
namespace {

// The roster's enumerations carry the same numbers as the waypoint AI's (both are stored forms).
template <class To, class From>
To Same(From value) {
  return static_cast<To>(static_cast<int32_t>(value));
}

AIFireBrain* FindFireBrain(const GameObject* object) {
  if (!object) return nullptr;
  if (AIFireBrain* fire = object->GetComponent<AIFireBrain>()) return fire;
  for (auto& child : object->children())
    if (AIFireBrain* fire = FindFireBrain(child.get())) return fire;
  return nullptr;
}

}  // namespace

void PlayerMovementController::ApplySetUp(const EnemySetUp& setUp) {
  GameObject* enemy = gameObject();
  waypointManager = Ref<AIWaypointsManager>(dynamic_cast<AIWaypointsManager*>(setUp.waypointManager));
  initialPoint = Ref<TargetSpot>(dynamic_cast<TargetSpot*>(setUp.initialPoint));
  onReachState = Same<playerMoveState>(setUp.onReachState);
  toShiftStates.clear();
  for (auto s : setUp.toShiftStates) toShiftStates.push_back(Same<playerMoveState>(s));
  WeaponType_Player = Same<WeaponType>(setUp.weaponType);

  if (setUp.standAlone) {
    if (WaypointWalker* walker = enemy->GetComponent<WaypointWalker>()) {
      walker->DefaultState = Same<WaypointWalker::state>(setUp.wanderState);
      if (auto* group = dynamic_cast<MWaypointGroup*>(setUp.wanderWayPointGroup))
        walker->WayPointGroup = Ref<MWaypointGroup>(group);
    }
    DefaultStandalone = true;
  }

  if (AIFireBrain* fire = FindFireBrain(enemy)) {
    fire->minBurstSequences = setUp.burstSequences;
    fire->maxBursetSequences = setUp.burstSequences;
  }

  Ref<Transform> target(setUp.player);
  playerTransform = target;
  if (AIBrain* brain = enemy->GetComponent<AIBrain>()) brain->potentialTarget = target;

  if (AIBrainAnimationsController* animations = enemy->GetComponent<AIBrainAnimationsController>()) {
    if (setUp.animatorOverride) {
      // The animations controller finds its animator when it wakes; until then it is the one on the
      // enemy's own object.
      Animator* animator = animations->brainAnimationsController.get();
      if (!animator) animator = enemy->GetComponent<Animator>();
      if (animator) animator->SetRuntimeAnimatorController(setUp.animatorOverride);
    }
    animations->UseIk = setUp.useIk;
  }
}

}  // namespace redoubt
