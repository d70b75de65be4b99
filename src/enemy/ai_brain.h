#pragma once
// AIBrain: the small state machine of a waypoint-AI enemy that decides whether it fires, reloads or
// holds fire. "Player" in its names is the enemy itself.
//
// Every frame (while the enemy lives), by `currentState`:
//   Firing      — starts a fire sequence when the fire controller has none requested, and stops
//                 the enemy turning along its path; raises OnEngagedEvents.
//   FiringIdle  — holds fire.
//   Reloading   — where the locomotion controller allows it (`canReload`, not in cover) a reload
//                 runs for the fire controller's `reloadTime` (scaled); its start raises
//                 OnReloadEndEvents (the locomotion controller picks its next move, the animation
//                 controller plays the reload); its end sets `getEngaged`. In cover a running
//                 reload is abandoned; while `canReload` is clear it pauses.
//   Died        — nothing.
// Then, unless a reload runs, the state follows the engagement wish: Firing with `getEngaged`,
// FiringIdle without. The locomotion controller writes `getEngaged` while the enemy stands,
// crouches or hides at its spot; the end of a fire sequence moves the brain to one of
// `onFreExitStates` with `getEngaged` cleared.
//
// After OnPlayerDeath the brain only keeps the shooting layers off; there is no way back.

#include <vector>

#include "enemy/ai_enums.h"
#include "platform/engine.h"

namespace redoubt {

class AIFireBrain;
class AIBrainAnimationsController;
class PlayerMovementController;

class AIBrain : public Component {
 public:
  /// Reload duration used when no fire controller is known (seconds; the fire controller's default).
  static constexpr float DefaultReloadTime = 1.0f;

  /// State taken before the first frame.
  AIStates initialState = AIStates::Firing;
  AIStates currentState = AIStates::Firing;
  /// Seconds spent in the running reload; 0 when a reload starts and in the other states.
  float currentReloadTime = 1.0f;
  bool isReloading = false;
  /// The engagement wish (see above).
  bool getEngaged = false;
  /// The enemy is alive; cleared by OnPlayerDeath.
  bool isPlayerActive = true;
  /// Informational: set by OnTakeCover, cleared by OnExitCover.
  bool isInCover = false;
  /// States to choose from (uniformly) when a fire sequence ends; FiringIdle when empty.
  std::vector<AIStates> onFreExitStates;
  /// The human player's character (set by the level at spawn); informational.
  Ref<Transform> potentialTarget;
  /// The fire controller on this object or below (looked up 1 s after start).
  Ref<AIFireBrain> shootingController;
  /// The animation layer controller and the locomotion controller of this object (found at start).
  Ref<AIBrainAnimationsController> AIBrainsAnimationsController;
  Ref<PlayerMovementController> playerMotor;

  /// Raised every frame spent firing.
  Event<> OnEngagedEvents;
  /// Raised when a reload starts (the name is historical).
  Event<> OnReloadEndEvents;
  /// Raised once, by OnPlayerDeath.
  Event<> OnPlayerDied;

  /// The enemy's own death: clears isPlayerActive and raises OnPlayerDied (stops the fire sequence
  /// and the locomotion, plays the death). Only the first call counts. Wired to the enemy's
  /// Character_Health.onDieEvent in the enemy templates.
  void OnPlayerDeath();
  void OnTakeCover() { isInCover = true; }
  void OnExitCover() { isInCover = false; }
  /// A fire sequence ended: a random entry of onFreExitStates becomes current; getEngaged clears.
  void UpdateCurrentStateOnExitAttack();
  /// Finds the fire controller on this object or its descendants.
  void GetFireBrain();

  void Start() override;
  void Update() override;
};

}  // namespace redoubt
