#pragma once
// WaypointWalker: the patrol of a waypoint-AI enemy before it joins the fight. It walks the agent
// from waypoint to waypoint in a loop (the first trip goes to the second waypoint), and at each
// arrival pauses `waitTime` seconds, looking around, with probability `stopProbability`.
//
// Enabling it takes in the children of `WayPointGroup` and fades the animator's patrol layer (3)
// in; disabling it fades the layer out and switches root motion on. The locomotion controller
// enables it for enemies that start in patrol mode and disables it when the human player fires.
// Animator bools: "Idle", "Walk", "LookAround".

#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"

namespace redoubt {

class MWaypointGroup;
class AIBrainAnimationsController;
class PlayerMovementController;
class NavMeshAgent;

class WaypointWalker : public Component {
 public:
  enum class state : int32_t { Idle = 0, Wandering = 1, Seeking = 2, OnPath = 3 };

  /// The loop to walk (scene or level).
  Ref<MWaypointGroup> WayPointGroup;
  /// The waypoints, in visiting order.
  std::vector<Ref<Transform>> waypoints;
  /// Seconds of a pause at a waypoint (scaled).
  float waitTime = 2.0f;
  /// Probability 0..1 of a pause at each arrival.
  float stopProbability = 0.5f;
  int currentWaypointIndex = 0;
  bool isWaiting = false;
  state currentState = state::Idle;
  /// Idle: stand still from the start; any other: wander.
  state DefaultState = state::Idle;

  Ref<NavMeshAgent> agent;
  Ref<Animator> animator;
  /// Scene-set: its animator's patrol layer is faded when the walker is enabled and disabled.
  Ref<AIBrainAnimationsController> AIBrainAnimationController;
  /// Found at start: the walker stops for good once its enemy is dead.
  Ref<PlayerMovementController> PlayerMoevementController;

  /// Stands still ("Idle" on, "Walk" and "LookAround" off); only while active and enabled.
  void EnterIdleState();
  /// From Idle only: wanders on to the next waypoint.
  void StartWandering();
  /// Heads for the next waypoint (index + 1, wrapping); nothing without waypoints.
  void MoveToNextWaypoint();
  /// Maybe pauses (see above), then moves to the next waypoint.
  Routine WaitAndMove();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  Animator* PatrolAnimator() const;
  void FadePatrolLayer(float target);
  TweenHandle layerFade_;
};

}  // namespace redoubt
