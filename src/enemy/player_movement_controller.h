#pragma once
// PlayerMovementController: moves a waypoint-AI enemy over the navigation mesh. Despite its name it
// drives an enemy ("player" is the controlled character). The first trip sprints to `initialPoint`;
// at a spot the enemy stands, crouches or hides in low cover (`onReachState`); after a cover stay
// or the start of a reload it picks its next move: another free spot (walking), a posture change
// or cover again. Spots are reserved through `waypointManager`, so no two enemies share one.
//
// It tells the brain when the enemy may engage (`getEngaged`, written while standing or crouching
// at the spot, cleared in low cover) and when it may reload (`canReload`), and it picks the
// locomotion animation from where the spot lies relative to the enemy.
//
// Patrol mode (`DefaultStandalone`): only the WaypointWalker runs until the human player's first
// shot (with `attackPlayerOnFire` and an `initialPoint`), plus 0.5 s.
//
// Move states: Move → (arrival) onReachState; Idle / Crouched / StayIdle / LowCover → (reload start)
// a state of toShiftStates; LowCover → (end of the stay) a state of possibleStatesOnExitCover.
// A change to Move takes a random free spot; with none free the enemy keeps its spot (and arrives
// there again at once). Death stops everything for good; the dead enemy keeps its spot.

#include <string>
#include <vector>

#include "enemy/ai_enums.h"
#include "session/enemy_set_up.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace redoubt {

class TargetSpot;
class AIWaypointsManager;
class AIBrain;
class AIBrainAnimationsController;
class WaypointWalker;
class NavMeshAgent;
class LineRenderer;

/// One weapon model of an enemy; only the one of the enemy's weapon type is shown.
struct WeaponsConfigsNpcs {
  WeaponType weaponType = WeaponType::Rifle;
  Ref<GameObject> Model;
};

class PlayerMovementController : public Component, public EnemySetUpTarget {
 public:
  // Set by the level at spawn ------------------------------------------------------------------------
  WeaponType WeaponType_Player = WeaponType::Rifle;
  std::vector<WeaponsConfigsNpcs> NpcWeaponConfigs;
  /// First combat spot; its cover flags and facing are used at every spot.
  Ref<TargetSpot> initialPoint;
  /// Move state taken on reaching a spot.
  playerMoveState onReachState = playerMoveState::Idle;
  /// Choices after a reload starts (none: the enemy stays as it is).
  std::vector<playerMoveState> toShiftStates;
  /// Choices when a cover stay ends (none: a new stay begins).
  std::vector<playerMoveState> possibleStatesOnExitCover;

  // State ------------------------------------------------------------------------------------------
  playerMoveState currentMoveState = playerMoveState::Move;
  /// The last state asked for.
  playerMoveState previousState = playerMoveState::Move;
  /// Agent speeds, metres per second.
  float sprintSpeed = 1.0f;
  float walkSpeed = 1.0f;
  /// The first trip sprints; every later trip walks.
  bool isSprinting = true;
  /// Cover stay = a random whole number of seconds from minStayTime up to but excluding
  /// maximumStayTime (equal bounds: minStayTime).
  int minStayTime = 1;
  int maximumStayTime = 2;
  /// Seconds of the current cover stay (redrawn at start and by every cover reset) and spent in it.
  float coverStayTime = 3.0f;
  float currentCoverStayTime = 0.0f;
  /// The spot this enemy holds.
  Ref<TargetSpot> currentSpot;
  /// Destination of the current trip (world metres).
  Vector3 toMovePoint;
  /// Locomotion animation to show.
  AnimationStates currentLocomotionState = AnimationStates::Idle;
  /// Farther from the destination than the agent's stopping distance.
  bool isMoving = false;
  bool isInCover = false;
  bool hasCalculatingCoverConstrains = false;
  bool isCoverStayTimEnded = false;
  bool isCoverRotationCompleted = false;
  /// The brain may reload.
  bool canReload = false;
  /// Turn to face along the path (cleared by the brain when it first fires).
  bool canLookSteeringTarget = true;
  /// On a trip, and for 1 s after arriving.
  bool canfollow = false;
  /// Alive; cleared by OnPlayerDeath.
  bool isPlayerActive = true;
  /// Patrol until the human player fires.
  bool attackPlayerOnFire = false;
  /// Start in patrol mode (the level sets it); while IsStandalone the controller does nothing.
  bool DefaultStandalone = false;
  bool IsStandalone = false;
  /// The patrol component.
  Ref<WaypointWalker> WanderComponent;
  /// Shown once when the enemy stops patrolling.
  Ref<GameObject> PlayerAlert;
  bool PlayerAlertShown = false;
  /// Markers swapped by OnZoomedInOut.
  Ref<GameObject> hudNavigationPivot;
  Ref<GameObject> playerFocusEffect;
  /// Spot reservations of the wave.
  Ref<AIWaypointsManager> waypointManager;
  Ref<NavMeshAgent> navmeshAgent;
  Ref<AIBrain> AIBrainsController;
  Ref<AIBrainAnimationsController> AIBrainsAnimationsController;
  /// Optional debug line along the agent's path.
  Ref<LineRenderer> linerenderPath;
  /// The human player's character; informational.
  Ref<Transform> playerTransform;
  /// Rate of RotateTowards (per second).
  float RotationSpeed = 1.0f;
  /// The fire controller listens (ExitSequences); nothing raises it.
  Event<> OnTakingCover;

  // Operations -------------------------------------------------------------------------------------
  /// Schedules a change to `preferredMoveState` for the next frame, records it and resets the cover
  /// bookkeeping.
  void SetUpNewMoveState(playerMoveState preferredMoveState);
  /// A reload started: unless moving, schedules a random state of toShiftStates (after 1 s when it
  /// and the previous request are both Move, else the next frame) and records it.
  void SetUpNewMoveState();
  /// The scheduled change: after `wait` seconds (scaled) `newState` becomes current; a change to Move
  /// takes a random free spot and walks there. Does nothing once the enemy is dead.
  Routine DelayedStateShift(playerMoveState newState, float wait);
  /// Heads for `newSpot`: releases the current spot, takes and reserves the new one. Null: nothing.
  void RegisterNewSpot(TargetSpot* newSpot);
  /// Clears the cover flags and draws a new coverStayTime.
  void ResetCoverValues();
  /// The arrival test: true when the agent is within its stopping distance of `destination`
  /// (straight line). Sets isMoving and turns along the path while away; stops the agent and
  /// clears canfollow 1 s later on arrival.
  bool IsWaypoinReached(NavMeshAgent* agent, Vector3 destination);
  /// Picks the locomotion animation for moving toward `point` (world metres) by its dominant local
  /// axis: ±x strafes, ±z forward/backward, y leaves it as it is.
  void WherePointLies(Vector3 point);
  /// The human player fired: ends patrol mode (needs initialPoint) and stops listening.
  void ActivePlayerOnPlayerFire();
  /// Shows the alert once, disables the patrol and clears IsStandalone 0.5 s later (scaled).
  void DisableStandalone();
  /// With attackPlayerOnFire: the move state becomes Idle, and a trip under way stops there (the
  /// enemy attacks from where it is).
  void ChangeStateToAttackPlayer();
  /// The enemy died: stops for good and plays the death.
  void OnPlayerDeath();
  /// While the enemy's Character_Health is above 0: the navigation marker when zoomed out, the
  /// focus effect when zoomed in.
  void OnZoomedInOut(bool status);
  void DisableHud();
  /// Tweens the enemy to the current spot's rotation (0.5 s) and position (0.2 s), when it stands
  /// within 1 m of the spot; farther away it stays where it is. (Low cover taken farther away
  /// walks to the spot first.)
  void AlighnPlayerNormalToCover();
  /// While canLookSteeringTarget: faces the agent's next steering point on the horizontal plane.
  void LookAtSteeringTarget();
  /// One slerp step toward `target`'s rotation, factor 3 × frame time.
  void SmoothRotate(Transform* target);
  /// One lerp step of `from`'s rotation toward looking at `to`, factor RotationSpeed × frame time.
  void RotateTowards(Transform* from, Transform* to);
  /// Destroys the enemy after 2 s / at once.
  void DestroyMe();
  void DestroyObject();

  /// The level's set-up of an enemy it creates (waypoint_ai_set_up.cpp): this controller's spots,
  /// states, weapon, patrol flag and target; the patrol's state and route; the fire controller's
  /// burst count (on this object or below); the brain's target; the animation layers' controller
  /// and left-hand grip.
  void ApplySetUp(const EnemySetUp& setUp) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine ClearFollowLater();
  Routine EndStandaloneLater();
  void EngageBrain(bool engaged);
  Animator* BodyAnimator() const;
  ListenerId firedListener_ = 0;
  ListenerId reloadListener_ = 0;
  ListenerId diedListener_ = 0;
  Ref<AIBrain> subscribedBrain_;
  RoutineHandle clearFollow_;
  TweenHandle alignRotation_;
  TweenHandle alignPosition_;
  std::vector<Vector3> corners_;  // reused by the debug line
};

}  // namespace redoubt
