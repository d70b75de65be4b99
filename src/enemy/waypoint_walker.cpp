/*
 * Runs a polled patrol loop on a navigation agent. Enabling gathers the waypoints, and Start
 * either stands the enemy still or sends it off. From then on Update tests for arrival each frame
 * and hands over to WaitAndMove, which may pause before MoveToNextWaypoint sets the next
 * destination. currentState and isWaiting gate that test, so a standing or pausing enemy starts no
 * new trip. The patrol layer's weight is faded separately, on the animator held by the brain's
 * animation controller.
 */
#include "enemy/waypoint_walker.h"

#include <algorithm>

#include "enemy/ai_brain_animations_controller.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_movement_controller.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/tween/engine_binding.h"

namespace redoubt {

namespace {
constexpr float kPatrolLayerFadeSeconds = 0.5f;
}

// This animator is reached through AIBrainAnimationController and is a separate reference from
// `animator`, which receives the bools. Null when either link is missing, and the fade is then
// skipped.
Animator* WaypointWalker::PatrolAnimator() const {
  const AIBrainAnimationsController* anim = AIBrainAnimationController.get();
  return anim ? anim->brainAnimationsController.get() : nullptr;
}

void WaypointWalker::FadePatrolLayer(float target) {
  Animator* a = PatrolAnimator();
  if (!a) return;
  // Ends a fade still in progress, so that two tweens never write the same weight. The new one
  // starts from the weight as it stands: disabling halfway through a fade-in goes down from about
  // there, not from 1.
  layerFade_.Kill();
  Ref<Animator> animator(a);
  constexpr int layer = AIBrainAnimationsController::PatrolLayer;
  // The lambdas hold a Ref and test it on each call because the tween outlives this function and
  // the animator may be gone by then.
  layerFade_ = Tweens::To([animator] { return animator ? animator->GetLayerWeight(layer) : 0.0f; },
                          [animator](float w) {
                            if (animator) animator->SetLayerWeight(layer, w);
                          },
                          target, kPatrolLayerFadeSeconds);
  Tweens::LinkTo(layerFade_, a);
}

void WaypointWalker::OnEnable() {
  if (MWaypointGroup* group = WayPointGroup.get()) {
    Transform* g = group->transform();
    for (int i = 0; i < g->childCount(); ++i) {
      Transform* child = g->GetChild(i);
      // Enabling again must not list the loop twice over.
      const bool listed = std::any_of(waypoints.begin(), waypoints.end(),
                                      [child](const Ref<Transform>& w) { return w.get() == child; });
      if (!listed) waypoints.emplace_back(child);
    }
  }
  FadePatrolLayer(1.0f);
}

void WaypointWalker::OnDisable() {
  if (Animator* a = PatrolAnimator()) {
    a->applyRootMotion = true;
    FadePatrolLayer(0.0f);
  }
}

void WaypointWalker::Start() {
  if (!PlayerMoevementController) PlayerMoevementController = GetComponent<PlayerMovementController>();
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!animator) animator = GetComponent<Animator>();
  // DefaultState decides, not currentState: Idle stands still until StartWandering is called,
  // anything else sets off at once. The trip needs the waypoints gathered in OnEnable.
  if (DefaultState == state::Idle) {
    EnterIdleState();
  } else if (currentState == state::Idle) {
    currentState = state::Wandering;
    MoveToNextWaypoint();
  }
}

void WaypointWalker::EnterIdleState() {
  if (!isActiveAndEnabled()) return;
  currentState = state::Idle;
  if (NavMeshAgent* a = agent.get()) a->Stop();
  if (Animator* a = animator.get()) {
    a->SetBool("Idle", true);
    a->SetBool("Walk", false);
    a->SetBool("LookAround", false);
  }
}

void WaypointWalker::StartWandering() {
  // A second call while already wandering would advance the index again and skip a waypoint.
  if (currentState != state::Idle) return;
  currentState = state::Wandering;
  // The idle state stopped the agent; a new destination alone would not move it.
  if (NavMeshAgent* a = agent.get()) a->Resume();
  MoveToNextWaypoint();
}

void WaypointWalker::MoveToNextWaypoint() {
  Animator* a = animator.get();
  if (a) {
    a->SetBool("Idle", false);
    a->SetBool("LookAround", false);
  }
  if (waypoints.empty()) return;
  // Advances before use, wrapping at the end: with 4 waypoints, 0 goes to 1 and 3 goes to 0. An
  // index of -3 gives -2 here, which the correction below turns into 2.
  currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
  // A negative authored index would stay negative through the modulo.
  if (currentWaypointIndex < 0) currentWaypointIndex += static_cast<int>(waypoints.size());
  const Transform* target = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
  if (NavMeshAgent* nav = agent.get(); nav && target) nav->SetDestination(target->position());
  if (a) a->SetBool("Walk", true);
}

Routine WaypointWalker::WaitAndMove() {
  // A draw below stopProbability pauses: at 0.5, a draw of 0.3 stops and looks around while 0.7
  // goes straight on. A probability of 0 never pauses.
  if (Random::value() < stopProbability) {
    // Raised before the wait, so that Update, which still finds the agent at its waypoint, does
    // not start another routine during the pause.
    isWaiting = true;
    if (NavMeshAgent* nav = agent.get()) nav->Stop();
    if (Animator* a = animator.get()) {
      a->SetBool("Walk", false);
      a->SetBool("Idle", false);
      a->SetBool("LookAround", true);
    }
    co_await WaitForSeconds{waitTime};
    // Agent and animator are fetched again because either may have gone during the wait. The agent
    // must be resumed before the next destination can move it.
    if (NavMeshAgent* nav = agent.get()) nav->Resume();
    isWaiting = false;
    if (Animator* a = animator.get()) a->SetBool("Walk", true);
  }
  MoveToNextWaypoint();
}

void WaypointWalker::Update() {
  NavMeshAgent* nav = agent.get();
  // Comes before the state checks and repeats every frame, since a pause ending after the death
  // would resume the agent. Without a movement controller the enemy counts as alive.
  if (const PlayerMovementController* pmc = PlayerMoevementController.get(); pmc && !pmc->isPlayerActive) {
    if (nav) nav->Stop();
    return;
  }
  // While a path is still being computed, the remaining distance does not yet describe the new
  // trip and could pass for an arrival.
  if (!nav || currentState != state::Wandering || isWaiting || nav->pathPending()) return;
  if (nav->remainingDistance() < nav->stoppingDistance) StartCoroutine(WaitAndMove());
}

static const ReflectEnum<WaypointWalker::state> kWalkerState("state", {{"Idle", WaypointWalker::state::Idle},
                                                                       {"Wandering", WaypointWalker::state::Wandering},
                                                                       {"Seeking", WaypointWalker::state::Seeking},
                                                                       {"OnPath", WaypointWalker::state::OnPath}});

static const TypeRegistration<WaypointWalker> kWaypointWalker =
    Reflect<WaypointWalker>("WaypointWalker")
        .Field("WayPointGroup", &WaypointWalker::WayPointGroup)
        .Field("waypoints", &WaypointWalker::waypoints)
        .Field("waitTime", &WaypointWalker::waitTime)
        .Field("stopProbability", &WaypointWalker::stopProbability)
        .Field("currentWaypointIndex", &WaypointWalker::currentWaypointIndex)
        .Field("isWaiting", &WaypointWalker::isWaiting)
        .Field("currentState", &WaypointWalker::currentState)
        .Field("DefaultState", &WaypointWalker::DefaultState)
        .Field("agent", &WaypointWalker::agent)
        .Field("animator", &WaypointWalker::animator)
        .Field("AIBrainAnimationController", &WaypointWalker::AIBrainAnimationController)
        .Field("PlayerMoevementController", &WaypointWalker::PlayerMoevementController)
        .Method("EnterIdleState", &WaypointWalker::EnterIdleState)
        .Method("StartWandering", &WaypointWalker::StartWandering)
        .Method("MoveToNextWaypoint", &WaypointWalker::MoveToNextWaypoint)
        .Method("WaitAndMove", &WaypointWalker::WaitAndMove);

}  // namespace redoubt
